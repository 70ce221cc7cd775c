#include "supplier_posting/forms/DrsCrsNonStock.h"

#include "cashbook/core/AgingMessages.h"
#include "cashbook/core/OpenItemsForAllocation.h"
#include "cashbook/forms/AllocationRequest.h"
#include "invoicing/core/DocumentModel.h"
#include "invoicing/messages.h"
#include "jobs/forms/JobCostLedgerCapture.h"
#include "jobs/keys.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "picklists/messages.h"
#include "shell/core/master_lookups.h"
#include "supplier_posting/messages.h"
#include "shell/core/program_state.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/CostLedgerWork.h"
#include "shell/core/PostingPeriods.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"

#include "db/database.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/GridRowCommit.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/money_range.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString kInstance = QStringLiteral("DrsCrsNonStock");
const QString kDebtorsEntries = QStringLiteral("Debtors Non Stock Entries");

// A label of the header: bold, as the window's labels are.
QLabel *nonStockLabel(QWidget *parent, const QString &name, const QString &text, double left, double top, double width)
{
    QLabel *l = makeLabel(parent, name, text, left, top, width, 285);
    l->setFont(formFont(7.8, true));
    return l;
}

// A text box of the header with its maximum length (none where 0).
QLineEdit *nonStockBox(QWidget *parent, const char *name, double left, double top, double width, int maxLength = 0)
{
    return makeTextBox(parent, QString::fromLatin1(name), left, top, width, kTextBoxHeightTwips, {.maxLength = maxLength});
}

// A "Select Item" picture button just before the box it serves: clicked
// only, never tabbed to. A little narrower than its picture's 252 twips, so
// it ends where its box begins instead of over the box's first pixel.
QToolButton *nonStockListButton(QWidget *parent, const char *name, double left, double top)
{
    return makeSelectItemPictureButton(parent, QString::fromLatin1(name), left, top, 240, 252,
                                       SelectItemFocus::ClickOnly);
}

QString currencyText(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Currency")); }
QString fixedText(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Fixed")); }
// An amount as the window shows it (the total and the lines in whole cents).
Currency amountOf(const QString &text) { return roundToCent(TextToNumber(Variant(text))); }

MsgRequest noSupplierSelected()
{
    return {QStringLiteral("No Supplier Selected"), QStringLiteral("No supplier selected to post to!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest entryDoesNotBalance()
{
    return {QStringLiteral("Entry Does Not Balance"),
            QStringLiteral("The entry does not balance!\n\nPlease correct this and try again"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest abortEntry()
{
    return {QStringLiteral("Abort Non Stock Entry"), QStringLiteral("Are you sure that you want to abort this entry?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest lineAmountTooLarge() { return amountTooLarge(QStringLiteral("The change to the line has been undone.")); }
MsgRequest totalTooLarge() { return amountTooLarge(QStringLiteral("The amount has been cleared.")); }

MsgRequest invalidLedgerCode()
{
    return {QStringLiteral("Invalid Ledger Code"), QStringLiteral("You must enter a valid ledger account code!"),
            MsgIcon::None, MsgButtons::OK, 0};
}

void showAll(const std::vector<MsgRequest> &boxes)
{
    for (const MsgRequest &b : boxes) Msg::show(b);
}

} // namespace

DrsCrsNonStock::DrsCrsNonStock(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kInstance, parent), m_db(std::move(db)), m_company(programState().CurrentCompanyCode)
{
    static std::int64_t instances = 0;
    m_agingKey = Sessions::makeDocKey(Sessions::currentSessionId(), kInstance, QString::number(++instances));
    setCaption(QStringLiteral("Non Stock Entry"));
    registerNonStockPickRows();
    buildControls();
    // A cell takes no more than its field holds.
    m_grid->setItemDelegate(
            new FieldLengthDelegate(cellFieldLengths(*m_db, QStringLiteral("DrsCrsNonStock"), ColumnCount,
                                                     {{ColLedgerCode, QStringLiteral("LedgerCode")},
                                                      {ColDescription, QStringLiteral("Description")}}),
                                    m_grid));
    m_branch->setText(QStringLiteral("000"));
    m_branchName->setText(LookupBranchName(*m_db, m_company, m_branch->text()));
    m_date->setText(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
}

DrsCrsNonStock::~DrsCrsNonStock() = default;

void DrsCrsNonStock::buildControls()
{
    setFixedSize(twipsToPixels(7584 - 120), twipsToPixels(6360 - 400));
    m_exit = makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit"), 60, 120, 1152, 852);
    m_accept = makeButton(this, QStringLiteral("Accept"), QStringLiteral("&Accept"), 1200, 120, 1152, 852);
    connect(m_exit, &QPushButton::clicked, this, &DrsCrsNonStock::Exit_Click);
    connect(m_accept, &QPushButton::clicked, this, &DrsCrsNonStock::Accept_Click);

    nonStockLabel(this, QStringLiteral("Label1_0"), QStringLiteral("For Branch"), 120, 1110, 1020);
    connect(nonStockListButton(this, "btnBranch", 1320, 1080), &QToolButton::clicked, this,
            &DrsCrsNonStock::btnBranch_Click);
    m_branch = nonStockBox(this, "BranchCode", 1560, 1080, 672, 3);
    m_branch->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    // Clear of the branch code's right edge, and ending with the boxes below it.
    m_branchName = nonStockBox(this, "Branchname", 2260, 1080, 3272);
    m_branchName->setReadOnly(true);
    m_branchName->setFocusPolicy(Qt::NoFocus);

    nonStockLabel(this, QStringLiteral("Label1_1"), QStringLiteral("Code"), 360, 1400, 852);
    nonStockLabel(this, QStringLiteral("Label1_2"), QStringLiteral("Name"), 1560, 1400, 1200);
    connect(nonStockListButton(this, "btnDrsControl", 120, 1680), &QToolButton::clicked, this,
            &DrsCrsNonStock::btnDrsControl_Click);
    m_code = nonStockBox(this, "Code", 360, 1680, 852, 6);
    m_code->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    m_accountName = nonStockBox(this, "AccountName", 1560, 1680, 3972);
    m_accountName->setReadOnly(true);
    // Clicked into (a double click or Page Down there opens the suppliers list), never tabbed to.
    m_accountName->setFocusPolicy(Qt::ClickFocus);

    nonStockLabel(this, QStringLiteral("Label1_3"), QStringLiteral("Reference"), 360, 2070, 1150);
    m_reference = nonStockBox(this, "Reference", 1560, 2040, 1572, 15);
    nonStockLabel(this, QStringLiteral("Label1_4"), QStringLiteral("Date"), 3240, 2070, 560);
    connect(nonStockListButton(this, "btnDrsCrsDate", 3960, 2040), &QToolButton::clicked, this,
            &DrsCrsNonStock::btnDrsCrsDate_Click);
    m_date = nonStockBox(this, "DrsCrsDate", 4200, 2040, 1332);
    // A click into the date selects it, as Tab does: the date typed next replaces it.
    NumberBoxClick::install(m_date);
    nonStockLabel(this, QStringLiteral("Label1_5"), QStringLiteral("Description"), 360, 2430, 1150);
    m_description = nonStockBox(this, "Description", 1560, 2400, 3972, 30);
    nonStockLabel(this, QStringLiteral("Label1_6"), QStringLiteral("Total Of Transaction"), 1560, 2790, 2200);
    m_total = nonStockBox(this, "TotalTransaction", 3840, 2760, 1452);
    m_total->setAlignment(Qt::AlignRight);
    nonStockLabel(this, QStringLiteral("Label4"), QStringLiteral("VAT Amount In Transaction"), 1440, 3150, 2340);
    m_vatLabel = new QLabel(this);
    m_vatLabel->setObjectName(QStringLiteral("VATAmount"));
    m_vatLabel->setFrameShape(QFrame::Box);
    m_vatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(m_vatLabel, 3840, 3120, 1452, 252);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    // Its full width; its height kept within the window's inside.
    placeTwips(m_grid, 120, 3480, 7332, 2400);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Ledger Code"), QStringLiteral("Ledger Name"),
                                       QStringLiteral("Description"), QStringLiteral("Amount")});
    const double widths[] = {1200, 2000, 2500, 1000};
    for (int c = 0; c < ColumnCount; ++c) m_grid->setColumnWidth(c, twipsToPixels(widths[c]));
    m_grid->verticalHeader()->hide();
    m_grid->hide();
    connect(m_grid, &QTableWidget::cellChanged, this, &DrsCrsNonStock::cellChanged);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                currentCellMoved(row, column, previousRow, previousColumn);
            });
    // The ledger code and the supplier code complete as they are typed.
    installMasterCodeColumnTypeAhead(m_grid, ColLedgerCode, QStringLiteral("GeneralLedger"),
                                     [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_code, QStringLiteral("Creditors"), [this] { return m_branch->text(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) { gridLedgerList(column); });
    // A cell's editor takes a double click for itself: seen here (eventFilter), one in a Ledger Code being typed
    // opens the ledger list as on the cell.
    m_grid->viewport()->installEventFilter(this);

    onLostFocus(m_code, [this] { Code_LostFocus(); }, this);
    onLostFocus(m_reference, [this] { Reference_LostFocus(); }, this);
    onLostFocus(m_total, [this] { TotalTransaction_LostFocus(); }, this);
    onLostFocus(m_branch, [this] { m_branchName->setText(LookupBranchName(*m_db, m_company, m_branch->text())); },
                this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_branch, m_branchName, m_code, m_accountName, m_reference, m_date,
                                                       m_description, m_total, m_grid})
        w->installEventFilter(this);
    // A supplier dropped on the code, a branch on the branch code; a row
    // dragged over the window brings it forward (eventFilter).
    installEventFilter(this);
    takeDropsOn(this, {m_code, m_branch, this});
    setTabOrder(m_branch, m_code);
    setTabOrder(m_code, m_reference);
    setTabOrder(m_reference, m_date);
    setTabOrder(m_date, m_description);
    setTabOrder(m_description, m_total);
    setTabOrder(m_total, m_grid);
}

DrsCrsNonStock *DrsCrsNonStock::open(const std::shared_ptr<Database> &db, const QString &caption)
{
    const bool wasOpen = FormRegistry::global().isOpen(kInstance);
    auto *form = FormRegistry::global().instance<DrsCrsNonStock>(kInstance, db);
    form->setCaption(caption);
    form->showForm();
    if (!wasOpen) {
        centreInMainWindow(form);
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
    }
    return form;
}

void DrsCrsNonStock::openPurchasesFromMenu(TaMainMenu &menu)
{
    open(menu.databasePtr(), keys::mainmenu::NonStockPurchasesCaption.toString());
}

void DrsCrsNonStock::openReturnsFromMenu(TaMainMenu &menu)
{
    open(menu.databasePtr(), keys::mainmenu::NonStockReturnsCaption.toString());
}

bool DrsCrsNonStock::isReturns() const { return windowTitle() == keys::mainmenu::NonStockReturnsCaption; }

// The branch as it is stored: a short code typed ("1") is the branch the
// window looked the supplier up at ("001"); a blank one stays blank so that the
// posting refuses it.
QString DrsCrsNonStock::branchCode() const
{
    return m_branch->text().trimmed().isEmpty() ? m_branch->text() : NormaliseBranchCode(m_branch->text());
}

NonStockKey DrsCrsNonStock::key() const
{
    return {m_company, branchCode(), m_code->text().trimmed(), m_reference->text().trimmed()};
}

QString DrsCrsNonStock::docKey() const
{
    const NonStockKey k = key();
    return nonStockEntryKey(k.company, k.supplier, k.reference);
}

NonStockEntry DrsCrsNonStock::entry() const
{
    NonStockEntry e;
    e.creditNote = isReturns();
    e.company = m_company;
    e.user = programState().CurrentUserName;
    e.supplier = m_code->text().trimmed();
    e.branch = branchCode();
    e.reference = m_reference->text().trimmed();
    e.description = m_description->text();
    vb::Date date;
    if (Locale::parseShortDate(m_date->text().trimmed(), date)) e.date = date;
    e.total = amountOf(m_total->text());
    e.lines = loadNonStockLines(*m_db, e.company, e.supplier, e.reference);
    e.vat = nonStockVat(e.total, e.lines);
    return e;
}

void DrsCrsNonStock::pickSupplier(const QString &code, const QString &name)
{
    m_code->setText(code);
    m_accountName->setText(name);
    if (m_bound) bindLines();
}

void DrsCrsNonStock::pickBranch(const QString &code, const QString &name)
{
    m_branch->setText(code);
    m_branchName->setText(name);
}

void DrsCrsNonStock::pickLedger(const QString &code, const QString &name)
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    m_grid->item(row, ColLedgerCode)->setText(code);
    m_grid->item(row, ColLedgerName)->setText(name);
}

void DrsCrsNonStock::Code_LostFocus()
{
    // With no supplier on the list there is nothing to look the code up in, nor a list to pick from.
    if (m_db->scalar(QStringLiteral("SELECT 1 FROM Creditors WHERE CompanyCode = ? LIMIT 1"), {m_company}).isNull())
        return;
    const QString code = m_code->text().trimmed();
    // Looked up at the branch the typed code names ("1" is "001"); the box keeps the code as typed.
    const QString branch = NormaliseBranchCode(m_branch->text());
    const QString name = code.isEmpty() ? QString()
                                        : NonBlankText(m_db->scalar(QStringLiteral(
                                                  "SELECT LedgName FROM Creditors WHERE CompanyCode = ? AND "
                                                  "BranchCode = ? AND Code = ?"),
                                                  {m_company, branch, code}));
    const bool found = !code.isEmpty() &&
                       !m_db->scalar(QStringLiteral("SELECT 1 FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? "
                                                    "AND Code = ?"),
                                     {m_company, branch, code})
                                .isNull();
    if (found) {
        m_accountName->setText(name.trimmed());
    } else {
        btnDrsControl_Click();
    }
    if (m_bound) bindLines();
}

void DrsCrsNonStock::btnDrsControl_Click()
{
    if (CustPickList *list = pickList(PickListKind::Suppliers)) {
        list->showFor(windowTitle());
        list->codeSearchBox()->setText(m_code->text());
        list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
    }
}

void DrsCrsNonStock::btnBranch_Click()
{
    if (ShowBranchPickList(windowTitle())) return;
    // The window cannot go on without its branch list.
    Msg::show(PickListMessages::branchListNotOpened());
    close();
}

void DrsCrsNonStock::btnDrsCrsDate_Click()
{
    CalendarTargetControl = m_date;
    Calendar::CalendarSelfLoad();
}

void DrsCrsNonStock::dropOn(QLineEdit *box, const PickDrag &drag)
{
    // Only a supplier (on the code) or a branch (on the branch code) is
    // taken; any other row is let go without a word.
    if (box == m_code) {
        const QString suppliers = keys::picklists::SuppliersCaption.toString();
        if (drag.key != suppliers + QStringLiteral("Code") && drag.key != suppliers + QStringLiteral("Name")) return;
        pickSupplier(drag.code, drag.name);
        if (CustPickList *list = pickListInstance(PickListKind::Suppliers)) list->minimise();
    } else if (box == m_branch && drag.key == keys::branches::SelectBranchCaption) {
        pickBranch(drag.code, drag.name);
        unloadListAfterDrop(ListKind::SelectBranch);
    }
}

void DrsCrsNonStock::Reference_LostFocus() { bindLines(); }

void DrsCrsNonStock::TotalTransaction_LostFocus()
{
    // A total beyond what money holds (alone or less the lines) would end the program as it is worked out.
    if (!fitsInMoney([this] { (void)amountOf(m_total->text()); }) || !lineAmountsFit()) {
        m_total->clear();
        Msg::show(totalTooLarge());
        recomputeVat();
        return;
    }
    m_total->setText(currencyText(amountOf(m_total->text())));
    recomputeVat();
}

void DrsCrsNonStock::bindLines()
{
    // Another reference takes the grid. The allocations made for the lines of
    // the one shown stay under that entry's own key: they come back with its
    // lines and never post with another entry's. A supplier code corrected
    // under the same reference keeps the lines shown, with their allocations,
    // unless that supplier has lines of its own under the reference.
    const NonStockKey now = key();
    if (m_bound && now.reference.compare(m_boundKey.reference, Qt::CaseInsensitive) == 0 &&
        now.supplier.compare(m_boundKey.supplier, Qt::CaseInsensitive) != 0)
        carryNonStockLines(*m_db, m_boundKey, now.supplier);
    m_bound = true;
    m_boundKey = now;
    m_filling = true;
    m_grid->setRowCount(0);
    const std::vector<NonStockLineRow> lines = readNonStockLines(*m_db, now);
    for (const NonStockLineRow &l : lines) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        showLine(row, l);
    }
    addBlankRow();
    m_filling = false;
    m_grid->show();
    recomputeVat();
}

void DrsCrsNonStock::showLine(int row, const NonStockLineRow &line)
{
    const bool was = m_filling;
    m_filling = true;
    // The row's items are kept (an editor may be open on one): only their texts change.
    auto cell = [this, row](int column) {
        QTableWidgetItem *item = m_grid->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            m_grid->setItem(row, column, item);
        }
        return item;
    };
    cell(ColLedgerCode)->setText(line.ledgerCode);
    cell(ColLedgerCode)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(line.id));
    QTableWidgetItem *name = cell(ColLedgerName);
    name->setText(line.ledgerName);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    cell(ColDescription)->setText(line.description);
    QTableWidgetItem *amount = cell(ColAmount);
    amount->setText(line.id == 0 && line.amount.isZero() ? QString() : fixedText(line.amount));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_filling = was;
}

void DrsCrsNonStock::addBlankRow()
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    showLine(row, {});
}

void DrsCrsNonStock::cellChanged(int row, int column)
{
    if (m_filling || row < 0) return;
    // An amount beyond what money holds (alone, in the lines' sum or in what
    // the total leaves of them) is not stored: the line keeps what it held.
    if (column == ColAmount && !lineAmountsFit()) {
        undoAmount(row);
        Msg::show(lineAmountTooLarge());
        return;
    }
    NonStockLineRow line;
    line.id = m_grid->item(row, ColLedgerCode)->data(Qt::UserRole).toLongLong();
    line.ledgerCode = m_grid->item(row, ColLedgerCode)->text().trimmed();
    line.ledgerName = m_grid->item(row, ColLedgerName)->text();
    line.description = m_grid->item(row, ColDescription)->text();
    line.amount = amountOf(m_grid->item(row, ColAmount)->text());
    QString costLedgerCode; // of the line's account, once its code was left
    if (column == ColLedgerCode && !line.ledgerCode.isEmpty()) {
        if (const std::optional<LedgerAccount> account = findLedgerAccount(line.ledgerCode)) {
            line.ledgerCode = account->code;
            line.ledgerName = account->name;
            costLedgerCode = account->costLedgerCode;
            m_checkedCodeRow = row;
        } else if (m_quietCodeCheck) {
            m_checkedCodeRow = -1;
        } else {
            m_checkedCodeRow = row;
            Msg::show(invalidLedgerCode());
        }
        if (line.description.trimmed().isEmpty()) line.description = m_description->text();
    }
    if (line.id == 0 && line.ledgerCode.isEmpty() && line.amount.isZero()) return;
    vb::Date date;
    std::optional<vb::Date> entryDate;
    if (Locale::parseShortDate(m_date->text().trimmed(), date)) entryDate = date;
    line.id = saveNonStockLine(*m_db, key(), line, entryDate);
    // A line whose account changed keeps no allocation made under the account it had.
    if (column == ColLedgerCode)
        dropStaleCostLedgerRows(*m_db, programState().CurrentUserName, docKey(), row, branchCode(), line.ledgerCode,
                                costLedgerCode);
    showLine(row, line);
    if (row == m_grid->rowCount() - 1) {
        m_filling = true;
        addBlankRow();
        m_filling = false;
    }
    recomputeVat();
}

void DrsCrsNonStock::currentCellMoved(int row, int column, int previousRow, int previousColumn)
{
    if (m_filling || row < 0 || previousColumn < 0) return;
    // Every move out of a Ledger Code cell holding a code checks it: one just
    // typed was checked as it was written (cellChanged, which comes first);
    // one left as it stood, or put in unchecked while the ledger list opened,
    // is checked now.
    if (previousColumn == ColLedgerCode) {
        const bool checked = previousRow == m_checkedCodeRow;
        m_checkedCodeRow = -1;
        if (previousRow < m_grid->rowCount()) {
            const QString code = m_grid->item(previousRow, ColLedgerCode)->text().trimmed();
            // A line without a description takes the header's each time its
            // code is left (the header's may have been typed after the line).
            QTableWidgetItem *description = m_grid->item(previousRow, ColDescription);
            if (!code.isEmpty() && description->text().trimmed().isEmpty() && !m_description->text().isEmpty())
                description->setText(m_description->text());
            if (!checked && !code.isEmpty() && !findLedgerAccount(code)) Msg::show(invalidLedgerCode());
        }
    }
    // Leaving the Ledger Code for the Amount is the code's own check (above).
    if (previousColumn != ColLedgerCode && column == ColAmount) allocateLine(row);
}

void DrsCrsNonStock::allocateLine(int row)
{
    const QString ledger = m_grid->item(row, ColLedgerCode)->text().trimmed();
    const QString costLedger = ValidateLedgerCode(branchCode(), ledger).trimmed();
    if (costLedger.isEmpty()) return;
    // The allocation is kept under the date's ledger period: without a date there is none to give.
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(InvoicingMessages::invalidDate());
        return;
    }
    const int period = GetPostingPeriod(date, QStringLiteral("GeneralLedger"), false);
    if (period == Periods::Refused) return;
    CostLedgerAllocationRequest request;
    request.mode = keys::jobs::ModePurchaseNonStock.toString();
    request.line = {branchCode(), ledger, costLedger, row, programState().CurrentUserName, docKey()};
    request.period = period;
    const std::int64_t lineId = m_grid->item(row, ColLedgerCode)->data(Qt::UserRole).toLongLong();
    QPointer<DrsCrsNonStock> self(this);
    // The window is not modal: lines deleted meanwhile move the later lines'
    // numbers, so the rows are parked under the number the line has at Accept
    // (a stored line's place among the entry's stored lines, none once it is
    // gone; a line not yet stored, its row), never over another line's rows.
    if (lineId != 0)
        request.lineItemAtAccept = [db = m_db, entry = key(), lineId] {
            return nonStockLineNumber(*db, entry, lineId);
        };
    else
        request.lineItemAtAccept = [self, row] {
            const int now = self ? self->rowOfLine(0) : -1;
            return now >= 0 ? now : row;
        };
    request.target = std::make_shared<CallbackAllocationTarget>([self, lineId](const Currency &total) {
        if (self) self->lineAllocated(lineId, total);
    });
    JobCostLedgerCapture::open(m_db, std::move(request));
}

void DrsCrsNonStock::closeLineAllocation(int row)
{
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    if (!capture || capture->request().line.docKey != docKey()) return;
    if (row >= 0 && (!capture->request().lineItemAtAccept || capture->request().lineItemAtAccept() != row)) return;
    FormRegistry::global().close(QStringLiteral("JobCostLedgerCapture"));
}

void DrsCrsNonStock::closeEvent(QCloseEvent *event)
{
    MdiChild::closeEvent(event);
    // A line's allocation still open belongs to the entry put away or posted.
    if (event->isAccepted()) closeLineAllocation(-1);
}

int DrsCrsNonStock::rowOfLine(std::int64_t lineId) const
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, ColLedgerCode)->data(Qt::UserRole).toLongLong() == lineId) return r;
    return -1;
}

std::optional<DrsCrsNonStock::LedgerAccount> DrsCrsNonStock::findLedgerAccount(const QString &code) const
{
    Statement s(*m_db, QStringLiteral("SELECT Code, LedgName, CostLedgerCode FROM GeneralLedger WHERE "
                                      "CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    s.bindAll({m_company, NormaliseBranchCode(m_branch->text()), code});
    if (!s.step()) return std::nullopt;
    return LedgerAccount{s.readText(0), s.readText(1), NonBlankText(s.value(2)).trimmed()};
}

void DrsCrsNonStock::lineAllocated(std::int64_t lineId, const Currency &total)
{
    // The line the allocation was made for, wherever it stands now (a new line is stored as the amount is written).
    const int row = rowOfLine(lineId);
    if (row < 0) return;
    m_grid->item(row, ColAmount)->setText(fixedText(total));
    bringWindowForward(this);
    m_grid->setFocus(Qt::OtherFocusReason);
}

void DrsCrsNonStock::gridLedgerList(int column)
{
    if (column != ColLedgerCode) return;
    // The code being typed goes into its line as it stands (the list's pick replaces it) without its check,
    // which waits until the cell is left.
    m_quietCodeCheck = true;
    commitOpenCellEditor(m_grid);
    m_quietCodeCheck = false;
    if (CustPickList *list = pickList(PickListKind::GeneralLedger)) list->showFor(windowTitle());
}

void DrsCrsNonStock::deleteCurrentLine()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    const qint64 id = m_grid->item(row, ColLedgerCode)->data(Qt::UserRole).toLongLong();
    if (id == 0) return;
    // The allocation of the line being deleted goes with it.
    closeLineAllocation(row);
    deleteNonStockLine(*m_db, key(), id, row);
    m_filling = true;
    m_grid->removeRow(row);
    m_filling = false;
    recomputeVat();
}

bool DrsCrsNonStock::lineAmountsFit() const
{
    return fitsInMoney([this] {
        Currency lines;
        for (int r = 0; r < m_grid->rowCount(); ++r) lines += amountOf(m_grid->item(r, ColAmount)->text());
        Currency total;
        if (fitsInMoney([&] { total = amountOf(m_total->text()); })) (void)(total - lines);
    });
}

void DrsCrsNonStock::undoAmount(int row)
{
    const qlonglong id = m_grid->item(row, ColLedgerCode)->data(Qt::UserRole).toLongLong();
    const Variant stored = id == 0 ? Variant::null()
                                   : m_db->scalar(QStringLiteral("SELECT Amount FROM DrsCrsNonStock WHERE ID = ? AND "
                                                                 "CompanyCode = ?"),
                                                  {id, m_company});
    const bool was = m_filling;
    m_filling = true;
    m_grid->item(row, ColAmount)->setText(stored.isNull() ? QString() : fixedText(stored.toCurrency()));
    m_filling = was;
}

void DrsCrsNonStock::recomputeVat()
{
    if (!m_bound) return;
    // The VAT is what the entry's stored lines leave of the total: with no
    // line there is nothing to leave it, and none is shown (the entry then
    // does not balance, rather than post its whole total as VAT).
    Currency lines;
    bool stored = false;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        lines += amountOf(m_grid->item(r, ColAmount)->text());
        stored = stored || m_grid->item(r, ColLedgerCode)->data(Qt::UserRole).toLongLong() != 0;
    }
    m_vat = stored ? amountOf(m_total->text()) - lines : Currency();
    m_vatLabel->setText(stored ? currencyText(m_vat) : QString());
}

bool DrsCrsNonStock::DrsCrsNonStockBalanced()
{
    recomputeVat();
    // The VAT shown against the total less the stored lines' amounts.
    const NonStockEntry e = entry();
    return (e.total - m_vat - (e.total - e.vat)).abs() < Currency::fromDouble(0.001);
}

bool DrsCrsNonStock::ValidateNonStockHeader()
{
    const std::vector<MsgRequest> boxes = checkNonStockHeader(*m_db, entry());
    showAll(boxes);
    return boxes.empty();
}

void DrsCrsNonStock::Accept_Click()
{
    // The amount or code still being typed in a cell is the line's (Accept's access key leaves the focus there).
    commitOpenCellEditor(m_grid);
    if (!m_bound) {
        Msg::show(noSupplierSelected());
        return;
    }
    if (!DrsCrsNonStockBalanced()) {
        Msg::show(entryDoesNotBalance());
        return;
    }
    const NonStockEntry e = entry();
    if (!isReturns()) {
        const NonStockResult r = postNonStock(*m_db, e);
        showAll(r.refusal);
        if (r.posted) close();
        return;
    }
    if (!ValidateNonStockHeader()) return;
    // The return is allocated against the supplier's items at this branch: without the supplier there, the
    // allocation window would have no account to show.
    if (!readAllocationAccount(*m_db, AccountKind::Supplier, AccountKey{m_company, e.branch, e.supplier, 0}).found) {
        Msg::show(SupplierPostingMessages::cannotLocateSupplier(e.supplier));
        return;
    }
    int period = 0;
    checkNonStockHeader(*m_db, e, &period);
    AllocationRequest request;
    request.kind = AgingKind::CrsNonStockReturns;
    request.company = m_company;
    request.branch = e.branch;
    request.code = e.supplier;
    request.name = m_accountName->text();
    request.period = period;
    request.amount = e.total;
    request.docKey = m_agingKey;
    request.opener = this;
    // The allocation window posts the entry this window holds when its Accept runs (the window may have been
    // edited, or closed and opened again, meanwhile). With no entry window open there is no entry: the
    // empty one is refused by the header check, and nothing is taken for posted.
    request.post = [db = m_db, company = m_company, branch = e.branch,
                    supplier = e.supplier](const AllocationResult &allocation) {
        if (auto *form = FormRegistry::global().find<DrsCrsNonStock>(kInstance))
            return form->postReturn(allocation, branch, supplier);
        NonStockEntry none;
        none.creditNote = true;
        none.company = company;
        none.user = programState().CurrentUserName;
        const NonStockResult r = postNonStock(*db, none, allocation);
        showAll(r.refusal);
        return r.posted;
    };
    openAllocationWindow(request);
}

bool DrsCrsNonStock::postReturn(const AllocationResult &allocation, const QString &branch, const QString &supplier)
{
    // A return, whatever the window's caption says by now: the menu may have turned it to purchases while the
    // allocation window was open, and the allocation belongs to a return.
    NonStockEntry e = entry();
    e.creditNote = true;
    // The allocation was made on one supplier's items and ageing at one branch: an entry turned to another
    // supplier or branch meanwhile is not posted with it (a header that fails its checks says so first).
    if (checkNonStockHeader(*m_db, e).empty() &&
        (e.supplier.compare(supplier, Qt::CaseInsensitive) != 0 || e.branch.compare(branch, Qt::CaseInsensitive) != 0)) {
        Msg::show(AgingMessages::creditNoteChanged());
        return false;
    }
    // Lines changed meanwhile: the entry is posted only while it still balances (with no line left it does not,
    // and its total is not posted whole as VAT).
    if (!DrsCrsNonStockBalanced()) {
        Msg::show(entryDoesNotBalance());
        return false;
    }
    const NonStockResult r = postNonStock(*m_db, e, allocation);
    showAll(r.refusal);
    if (r.posted) close();
    return r.posted;
}

void DrsCrsNonStock::Exit_Click()
{
    if (Msg::show(abortEntry()) != vbYes) return;
    close();
}

bool DrsCrsNonStock::eventFilter(QObject *watched, QEvent *event)
{
    // A row dragged over the window brings it forward. The code and the branch
    // code take their rows; let go on the background it does nothing (the
    // other boxes refuse it: takeDropsOn).
    const auto forward = [this](const PickDrag &) { bringWindowForward(this); };
    if (watched == m_code || watched == m_branch) {
        if (acceptPickDrop(
                    event, [this, watched](const PickDrag &drag) { dropOn(static_cast<QLineEdit *>(watched), drag); },
                    forward))
            return true;
    } else if (watched == this && acceptPickDrop(event, {}, forward)) {
        return true;
    }
    if (event->type() == QEvent::ChildPolished && watched == m_grid->viewport()) {
        if (auto *editor = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child()))
            editor->installEventFilter(this);
        return MdiChild::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched->parent() == m_grid->viewport() &&
        m_grid->currentColumn() == ColLedgerCode) {
        gridLedgerList(ColLedgerCode);
        return true;
    }
    // The grid's viewport and cell editors are watched for that alone.
    if (watched == m_grid->viewport() || watched->parent() == m_grid->viewport())
        return MdiChild::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_grid) {
            if (enter && m_grid->currentColumn() == ColAmount) {
                const int next = m_grid->currentRow() + 1;
                if (next < m_grid->rowCount()) m_grid->setCurrentCell(next, ColLedgerCode);
                return true;
            }
            if (key->key() == Qt::Key_PageDown) {
                gridLedgerList(m_grid->currentColumn());
                return true;
            }
            if (key->key() == Qt::Key_Delete && !m_grid->isPersistentEditorOpen(m_grid->currentItem())) {
                deleteCurrentLine();
                return true;
            }
            return false;
        }
        if (enter) {
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            if (watched == m_code || watched == m_accountName) btnDrsControl_Click();
            if (watched == m_branch) btnBranch_Click();
            if (watched == m_date) btnDrsCrsDate_Click();
            if (watched == m_code || watched == m_accountName || watched == m_branch || watched == m_date)
                return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_code || watched == m_accountName) btnDrsControl_Click();
        if (watched == m_branch) btnBranch_Click();
        if (watched == m_date) btnDrsCrsDate_Click();
    }
    return MdiChild::eventFilter(watched, event);
}

void registerNonStockPickRows()
{
    namespace kp = keys::picklists;
    static bool done = false;
    if (done) return;
    done = true;
    for (const QString &caller : {keys::mainmenu::NonStockPurchasesCaption.toString(),
                                 keys::mainmenu::NonStockReturnsCaption.toString(), kDebtorsEntries}) {
        PickRow ledger;
        ledger.tag = caller;
        ledger.target = kInstance;
        ledger.steps = [](QWidget *t, const PickSelection &s) {
            if (auto *form = qobject_cast<DrsCrsNonStock *>(t)) form->pickLedger(s.code, s.name);
        };
        ledger.focus = QStringLiteral("TDBGridS1");
        addPickRow(kp::GeneralLedgerCaption, std::move(ledger));

        PickRow account;
        account.tag = caller;
        account.target = kInstance;
        account.steps = [](QWidget *t, const PickSelection &s) {
            if (auto *form = qobject_cast<DrsCrsNonStock *>(t)) form->pickSupplier(s.code, s.name);
        };
        account.focus = QStringLiteral("Code");
        addPickRow(caller == kDebtorsEntries ? kp::CustomersCaption : kp::SuppliersCaption, std::move(account));

        addListRow(ListKind::SelectBranch, {caller, kInstance, TagClear::None,
                                            [](QWidget *t, const ListSelection &s) {
                                                if (auto *form = qobject_cast<DrsCrsNonStock *>(t))
                                                    form->pickBranch(s.column(0), s.column(1));
                                            },
                                            AfterPick::Minimise, QString()});
    }
}
