#include "invoicing/forms/Invoice.h"
#include "ui/Controls.h"

#include "invoicing/core/ContractBilling.h"
#include "ui/MdiChild.h"
#include "invoicing/core/DocumentChecks.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/core/DocumentWorkRows.h"
#include "invoicing/core/SalesOrderLoader.h"
#include "invoicing/forms/InvoiceMemo.h"
#include "invoicing/forms/InvoicePickRows.h"
#include "invoicing/keys.h"
#include "invoicing/messages.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/LookupListOpeners.h"
#include "masters/forms/RtClick.h"
#include "masters/keys.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"
#include "picklists/messages.h"
#include "serials/forms/SerialNumbersList.h"
#include "stock/core/SerialCapture.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "errors/handle_error.h"
#include "errors/trap.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/TypeAhead.h"
#include "ui/WindowDrops.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/money_range.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/parse.h"
#include "value/rounding.h"
#include "value/money_text.h"
#include "value/locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

using namespace keys::invoicing;

namespace {

// --- Number and money text ---------------------------------------------------

// A quantity or a rate as plain regional text ("12.5", "0"), as the line boxes show it.
QString plain(double value) { return vb::CStr(Variant(value)); }
// Money and amounts beside it: two decimals, as every window shows them.
QString money(Currency value) { return formatMoney(value); }
QString amount(double value) { return formatAmount(value); }
QString currencyText(Currency value) { return vb::Format(Variant(value), QStringLiteral("Currency")); }
double number(const QString &text) { return TextToNumber(Variant(text)); }
// The copies field as the number its text reads as (the print takes one
// less, at least one, as a 16-bit whole number); a number beyond that range
// ("1e9" fits the field) is no usable count and, as a blank or a word, asks
// for no copy rather than for a billion pages.
double copiesOf(const QString &text)
{
    const double n = number(text);
    try {
        vb::CInt(n);
        return n;
    } catch (const TavError &) {
        return 0;
    }
}
Currency moneyOf(const QString &text) { return Currency::fromDouble(TextToNumber(Variant(text))); }
// A typed amount that reads as money: blank (nothing), a number, or one with
// the currency symbol; "5O.00" is none.
bool invoiceTextIsMoney(const QString &text)
{
    return text.trimmed().isEmpty() || vb::IsNumericText(text) || TextToNumber(Variant(text)) != 0;
}

// The characters a clerk may type into the header boxes whose values also
// come from elsewhere (the account, a job card, orders, a held document):
// such a value is shown whole even where it is longer (setTextWhole).
constexpr int kSupplierRefLength = 15;
constexpr int kRepLength = 20;
constexpr int kWayBillLength = 30;
constexpr int kDispatchedViaLength = 50;
constexpr int kDeliveryNoteLength = 20;
constexpr int kCustomerOrderLength = 20;
constexpr int kInternalOrderLength = 15;
constexpr int kDescriptionLength = 30;
constexpr int kMessageLength = 255;

QLineEdit *box(QWidget *parent, const char *name, int maxLength = 0, bool locked = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (locked) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QPushButton *pickButton(QWidget *parent, const char *name)
{
    QPushButton *b = button(parent, name, QStringLiteral("..."));
    b->setFixedWidth(28);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Totals: right-aligned, read-only where computed.
QLineEdit *amountBox(QWidget *parent, const char *name, bool locked)
{
    QLineEdit *e = box(parent, name, 0, locked);
    e->setAlignment(Qt::AlignRight);
    return e;
}

CreditNoteAllocator &creditNoteAllocator()
{
    static CreditNoteAllocator a;
    return a;
}

CostLedgerAllocator &costLedgerAllocator()
{
    static CostLedgerAllocator a;
    return a;
}

InvoicePrinter &invoicePrinter()
{
    static InvoicePrinter p;
    return p;
}

// The document key of an instance: the session, the form and a serial of the run.
QString newDocKey(DocumentKind kind)
{
    static int serial = 0;
    return Sessions::makeDocKey(Sessions::currentSessionId(), InvoiceForm.toString(),
                                kindInstanceName(kind) + QStringLiteral("#%1").arg(++serial));
}

MsgRequest supplierInvoiceUpdated()
{
    return {QStringLiteral("Suppliers Invoice Updated Succesfully"),
            QStringLiteral("Suppliers Invoice succesfully processed"), MsgIcon::Information, MsgButtons::OK, 0};
}

// The list window a row dropped on the form was dragged from: the drag's own
// source, else (a drop delivered without it) the shown list window whose
// Caption is the drag's key.
QWidget *invoiceDragList(QWidget *source, const PickDrag &drag)
{
    if (source) return source;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *list = qobject_cast<SalesAgents *>(w); list && list->isVisible() && list->caption() == drag.key)
            return list;
    return nullptr;
}

// The service lines' cells: the details are written over several lines (Enter
// starts a new line there); Enter in the hours, the rate or the line total
// ends the cell and hands on to the form, which moves the cursor on.
class ServiceLineCellDelegate : public QStyledItemDelegate {
public:
    ServiceLineCellDelegate(QObject *parent, std::function<void()> enterPressed)
            : QStyledItemDelegate(parent), m_enterPressed(std::move(enterPressed))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != 1) return QStyledItemDelegate::createEditor(parent, option, index);
        auto *details = new QPlainTextEdit(parent);
        details->setTabChangesFocus(true);
        return details;
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        // The details' editor shows at least three lines, growing below its cell.
        if (qobject_cast<QPlainTextEdit *>(editor))
            editor->resize(editor->width(), std::max(editor->height(), 3 * editor->fontMetrics().lineSpacing() + 8));
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && !qobject_cast<QPlainTextEdit *>(editor) && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_enterPressed();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> m_enterPressed;
};

} // namespace

void setCreditNoteAllocator(CreditNoteAllocator allocator) { creditNoteAllocator() = std::move(allocator); }
void setCostLedgerAllocator(CostLedgerAllocator allocator) { costLedgerAllocator() = std::move(allocator); }
bool hasCostLedgerAllocator() { return static_cast<bool>(costLedgerAllocator()); }
bool hasCreditNoteAllocator() { return static_cast<bool>(creditNoteAllocator()); }
void setInvoicePrinter(InvoicePrinter printer) { invoicePrinter() = std::move(printer); }
bool hasInvoicePrinter() { return static_cast<bool>(invoicePrinter()); }

// =============================================================================
// DocumentLinesModel

DocumentLinesModel::DocumentLinesModel(QObject *parent) : QAbstractTableModel(parent) {}

void DocumentLinesModel::setDocument(DocumentModel *model)
{
    beginResetModel();
    m_doc = model;
    endResetModel();
}

void DocumentLinesModel::setKind(DocumentKind kind)
{
    m_kind = kind;
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void DocumentLinesModel::setShortVatHeading(bool shortHeading)
{
    m_shortVat = shortHeading;
    emit headerDataChanged(Qt::Horizontal, 10, 10);
}

void DocumentLinesModel::reload()
{
    beginResetModel();
    endResetModel();
}

int DocumentLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_doc ? 0 : int(m_doc->lines.size());
}

int DocumentLinesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QString DocumentLinesModel::columnHeading(DocumentKind kind, int column, bool shortVatHeading)
{
    static const char *const headings[kColumns] = {
            "Stock Code", "Description", "Unit",  "Ordered", "Supplied", "Back Order", "Price", "Disc %", "Disc Amt",
            "Net",        "VAT %",       "Total", "",        "",         "",           "",      "",       "Account"};
    if (column < 0 || column >= kColumns) return {};
    if (column == 4 && kind == DocumentKind::SupplierInvoice) return QStringLiteral("Received");
    if (column == 4 && kind == DocumentKind::SupplierCreditNote) return QStringLiteral("Returned");
    if (column == 10 && shortVatHeading) return QStringLiteral("VAT");
    return QString::fromLatin1(headings[column]);
}

QString DocumentLinesModel::cellText(int row, int column) const
{
    if (!m_doc || row < 0 || row >= int(m_doc->lines.size())) return {};
    const DocumentLine &l = m_doc->lines[size_t(row)];
    switch (column) {
    case 0:
        return l.code;
    case 1:
        return l.description;
    case 2:
        return l.unit;
    case 3:
        return plain(l.ordered);
    case 4:
        return plain(l.supplied);
    case 5:
        return plain(l.backOrder);
    case 6:
        return money(l.price);
    case 7:
        return plain(l.discPerc);
    case 8:
        return amount(l.discAmount);
    case 9:
        return money(l.net);
    case 10:
        return plain(l.vatPerc);
    case 11:
        return money(l.total);
    case 12:
        return l.marker == LineMarker::None ? QString() : lineMarkerText(l.marker);
    case 13:
        return l.stockBranch;
    case 14:
        return l.summarise ? QStringLiteral("True") : QStringLiteral("False");
    case 15:
        return l.salesOrder ? QStringLiteral("True") : QString();
    case 16:
        return l.nonStock ? NonStockMark.toString() : QString();
    case 17:
        return l.account;
    default:
        return {};
    }
}

QVariant DocumentLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 11)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DocumentLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return columnHeading(m_kind, section, m_shortVat);
    return section + 1;
}

// =============================================================================
// Invoice: construction and set-up

Invoice::Invoice(DocumentKind kind, std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(InvoiceForm.toString(), parent), m_kind(kind), m_db(std::move(db))
{
    setCaption(kindCaption(kind));
    setWindowIcon(QIcon());
    m_model.kind = kind;
    m_model.companyCode = programState().CurrentCompanyCode;
    m_model.userName = programState().CurrentUserName;
    m_model.docKey = newDocKey(kind);
    m_model.header.date = vb::Date::today();

    auto *outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);
    buildHeaderTab();
    buildLinesTab();
    buildServiceTab();
    wireEvents();

    m_linesModel = new DocumentLinesModel(this);
    m_linesModel->setDocument(&m_model);
    m_linesModel->setKind(kind);
    Grid1->setModel(m_linesModel);
    static const int widths[DocumentLinesModel::kColumns] = {1600, 3200, 600,  800, 800, 800, 900, 600, 800,
                                                             900,  600,  1000, 0,   0,   0,   0,   0,   1000};
    for (int c = 0; c < DocumentLinesModel::kColumns; ++c) {
        if (c >= 12 && c <= 16)
            Grid1->setColumnHidden(c, true);
        else
            Grid1->setColumnWidth(c, std::max(twipsToPixels(widths[c]), Grid1->horizontalHeader()->sectionSizeHint(c)));
    }

    loadSequence();
    EnterAsTab::installOnForm(this);
    registerInvoicePickRows();
    registerMenuItems();
    resize(twipsToPixels(11400), twipsToPixels(7800));
    updateAcceptState();
}

Invoice::~Invoice() = default;

void Invoice::registerMenuItems()
{
    // The items of the shared context menu that only the document form can
    // run, on the form that showed the menu.
    registerContextHandler(ContextKind::DocumentGrid, MenuItem::Delete, [](const ContextRequest &r) {
        if (auto *form = qobject_cast<Invoice *>(r.source.data())) form->deleteCurrentLine();
    });
    registerContextHandler(ContextKind::DocumentDescription, MenuItem::MemoEdit, [](const ContextRequest &r) {
        if (auto *form = qobject_cast<Invoice *>(r.source.data())) form->openMemoEditor();
    });
}

void Invoice::buildHeaderTab()
{
    auto *page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Customer &Details"));
    auto *columns = new QHBoxLayout(page);
    auto *leftColumn = new QVBoxLayout;
    auto *rightColumn = new QVBoxLayout;
    columns->addLayout(leftColumn, 2);
    columns->addLayout(rightColumn, 1);

    // Account and branch.
    auto *account = new QGroupBox(page);
    auto *al = new QGridLayout(account);
    Label12 = label(account, "Label12", QStringLiteral("Customer Code   Name"));
    CodeSelect = box(account, "CodeSelect", 10);
    CodeSelect->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    NameSelect = box(account, "NameSelect", 50);
    btnDrsCode = pickButton(account, "btnDrsCode");
    auto *label25 = label(account, "Label25", QStringLiteral("Branch"));
    DrsBranchCode = box(account, "DrsBranchCode", 3, true);
    DrsBranchCode->setToolTip(QStringLiteral("This is the branch code of the customer that is selected."));
    DrsBranchName = box(account, "DrsBranchName", 0, true);
    DrsBranchName->setToolTip(QStringLiteral("This is the branch of the customer that is selected."));
    auto *btnDrsBranchCode = pickButton(account, "btnDrsBranchCode");
    Label9 = label(account, "Label9", QStringLiteral("Supplier Ref"));
    SupplierRef = box(account, "SupplierRef", kSupplierRefLength);
    al->addWidget(Label12, 0, 0, 1, 3);
    al->addWidget(CodeSelect, 1, 0);
    al->addWidget(NameSelect, 1, 1);
    al->addWidget(btnDrsCode, 1, 2);
    al->addWidget(label25, 2, 0);
    // The branch's code is three characters: its name takes the rest of the row.
    DrsBranchCode->setMaximumWidth(twipsToPixels(900));
    auto *branchRow = new QHBoxLayout;
    branchRow->addWidget(DrsBranchCode);
    branchRow->addWidget(DrsBranchName, 1);
    branchRow->addWidget(btnDrsBranchCode);
    al->addLayout(branchRow, 3, 0, 1, 2);
    al->addWidget(Label9, 4, 0);
    al->addWidget(SupplierRef, 4, 1);
    al->setColumnStretch(0, 1);
    al->setColumnStretch(1, 2);
    Label9->hide();
    SupplierRef->hide();
    leftColumn->addWidget(account);

    auto *addresses = new QHBoxLayout;
    auto *postal = new QGroupBox(QStringLiteral("Postal Address"), page);
    postal->setObjectName(QStringLiteral("Frame3D1"));
    auto *pl = new QVBoxLayout(postal);
    for (int i = 0; i < 4; ++i) {
        PostAdd[i] = box(postal, qPrintable(QStringLiteral("PostAdd%1").arg(i + 1)), 50);
        pl->addWidget(PostAdd[i]);
    }
    PostCode = box(postal, "PostCode", 10);
    PostCode->setMaximumWidth(twipsToPixels(1500));
    pl->addWidget(PostCode);
    addresses->addWidget(postal);

    auto *delivery = new QGroupBox(QStringLiteral("Delivery Address"), page);
    delivery->setObjectName(QStringLiteral("Frame3D2"));
    auto *dl = new QGridLayout(delivery);
    for (int i = 0; i < 4; ++i) {
        DelAdd[i] = box(delivery, qPrintable(QStringLiteral("DelAdd%1").arg(i + 1)), 50);
        dl->addWidget(DelAdd[i], i, 0);
    }
    btnDelAdd1 = pickButton(delivery, "btnDelAdd1");
    dl->addWidget(btnDelAdd1, 0, 1);
    dl->setRowStretch(4, 1);
    addresses->addWidget(delivery);
    leftColumn->addLayout(addresses);

    auto *details = new QGroupBox(QStringLiteral("Invoice Details"), page);
    details->setObjectName(QStringLiteral("Frame3D3"));
    auto *fl = new QGridLayout(details);
    InvDate = box(details, "InvDate");
    InvDate->setMaximumWidth(twipsToPixels(1800));
    btnDate = pickButton(details, "btnDate");
    WayBillNo = box(details, "WayBillNo", kWayBillLength);
    DispatchedVia = box(details, "DispatchedVia", kDispatchedViaLength);
    DeliveryNote = box(details, "DeliveryNote", kDeliveryNoteLength);
    CustomerOrderNo = box(details, "CustomerOrderNo", kCustomerOrderLength);
    btnCustOrd = pickButton(details, "btnCustOrd");
    InternalOrderNo = box(details, "InternalOrderNo", kInternalOrderLength);
    btnInternalOrd = pickButton(details, "btnInternalOrd");
    Label2_2 = label(details, "Label2(2)", QStringLiteral("Waybill No."));
    Label2_3 = label(details, "Label2(3)", QStringLiteral("Dispatched / Shipped Via"));
    Label2_4 = label(details, "Label2(4)", QStringLiteral("Delivery Note."));
    auto row = [&](int r, QLabel *l, QWidget *w, QWidget *b = nullptr) {
        fl->addWidget(l, r, 0);
        fl->addWidget(w, r, 1, 1, b ? 1 : 2);
        if (b) fl->addWidget(b, r, 2);
        if (l->text().contains(QLatin1Char('&'))) l->setBuddy(w);
    };
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(InvDate);
    dateRow->addWidget(btnDate);
    dateRow->addStretch(1);
    QLabel *dateLabel = label(details, "Label2(0)", QStringLiteral("Da&te"));
    dateLabel->setBuddy(InvDate);
    fl->addWidget(dateLabel, 0, 0);
    fl->addLayout(dateRow, 0, 1, 1, 2);
    row(1, Label2_2, WayBillNo);
    row(2, Label2_3, DispatchedVia);
    row(3, Label2_4, DeliveryNote);
    row(4, label(details, "Label5(0)", QStringLiteral("&Customer Order No.")), CustomerOrderNo, btnCustOrd);
    row(5, label(details, "Label7(3)", QStringLiteral("&Internal Order No.")), InternalOrderNo, btnInternalOrd);
    fl->setColumnStretch(1, 1);
    leftColumn->addWidget(details);
    leftColumn->addStretch(1);

    auto *info = new QGroupBox(QStringLiteral("Account Information"), page);
    info->setObjectName(QStringLiteral("SSFrame1"));
    auto *il = new QFormLayout(info);
    CustVatRate = box(info, "CustVatRate", 0, true);
    Telephone = box(info, "Telephone", 15);
    Facsimile = box(info, "Facsimile", 15);
    Rep = box(info, "Rep", kRepLength);
    TimeLabel = label(info, "Time", QString());
    UserNameLabel = label(info, "UserName", QString());
    auto formRow = [](QFormLayout *layout, QLabel *l, QWidget *w) {
        if (l->text().contains(QLatin1Char('&'))) l->setBuddy(w);
        layout->addRow(l, w);
    };
    formRow(il, label(info, "Label1(0)", QStringLiteral("&VAT Rate")), CustVatRate);
    formRow(il, label(info, "Label3(0)", QStringLiteral("Tele&phone")), Telephone);
    formRow(il, label(info, "Label4(0)", QStringLiteral("&Facsimile")), Facsimile);
    formRow(il, label(info, "Label8", QStringLiteral("Sales &Rep")), Rep);
    formRow(il, label(info, "Label6(0)", QStringLiteral("Time")), TimeLabel);
    formRow(il, label(info, "Label7(0)", QStringLiteral("User")), UserNameLabel);
    rightColumn->addWidget(info);

    auto *misc = new QGroupBox(page);
    auto *ml = new QFormLayout(misc);
    ml->setRowWrapPolicy(QFormLayout::WrapAllRows);
    Description = box(misc, "Description", kDescriptionLength);
    CreditTerms = box(misc, "CreditTerms", 30);
    Message = box(misc, "Message", kMessageLength);
    formRow(ml, label(misc, "Label7(2)", QStringLiteral("D&escription for Accounts")), Description);
    formRow(ml, label(misc, "Label7(4)", QStringLiteral("Credit &Terms")), CreditTerms);
    formRow(ml, label(misc, "Label11", QStringLiteral("Invoice &Message")), Message);
    rightColumn->addWidget(misc);
    rightColumn->addStretch(1);

    InvAbort = button(page, "InvAbort", QStringLiteral("E&xit"));
    InvAbort->setMinimumWidth(twipsToPixels(1300));
    rightColumn->addWidget(InvAbort, 0, Qt::AlignRight);
}

void Invoice::buildLinesTab()
{
    auto *page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Invoice &Body"));
    auto *v = new QVBoxLayout(page);

    auto *entry = new QWidget(page);
    auto *el = new QGridLayout(entry);
    el->setHorizontalSpacing(3);
    struct Col {
        QLineEdit **box;
        const char *name;
        const char *labelName;
        const char *caption;
        int stretch;
    };
    StkCodeSelect = box(entry, "StkCodeSelect", 15);
    StkCodeSelect->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    StkNameSelect = box(entry, "StkNameSelect", 255);
    StkNameSelect->setContextMenuPolicy(Qt::CustomContextMenu);
    btnStkCodeSelect = pickButton(entry, "btnStkCodeSelect");
    Unit = box(entry, "Unit", 10);
    Ordered = amountBox(entry, "Ordered", false);
    Supplied = amountBox(entry, "Supplied", false);
    BackOrder = amountBox(entry, "BackOrder", false);
    SellPrice = new QComboBox(entry);
    SellPrice->setObjectName(QStringLiteral("SellPrice"));
    makeEditable(SellPrice);
    SellPrice->setInsertPolicy(QComboBox::NoInsert);
    DiscPerc = amountBox(entry, "DiscPerc", false);
    DiscAmount = amountBox(entry, "DiscAmount", false);
    Net = amountBox(entry, "Net", false);
    VATPerc = amountBox(entry, "VATPerc", false);
    Total = amountBox(entry, "Total", false);
    // The line's Net and Total show a line's amount whole, to its first digit.
    for (QLineEdit *amountShown : {Net, Total}) reserveTextWidth(amountShown, money(Currency::fromDouble(-9999999.99)));
    // The stock item's unit ("each") shows whole; the columns stand a pixel
    // closer for it, so the line still fits where it did.
    reserveTextWidth(Unit, QStringLiteral("each"));
    Label15 = label(entry, "Label15", QStringLiteral("Supplied"));
    Label16 = label(entry, "Label16", QStringLiteral("Sell Price"));
    int c = 0;
    auto add = [&](QWidget *heading, QWidget *control, int stretch) {
        el->addWidget(heading, 0, c);
        el->addWidget(control, 1, c);
        el->setColumnStretch(c, stretch);
        ++c;
    };
    add(label(entry, "Label13", QStringLiteral("Stock Code")), StkCodeSelect, 3);
    el->addWidget(btnStkCodeSelect, 1, c++);
    add(label(entry, "Label14", QStringLiteral("Description")), StkNameSelect, 6);
    add(label(entry, "Label17", QStringLiteral("Unit")), Unit, 1);
    add(label(entry, "Label18", QStringLiteral("Ordered")), Ordered, 2);
    add(Label15, Supplied, 2);
    add(label(entry, "Label19", QStringLiteral("B/Order")), BackOrder, 2);
    add(Label16, SellPrice, 2);
    add(label(entry, "Label20", QStringLiteral("Disc %")), DiscPerc, 1);
    add(label(entry, "Label21", QStringLiteral("Disc Amt")), DiscAmount, 2);
    add(label(entry, "Label22", QStringLiteral("Net")), Net, 2);
    add(label(entry, "Label23", QStringLiteral("VAT %")), VATPerc, 1);
    add(label(entry, "Label24", QStringLiteral("Total")), Total, 2);

    auto *branchRow = new QHBoxLayout;
    MemoItem = label(entry, "MemoItem", QString());
    MemoItem->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold"));
    StkBranchCode = box(entry, "StkBranchCode", 3, true);
    StkBranchCode->setToolTip(QStringLiteral("This is the branch code of the stock item that is selected."));
    StkBranchCode->setMaximumWidth(60);
    StkBranchName = box(entry, "StkBranchName", 0, true);
    StkBranchName->setToolTip(QStringLiteral("This is the branch of the stock item that is selected."));
    NonStock = new QCheckBox(QStringLiteral("Non Stock"), entry);
    NonStock->setObjectName(QStringLiteral("NonStock"));
    NonStock->hide();
    branchRow->addWidget(MemoItem);
    branchRow->addWidget(label(entry, "Label10", QStringLiteral("Branch")));
    branchRow->addWidget(StkBranchCode);
    branchRow->addWidget(StkBranchName, 1);
    branchRow->addWidget(pickButton(entry, "btnStkBranchCode"));
    branchRow->addWidget(NonStock);
    branchRow->addStretch(2);
    el->addLayout(branchRow, 2, 0, 1, c);
    v->addWidget(entry);

    Grid1 = new QTableView(page);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid1->verticalHeader()->setDefaultSectionSize(twipsToPixels(300));
    Grid1->horizontalHeader()->setMinimumHeight(twipsToPixels(400));
    Grid1->setAlternatingRowColors(true);
    v->addWidget(Grid1, 1);

    auto *bottom = new QHBoxLayout;
    auto *left = new QGridLayout;
    PrintCopies = box(page, "PrintCopies", 3);
    PrintCopies->setText(QStringLiteral("1"));
    PrintCopies->setMaximumWidth(50);
    PromptForSerialNumbers = new QCheckBox(QStringLiteral("Prompt For Serial Numbers"), page);
    PromptForSerialNumbers->setObjectName(QStringLiteral("PromptForSerialNumbers"));
    PromptForSerialNumbers->hide();
    PromptForSerialNumbers->setEnabled(false);
    btnUpdateMonthlyBilling = button(page, "btnUpdateMonthlyBilling", QStringLiteral("Update Contract Billing"));
    btnUpdateMonthlyBilling->hide();
    btnUpdateMonthlyBilling->setEnabled(false);
    AcceptButton = button(page, "Accept", QStringLiteral("&Accept"));
    ButtonAbort = button(page, "ButtonAbort", QStringLiteral("E&xit"));
    PendingNote = label(page, "PendingNote", QString());
    PendingNote->setWordWrap(true);
    PendingNote->setStyleSheet(QStringLiteral("color: #8a6d00"));
    QLabel *copies = label(page, "Label26", QStringLiteral("&Copies to print"));
    copies->setBuddy(PrintCopies);
    left->addWidget(copies, 0, 0);
    left->addWidget(PrintCopies, 0, 1);
    left->addWidget(PromptForSerialNumbers, 1, 0, 1, 2);
    left->addWidget(btnUpdateMonthlyBilling, 2, 0, 1, 2);
    left->addWidget(PendingNote, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {AcceptButton, ButtonAbort}) {
        b->setMinimumWidth(twipsToPixels(1300));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    left->addLayout(buttons, 4, 0, 1, 3);
    left->setColumnStretch(2, 1);
    bottom->addLayout(left, 1);

    auto *totals = new QGroupBox(page);
    auto *tl = new QGridLayout(totals);
    GoodsVal = amountBox(totals, "GoodsVal", true);
    OverAllDiscPerc = amountBox(totals, "OverAllDiscPerc", false);
    OverAllDiscAmount = amountBox(totals, "OverAllDiscAmount", true);
    Carriage = amountBox(totals, "Carriage", false);
    VAT = amountBox(totals, "VAT", true);
    OverAllTotal = amountBox(totals, "OverAllTotal", true);
    QFont bold = OverAllTotal->font();
    bold.setBold(true);
    OverAllTotal->setFont(bold);
    tl->addWidget(label(totals, "Label5(1)", QStringLiteral("Goods Value")), 0, 0);
    tl->addWidget(GoodsVal, 0, 2);
    tl->addWidget(label(totals, "Label4(1)", QStringLiteral("Overall Discount")), 1, 0);
    QLabel *percentage = label(totals, "Label1(1)", QStringLiteral("&Percentage"));
    percentage->setBuddy(OverAllDiscPerc);
    tl->addWidget(percentage, 1, 1, Qt::AlignRight);
    tl->addWidget(OverAllDiscPerc, 1, 2);
    tl->addWidget(label(totals, "Label3(1)", QStringLiteral("Amount")), 2, 1, Qt::AlignRight);
    tl->addWidget(OverAllDiscAmount, 2, 2);
    QLabel *carriage = label(totals, "Label2(1)", QStringLiteral("Ca&rriage"));
    carriage->setBuddy(Carriage);
    tl->addWidget(carriage, 3, 0);
    tl->addWidget(Carriage, 3, 2);
    tl->addWidget(label(totals, "Label6(1)", QStringLiteral("V A T")), 4, 0);
    tl->addWidget(VAT, 4, 2);
    tl->addWidget(label(totals, "Label7(1)", QStringLiteral("Total")), 5, 0);
    tl->addWidget(OverAllTotal, 5, 2);
    bottom->addWidget(totals);
    v->addLayout(bottom);
}

void Invoice::buildServiceTab()
{
    auto *page = new QWidget;
    // Shown only in place of the stock body tab; unlike that tab it has no access key.
    SSTab1->addTab(page, QStringLiteral("Invoice Body"));
    auto *v = new QVBoxLayout(page);
    ServiceLines = new QTableWidget(1, 4, page);
    ServiceLines->setObjectName(QStringLiteral("ServiceLines"));
    ServiceLines->setHorizontalHeaderLabels(
            {QStringLiteral("Hours"), QStringLiteral("Details"), QStringLiteral("Rate"), QStringLiteral("Line Total")});
    ServiceLines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ServiceLines->setWordWrap(true);
    ServiceLines->setItemDelegate(new ServiceLineCellDelegate(ServiceLines, [this] { serviceLineEnter(); }));
    ServiceLines->installEventFilter(this);
    v->addWidget(ServiceLines, 1);
    auto *totals = new QFormLayout;
    InvoiceSubTotal = amountBox(page, "InvoiceSubTotal", true);
    InvoiceVAT = amountBox(page, "InvoiceVAT", true);
    InvoiceTotal = amountBox(page, "InvoiceTotal", true);
    totals->addRow(label(page, "Label2(9)", QStringLiteral("Sub Total")), InvoiceSubTotal);
    totals->addRow(label(page, "Label2(10)", QStringLiteral("VAT")), InvoiceVAT);
    totals->addRow(label(page, "Label1(2)", QStringLiteral("Total")), InvoiceTotal);
    auto *bottom = new QHBoxLayout;
    ProInvoiceAccept = button(page, "ProInvoiceAccept", QStringLiteral("&Accept"));
    ProInvoiceExit = button(page, "ProInvoiceExit", QStringLiteral("E&xit"));
    bottom->addWidget(ProInvoiceAccept);
    bottom->addWidget(ProInvoiceExit);
    bottom->addStretch(1);
    bottom->addLayout(totals);
    v->addLayout(bottom);
    InvoiceSubTotal->setText(currencyText(Currency()));
    InvoiceVAT->setText(currencyText(Currency()));
    InvoiceTotal->setText(currencyText(Currency()));
}

void Invoice::wireEvents()
{
    onLostFocus(
            CodeSelect, [this] { CodeSelect_LostFocus(); }, this);
    onLostFocus(
            InvDate, [this] { InvDate_LostFocus(); }, this);
    onLostFocus(
            CustomerOrderNo, [this] { CustomerOrderNo_LostFocus(); }, this);
    onLostFocus(
            InternalOrderNo, [this] { InternalOrderNo_LostFocus(); }, this);
    onLostFocus(
            Message, [this] { Message_LostFocus(); }, this);
    onLostFocus(
            StkCodeSelect, [this] { StkCodeSelect_LostFocus(); }, this);
    for (QLineEdit *b : {Ordered, Supplied, BackOrder, DiscPerc, DiscAmount, Net, VATPerc})
        onLostFocus(
                b, [this, b] { numberBox_LostFocus(b); }, this);
    onLostFocus(
            SellPrice, [this] { SellPrice_LostFocus(); }, this);
    onLostFocus(
            Total, [this] { Total_LostFocus(); }, this);
    onLostFocus(
            Carriage, [this] { Carriage_LostFocus(); }, this);
    onLostFocus(
            OverAllDiscPerc, [this] { OverAllDiscPerc_LostFocus(); }, this);
    for (QLineEdit *b : {StkNameSelect, Unit})
        onLostFocus(
                b, [this] { showEntryLine(); }, this);
    // Entering the stock code, the description or the price with the mouse
    // selects what they hold, as Tab does, so that typing replaces it (the
    // number boxes of the line and the totals do so as every number box does).
    for (QLineEdit *b : {StkCodeSelect, StkNameSelect, SellPrice->lineEdit()}) NumberBoxClick::install(b);
    connect(StkNameSelect, &QLineEdit::textEdited, this, [this](const QString &t) { m_entry.description = t; });
    connect(StkCodeSelect, &QLineEdit::textEdited, this, [this](const QString &t) { m_entry.code = t; });
    // Type-ahead of the two code boxes; a completed stock code is the line's code.
    installMasterCodeTypeAhead(CodeSelect,
                               isCustomerKind(m_kind) ? QStringLiteral("Debtors") : QStringLiteral("Creditors"),
                               [this] { return NormaliseBranchCode(DrsBranchCode->text()); });
    connect(installMasterCodeTypeAhead(
                    StkCodeSelect, QStringLiteral("Stock"),
                    [this] { return NormaliseBranchCode(StkBranchCode->text()); },
                    [this] { return !m_entry.nonStock; }),
            &TypeAhead::completed, this, [this](const QString &code) { m_entry.code = code; });
    connect(Unit, &QLineEdit::textEdited, this, [this](const QString &t) { m_entry.unit = t; });
    // A VAT rate typed by the clerk stays when the account is chosen.
    connect(VATPerc, &QLineEdit::textEdited, this, [this] { m_entry.vatAwaitsAccount = false; });
    connect(NonStock, &QCheckBox::clicked, this, [this] { NonStock_Click(); });
    connect(AcceptButton, &QPushButton::clicked, this, &Invoice::Accept_Click);
    connect(ProInvoiceAccept, &QPushButton::clicked, this, &Invoice::ProInvoiceAccept_Click);
    connect(InvAbort, &QPushButton::clicked, this, &Invoice::InvAbort_Click);
    connect(ButtonAbort, &QPushButton::clicked, this, &Invoice::ButtonAbort_Click);
    connect(ProInvoiceExit, &QPushButton::clicked, this, &Invoice::ButtonAbort_Click);
    connect(btnUpdateMonthlyBilling, &QPushButton::clicked, this, &Invoice::btnUpdateMonthlyBilling_Click);
    connect(Grid1, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { takeLineBack(i.row()); });
    connect(Grid1, &QWidget::customContextMenuRequested, this, &Invoice::showGridMenu);
    connect(StkNameSelect, &QWidget::customContextMenuRequested, this, &Invoice::showDescriptionMenu);
    connect(ServiceLines, &QTableWidget::cellChanged, this, &Invoice::serviceLineChanged);
    Total->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{CodeSelect, NameSelect, StkCodeSelect, StkNameSelect})
        w->installEventFilter(this);
    connect(btnDrsCode, &QPushButton::clicked, this, [this] { openAccountList(false); });
    auto pickDate = [this] {
        CalendarTargetControl = InvDate;
        Calendar::CalendarSelfLoad();
    };
    connect(btnDate, &QPushButton::clicked, this, pickDate);
    InvDate->installEventFilter(this);
    connect(btnStkCodeSelect, &QPushButton::clicked, this, [this] { openStockList(false); });
    // The branch boxes: a double click, Page Down or the button beside them opens the branch list.
    for (QWidget *w : std::initializer_list<QWidget *>{DrsBranchCode, DrsBranchName, StkBranchCode, StkBranchName})
        w->installEventFilter(this);
    // A customer's alternative delivery addresses: a double click in the first
    // delivery line or the button beside it.
    DelAdd[0]->installEventFilter(this);
    connect(btnDelAdd1, &QPushButton::clicked, this, &Invoice::openAlternativeAddresses);
    // The order numbers: a double click in either order number box or the button beside it.
    CustomerOrderNo->installEventFilter(this);
    InternalOrderNo->installEventFilter(this);
    connect(btnCustOrd, &QPushButton::clicked, this, [this] { openOrderNumbers(false); });
    connect(btnInternalOrd, &QPushButton::clicked, this, [this] { openOrderNumbers(true); });
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnDrsBranchCode")))
        connect(b, &QPushButton::clicked, this, [this] { openBranchList(false); });
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnStkBranchCode")))
        connect(b, &QPushButton::clicked, this, [this] { openBranchList(true); });
    // A stock branch chosen in the list is the entry row's branch.
    connect(StkBranchCode, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_fillingControls) m_entry.stockBranch = t;
    });
    // Rows dragged from the pick lists.
    for (QWidget *w : std::initializer_list<QWidget *>{this, CodeSelect, NameSelect, StkCodeSelect, StkNameSelect,
                                                       Grid1->viewport(), StkBranchCode, StkBranchName, DrsBranchCode,
                                                       DrsBranchName, CustomerOrderNo, InternalOrderNo})
        w->installEventFilter(this);
    // The captions over the stock code and description take a stock row as the code box does.
    for (const char *caption : {"Label13", "Label14"})
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(caption))) l->installEventFilter(this);
    for (const char *frame : {"Frame3D1", "Frame3D2", "Frame3D3"})
        if (auto *f = findChild<QWidget *>(QString::fromLatin1(frame))) f->installEventFilter(this);
    const auto named = [this](const char *name) { return findChild<QWidget *>(QString::fromLatin1(name)); };
    takeDropsOn(this, {this, CodeSelect, NameSelect, StkCodeSelect, StkNameSelect, Grid1->viewport(), StkBranchCode,
                       StkBranchName, DrsBranchCode, DrsBranchName, CustomerOrderNo, InternalOrderNo, named("Label13"),
                       named("Label14"), named("Frame3D1"), named("Frame3D2"), named("Frame3D3")});
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_fillingControls) return;
        (page == 0 ? static_cast<QWidget *>(CodeSelect) : StkCodeSelect)->setFocus(Qt::OtherFocusReason);
    });
    // Header fields typed into go to the model when the document is gathered.
}

bool Invoice::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    const QEvent::Type type = event->type();
    if (w && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && dragEvent(w, event))
        return true;
    const bool accountBox = watched == CodeSelect || watched == NameSelect;
    const bool stockBox = watched == StkCodeSelect || watched == StkNameSelect;
    if ((accountBox || stockBox) && type == QEvent::MouseButtonDblClick) {
        accountBox ? openAccountList(watched == NameSelect) : openStockList(watched == StkNameSelect);
        return true;
    }
    if ((accountBox || stockBox) && type == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
        accountBox ? openAccountList(watched == NameSelect) : openStockList(watched == StkNameSelect);
        return true;
    }
    const bool branchBox = watched == DrsBranchCode || watched == DrsBranchName || watched == StkBranchCode ||
                           watched == StkBranchName;
    if (branchBox && (type == QEvent::MouseButtonDblClick ||
                      (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown))) {
        openBranchList(watched == StkBranchCode || watched == StkBranchName);
        return true;
    }
    if (watched == ServiceLines && type == QEvent::KeyPress &&
        (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
         static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter) &&
        ServiceLines->currentIndex().column() != 1) {
        serviceLineEnter();
        return true;
    }
    if (watched == DelAdd[0] && type == QEvent::MouseButtonDblClick) {
        openAlternativeAddresses();
        return true;
    }
    if ((watched == CustomerOrderNo || watched == InternalOrderNo) && type == QEvent::MouseButtonDblClick) {
        openOrderNumbers(watched == InternalOrderNo);
        return true;
    }
    if (watched == InvDate && type == QEvent::MouseButtonDblClick) {
        CalendarTargetControl = InvDate;
        Calendar::CalendarSelfLoad();
        return true;
    }
    if (watched == Total && event->type() == QEvent::MouseButtonDblClick) {
        Total_DblClick();
        return true;
    }
    if (watched == StkNameSelect && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10) {
            showDescriptionMenu(QPoint());
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

QString Invoice::companyCode() const { return m_model.companyCode; }

AccountMaster Invoice::master() const
{
    return isCustomerKind(m_kind) ? AccountMaster::Customers : AccountMaster::Suppliers;
}

DocumentLayout Invoice::layoutSetting() const
{
    if (!isCustomerKind(m_kind)) return DocumentLayout::Stock;
    const QString type = CompanySettings(m_db, companyCode()).text(QStringLiteral("InvoiceType"));
    return type.contains(ProfessionalInvoiceType, Qt::CaseSensitive) ? DocumentLayout::Professional
                                                                     : DocumentLayout::Stock;
}

// A step of the load that fails asks "Error Loading Form" with the failure:
// Yes tries the step again, No ends the load there (the form stays, with what
// was done so far).
bool Invoice::loadStep(const std::function<void()> &step)
{
    return Msg::retryOnYes(step, InvoicingMessages::errorLoadingForm);
}

void Invoice::loadSequence()
{
    const CompanySettings main(m_db, m_model.companyCode);
    if (!loadStep([&] { NonStock->setVisible(main.flag(QStringLiteral("InvoiceAllowNonStock"))); })) return;
    InvDate->setText(vb::Format(Variant(m_model.header.date), QStringLiteral("Short Date")));
    // The time the form was loaded ("hh-nn") and the clerk who works in it.
    TimeLabel->setText(vb::Format(Variant(vb::Date::now()), QStringLiteral("hh-nn")));
    UserNameLabel->setText(m_model.userName);
    OverAllDiscPerc->setText(QStringLiteral("0.00"));
    Carriage->setText(QStringLiteral("0.00"));
    if (!loadStep([&] { m_messageShown = main.text(QStringLiteral("InvoiceMessage")).trimmed(); })) return;
    m_model.header.message = m_messageShown;
    Message->setText(m_messageShown);
    Label2_4->setText(QStringLiteral("Job Card Number"));
    clearLineEntry();
    showTotals();
}

void Invoice::setUpFirstLoad()
{
    if (m_firstLoadDone) return;
    m_firstLoadDone = true;
    applyKindTexts();
    limitFieldLengths();
}

void Invoice::limitFieldLengths()
{
    // The boxes that show the account's own fields take the sizes of its
    // master's columns, so nothing typed there is longer than the column.
    std::vector<std::pair<QLineEdit *, QString>> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.emplace_back(PostAdd[i], QStringLiteral("PostAdd%1").arg(i + 1));
        boxes.emplace_back(DelAdd[i], QStringLiteral("DelAdd%1").arg(i + 1));
    }
    boxes.emplace_back(PostCode, QStringLiteral("PostCode"));
    boxes.emplace_back(Telephone, QStringLiteral("Telephone"));
    boxes.emplace_back(Facsimile, QStringLiteral("Facsimile"));
    boxes.emplace_back(CreditTerms, QStringLiteral("CreditTerms"));
    boxes.emplace_back(NameSelect, QStringLiteral("LedgName"));
    LimitFieldLengths(*m_db, isCustomerKind(m_kind) ? QStringLiteral("Debtors") : QStringLiteral("Creditors"), boxes);
}

void Invoice::applyKindTexts()
{
    switch (m_kind) {
    case DocumentKind::CustomerInvoice:
        break;
    case DocumentKind::CustomerCreditNote:
        SSTab1->setTabText(1, QStringLiteral("Credit Note Body")); // renamed without an access key
        break;
    case DocumentKind::SupplierInvoice:
    case DocumentKind::SupplierCreditNote: {
        const bool inv = m_kind == DocumentKind::SupplierInvoice;
        SSTab1->setTabVisible(2, false);
        SSTab1->setTabText(1, inv ? QStringLiteral("&Goods Received") : QStringLiteral("&Goods Returned"));
        SSTab1->setTabText(0, QStringLiteral("Supplier &Details"));
        Label9->show();
        SupplierRef->show();
        Label12->setText(QStringLiteral("Supplier Code   Name"));
        Label15->setText(inv ? QStringLiteral("Received") : QStringLiteral("Returned"));
        Label16->setText(QStringLiteral("Cost Price"));
        for (QWidget *w : std::initializer_list<QWidget *>{WayBillNo, DispatchedVia, Label2_2, Label2_3}) w->hide();
        break;
    }
    }
}

void Invoice::setUpEveryTime(bool contractBillingCaller)
{
    m_contractBillingCaller = contractBillingCaller;
    m_fillingControls = true;
    if (m_kind == DocumentKind::CustomerInvoice) Label2_4->setText(QStringLiteral("Delivery Note."));
    CodeSelect->clear();
    NameSelect->clear();
    StkCodeSelect->clear();
    StkNameSelect->clear();
    m_model.header.accountCode.clear();
    m_model.header.accountName.clear();
    m_entry.code.clear();
    m_entry.description.clear();
    SSTab1->setCurrentIndex(0);
    if (!isCustomerKind(m_kind)) {
        SupplierRef->show();
        for (QWidget *w :
             std::initializer_list<QWidget *>{CustomerOrderNo, InternalOrderNo, btnCustOrd, btnInternalOrd, btnDelAdd1})
            w->hide();
        // Their captions go with them.
        for (const char *name : {"Label5(0)", "Label7(3)"})
            if (auto *l = findChild<QLabel *>(QString::fromLatin1(name))) l->hide();
    }
    if (m_kind == DocumentKind::CustomerInvoice && !contractBillingCaller) showMonthlyBillingButton(false);
    if (isCustomerKind(m_kind)) {
        m_model.layout = layoutSetting();
        const bool pro = m_model.layout == DocumentLayout::Professional;
        SSTab1->setTabVisible(1, !pro);
        SSTab1->setTabVisible(2, pro);
        m_model.serviceTaxRate =
                CompanySettings(m_db, companyCode()).value(QStringLiteral("DefaultTaxRate")).isNull()
                        ? 0.0
                        : TextToNumber(CompanySettings(m_db, companyCode()).value(QStringLiteral("DefaultTaxRate")));
    }
    if (CompanySettings(m_db, companyCode()).flag(QStringLiteral("SerialNumberTracking"))) {
        PromptForSerialNumbers->setEnabled(true);
        PromptForSerialNumbers->show();
        PromptForSerialNumbers->setChecked(true);
    }
    SSTab1->setCurrentIndex(0);
    m_fillingControls = false;
    updateAcceptState();
}

void Invoice::clearLines()
{
    deleteWorkRows();
    m_model.lines.clear();
    m_model.serviceLines.clear();
    m_editLineId = 0;
    m_lastOrderLoad.clear();
    m_linesModel->setShortVatHeading(m_kind != DocumentKind::CustomerInvoice);
    m_linesModel->reload();
    ServiceLines->blockSignals(true);
    ServiceLines->setRowCount(0);
    ServiceLines->setRowCount(1);
    ServiceLines->blockSignals(false);
    clearLineEntry();
    InvRecalcTotals();
}

bool Invoice::isOpenDocument() const { return !tag().isEmpty() && tag() == caption(); }

QString Invoice::acceptPendingReason() const
{
    const DocumentLayout layout = m_model.layout;
    if (!DocumentPosters::has(m_kind, layout)) {
        if (layout == DocumentLayout::Professional)
            return QStringLiteral("pending: the professional posting (professional)");
        return isCustomerKind(m_kind) ? QStringLiteral("pending: the customer posting (customer_posting)")
                                      : QStringLiteral("pending: the supplier posting (supplier_posting)");
    }
    if (isCreditNoteKind(m_kind) && !hasCreditNoteAllocator())
        return QStringLiteral("pending: the open-item allocation window (cashbook)");
    return {};
}

void Invoice::updateAcceptState()
{
    const QString reason = acceptPendingReason();
    AcceptButton->setEnabled(reason.isEmpty());
    ProInvoiceAccept->setEnabled(reason.isEmpty());
    PendingNote->setText(reason.isEmpty() ? QString() : QStringLiteral("Accept is ") + reason + QLatin1Char('.'));
    PendingNote->setVisible(!reason.isEmpty());
}

// =============================================================================
// Header

void Invoice::showHeader()
{
    m_fillingControls = true;
    const DocumentHeader &h = m_model.header;
    CodeSelect->setText(h.accountCode);
    NameSelect->setText(h.accountName);
    DrsBranchCode->setText(h.accountBranch);
    setTextWhole(SupplierRef, h.supplierRef, kSupplierRefLength);
    for (int i = 0; i < 4; ++i) {
        PostAdd[i]->setText(h.postAdd[i]);
        DelAdd[i]->setText(h.delAdd[i]);
    }
    PostCode->setText(h.postCode);
    CustVatRate->setText(plain(h.accountVatRate));
    Telephone->setText(h.telephone);
    Facsimile->setText(h.facsimile);
    setTextWhole(Rep, h.rep, kRepLength);
    CreditTerms->setText(h.creditTerms);
    if (!h.date.isZero()) InvDate->setText(vb::Format(Variant(h.date), QStringLiteral("Short Date")));
    setTextWhole(WayBillNo, h.wayBillNo, kWayBillLength);
    setTextWhole(DispatchedVia, h.dispatchedVia, kDispatchedViaLength);
    setTextWhole(DeliveryNote, h.deliveryNote, kDeliveryNoteLength);
    setTextWhole(CustomerOrderNo, h.customerOrderNo, kCustomerOrderLength);
    setTextWhole(InternalOrderNo, h.internalOrderNo, kInternalOrderLength);
    setTextWhole(Description, h.description, kDescriptionLength);
    setTextWhole(Message, h.message, kMessageLength);
    OverAllDiscPerc->setText(vb::Format(Variant(h.overallDiscPerc), QStringLiteral("0.00")));
    Carriage->setText(money(h.carriage));
    PrintCopies->setText(QString::number(h.printCopies));
    m_fillingControls = false;
}

void Invoice::gatherHeader()
{
    DocumentHeader &h = m_model.header;
    h.accountCode = CodeSelect->text().trimmed();
    h.accountBranch = DrsBranchCode->text().trimmed();
    h.supplierRef = SupplierRef->text().trimmed();
    // The name, addresses and numbers the document is sent to are kept as
    // typed: they key nothing, and the history keeps what the form showed.
    h.accountName = NameSelect->text();
    for (int i = 0; i < 4; ++i) {
        h.postAdd[i] = PostAdd[i]->text();
        h.delAdd[i] = DelAdd[i]->text();
    }
    h.postCode = PostCode->text();
    h.telephone = Telephone->text();
    h.facsimile = Facsimile->text();
    h.rep = Rep->text().trimmed();
    h.creditTerms = CreditTerms->text().trimmed();
    h.wayBillNo = WayBillNo->text().trimmed();
    h.dispatchedVia = DispatchedVia->text().trimmed();
    h.deliveryNote = DeliveryNote->text().trimmed();
    h.customerOrderNo = CustomerOrderNo->text().trimmed();
    h.internalOrderNo = InternalOrderNo->text().trimmed();
    // The description for the accounts is written as typed, blanks included.
    h.description = Description->text();
    h.message = Message->text().trimmed();
    h.printCopies = copiesOf(PrintCopies->text());
    // Date, carriage, discount % and the VAT rate are parsed when their boxes are left.
}

bool Invoice::focusBack(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

void Invoice::CodeSelect_LostFocus()
{
    if (m_fillingControls) return;
    if (lookUpAccount()) return;
    // A code no account has (an empty one too) opens the account list on what
    // was typed, for the clerk to choose from; Accept refuses the unknown code.
    openAccountList(false);
}

bool Invoice::lookUpAccount()
{
    const QString code = CodeSelect->text().left(6).trimmed();
    const QString branch = NormaliseBranchCode(DrsBranchCode->text());
    const auto account = findDocumentAccount(*m_db, master(), companyCode(), branch, code);
    if (!account) return false;
    setAccount(*account);
    return true;
}

bool Invoice::selectAccount(const QString &code, const QString &branchCode)
{
    const auto account = findDocumentAccount(*m_db, master(), companyCode(), NormaliseBranchCode(branchCode), code);
    if (!account) return false;
    setAccount(*account);
    return true;
}

void Invoice::applyHeader(const DocumentHeader &header)
{
    m_model.header = header;
    showHeader();
    DrsBranchName->setText(
            CompanySettings(m_db, companyCode(), NormaliseBranchCode(header.accountBranch)).Branchname().trimmed());
    InvRecalcTotals();
}

void Invoice::setDeliveryNoteCaption(const QString &caption) { Label2_4->setText(caption); }

void Invoice::markOrderLoaded()
{
    m_lastOrderLoad = CustomerOrderNo->text().trimmed() + QLatin1Char('\n') + InternalOrderNo->text().trimmed();
}

void Invoice::setAccount(const DocumentAccount &a)
{
    const std::optional<DocumentAccount> previous = m_account;
    m_account = a;
    m_fillingControls = true;
    CodeSelect->setText(a.code);
    NameSelect->setText(a.name);
    DrsBranchCode->setText(a.branchCode);
    for (int i = 0; i < 4; ++i) {
        PostAdd[i]->setText(a.postAdd[i]);
        DelAdd[i]->setText(a.delAdd[i]);
    }
    PostCode->setText(a.postCode);
    CustVatRate->setText(plain(a.vatRate));
    Telephone->setText(a.telephone);
    Facsimile->setText(a.facsimile);
    CreditTerms->setText(a.creditTerms);
    m_fillingControls = false;
    m_model.header.accountVatRate = a.vatRate;

    // The account's branch: its name, message and rep option (the row of this company and branch).
    QString code = a.branchCode;
    DrsBranchName->setText(GetBranchName(code).trimmed());
    const CompanySettings branch(m_db, companyCode(), a.branchCode);
    if (!branch.exists()) {
        Msg::show(InvoicingMessages::invalidBranchForAccount(a.code, a.branchCode));
    } else {
        m_messageShown = branch.text(QStringLiteral("InvoiceMessage")).trimmed();
        setTextWhole(Message, m_messageShown, kMessageLength);
    }
    const bool repNotSpecific = branch.exists() && branch.flag(QStringLiteral("InvoiceRepNotSpecific"));
    if (!repNotSpecific) setTextWhole(Rep, a.rep, kRepLength);
    // The contract button follows the account: a later customer without a contract puts it
    // away again, so no schedule is saved for him. Opened from the contract billing window,
    // the invoice keeps it for the entry it edits.
    if (m_kind == DocumentKind::CustomerInvoice && (a.monthlyContract || !m_contractBillingCaller))
        showMonthlyBillingButton(a.monthlyContract);
    gatherHeader();
    // A new account's rate for its lines: the entry row takes it, and so does
    // every line entered before the document had an account.
    if (newLineMode() && m_entry.code.isEmpty()) m_entry.vatPerc = a.vatRate;
    if (takeAccountVatRate(m_entry, a.vatRate)) recalcEntry();
    bool linesChanged = false;
    for (DocumentLine &line : m_model.lines)
        if (takeAccountVatRate(line, a.vatRate)) {
            recalcLine(line);
            linesChanged = true;
        }
    if (previous && (previous->branchCode != a.branchCode || previous->code.compare(a.code, Qt::CaseInsensitive) != 0))
        linesChanged = followAccountChange(*previous, a) || linesChanged;
    if (linesChanged) m_linesModel->reload();
    showEntryLine();
    InvRecalcTotals();
}

bool Invoice::followAccountChange(const DocumentAccount &from, const DocumentAccount &to)
{
    // The lines taken for the first account carry its VAT rate and, on a
    // customer's stock line, its list price: the new account's come in their
    // place (what the clerk typed over them stays).
    const auto follow = [&](DocumentLine &line, const std::optional<StockItemRecord> &item) {
        AccountLineTerms was{from.vatRate, std::nullopt};
        AccountLineTerms now{to.vatRate, std::nullopt};
        if (isCustomerKind(m_kind) && !line.nonStock && item) {
            was.listPrice = item->prices[size_t(CustomerPriceListEntry(Variant(from.priceList)))];
            now.listPrice = item->prices[size_t(CustomerPriceListEntry(Variant(to.priceList)))];
        }
        if (!followAccountTerms(line, was, now)) return false;
        recalcLine(line);
        return true;
    };
    const auto itemOf = [&](const DocumentLine &line) -> std::optional<StockItemRecord> {
        if (line.nonStock || line.code.trimmed().isEmpty()) return std::nullopt;
        return findStockItem(*m_db, companyCode(), NormaliseBranchCode(line.stockBranch), line.code.trimmed());
    };
    bool changed = false;
    for (DocumentLine &line : m_model.lines) changed = follow(line, itemOf(line)) || changed;
    // The line being typed, its item looked up under the first account.
    if (newLineMode() && m_item && !m_entry.code.trimmed().isEmpty()) follow(m_entry, m_item);
    return changed;
}

void Invoice::InvDate_LostFocus()
{
    if (m_fillingControls) return;
    vb::Date date;
    if (!Locale::parseShortDate(InvDate->text().trimmed(), date)) {
        Msg::show(InvoicingMessages::invalidDate());
        focusBack(InvDate);
        return;
    }
    m_model.header.date = date;
    const QString module = isCustomerKind(m_kind) ? QStringLiteral("Debtors") : QStringLiteral("Creditors");
    const int period = GetPostingPeriod(date, module, false);
    if (m_kind == DocumentKind::CustomerInvoice && period == Periods::Refused) {
        focusBack(InvDate);
        return;
    }
    if (period < 0) focusBack(InvDate);
}

void Invoice::CustomerOrderNo_LostFocus()
{
    if (m_kind == DocumentKind::CustomerInvoice && !CustomerOrderNo->text().trimmed().isEmpty())
        loadSalesOrder(CustomerOrderNo->isModified());
}

void Invoice::InternalOrderNo_LostFocus()
{
    if (m_kind == DocumentKind::CustomerInvoice && !InternalOrderNo->text().trimmed().isEmpty())
        loadSalesOrder(InternalOrderNo->isModified());
}

void Invoice::loadSalesOrder(bool retyped)
{
    if (m_fillingControls) return;
    const QString cust = CustomerOrderNo->text().trimmed();
    const QString internal = InternalOrderNo->text().trimmed();
    const QString key = cust + QLatin1Char('\n') + internal;
    // The focus passing through an order number box leaves the lines as the
    // clerk changed them; a number typed into the box again calls the order
    // up afresh (what is open on it now, after another invoice delivered
    // against it).
    if (key == m_lastOrderLoad && !retyped) return;
    CustomerOrderNo->setModified(false);
    InternalOrderNo->setModified(false);
    const SalesOrderSelection sel{companyCode(), CodeSelect->text().trimmed(), cust, internal};
    std::vector<DocumentLine> lines = loadSalesOrderLines(*m_db, sel, m_model.header.accountVatRate);
    if (lines.empty()) return;
    bool typedLines = false;
    for (const DocumentLine &l : m_model.lines) typedLines = typedLines || (!l.salesOrder && !l.isBlank());
    if (typedLines &&
        !Msg::question(InvoicingMessages::replaceLinesWithOrder(internal.isEmpty() ? cust : internal).title,
                       InvoicingMessages::replaceLinesWithOrder(internal.isEmpty() ? cust : internal).text))
        return;
    m_lastOrderLoad = key;
    replaceLines(std::move(lines));
}

void Invoice::Message_LostFocus()
{
    if (m_fillingControls) return;
    const QString text = Message->text().trimmed();
    m_model.header.message = text;
    if (text == m_messageShown) return; // written only when changed
    const QString branch = NormaliseBranchCode(DrsBranchCode->text());
    int code = 0;
    TrapPolicy policy;
    policy.action = [&code](int c) {
        code = c;
        if (c == 1) return TrapAction::Retry;
        return c == 2 || c == 3 ? TrapAction::Next : TrapAction::Leave;
    };
    const TrapResult r = trap(
            keys::location::InvoiceMessageUpdate.toString(),
            [&] {
                CompanySettings settings(m_db, companyCode(), branch);
                if (!settings.setValue(QStringLiteral("InvoiceMessage"), Variant(text)))
                    throw TavError(3021, QStringLiteral("No current record."));
            },
            policy);
    if (r == TrapResult::Done)
        m_messageShown = text;
    else if (r == TrapResult::Next)
        Msg::show(InvoicingMessages::invoiceMessageUpdateFailed());
}

// =============================================================================
// Lines

void Invoice::clearLineEntry()
{
    // An unstored new line gives up its work rows.
    if (newLineMode() && m_entry.lineId != 0 && !m_model.findLine(m_entry.lineId)) {
        closeCaptureWindows(m_model.docKey, lineWorkReference(m_entry.lineId));
        try {
            DocumentWorkRows::deleteLine(*m_db, companyCode(), m_model.docKey, m_entry.lineId);
        } catch (const TavError &) {}
    }
    const QString code = m_entry.code;
    const QString description = m_entry.description;
    const QString branch = m_entry.stockBranch;
    const bool nonStock = m_entry.nonStock;
    m_entry = DocumentLine{};
    m_entry.code = code;
    m_entry.description = description;
    m_entry.stockBranch = branch;
    m_entry.nonStock = nonStock;
    setEntryVatFromAccount();
    if (newLineMode()) m_entry.lineId = m_model.nextLineId++;
    showEntryLine();
}

void Invoice::showEntryLine()
{
    m_fillingControls = true;
    const DocumentLine &e = m_entry;
    if (StkCodeSelect->text() != e.code) StkCodeSelect->setText(e.code);
    if (StkNameSelect->text() != e.description) StkNameSelect->setText(e.description);
    Unit->setText(e.unit);
    Ordered->setText(plain(e.ordered));
    Supplied->setText(plain(e.supplied));
    BackOrder->setText(plain(e.backOrder));
    // A price worked out from an amount allocated over the cost ledger shows
    // all its decimals, with the regional decimal separator: read back the
    // regional way when the line is stored, it stays that price.
    const QString price = money(e.price);
    const bool allocatedPrice = e.allocated && e.allocated->price == e.price;
    SellPrice->setEditText(allocatedPrice && moneyOf(price) != e.price ? vb::CStr(Variant(e.price)) : price);
    DiscPerc->setText(plain(e.discPerc));
    DiscAmount->setText(amount(e.discAmount));
    Net->setText(money(e.net));
    VATPerc->setText(plain(e.vatPerc));
    Total->setText(money(e.total));
    StkBranchCode->setText(e.stockBranch);
    NonStock->setChecked(e.nonStock);
    MemoItem->setText(e.marker == LineMarker::Memo ? QStringLiteral("Memo") : QString());
    m_fillingControls = false;
}

void Invoice::recalcEntry() { recalcLine(m_entry); }

void Invoice::setEntryVatFromAccount()
{
    m_entry.vatPerc = m_model.header.accountVatRate;
    m_entry.vatAwaitsAccount = !m_account;
}

void Invoice::StkCodeSelect_LostFocus()
{
    if (m_fillingControls) return;
    m_entry.code = StkCodeSelect->text();
    if (m_entry.nonStock) return;
    if (m_entry.marker == LineMarker::Summarise && programState().SemiColSizeMode) return;
    const QString code = m_entry.code.trimmed();
    if (code.isEmpty() || stockListOpenForThis()) return;
    if (m_item && m_item->code.compare(code, Qt::CaseInsensitive) == 0 &&
        m_item->branchCode == NormaliseBranchCode(StkBranchCode->text()) && m_entry.marker != LineMarker::Memo)
        return; // the item already loaded
    if (m_entry.marker == LineMarker::Memo && !newLineMode())
        if (const DocumentLine *line = m_model.findLine(m_editLineId);
            line && line->code.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return; // a row taken back, its code left as it was: nothing to look up, nothing replaced
    if (m_entry.marker == LineMarker::Memo) {
        const MsgRequest q = InvoicingMessages::memoReplacedByLookup();
        if (!Msg::question(q.title, q.text)) return;
    }
    const auto item = findStockItem(*m_db, companyCode(), NormaliseBranchCode(StkBranchCode->text()), code);
    if (item) loadStockItem(*item);
    // Not found, or an item completed from attribute lists: the stock list opens on the code.
    if (!item || item->summarise) openStockList(false);
}

void Invoice::loadStockItem(const StockItemRecord &item)
{
    m_item = item;
    SellPrice->clear();
    for (const Currency &p : item.prices) SellPrice->addItem(money(p));
    if (!programState().SemiColSizeMode) m_entry.code = item.code;
    if (m_entry.marker != LineMarker::Summarise) m_entry.description = item.name;
    m_entry.stockBranch = item.branchCode;
    StkBranchName->setText(CompanySettings(m_db, companyCode(), item.branchCode).Branchname().trimmed());
    if (!newLineMode()) {
        // A row taken back keeps its price; only the price list is refilled.
        m_entry.marker = LineMarker::None;
        showEntryLine();
        return;
    }
    clearLineEntry();
    m_entry.unit = item.unit;
    m_entry.summarise = item.summarise;
    if (isCustomerKind(m_kind) && m_account)
        m_entry.price = item.prices[size_t(CustomerPriceListEntry(Variant(m_account->priceList)))];
    setEntryVatFromAccount();
    m_entry.marker = LineMarker::None;
    recalcEntry();
    showEntryLine();
    if (m_entry.vatPerc < 0.009) Msg::show(InvoicingMessages::zeroVatWarning());
}

bool Invoice::entryFits(const DocumentLine &entry) const
{
    return fitsInMoney([&] {
        DocumentModel model = m_model;
        DocumentLine line = entry;
        recalcLine(line);
        if (DocumentLine *stored = newLineMode() ? nullptr : model.findLine(m_editLineId))
            *stored = line;
        else
            model.lines.push_back(line);
        (void)computeTotals(model);
    });
}

bool Invoice::entryRefusedAsTooLarge(const DocumentLine &before, QWidget *typedInto)
{
    if (entryFits(m_entry)) return false;
    m_entry = before;
    showEntryLine();
    Msg::show(InvoicingMessages::amountTooLarge());
    focusBack(typedInto);
    return true;
}

void Invoice::numberBox_LostFocus(QLineEdit *b)
{
    if (m_fillingControls) return;
    const double value = number(b->text());
    const DocumentLine before = m_entry;
    if (b == Ordered) m_entry.ordered = value;
    if (b == Supplied) m_entry.supplied = value;
    if (b == DiscPerc) m_entry.discPerc = value;
    if (b == VATPerc) m_entry.vatPerc = value;
    // A figure the line's value or the document's total cannot hold is put back.
    if (entryRefusedAsTooLarge(before, b)) return;
    // Back order, discount amount and net are derived: what is typed there is replaced.
    recalcEntry();
    showEntryLine();
    // The serial numbers of the units supplied on a stock line, captured under the line.
    if (b == Supplied && PromptForSerialNumbers->isChecked() && !m_entry.nonStock) {
        // The line keeps the id its rows are captured under when it is stored.
        if (newLineMode() && m_entry.lineId == 0) m_entry.lineId = m_model.nextLineId++;
        const std::int64_t lineId = newLineMode() ? m_entry.lineId : m_editLineId;
        CaptureReceiptSerialNumbers(m_db,
                                    {companyCode(), m_model.docKey, lineWorkReference(lineId),
                                     NormaliseBranchCode(StkBranchCode->text()), m_entry.code},
                                    value);
    }
}

std::optional<MsgRequest> Invoice::entryPriceRefusal()
{
    if (!isCustomerKind(m_kind) || m_entry.nonStock) return std::nullopt;
    // The rules of the line's own item: a row taken back may have none (or
    // another line's) loaded, so its item is read by its code and stock branch.
    std::optional<StockItemRecord> item = m_item;
    const QString code = m_entry.code.trimmed();
    const QString branch = NormaliseBranchCode(m_entry.stockBranch);
    const bool loadedForThisRow =
            item && item->code.compare(code, Qt::CaseInsensitive) == 0 && item->branchCode == branch;
    if (!newLineMode() && !loadedForThisRow)
        item = code.isEmpty() ? std::nullopt : findStockItem(*m_db, companyCode(), branch, code);
    if (!item) return std::nullopt;
    const PriceRules rules = priceRulesOf(*m_db, companyCode(), item->branchCode);
    return checkPrice(m_entry.price, *item, rules);
}

bool Invoice::priceRefused()
{
    if (invoiceTextIsMoney(SellPrice->currentText())) {
        if (fitsInMoney([this] { (void)moneyOf(SellPrice->currentText()); })) return false;
        Msg::show(InvoicingMessages::amountTooLarge()); // a price beyond what money holds
    } else {
        // Read as 0.00 it would change the line's price without a word: the clerk puts it right.
        Msg::show(InvoicingMessages::priceNotANumber(Label16->text()));
    }
    focusBack(SellPrice);
    if (QLineEdit *edit = SellPrice->lineEdit()) edit->selectAll();
    return true;
}

void Invoice::SellPrice_LostFocus()
{
    if (m_fillingControls) return;
    if (priceRefused()) return;
    const Currency price = moneyOf(SellPrice->currentText());
    const DocumentLine before = m_entry;
    m_entry.price = price;
    if (entryRefusedAsTooLarge(before, SellPrice)) return;
    SellPrice->setEditText(money(price));
    if (auto refusal = entryPriceRefusal()) {
        Msg::show(*refusal); // the refused price stays as typed; storing the line checks it again
        focusBack(SellPrice);
        return;
    }
    recalcEntry();
    showEntryLine();
    if (!isCustomerKind(m_kind) && m_item) {
        // The cost-ledger step, on the account the posting will charge for
        // the line: the item's purchase account in the document's branch (the
        // line's own under strict branch control). A code that names no
        // account there is said to be invalid; the posting then puts the
        // default purchase account in for it, once the clerk agrees, so the
        // allocation is made on that. An account without a cost-ledger code
        // (or no account at all) has no pending allocations for this line;
        // the serial numbers captured for it stay.
        const SupplierPurchaseAccount account =
                supplierPurchaseAccount(*m_db, companyCode(), NormaliseBranchCode(DrsBranchCode->text()),
                                        NormaliseBranchCode(StkBranchCode->text()), m_item->purchaseCode);
        if (!account.itemCodeFound) Msg::show(PickListMessages::invalidLedgerCode());
        const std::int64_t lineId = newLineMode() ? m_entry.lineId : m_editLineId;
        if (account.costLedgerCode.isEmpty()) {
            DocumentWorkRows::deleteCostLedgerLine(*m_db, m_model.docKey, lineId);
        } else if (costLedgerAllocator()) {
            CostLedgerHandOver h;
            h.form = this;
            h.mode = m_kind == DocumentKind::SupplierCreditNote ? QStringLiteral("CreditorsReturnStock")
                                                                : QStringLiteral("CreditorsPurchaseStock");
            h.branchCode = account.branch;
            h.ledgerCode = account.code;
            h.costLedgerCode = account.costLedgerCode;
            h.lineItem = int(lineId);
            h.userName = m_model.userName;
            h.docKey = m_model.docKey;
            h.period = GetPostingPeriod(m_model.header.date, QStringLiteral("Creditors"), false);
            QPointer<Invoice> self(this);
            h.accepted = [self, lineId](const Currency &total) {
                if (self) self->costLedgerAllocated(lineId, total);
            };
            costLedgerAllocator()(h);
        }
    }
}

void Invoice::costLedgerAllocated(std::int64_t lineId, const Currency &total)
{
    // The allocation window is not modal: a line that has left the entry row
    // meanwhile (stored, or another line taken up) is not the one to take the
    // total; its parked rows stay under it for the posting's check.
    if ((newLineMode() ? m_entry.lineId : m_editLineId) != lineId) return;
    takeAllocatedAmount(m_entry, total);
    showEntryLine();
    // Net shows the total allocated, the line's amount before its discount,
    // until it is left: leaving it works the line's net out again (less the
    // discount), as leaving any of the line's figures does.
    Net->setText(money(total));
    Net->setFocus(Qt::OtherFocusReason);
}

QString Invoice::chainDescription() const { return StkNameSelect->text(); }

void Invoice::setChainStockCode(const QString &code)
{
    m_entry.code = code;
    StkCodeSelect->setText(code);
}

void Invoice::setChainDescription(const QString &text)
{
    m_entry.description = text;
    StkNameSelect->setText(text);
}

void Invoice::setChainSummariseMarker()
{
    // The built code names no item of its own: leaving the code box looks nothing up.
    m_entry.marker = LineMarker::Summarise;
    setFormTag(MemoItem, MarkerSummarise.toString());
}

void Invoice::NonStock_Click()
{
    m_entry.nonStock = NonStock->isChecked();
    setEntryVatFromAccount();
    showEntryLine();
}

bool Invoice::storeEntryLine()
{
    m_entry.code = StkCodeSelect->text();
    m_entry.description = StkNameSelect->text();
    m_entry.unit = Unit->text();
    if (m_entry.code.trimmed().isEmpty() && m_entry.description.trimmed().isEmpty()) return false;
    // A stock branch picked after the item was looked up: the line holds the
    // first branch's item (its price, unit, rate) and would be posted from
    // the other branch's stock.
    const QString stockBranch = NormaliseBranchCode(StkBranchCode->text());
    if (newLineMode() && !m_entry.nonStock && m_item && m_item->branchCode != stockBranch &&
        m_item->code.compare(m_entry.code.trimmed(), Qt::CaseInsensitive) == 0) {
        Msg::show(InvoicingMessages::stockBranchChanged(m_item->code.trimmed(), m_item->branchCode, stockBranch));
        focusBack(StkCodeSelect);
        return false;
    }
    if (priceRefused()) return false;
    const DocumentLine before = m_entry;
    m_entry.price = moneyOf(SellPrice->currentText());
    if (entryRefusedAsTooLarge(before, SellPrice)) return false;
    recalcEntry();
    if (auto refusal = entryPriceRefusal()) {
        Msg::show(*refusal);
        focusBack(SellPrice);
        return false;
    }
    if (m_item && m_item->code.compare(m_entry.code.trimmed(), Qt::CaseInsensitive) == 0)
        m_entry.summarise = m_item->summarise;
    // A line completed from attribute lists carries their marker.
    if (formTag(MemoItem) == MarkerSummarise) m_entry.marker = LineMarker::Summarise;
    setFormTag(MemoItem, QString());
    if (newLineMode()) {
        DocumentLine line = m_entry;
        if (line.lineId == 0) line.lineId = m_model.nextLineId++;
        line.marker = m_entry.marker;
        m_model.lines.push_back(line);
    } else if (DocumentLine *line = m_model.findLine(m_editLineId)) {
        const auto source = line->salesOrder;
        const QString account = line->account;
        *line = m_entry;
        line->lineId = m_editLineId;
        line->salesOrder = source;
        line->account = account;
    }
    m_linesModel->reload();
    m_editLineId = 0;
    m_entry.code.clear();
    m_entry.description.clear();
    m_entry.nonStock = false;
    m_entry.lineId = 0;
    m_item.reset();
    clearLineEntry();
    InvRecalcTotals();
    return true;
}

void Invoice::Total_LostFocus()
{
    if (m_fillingControls) return;
    if (storeEntryLine()) StkCodeSelect->setFocus(Qt::OtherFocusReason);
}

void Invoice::Total_DblClick()
{
    if (newLineMode()) return; // no row is being changed: nothing to write
    DocumentLine *line = m_model.findLine(m_editLineId);
    if (!line) return;
    // The row is written as storing writes it: a price that is no number or
    // that the price rules refuse does not reach it.
    if (priceRefused()) return;
    const DocumentLine before = m_entry;
    m_entry.price = moneyOf(SellPrice->currentText());
    if (entryRefusedAsTooLarge(before, SellPrice)) return;
    recalcEntry();
    if (auto refusal = entryPriceRefusal()) {
        Msg::show(*refusal);
        focusBack(SellPrice);
        return;
    }
    const auto source = line->salesOrder;
    const QString account = line->account;
    *line = m_entry;
    line->lineId = m_editLineId;
    line->salesOrder = source;
    line->account = account;
    m_linesModel->reload();
    showEntryLine();
    InvRecalcTotals();
}

void Invoice::takeLineBack(int row)
{
    if (row < 0 || row >= int(m_model.lines.size())) return;
    if (newLineMode()) {
        m_entry.code.clear();
        m_entry.description.clear();
        clearLineEntry(); // an unstored new line is abandoned
    }
    m_entry = m_model.lines[size_t(row)];
    m_editLineId = m_entry.lineId;
    showEntryLine();
    SSTab1->setCurrentIndex(1);
    StkCodeSelect->setFocus(Qt::OtherFocusReason);
}

void Invoice::deleteLineRow(int row)
{
    if (row < 0 || row >= int(m_model.lines.size())) return;
    const MsgRequest q = InvoicingMessages::confirmLineDeletion();
    if (!Msg::question(q.title, q.text)) return;
    const std::int64_t id = m_model.lines[size_t(row)].lineId;
    closeCaptureWindows(m_model.docKey, lineWorkReference(id));
    DocumentWorkRows::deleteLine(*m_db, companyCode(), m_model.docKey, id);
    m_model.removeLine(id);
    if (m_editLineId == id) {
        m_editLineId = 0;
        m_entry.code.clear();
        m_entry.description.clear();
        m_entry.lineId = 0;
        clearLineEntry();
    }
    m_linesModel->reload();
    InvRecalcTotals();
}

void Invoice::selectLine(std::int64_t lineId)
{
    for (size_t i = 0; i < m_model.lines.size(); ++i)
        if (m_model.lines[i].lineId == lineId) {
            Grid1->selectRow(int(i));
            takeLineBack(int(i));
            SellPrice->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void Invoice::replaceLines(std::vector<DocumentLine> lines)
{
    deleteWorkRows();
    m_model.lines.clear();
    for (DocumentLine &l : lines) m_model.addLine(std::move(l));
    m_editLineId = 0;
    m_linesModel->reload();
    InvRecalcTotals();
}

void Invoice::showGridMenu(const QPoint &pos)
{
    // The shared context menu of the line grid (not blocking: the form goes on
    // while it is open). Its Delete acts on the current row, the row the right
    // button pressed on; below the rows there is none to delete.
    const QModelIndex index = Grid1->indexAt(pos);
    if (index.isValid()) Grid1->setCurrentIndex(index);
    RtClick *menu = RtClick::showFor(keys::masters::DocumentGridPrefix.toString() + caption(), this,
                                     Grid1->viewport()->mapToGlobal(pos));
    if (menu && !index.isValid()) menu->action(MenuItem::Delete)->setEnabled(false);
}

void Invoice::showDescriptionMenu(const QPoint &pos)
{
    // The description's menu: Memo Edit on a customer's document (the
    // supplier's offer no item, so no menu shows).
    RtClick::showFor(caption() + keys::masters::StkNameSelectContext.toString(), this, StkNameSelect->mapToGlobal(pos));
}

void Invoice::deleteCurrentLine()
{
    const QModelIndex current = Grid1->currentIndex();
    if (current.isValid()) deleteLineRow(current.row());
}

void Invoice::openMemoEditor()
{
    InvoiceMemo *memo = InvoiceMemo::openForLine(this);
    Q_UNUSED(memo);
}

void Invoice::setEntryDescriptionFromMemo(const QString &text)
{
    m_entry.description = text;
    m_entry.marker = LineMarker::Memo;
    showEntryLine();
}

// =============================================================================
// Pick lists

void Invoice::openAccountList(bool byName)
{
    CustPickList *list = pickListInstance(isCustomerKind(m_kind) ? PickListKind::Customers : PickListKind::Suppliers);
    if (!list) return;
    list->showFor(kindPickListKey(m_kind));
    QLineEdit *search = byName ? list->nameSearchBox() : list->codeSearchBox();
    search->setText((byName ? NameSelect : CodeSelect)->text());
    search->setFocus(Qt::OtherFocusReason);
    byName ? list->NameSearch_KeyUp() : list->CodeSearch_KeyUp();
}

void Invoice::openStockList(bool byName)
{
    m_entry.nonStock = false;
    NonStock->setChecked(false);
    CustPickList *list = pickListInstance(PickListKind::StockItems);
    if (!list) return;
    list->showFor(kindPickListKey(m_kind));
    QLineEdit *search = byName ? list->nameSearchBox() : list->codeSearchBox();
    search->setText((byName ? StkNameSelect : StkCodeSelect)->text());
    search->setFocus(Qt::OtherFocusReason);
    byName ? list->NameSearch_KeyUp() : list->CodeSearch_KeyUp();
}

void Invoice::openBranchList(bool stockBranch)
{
    // The list writes the chosen branch back into this form's boxes by its key.
    ShowBranchPickList(caption() + (stockBranch ? QStringLiteral("Stock") : QStringLiteral("Customer")));
}

void Invoice::openAlternativeAddresses()
{
    // Only a customer's documents have delivery addresses to choose from; the
    // list writes the chosen address back into this form by its key.
    if (!isCustomerKind(m_kind)) return;
    ShowAlternativeAddresses(m_kind == DocumentKind::CustomerInvoice ? QStringLiteral("Invoice")
                                                                     : QStringLiteral("CustCreditNote"),
                             DrsBranchCode->text(), CodeSelect->text());
}

void Invoice::openOrderNumbers(bool internal)
{
    if (!isCustomerKind(m_kind)) return;
    // This document's own customer: a credit note lists its customer's orders.
    OrderNumberCriteria criteria;
    criteria.callerKey = keys::masters::DrsInvoiceKey.toString();
    criteria.customerCode = CodeSelect->text().trimmed();
    internal ? OpenInternalOrderNumberList(criteria) : OpenCustomerOrderNumberList(criteria);
}

void Invoice::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button on the form's background, or on the tab area while the
    // lines are shown, opens the form's context menu; the boxes, the grid and
    // the description keep their own.
    const QPoint inTabs = SSTab1->mapFrom(this, event->pos());
    if (SSTab1->rect().contains(inTabs) && SSTab1->currentIndex() != 1) {
        event->ignore();
        return;
    }
    RtClick::showFor(keys::masters::StkNameSelectContext.toString(), this, event->globalPos());
    event->accept();
}

bool Invoice::stockListOpenForThis() const
{
    const CustPickList *list = pickList(PickListKind::StockItems);
    return list && list->tag() == kindPickListKey(m_kind);
}

void Invoice::orderPickListsByCode()
{
    try {
        SetPickListOrder(isCustomerKind(m_kind) ? QStringLiteral("Stock By Code, Customers By Code, Ledger By Code")
                                                : QStringLiteral("Stock By Code, Suppliers By Code, Ledger By Code"));
    } catch (const TavError &e) {
        if (e.number() != 91) throw; // lists not built (no login) are left alone
    }
}

void Invoice::minimisePickLists()
{
    for (PickListKind k :
         {isCustomerKind(m_kind) ? PickListKind::Customers : PickListKind::Suppliers, PickListKind::StockItems})
        if (CustPickList *list = pickList(k)) list->minimise();
}

void Invoice::pickAccount(const PickSelection &s)
{
    CodeSelect->setText(s.code);
    NameSelect->setText(s.name);
    if (!selectAccount(s.code, s.recordBranch.isEmpty() ? s.branch : s.recordBranch)) return;
    CodeSelect->setFocus(Qt::OtherFocusReason);
}

void Invoice::pickStockItem(const PickSelection &s)
{
    const QString branch = NormaliseBranchCode(s.recordBranch.isEmpty() ? s.branch : s.recordBranch);
    m_entry.code = s.code;
    m_entry.description = s.name;
    if (isCustomerKind(m_kind)) m_entry.stockBranch = branch;
    showEntryLine();
    if (const auto item = findStockItem(*m_db, companyCode(), branch, s.code)) loadStockItem(*item);
    SSTab1->setCurrentIndex(1);
    StkCodeSelect->setFocus(Qt::OtherFocusReason);
}

void Invoice::dropOnHeader(const PickDrag &drag, QWidget *target, QWidget *source)
{
    namespace kp = keys::picklists;
    const QString accountKey = (isCustomerKind(m_kind) ? kp::CustomersCaption : kp::SuppliersCaption).toString() +
                               kp::DragKeySuffix.toString();
    // An account row is the document's account, whatever box it lands on.
    if (drag.key == accountKey) {
        if (CustPickList *list = pickList(isCustomerKind(m_kind) ? PickListKind::Customers : PickListKind::Suppliers))
            list->setTag(QString());
        CodeSelect->setText(drag.code);
        selectAccount(drag.code, drag.branch.isEmpty() ? DrsBranchCode->text() : drag.branch);
        return;
    }
    // A branch onto the account's branch boxes: the branch only, the account
    // is not looked up again; the branch list is put away.
    if ((target == DrsBranchCode || target == DrsBranchName) &&
        pickDragFrom(drag, keys::branches::SelectBranchCaption)) {
        DrsBranchCode->setText(drag.code);
        DrsBranchName->setText(drag.name);
        minimiseDragSource(invoiceDragList(source, drag));
        activateWindow();
        return;
    }
    // An order number onto its box: the list closes and the box has the
    // cursor, so that leaving it loads the order.
    const bool customerNumber =
            target == CustomerOrderNo && pickDragFrom(drag, listKindInfo(ListKind::CustomersOrderNumbers).caption);
    const bool internalNumber =
            target == InternalOrderNo && pickDragFrom(drag, listKindInfo(ListKind::InternalOrderNumbers).caption);
    if (customerNumber || internalNumber) {
        // The number whole, as the orders hold it, even where it is longer
        // than the box takes as typed: a cut number calls up no order.
        QLineEdit *box = customerNumber ? CustomerOrderNo : InternalOrderNo;
        setTextWhole(box, drag.code, customerNumber ? kCustomerOrderLength : kInternalOrderLength);
        unloadDragSource(invoiceDragList(source, drag));
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    Msg::show(InvoicingMessages::onlyAccountsMayBeDropped(isCustomerKind(m_kind)));
}

void Invoice::dropOnLine(const PickDrag &drag, bool onCodeBox, bool onBranchBox, QWidget *source)
{
    namespace kp = keys::picklists;
    const QString stockKey = kp::StockItemsCaption.toString() + kp::DragKeySuffix.toString();
    if (drag.key != stockKey) {
        // A branch onto the stock branch boxes: the line's branch for the
        // next lookup; the stock item stays where it is.
        if (onBranchBox && pickDragFrom(drag, keys::branches::SelectBranchCaption)) {
            StkBranchCode->setText(drag.code);
            StkBranchName->setText(drag.name);
            minimiseDragSource(invoiceDragList(source, drag));
            activateWindow();
            return;
        }
        Msg::show(InvoicingMessages::onlyStockItemsMayBeDropped());
        return;
    }
    if (onCodeBox && m_entry.marker == LineMarker::Memo) {
        const MsgRequest q = InvoicingMessages::memoReplacedByDrop();
        if (!Msg::question(q.title, q.text)) return;
    }
    m_entry.marker = LineMarker::None;
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->setTag(QString());
    const QString branch = NormaliseBranchCode(drag.branch);
    m_entry.code = drag.code;
    m_entry.stockBranch = branch;
    showEntryLine();
    if (const auto item = findStockItem(*m_db, companyCode(), branch, drag.code)) loadStockItem(*item);
    Supplied->setFocus(Qt::OtherFocusReason);
}

bool Invoice::dragEvent(QWidget *target, QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const PickDrag drag = readPickDrag(drop->mimeData());
    if (drag.key.isEmpty()) return false;
    if (event->type() != QEvent::Drop) {
        drop->acceptProposedAction();
        bringWindowForward(this);
        return true;
    }
    drop->acceptProposedAction();
    auto *source = qobject_cast<QWidget *>(drop->source());
    const QString name = target->objectName();
    const bool codeTarget =
            target == StkCodeSelect || name == QLatin1String("Label13") || name == QLatin1String("Label14");
    const bool branchTarget = target == StkBranchCode || target == StkBranchName;
    const bool lineTarget = codeTarget || branchTarget || target == StkNameSelect || target == Grid1->viewport();
    if (lineTarget)
        dropOnLine(drag, codeTarget, branchTarget, source);
    else
        dropOnHeader(drag, target, source);
    return true;
}

// =============================================================================
// Totals

void Invoice::InvRecalcTotals()
{
    if (m_model.layout == DocumentLayout::Professional) gatherServiceLines();
    m_model.totals = computeTotals(m_model);
    showTotals();
}

void Invoice::showTotals()
{
    const DocumentTotals &t = m_model.totals;
    GoodsVal->setText(money(t.goods));
    OverAllDiscAmount->setText(money(t.discount));
    VAT->setText(money(t.vat));
    OverAllTotal->setText(money(t.total));
    InvoiceSubTotal->setText(currencyText(t.goods));
    InvoiceVAT->setText(currencyText(t.vat));
    InvoiceTotal->setText(currencyText(t.total));
}

void Invoice::Carriage_LostFocus()
{
    if (m_fillingControls) return;
    // Kept as the box shows it, to the cent: a fraction of a cent kept behind
    // the box would make the total disagree with its rounded parts at Accept.
    m_model.header.carriage = moneyOf(Carriage->text()).roundedAway(2);
    Carriage->setText(money(m_model.header.carriage));
    InvRecalcTotals();
}

void Invoice::OverAllDiscPerc_LostFocus()
{
    if (m_fillingControls) return;
    m_model.header.overallDiscPerc = number(OverAllDiscPerc->text());
    InvRecalcTotals();
}

// =============================================================================
// Service lines

void Invoice::serviceLineChanged(int row, int column)
{
    if (m_fillingControls) return;
    auto text = [&](int c) { return ServiceLines->item(row, c) ? ServiceLines->item(row, c)->text() : QString(); };
    // Each cell keeps the text it was last accepted with: a change that makes
    // the line's value or the document's total too large for money is put back.
    constexpr int AcceptedText = Qt::UserRole + 1;
    if (!serviceLinesFit()) {
        m_fillingControls = true;
        if (QTableWidgetItem *item = ServiceLines->item(row, column))
            item->setText(item->data(AcceptedText).toString());
        m_fillingControls = false;
        InvRecalcTotals();
        Msg::show(InvoicingMessages::amountTooLarge());
        return;
    }
    // With hours and rate the line total is theirs: a total typed beside them is put back.
    if (column == 0 || column == 2 || column == 3) {
        const double hours = number(text(0));
        const double rate = number(text(2));
        if (hours != 0 && rate != 0) {
            m_fillingControls = true;
            auto *item = ServiceLines->item(row, 3);
            if (!item) {
                item = new QTableWidgetItem;
                ServiceLines->setItem(row, 3, item);
            }
            item->setText(money(roundToCent(hours * rate)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_fillingControls = false;
        }
    }
    m_fillingControls = true;
    for (int c = 0; c < ServiceLines->columnCount(); ++c)
        if (QTableWidgetItem *item = ServiceLines->item(row, c)) item->setData(AcceptedText, item->text());
    m_fillingControls = false;
    if (column == 1) ServiceLines->resizeRowToContents(row);
    if (row == ServiceLines->rowCount() - 1 && !text(column).trimmed().isEmpty()) addServiceRow();
    InvRecalcTotals();
}

bool Invoice::serviceLinesFit()
{
    return fitsInMoney([this] {
        gatherServiceLines();
        (void)computeTotals(m_model);
    });
}

void Invoice::serviceLineEnter()
{
    // Enter moves on: from the hours to the details, from the rate to the line
    // total, from the line total to the next line's hours (on the last line
    // back to its rate). The cell reached is open for typing.
    const QModelIndex at = ServiceLines->currentIndex();
    if (!at.isValid() || at.column() == 1) return;
    const int row = at.row();
    const bool last = row >= ServiceLines->rowCount() - 1;
    const QModelIndex next = at.column() == 0   ? ServiceLines->model()->index(row, 1)
                             : at.column() == 2 ? ServiceLines->model()->index(row, 3)
                             : last             ? ServiceLines->model()->index(row, 2)
                                                : ServiceLines->model()->index(row + 1, 0);
    ServiceLines->setCurrentIndex(next);
    ServiceLines->edit(next);
}

void Invoice::addServiceRow() { ServiceLines->setRowCount(ServiceLines->rowCount() + 1); }

void Invoice::gatherServiceLines()
{
    m_model.serviceLines.clear();
    for (int r = 0; r < ServiceLines->rowCount(); ++r) {
        auto text = [&](int c) { return ServiceLines->item(r, c) ? ServiceLines->item(r, c)->text() : QString(); };
        ServiceLine s;
        s.hours = number(text(0));
        s.details = text(1);
        s.rate = number(text(2));
        s.typedTotal = moneyOf(text(3));
        s.hoursOrRateUnreadable = !vb::IsNumericText(text(0)) || !vb::IsNumericText(text(2));
        if (s.details.trimmed().isEmpty() && s.value().isZero() && s.hours == 0 && s.rate == 0) continue;
        m_model.serviceLines.push_back(s);
    }
}

// =============================================================================
// Accept

void Invoice::Accept_Click()
{
    // The checks, the totals and the price rules come before the question, so
    // a refused document is shown without asking first; the account's
    // suspension is read afresh after it (acceptStock).
    if (!acceptPendingReason().isEmpty()) return;
    // What is still typed in a box (the carriage, the discount %: read when
    // their box is left) is taken first, as when the clerk tabs out of it.
    if (!leaveFocusFor(AcceptButton)) return;
    if (auto missing = checkMasterFiles(*m_db, m_model)) {
        Msg::show(*missing);
        return;
    }
    gatherHeader();
    if (!acceptAccountKnown()) return;
    InvRecalcTotals();
    if (m_model.layout == DocumentLayout::Stock)
        if (auto refusal = checkDocumentPrices(*m_db, m_model)) {
            Msg::show(refusal->box);
            if (refusal->lineId != 0) selectLine(refusal->lineId);
            return;
        }
    if (!Msg::question(InvoicingMessages::confirmTransactionUpdate().title,
                       InvoicingMessages::confirmTransactionUpdate().text))
        return;
    acceptStock();
}

std::optional<MsgRequest> Invoice::accountBranchRefusal() const
{
    // A branch picked for the account after it was chosen: the header, the
    // lines' rates and prices are still the first branch's account's, and
    // would be posted to the account of the branch the box names.
    const QString branch = NormaliseBranchCode(m_model.header.accountBranch);
    if (!m_account || NormaliseBranchCode(m_account->branchCode) == branch) return std::nullopt;
    return InvoicingMessages::accountBranchChanged(isCustomerKind(m_kind), m_account->code.trimmed(),
                                                   NormaliseBranchCode(m_account->branchCode), branch);
}

bool Invoice::acceptAccountKnown()
{
    std::optional<MsgRequest> refusal = checkDocumentAccount(*m_db, m_model);
    if (!refusal) refusal = accountBranchRefusal();
    return acceptAccount(refusal);
}

bool Invoice::acceptAccount(const std::optional<MsgRequest> &refusal)
{
    if (!refusal) return true;
    Msg::show(*refusal);
    SSTab1->setCurrentIndex(0);
    CodeSelect->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Invoice::acceptStock()
{
    if (auto refusal = checkBeforePosting(*m_db, m_model)) {
        Msg::show(refusal->box);
        if (refusal->lineId != 0) selectLine(refusal->lineId);
        return false;
    }
    orderPickListsByCode();
    if (isCreditNoteKind(m_kind)) return handOverCreditNote();
    auto poster = DocumentPosters::make(m_kind, m_model.layout, m_db);
    if (!poster) return false;
    return postDocument(*poster);
}

std::optional<PostOutcome> postWithQuestions(DocumentPoster &poster, const DocumentModel &model,
                                             const std::optional<AllocationResult> &allocation,
                                             const std::function<void(int line)> &standOnLine)
{
    // The line a question or a refusal is about is the grid's current line
    // while its box is shown.
    const auto standOn = [&standOnLine](int line) {
        if (standOnLine && line > 0) standOnLine(line);
    };
    const PostCheck check = poster.check(model);
    if (check.refused()) {
        standOn(check.line);
        if (check.error) HandleError(check.error->number, check.error->description, check.error->location);
        for (const MsgRequest &box : check.refusal) Msg::show(box);
        return std::nullopt;
    }
    PostAnswers answers;
    for (const PostQuestion &q : check.questions) {
        standOn(q.line);
        const int answer = Msg::show(q.box);
        answers.set(q.key, answer);
        if (std::find(q.stopAnswers.begin(), q.stopAnswers.end(), answer) != q.stopAnswers.end()) return std::nullopt;
    }
    const PostResult result = poster.post(model, answers, allocation, std::nullopt);
    if (!result.posted()) {
        standOn(result.line);
        if (result.error) HandleError(result.error->number, result.error->description, result.error->location);
        for (const MsgRequest &box : result.refusal) Msg::show(box);
        return std::nullopt;
    }
    return result.outcome;
}

void Invoice::standOnLine(int line)
{
    if (line < 1 || line > m_linesModel->rowCount()) return;
    Grid1->setCurrentIndex(m_linesModel->index(line - 1, 0));
}

bool Invoice::postDocument(DocumentPoster &poster)
{
    QPointer<Invoice> self(this);
    const std::optional<PostOutcome> outcome = postWithQuestions(poster, m_model, std::nullopt, [self](int line) {
        if (self) self->standOnLine(line);
    });
    if (!outcome) return false;
    m_model.posted = true;
    m_model.postedNumber = outcome->number;
    printPosted(*outcome);
    if (m_kind == DocumentKind::SupplierInvoice)
        Msg::show(supplierInvoiceUpdated());
    else
        Msg::show(InvoicingMessages::invoiceProcessed(outcome->number));
    emit documentPosted(*outcome);
    m_accepting = true;
    minimisePickLists();
    closeForm();
    return true;
}

void Invoice::printPosted(const PostOutcome &outcome)
{
    // Supplier documents print nothing (the document print knows customer documents only).
    if (!isCustomerKind(m_kind) || !hasInvoicePrinter()) return;
    const QString kindWord = isCreditNoteKind(m_kind) ? QStringLiteral("Credit Note") : QStringLiteral("Invoice");
    // The document is the one just posted: this company, the posting's branch, its number.
    const QString company = companyCode();
    const double copies = m_model.layout == DocumentLayout::Professional ? 1 : m_model.header.printCopies;
    QString failure = invoicePrinter()(company, outcome.branch, outcome.number, QStringLiteral("Original"), false,
                                       kindWord, copies);
    if (failure.isEmpty() && copies > 1)
        failure = invoicePrinter()(company, outcome.branch, outcome.number, QStringLiteral("Copy"), false, kindWord,
                                   copies);
    if (!failure.isEmpty()) Msg::show(InvoicingMessages::invoicePrintFailed(outcome.number, failure));
}

bool Invoice::handOverCreditNote()
{
    if (!hasCreditNoteAllocator()) return false;
    const bool customer = isCustomerKind(m_kind);
    try {
        Transaction t(*m_db);
        m_db->execute(customer ? QStringLiteral("DELETE FROM [DrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND "
                                                "BatchNo = ? AND DocKey = ?")
                               : QStringLiteral("DELETE FROM [CrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND "
                                                "BatchNo = ? AND DocKey = ?"),
                      {Variant(companyCode()), Variant(m_model.userName),
                       Variant((customer ? BatchCustomerCredit : BatchSupplierCredit).toString()),
                       Variant(m_model.docKey)});
        t.commit();
    } catch (const TavError &e) {
        Msg::show(QString(), e.description());
        return false;
    }
    const int period = GetPostingPeriod(m_model.header.date,
                                        customer ? QStringLiteral("Debtors") : QStringLiteral("Creditors"), false);
    if (period == Periods::Refused) return false; // no allocation in a refused period
    CreditNoteHandOver h;
    h.form = this;
    h.period = period;
    h.amount = creditNoteAllocationAmount(m_model, m_db);
    h.agingTag = (customer ? AgingCustomerCreditNote : AgingSupplierCreditNote).toString();
    QPointer<Invoice> self(this);
    h.posted = [self](const PostOutcome &outcome) {
        if (!self) return;
        self->m_model.posted = true;
        self->m_model.postedNumber = outcome.number;
        self->printPosted(outcome);
        emit self->documentPosted(outcome);
        self->m_accepting = true;
        self->minimisePickLists();
        self->closeForm();
    };
    // The allocation given up: the cursor back on the Accept of the layout
    // shown (the professional layout's own; the other lies on a hidden tab).
    h.aborted = [self] {
        if (!self) return;
        QPushButton *accept =
                self->m_model.layout == DocumentLayout::Professional ? self->ProInvoiceAccept : self->AcceptButton;
        accept->setFocus(Qt::OtherFocusReason);
    };
    creditNoteAllocator()(h);
    return true;
}

void Invoice::ProInvoiceAccept_Click()
{
    if (!acceptPendingReason().isEmpty()) return;
    if (!leaveFocusFor(ProInvoiceAccept)) return;
    // A company without customers is told so. Neither kind checks that the
    // account exists on this road: the posting names a customer it cannot
    // find ("Error Detected"), a credit note's once its allocation is accepted.
    if (!companyHasCustomers(*m_db, companyCode())) {
        Msg::show(InvoicingMessages::customerMasterFilesRequired());
        return;
    }
    gatherHeader();
    // The stock layout's check of a branch picked after the account holds
    // here too: the invoice would go to the other branch's customer under the
    // first one's name and address.
    if (!acceptAccount(accountBranchRefusal())) return;
    InvRecalcTotals();
    if (auto refusal = checkBeforePosting(*m_db, m_model)) {
        Msg::show(refusal->box);
        return;
    }
    orderPickListsByCode();
    if (isCreditNoteKind(m_kind)) {
        handOverCreditNote();
        return;
    }
    if (auto poster = DocumentPosters::make(m_kind, DocumentLayout::Professional, m_db)) postDocument(*poster);
}

// =============================================================================
// Closing

void Invoice::deleteWorkRows()
{
    closeCaptureWindows(m_model.docKey);
    try {
        DocumentWorkRows::deleteDocument(*m_db, companyCode(), m_model.docKey);
    } catch (const TavError &) {
        // Rows left behind are cleared with the session at the next login.
    }
}

void Invoice::closeEvent(QCloseEvent *event)
{
    if (!m_accepting && !m_model.posted && !m_abandoned) {
        const MsgRequest q = InvoicingMessages::abortDocument(caption());
        if (q.title.isEmpty() || Msg::show(q) != vbYes) {
            event->ignore();
            return;
        }
    }
    // Going: a box left with a wrong date or code is not checked on the way out.
    setFocusHandlersQuiet(true);
    deleteWorkRows();
    if (!m_accepting) minimisePickLists();
    MdiChild::closeEvent(event);
}

void Invoice::showEvent(QShowEvent *event)
{
    // An instance that has been shown is an open document (its Tag is its Caption).
    setTag(caption());
    m_abandoned = false;
    setFocusHandlersQuiet(false);
    MdiChild::showEvent(event);
}

void Invoice::InvAbort_Click()
{
    const MsgRequest q = InvoicingMessages::abortDocument(caption());
    if (q.title.isEmpty() || Msg::show(q) != vbYes) return;
    m_abandoned = true;
    setFocusHandlersQuiet(true);
    formWindow(this)->hide();
    emit documentAbandoned();
    minimisePickLists();
    // The main menu takes the focus (the hidden document stays loaded).
    if (TavDIMain *main = TavDIMain::instance())
        if (TaMainMenu *menu = main->mainMenu()) ::showForm(menu, FormRegistry::global().mdiArea());
}

void Invoice::ButtonAbort_Click() { closeForm(); }

bool Invoice::closeForm()
{
    // In the main window the sub-window closes (asking the form first).
    if (QMdiSubWindow *sub = subWindow()) return sub->close();
    return close();
}

// =============================================================================
// Contract billing

void Invoice::showMonthlyBillingButton(bool show)
{
    btnUpdateMonthlyBilling->setVisible(show);
    btnUpdateMonthlyBilling->setEnabled(show);
}

void Invoice::btnUpdateMonthlyBilling_Click()
{
    const std::optional<QString> name = askInput(InvoicingMessages::enterScheduleName(m_monthlyBillingTag));
    if (!name || name->trimmed().isEmpty()) {
        Msg::show(InvoicingMessages::noScheduleName());
        return;
    }
    gatherHeader();
    InvRecalcTotals();
    try {
        if (auto refusal = saveContractEntry(*m_db, m_model, *name)) {
            Msg::show(*refusal);
            return;
        }
    } catch (const TavError &e) {
        Msg::show(InvoicingMessages::scheduleSaveFailed(e.description()));
        return;
    }
    Msg::show(InvoicingMessages::scheduleUpdated());
}

void Invoice::setDocument(const DocumentModel &model)
{
    deleteWorkRows();
    const QString docKey = m_model.docKey;
    m_model = model;
    m_model.kind = m_kind;
    m_model.docKey = docKey;
    if (m_model.companyCode.isEmpty()) m_model.companyCode = programState().CurrentCompanyCode;
    if (m_model.userName.isEmpty()) m_model.userName = programState().CurrentUserName;
    m_editLineId = 0;
    m_account = findDocumentAccount(*m_db, master(), companyCode(), NormaliseBranchCode(m_model.header.accountBranch),
                                    m_model.header.accountCode);
    showHeader();
    DrsBranchName->setText(
            CompanySettings(m_db, companyCode(), NormaliseBranchCode(m_model.header.accountBranch)).Branchname());
    m_linesModel->setDocument(&m_model);
    m_entry = DocumentLine{};
    clearLineEntry();
    InvRecalcTotals();
}
