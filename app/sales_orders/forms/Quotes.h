#pragma once
// The quotation form, two instances: "Quotes" holds a customer quote,
// "SupplierQuotesForm" (captioned "Supplier Quote Request") a supplier quote
// request. The header's editable fields are saved on Update, Print Quote and
// Exit on the loaded header's own row, and, when edited, before another
// quotation is loaded into the window; each line is written when the clerk
// leaves it, stamped with the header; "Total Sell" is the total of the
// header's own lines.

#include "sales_orders/core/Quotations.h"

#include "ui/MdiChild.h"

#include <memory>
#include <map>
#include <set>

class Database;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Whether a load first keeps the edits of the quotation its window shows, or
// its caller has had them kept already (Quotes::KeepShownQuoteEdits).
enum class ShownQuoteEdits { Keep, Kept };

class Quotes : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 9963;
    static constexpr int kHeightTwips = 7200;

    Quotes(QuoteKind kind, std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~Quotes() override;

    // Loads the quotation of that number into its instance and shows it;
    // false, after its box ("Specified Quote Does Not Exist", or the
    // database's text), when the company has no quotation of that number and
    // kind or it cannot be read. With Keep, the edits of the quotation the
    // instance shows are kept first (KeepShownQuoteEdits); false, with that
    // quotation left shown as edited, when they were not.
    static bool LoadCustomerQuote(const std::shared_ptr<Database> &db, const QString &quoteNo,
                                  ShownQuoteEdits shown = ShownQuoteEdits::Keep);
    static bool LoadSupplierQuoteRequest(const std::shared_ptr<Database> &db, const QString &quoteNo,
                                         ShownQuoteEdits shown = ShownQuoteEdits::Keep);

    // Before another quotation of the kind takes the place of the one its
    // window shows: a line being typed is written, and header edits not yet
    // saved are saved as Exit saves them (a date that is no date asks Exit's
    // question: Yes goes back to the quotation, No gives the edits up). True
    // when the window may be filled: it is not open, holds no edits, or they
    // were saved or given up; false when a write was refused or the clerk went
    // back to the date, the quotation staying shown with all that was typed.
    static bool KeepShownQuoteEdits(QuoteKind kind);

    QuoteKind kind() const { return m_kind; }
    const QuoteHeader &header() const { return m_header; }
    QTableWidget *grid() const { return m_grid; }
    // A stock item picked for the current line from the Stock Items list
    // standing on the item's branch.
    void pickStock(const QString &code, const QString &name, const QString &branch);
    // The works order of job card jobCardNo (as given, not trimmed) of the
    // current company, printed from this window.
    void PrintWorksOrder(const QString &jobCardNo);

public slots:
    void Update_Click();
    void PrintB_Click();
    void Exit_Click();
    // The date picker for "Date Opened" (its button, a double click on the box).
    void btnDateOpened_Click();
    // The quotation onto a new customer invoice ("Invoice Quote"); writes
    // nothing and leaves the quotation as it is.
    void ConvertQuoteToInvoice();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool loadQuotation(const std::shared_ptr<Database> &db, const QString &quoteNo, QuoteKind kind,
                              ShownQuoteEdits shown);
    void load(const QuoteHeader &header);
    QuoteHeader headerFromBoxes() const;
    // The header to save: a field whose box still shows what it showed when
    // the quotation was read (or last saved) takes the quotation's stored
    // value, as the window would show it, so a change another clerk saved
    // meanwhile is not written back; a field the clerk changed stays as typed.
    QuoteHeader withOthersChanges(const QuoteHeader &boxes) const;
    bool saveHeader();
    // A header box changed since the quotation was read or last saved.
    bool headerEdited() const;
    // The header as Exit keeps it: the date test (its question when the date
    // is no date), then the save. True when the window may go on: saved, or
    // the edits given up at the question.
    bool keepHeaderAsOnExit();
    void fillLines();
    void fillLines(const std::vector<QuoteLine> &lines);
    void fitFigureColumns();
    // Reads the lines and their total again, keeping the current cell.
    void refreshLines();
    // A line's description changed: a stock code brings the item of the
    // branch given (the quotation's own when none).
    void descriptionChanged(int row, const QString &branch = QString());
    void deleteCurrentLine();
    void Form_Activate();
    // Writes a grid row to its line; false when the write was refused.
    bool writeRow(int row);
    void RecalcGrid();

    QuoteKind m_kind;
    std::shared_ptr<Database> m_db;
    QuoteHeader m_header;
    QuoteHeader m_shown;                 // the boxes as the quotation was read or last saved
    QString m_shownDate;                 // "Date Opened" as it was read or last saved
    std::vector<std::int64_t> m_lineIds; // per grid row; 0 for the new-line row
    bool m_filling = false;
    std::set<int> m_changedRows;             // grid rows typed into since the lines were read
    std::map<int, QString> m_pickedBranches; // grid rows whose item was picked at another branch

    QLineEdit *m_quoteNumber = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_contact = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLineEdit *m_technician = nullptr;
    QLineEdit *m_dateOpened = nullptr;
    QCheckBox *m_accepted = nullptr;
    QCheckBox *m_complete = nullptr;
    QComboBox *m_costCentre = nullptr;
    QLineEdit *m_customerOrderNo = nullptr;
    QLineEdit *m_internalOrderNo = nullptr;
    QLineEdit *m_jobCardNo = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_sell = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_convertToOrder = nullptr;
};

// Registers the quote list's pick and the Stock Items rows of the quote lines.
void installQuoteSteps();
