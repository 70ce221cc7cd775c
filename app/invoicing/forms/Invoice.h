#pragma once
// The document form: customer and supplier invoices and credit notes, one
// instance per kind ("Invoice", "CustomerCreditNoteForm", "SupplierInvoiceForm",
// "SupplierCreditNoteForm" in the form registry). The form fills a
// DocumentModel as the user types (every figure parsed once, when its box is
// left) and shows it; Accept hands the model to the poster of its kind.
//
// Tabs: 0 the header ("Customer &Details" / "Supplier &Details"), 1 the stock
// lines (line entry row, Grid1, totals, Accept), 2 the service lines of the
// professional layout. Controls keep their designed names as objectName.

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/DocumentModel.h"
#include "picklists/core/PickSelection.h"
#endif
#include "ui/MdiChild.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

// Grid1's rows: the model's stock lines in the 18 columns of the line grid.
class DocumentLinesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumns = 18;

    explicit DocumentLinesModel(QObject *parent = nullptr);

    // The document the grid shows (not owned).
    void setDocument(DocumentModel *model);
    void setKind(DocumentKind kind);
    // "VAT" instead of "VAT %" over column 10 (a reused credit-note or supplier form).
    void setShortVatHeading(bool shortHeading);
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell (the grid's column meanings; 0-based line row).
    QString cellText(int row, int column) const;
    static QString columnHeading(DocumentKind kind, int column, bool shortVatHeading = false);

private:
    DocumentModel *m_doc = nullptr;
    DocumentKind m_kind = DocumentKind::CustomerInvoice;
    bool m_shortVat = false;
};

class Invoice : public MdiChild {
    Q_OBJECT

public:
    Invoice(DocumentKind kind, std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~Invoice() override;

    DocumentKind kind() const { return m_kind; }
    DocumentModel &model() { return m_model; }
    const DocumentModel &model() const { return m_model; }
    Database &database() const { return *m_db; }

    // --- Set-up (the kind's set-up calls these) -------------------------------
    // First load of the instance: captions, tabs, fields of the kind.
    void setUpFirstLoad();
    // Every set-up: the four select fields cleared, the first tab, the layout
    // switch, the serial-number prompt, the contract billing button.
    void setUpEveryTime(bool contractBillingCaller);
    // A reuse of an open instance: its lines (and their work rows) cleared.
    void clearLines();
    // True when the instance has been shown (its Tag is its Caption).
    bool isOpenDocument() const;
    // The line grid stands on the document's line (1-based, its first
    // column), as a posting stopped on it leaves it; 0 leaves it as it is.
    void standOnLine(int line);

    // --- Header ---------------------------------------------------------------
    // Looks the account up (first 6 characters of the code, the header's
    // branch) and fills the header; false when it is not found.
    bool lookUpAccount();
    // Fills the header from an account (the account chosen).
    void setAccount(const DocumentAccount &account);
    // The lines taken for the account before (the entry row too) follow a
    // change of account; true when a stored line changed.
    bool followAccountChange(const DocumentAccount &from, const DocumentAccount &to);
    // Looks up and sets the account of (code, branch); false when it is not found.
    bool selectAccount(const QString &code, const QString &branchCode);
    // Writes the header fields of the model into the controls and back.
    void showHeader();
    void gatherHeader();
    // Sets the whole header (a loader) and shows it.
    void applyHeader(const DocumentHeader &header);
    // The caption over DeliveryNote ("Delivery Note.", "Job Card Number", "Quotation").
    void setDeliveryNoteCaption(const QString &caption);
    // The order numbers in the header count as loaded (a loader wrote them).
    void markOrderLoaded();

    // --- Lines ----------------------------------------------------------------
    // Replaces the lines with these (loaders) and shows them.
    void replaceLines(std::vector<DocumentLine> lines);
    // Loads a stock item into the entry row (a new line, or the price list only
    // for a row taken back).
    void loadStockItem(const StockItemRecord &item);
    // The entry row's line as it stands.
    const DocumentLine &entryLine() const { return m_entry; }
    bool newLineMode() const { return m_editLineId == 0; }
    // Stores the entry row (as leaving Total does); false when nothing was stored.
    bool storeEntryLine();
    // Takes a line row back into the entry row (0-based row).
    void takeLineBack(int row);
    // Deletes a line row after the question (0-based row).
    void deleteLineRow(int row);
    // Deletes the lines grid's current row after the question (the context
    // menu's Delete).
    void deleteCurrentLine();
    // The memo editor's text as the entry row's description (marker "Memo").
    void setEntryDescriptionFromMemo(const QString &text);
    // The entry row as the attribute lists build it: its description, the
    // code they complete, the description they extend and the "Summarise"
    // marker that keeps the built description when the line is stored.
    QString chainDescription() const;
    void setChainStockCode(const QString &code);
    void setChainDescription(const QString &text);
    void setChainSummariseMarker();

    // --- Pick lists -----------------------------------------------------------
    // The account list's choice (the row of the kind's key): the account of the
    // chosen record's branch fills the header.
    void pickAccount(const PickSelection &selection);
    // The stock list's choice: the item of the chosen record's branch loads
    // into the entry row (customer kinds also take its branch).
    void pickStockItem(const PickSelection &selection);
    // Shows the kind's account list or the stock list with the box's text in
    // its code (or name) search box.
    void openAccountList(bool byName);
    void openStockList(bool byName);
    // A row dragged from a pick list or list window and dropped onto the
    // header (`target`: the account boxes, frames, the form, the account's
    // branch boxes, the two order numbers) or onto the line (the stock boxes,
    // their labels, Grid1, the stock branch boxes). `source` is the window the
    // row was dragged from (a branch or order-number list is put away).
    void dropOnHeader(const PickDrag &drag, QWidget *target = nullptr, QWidget *source = nullptr);
    void dropOnLine(const PickDrag &drag, bool onCodeBox, bool onBranchBox = false, QWidget *source = nullptr);

    // --- Totals ---------------------------------------------------------------
    // Recomputes the totals from the model and shows them (InvRecalcTotals).
    void InvRecalcTotals();

    // --- Contract billing -----------------------------------------------------
    QString monthlyBillingTag() const { return m_monthlyBillingTag; }
    void setMonthlyBillingTag(const QString &tag) { m_monthlyBillingTag = tag; }
    void showMonthlyBillingButton(bool show);

    // Sets the model (a loader or contract billing entry) and shows it.
    void setDocument(const DocumentModel &model);

    // Closes the document's window (its sub-window in the main window); the
    // closing question applies unless the document was posted.
    bool closeForm();

    // Why Accept is disabled (empty while it is enabled).
    QString acceptPendingReason() const;

public slots:
    void Accept_Click();
    void ProInvoiceAccept_Click();
    void InvAbort_Click();
    void ButtonAbort_Click();
    void btnUpdateMonthlyBilling_Click();

signals:
    // The document was posted (number, branch) and the form is closing.
    void documentPosted(const PostOutcome &outcome);
    // The clerk abandoned the document (Abort, Yes): it is put away unposted.
    void documentAbandoned();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildHeaderTab();
    void buildLinesTab();
    void buildServiceTab();
    void wireEvents();
    void applyKindTexts();
    void limitFieldLengths();
    // The steps of the form's load (its company's set-up read); a failing step
    // asks "Error Loading Form".
    void loadSequence();
    bool loadStep(const std::function<void()> &step);
    // The branch list for the account's branch or the stock line's.
    void openBranchList(bool stockBranch);
    // The customer's alternative delivery addresses, for the delivery address boxes.
    void openAlternativeAddresses();
    // The sales orders' customer or internal order numbers of this document's
    // customer (every order when none is entered), to look at.
    void openOrderNumbers(bool internal);

    // Header events.
    void CodeSelect_LostFocus();
    void InvDate_LostFocus();
    void CustomerOrderNo_LostFocus();
    void InternalOrderNo_LostFocus();
    void Message_LostFocus();
    // retyped: the clerk typed the number into the box since the last load.
    void loadSalesOrder(bool retyped);

    // Line events.
    void StkCodeSelect_LostFocus();
    void numberBox_LostFocus(QLineEdit *box);
    void SellPrice_LostFocus();
    // The cost-ledger allocation of line `lineId` accepted, that line still in
    // the entry row: its net is the total, its unit price the total over the
    // quantity (1 when none).
    void costLedgerAllocated(std::int64_t lineId, const Currency &total);
    void NonStock_Click();
    void Total_LostFocus();
    void Total_DblClick();
    void showEntryLine();
    void clearLineEntry();
    void recalcEntry();
    // The entry row's VAT % from the account (awaiting one while there is none).
    void setEntryVatFromAccount();
    std::optional<MsgRequest> entryPriceRefusal();
    // The price box holds no number: refused with a message naming it, the focus back in it.
    bool priceRefused();
    void showGridMenu(const QPoint &pos);
    void showDescriptionMenu(const QPoint &pos);
    void openMemoEditor();
    static void registerMenuItems();

    // Totals events.
    void Carriage_LostFocus();
    void OverAllDiscPerc_LostFocus();
    void showTotals();

    // Service lines.
    void serviceLineChanged(int row, int column);
    void addServiceRow();
    // Enter in a service line's hours, rate or line total: the cursor moves on.
    void serviceLineEnter();
    void gatherServiceLines();
    // The service lines as they stand give values and a total that money
    // holds (the model's lines and totals are left to be gathered again).
    bool serviceLinesFit();
    // The entry line as it stands (recalculated), stored beside the other
    // lines, gives values and a total that money holds.
    bool entryFits(const DocumentLine &entry) const;
    // When it does not: the entry goes back to `before`, "Amount Too Large"
    // is shown and the focus goes back to the box typed into.
    bool entryRefusedAsTooLarge(const DocumentLine &before, QWidget *typedInto);

    // Accept.
    // The header's account exists and is the one chosen for the branch shown
    // (else says so and puts the focus on its code).
    bool acceptAccountKnown();
    // The refusal of an account whose branch was picked after it was chosen.
    std::optional<MsgRequest> accountBranchRefusal() const;
    // A refusal of the account shown, the focus put on its code; true when none.
    bool acceptAccount(const std::optional<MsgRequest> &refusal);
    bool acceptStock();
    bool handOverCreditNote();
    bool postDocument(DocumentPoster &poster);
    void printPosted(const PostOutcome &outcome);
    void selectLine(std::int64_t lineId);
    void updateAcceptState();

    void deleteWorkRows();
    void minimisePickLists();
    void orderPickListsByCode();
    bool stockListOpenForThis() const;
    bool dragEvent(QWidget *target, QEvent *event);
    QString companyCode() const;
    AccountMaster master() const;
    DocumentLayout layoutSetting() const;
    bool focusBack(QWidget *control);

    DocumentKind m_kind;
    std::shared_ptr<Database> m_db;
    DocumentModel m_model;
    DocumentLine m_entry;
    std::int64_t m_editLineId = 0; // 0: new-line mode
    std::optional<StockItemRecord> m_item;
    std::optional<DocumentAccount> m_account;
    QString m_monthlyBillingTag;
    bool m_contractBillingCaller = false; // set up by the contract billing window
    QString m_lastOrderLoad; // the order numbers last loaded ("cust|int")
    QString m_messageShown;  // the message as the company's settings gave it
    bool m_accepting = false;
    // Put away by the header's Exit after the clerk agreed to abandon it: it
    // stays loaded, but closing it asks nothing more.
    bool m_abandoned = false;
    bool m_firstLoadDone = false;
    bool m_fillingControls = false;

    DocumentLinesModel *m_linesModel = nullptr;

    // Controls.
    QTabWidget *SSTab1 = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *CodeSelect = nullptr;
    QLineEdit *NameSelect = nullptr;
    QPushButton *btnDrsCode = nullptr;
    QLineEdit *DrsBranchCode = nullptr;
    QLineEdit *DrsBranchName = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *SupplierRef = nullptr;
    QLineEdit *PostAdd[4] = {};
    QLineEdit *PostCode = nullptr;
    QLineEdit *DelAdd[4] = {};
    QPushButton *btnDelAdd1 = nullptr;
    QLineEdit *CustVatRate = nullptr;
    QLineEdit *Telephone = nullptr;
    QLineEdit *Facsimile = nullptr;
    QLineEdit *Rep = nullptr;
    QLabel *TimeLabel = nullptr;
    QLabel *UserNameLabel = nullptr;
    QLineEdit *InvDate = nullptr;
    QPushButton *btnDate = nullptr;
    QLabel *Label2_2 = nullptr;
    QLabel *Label2_3 = nullptr;
    QLabel *Label2_4 = nullptr;
    QLineEdit *WayBillNo = nullptr;
    QLineEdit *DispatchedVia = nullptr;
    QLineEdit *DeliveryNote = nullptr;
    QLineEdit *CustomerOrderNo = nullptr;
    QPushButton *btnCustOrd = nullptr;
    QLineEdit *InternalOrderNo = nullptr;
    QPushButton *btnInternalOrd = nullptr;
    QLineEdit *Description = nullptr;
    QLineEdit *CreditTerms = nullptr;
    QLineEdit *Message = nullptr;
    QPushButton *InvAbort = nullptr;

    QLabel *Label15 = nullptr;
    QLabel *Label16 = nullptr;
    QLineEdit *StkCodeSelect = nullptr;
    QPushButton *btnStkCodeSelect = nullptr;
    QLineEdit *StkNameSelect = nullptr;
    QLineEdit *Unit = nullptr;
    QLineEdit *Ordered = nullptr;
    QLineEdit *Supplied = nullptr;
    QLineEdit *BackOrder = nullptr;
    QComboBox *SellPrice = nullptr;
    QLineEdit *DiscPerc = nullptr;
    QLineEdit *DiscAmount = nullptr;
    QLineEdit *Net = nullptr;
    QLineEdit *VATPerc = nullptr;
    QLineEdit *Total = nullptr;
    QLabel *MemoItem = nullptr;
    QLineEdit *StkBranchCode = nullptr;
    QLineEdit *StkBranchName = nullptr;
    QCheckBox *NonStock = nullptr;
    QTableView *Grid1 = nullptr;
    QLineEdit *GoodsVal = nullptr;
    QLineEdit *OverAllDiscPerc = nullptr;
    QLineEdit *OverAllDiscAmount = nullptr;
    QLineEdit *Carriage = nullptr;
    QLineEdit *VAT = nullptr;
    QLineEdit *OverAllTotal = nullptr;
    QLineEdit *PrintCopies = nullptr;
    QCheckBox *PromptForSerialNumbers = nullptr;
    QPushButton *btnUpdateMonthlyBilling = nullptr;
    QPushButton *AcceptButton = nullptr;
    QPushButton *ButtonAbort = nullptr;
    QLabel *PendingNote = nullptr;

    QTableWidget *ServiceLines = nullptr;
    QLineEdit *InvoiceSubTotal = nullptr;
    QLineEdit *InvoiceVAT = nullptr;
    QLineEdit *InvoiceTotal = nullptr;
    QPushButton *ProInvoiceAccept = nullptr;
    QPushButton *ProInvoiceExit = nullptr;
};

// Posts a document as the window's Accept does: check()'s refusal shown, its
// questions asked in order (an answer among a question's stop answers ends
// quietly), then post() with the allocation (credit notes); a run-time error
// goes to HandleError, then the refusal is shown. The outcome when posted.
// `standOnLine` (when given) is called with the document line a question or
// the refusal is about before its box is shown: the posting stands on it.
std::optional<PostOutcome> postWithQuestions(DocumentPoster &poster, const DocumentModel &model,
                                             const std::optional<AllocationResult> &allocation,
                                             const std::function<void(int line)> &standOnLine = {});

// --- The credit note's hand-over to the open-item allocation ---------------------
// The allocation window (of the cash-book area) registers itself here. It
// allocates the credit note's amount over the account's open items, posts the
// credit note through the poster of its kind with the allocation, prints it and
// then calls `posted`; on Abort it calls `aborted` and the credit note stays.
struct CreditNoteHandOver {
    QPointer<Invoice> form; // the credit note's form (the model's source)
    int period = 0;         // FinPeriod
    Currency amount;        // TotalPaid / BalPaid: creditNoteAllocationAmount (customer credit notes negative)
    QString agingTag;       // "CustCreditNote" or "SuppCreditNote"
    std::function<void(const PostOutcome &)> posted;
    std::function<void()> aborted;
};
using CreditNoteAllocator = std::function<void(const CreditNoteHandOver &)>;
void setCreditNoteAllocator(CreditNoteAllocator allocator);
bool hasCreditNoteAllocator();

// --- A supplier line's cost-ledger allocation -----------------------------------
// The allocation window of the job-costing area registers itself here. It opens
// when a supplier invoice or credit note line's purchase account carries a
// cost-ledger code, parks the line's analysis under the document's key and the
// line, and hands the total written back through `accepted` (the line's net;
// the unit price follows from it).
struct CostLedgerHandOver {
    QPointer<Invoice> form;
    QString mode; // "CreditorsPurchaseStock" or "CreditorsReturnStock"
    QString branchCode;
    QString ledgerCode;
    QString costLedgerCode;
    int lineItem = 0;
    QString userName;
    QString docKey;
    int period = 0; // of the document's date, module "Creditors"
    std::function<void(const Currency &)> accepted;
};
using CostLedgerAllocator = std::function<void(const CostLedgerHandOver &)>;
void setCostLedgerAllocator(CostLedgerAllocator allocator);
bool hasCostLedgerAllocator();

// --- Printing the posted document ------------------------------------------------
// PrintInvoiceDocument of the printing area: the document (company, the
// posting's branch, number), "Original"/"Copy", preview, kind word
// ("Invoice"/"Credit Note") and the form's copies field (a "Copy" prints one
// fewer, at least one); returns an empty text when printed or when the print
// has told the user itself why not, else why not. Registered by the printing
// area; none: not printed.
using InvoicePrinter =
        std::function<QString(const QString &company, const QString &branch, const QString &number,
                              const QString &copyKind, bool preview, const QString &kindWord, double printCopies)>;
void setInvoicePrinter(InvoicePrinter printer);
bool hasInvoicePrinter();
