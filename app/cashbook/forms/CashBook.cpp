#include "cashbook/forms/CashBook.h"

#include "cashbook/core/CashBookPosting.h"
#include "cashbook/core/CostLedgerCheck.h"
#include "cashbook/core/OpenItemsForAllocation.h"
#include "cashbook/core/PreparedBatch.h"
#include "cashbook/forms/Aging.h"
#include "cashbook/forms/AllocationRequest.h"
#include "cashbook/forms/CashBookPickRows.h"
#include "cashbook/forms/CashBookVat.h"
#include "cashbook/messages.h"

#include "jobs/forms/JobCostLedgerCapture.h"
#include "jobs/keys.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/core/Branches.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "picklists/messages.h"
#include "masters/forms/RtClick.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "errors/handle_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/master_lookups.h"
#include "shell/core/PostingPeriods.h"
#include "shell/core/program_state.h"
#include "ui/Controls.h"
#include "ui/Twips.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_range.h"
#include "value/locale.h"
#include "value/rounding.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <cmath>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString kCashBookName = QStringLiteral("CashBook");
const QString kJournalName = QStringLiteral("JournalForm");
const QString kPurchaseOrdersTag = QStringLiteral("PurchaseOrders");

constexpr double kSmallWidth = 3240;
constexpr double kSmallHeight = 1272;
constexpr double kWidth = 9600;
constexpr double kHeight = 6468;

QPushButton *listButton(QWidget *parent, const char *name, double left, double top)
{
    return makeSelectItemButton(parent, QString::fromLatin1(name), left, top, 360, 315);
}

QString fixed(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Fixed")); }
QString shortDate(const vb::Date &d) { return vb::Format(Variant(d), QStringLiteral("Short Date")); }

} // namespace

CashBook::CashBook(std::shared_ptr<Database> db, CashBookMode mode, QWidget *parent)
        : MdiChild(mode == CashBookMode::CashBook ? kCashBookName : kJournalName, parent), m_db(std::move(db)),
          m_entry(mode), m_company(programState().CurrentCompanyCode)
{
    static std::int64_t instances = 0;
    m_entry.setDocKey(Sessions::makeDocKey(Sessions::currentSessionId(), objectName(), QString::number(++instances)));
    switch (mode) {
    case CashBookMode::CashBook: setCaption(QStringLiteral("Cashbook")); break;
    case CashBookMode::Journal: setCaption(QStringLiteral("Journal")); break;
    case CashBookMode::PurchaseOrder:
        setCaption(QStringLiteral("Purchase Order"));
        setTag(kPurchaseOrdersTag);
        break;
    }
    registerCashBookPickRows();
    buildControls();
    clearEntryWorkRows(*m_db, m_company, userName(), m_entry.docKey());
    newEntry();
    setCaptureLayout(mode != CashBookMode::CashBook);
}

CashBook::~CashBook() = default;

QString CashBook::userName() const { return programState().CurrentUserName; }

void CashBook::buildControls()
{
    const bool cashBook = m_entry.isCashBook();
    m_frame2 = new QGroupBox(QStringLiteral("Select - Receipts / Payments"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_receiptsBox = new QCheckBox(QStringLiteral("&Receipts"), m_frame2);
    m_receiptsBox->setObjectName(QStringLiteral("Receipts"));
    placeTwips(m_receiptsBox, 120, 300, 1300, 315);
    m_paymentsBox = new QCheckBox(QStringLiteral("&Payments"), m_frame2);
    m_paymentsBox->setObjectName(QStringLiteral("Payments"));
    placeTwips(m_paymentsBox, 1560, 300, 1300, 315);
    // The boxes are ticked by the handlers themselves (a click only asks).
    for (QCheckBox *c : {m_receiptsBox, m_paymentsBox}) c->setCheckable(true);
    connect(m_receiptsBox, &QCheckBox::clicked, this, [this] { Receipts_Click(); });
    connect(m_paymentsBox, &QCheckBox::clicked, this, [this] { Payments_Click(); });
    if (!cashBook) m_frame2->hide();

    m_retrieveBatch = new QPushButton(QStringLiteral("&Retrieve A Prepared Batch"), this);
    m_retrieveBatch->setObjectName(QStringLiteral("btnRetrieveBatch"));
    placeTwips(m_retrieveBatch, 6840, 180, 2640, 420);
    m_retrieveBatch->hide();
    connect(m_retrieveBatch, &QPushButton::clicked, this, &CashBook::btnRetrieveBatch_Click);

    m_systemRef = new QCheckBox(QStringLiteral("Use &System Journal Reference"), this);
    m_systemRef->setObjectName(QStringLiteral("chkSystemJournalRef"));
    placeTwips(m_systemRef, 6240, 240, 3240, 315);
    m_systemRef->hide();
    connect(m_systemRef, &QCheckBox::toggled, this, [this](bool on) {
        if (on && m_ref->text().trimmed().isEmpty()) m_ref->setText(QStringLiteral("Auto"));
    });

    QString frameCaption = QStringLiteral("Edit / &Capture Cashbook Entries");
    if (m_entry.mode() == CashBookMode::Journal) frameCaption = QStringLiteral("Edit/Capture Journal Entries");
    if (m_entry.mode() == CashBookMode::PurchaseOrder)
        frameCaption = QStringLiteral("Edit/Capture Purchase Order Entries");
    m_frame1 = new QGroupBox(frameCaption, this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(m_frame1, 120, 780, 9360, 2000);
    QWidget *f = m_frame1;
    makeLabel(f, "Label8", QStringLiteral("For Branch"), 120, 300, 1000, 315);
    m_branch = makeTextBox(f, "BranchCode", 1200, 300, 600, 315);
    m_branch->setMaxLength(3);
    auto *btnBranch = listButton(f, "btnBranchCode", 1840, 300);
    connect(btnBranch, &QPushButton::clicked, this, &CashBook::btnBranchCode_Click);
    m_branchName = makeTextBox(f, "Branchname", 2260, 300, 2500, 315);
    m_branchName->setReadOnly(true);
    m_branchName->setFocusPolicy(Qt::NoFocus);
    auto *dateLabel = makeLabel(f, "Label4", QStringLiteral("Date"), 5000, 300, 700, 315);
    m_date = makeTextBox(f, "EntryDate", 5760, 300, 1300, 315);
    dateLabel->setBuddy(m_date);
    auto *btnDate = listButton(f, "btnEntryDate", 7100, 300);
    connect(btnDate, &QPushButton::clicked, this, &CashBook::btnEntryDate_Click);

    auto *codeLabel = makeLabel(f, "Label1", QStringLiteral("A/C &Code"), 120, 720, 1000, 315);
    m_ledger = makeTextBox(f, "LedgerCode", 1200, 720, 1000, 315);
    codeLabel->setBuddy(m_ledger);
    auto *btnAccount = listButton(f, "btnAccount", 2240, 720);
    connect(btnAccount, &QPushButton::clicked, this, &CashBook::btnAccount_Click);
    makeLabel(f, "Label2", QStringLiteral("Sub  A/C"), 2720, 720, 800, 315);
    m_sub = makeTextBox(f, "SubAccCode", 3540, 720, 1000, 315);
    auto *btnSub = listButton(f, "btnSubAccount", 4580, 720);
    connect(btnSub, &QPushButton::clicked, this, &CashBook::btnSubAccount_Click);
    makeLabel(f, "Label3", QStringLiteral("A /C Name"), 5000, 720, 900, 315);
    m_accName = makeTextBox(f, "AccName", 5960, 720, 3240, 315);
    // The account name is never typed: Tab passes it by, and a click on it
    // leaves the field in hand as Tab would, for the reference (below).
    m_accName->setReadOnly(true);
    m_accName->setFocusPolicy(Qt::ClickFocus);

    makeLabel(f, "Label5", QStringLiteral("Reference"), 120, 1140, 1000, 315);
    m_ref = makeTextBox(f, "Ref", 1200, 1140, 1500, 315);
    makeLabel(f, "Label6", QStringLiteral("Description"), 2800, 1140, 1000, 315);
    m_description = makeTextBox(f, "Description", 3900, 1140, 5300, 315);
    // The reference and description go to the posted rows' columns: they take no more than those hold.
    LimitFieldLengths(*m_db, QStringLiteral("LedTrans"),
                      {{m_ref, QStringLiteral("Transaction")}, {m_description, QStringLiteral("Desc")}});

    m_debitLabel = makeLabel(f, "aLabel6", QStringLiteral("Account Dr"), 120, 1560, 1000, 315);
    m_debit = makeTextBox(f, "Debit", 1200, 1560, 1500, 315);
    m_debit->setAlignment(Qt::AlignRight);
    m_creditLabel = makeLabel(f, "aLabel7", cashBook ? QStringLiteral("Bank Cr") : QStringLiteral("Credit"), 2800, 1560,
                          1000, 315);
    m_credit = makeTextBox(f, "Credit", 3900, 1560, 1500, 315);
    m_credit->setAlignment(Qt::AlignRight);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    placeTwips(m_grid, 120, 3060, 9360, 2420);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);
    const double widths[] = {700, 700, 1850, 700, 900, 2100, 1025, 1025};
    QStringList headers = {QStringLiteral("Ledger"), QStringLiteral("SubA/C"), QStringLiteral("Account Name"),
                           QStringLiteral("Ref"), QStringLiteral("Date"), QStringLiteral("Description"),
                           QStringLiteral("A/C Dr"),
                           m_entry.mode() == CashBookMode::Journal ? QStringLiteral("A/C Cr") : QStringLiteral("Bank Cr")};
    for (int c = ColBucketCurrent; c < ColumnCount; ++c) headers << QString();
    m_grid->setHorizontalHeaderLabels(headers);
    // The designed widths, widened where a heading needs more, the date to a
    // whole short date and the amounts to an entry's largest.
    const QString widestDate = vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date"));
    const QString widestAmount = fixed(Currency::fromDouble(-9999999.99));
    for (int c = 0; c < 8; ++c) {
        int w = headingWidthTwips(m_grid, headers[c], int(widths[c]));
        if (c == 4) w = cellWidthTwips(m_grid, widestDate, w);
        if (c >= 6) w = cellWidthTwips(m_grid, widestAmount, w);
        m_grid->setColumnWidth(c, int(std::ceil(w / 15.0)));
    }
    // The totals stand below the amount columns: each column is as wide as
    // its total needs for an entry's largest.
    m_totalDebit = makeLabel(this, "TotalDebit", QStringLiteral("0.00"), 0, 0, 0, 0);
    m_totalCredit = makeLabel(this, "TotalCredit", QStringLiteral("0.00"), 0, 0, 0, 0);
    for (QLabel *l : {m_totalDebit, m_totalCredit}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    m_totalDebit->setText(vb::Format(Variant(Currency::fromDouble(9999999.99)), QStringLiteral("Currency")));
    const int totalWidth = m_totalDebit->sizeHint().width();
    m_totalDebit->setText(QStringLiteral("0.00"));
    for (int c : {int(ColDebit), int(ColCredit)})
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), totalWidth));

    // The eight columns fit the grid whole, with room for the scroll bar of a
    // long entry: what the widened date and amounts need is taken from the
    // description (down to its heading), so the credit column is never cut off.
    const int room = m_grid->width() - 2 * m_grid->frameWidth() -
                     m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    int columns = 0;
    for (int c = 0; c < 8; ++c) columns += m_grid->columnWidth(c);
    if (columns > room) {
        const int least = int(std::ceil(headingWidthTwips(m_grid, headers[ColDescription], 0) / 15.0));
        m_grid->setColumnWidth(ColDescription,
                               std::max(least, m_grid->columnWidth(ColDescription) - (columns - room)));
    }
    for (int c = ColBucketCurrent; c < ColumnCount; ++c) m_grid->setColumnHidden(c, true);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Grid1_DblClick(row); });

    // The capture type ("Receipts", "Payments", "Debit    Credit") stands
    // over the debit and credit columns, their totals below them.
    int debitLeft = m_grid->x() + m_grid->frameWidth();
    for (int c = 0; c < ColDebit; ++c) debitLeft += m_grid->columnWidth(c);
    const int debitWidth = m_grid->columnWidth(ColDebit);
    const int creditWidth = m_grid->columnWidth(ColCredit);
    m_capture = makeLabel(this, "Capture", cashBook ? QStringLiteral("Payments") : QStringLiteral("Debit    Credit"), 0,
                          0, 0, 0);
    m_capture->setGeometry(debitLeft, twipsToPixels(2800), debitWidth + creditWidth, twipsToPixels(260));
    m_capture->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_totalDebit->setGeometry(debitLeft, twipsToPixels(5560), debitWidth, twipsToPixels(315));
    m_totalCredit->setGeometry(debitLeft + debitWidth, twipsToPixels(5560), creditWidth, twipsToPixels(315));

    m_accept = new QPushButton(QStringLiteral("&Accept"), this);
    m_accept->setObjectName(QStringLiteral("Accept"));
    placeTwips(m_accept, 6000, 5960, 1560, 420);
    connect(m_accept, &QPushButton::clicked, this, &CashBook::Accept_Click);
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(m_exit, 7680, 5960, 1560, 420);
    connect(m_exit, &QPushButton::clicked, this, &CashBook::Exit_Click);

    onGotFocus(m_ledger, [this] { LedgerCode_GotFocus(); }, this);
    onLostFocus(m_ledger, [this] { LedgerCode_LostFocus(); }, this);
    onLostFocus(m_sub, [this] { SubAccCode_LostFocus(); }, this);
    onGotFocus(m_date, [this] { EntryDate_GotFocus(); }, this);
    onLostFocus(m_date, [this] { EntryDate_LostFocus(); }, this);
    onLostFocus(m_debit, [this] { Debit_LostFocus(); }, this);
    onGotFocus(m_credit, [this] { Credit_GotFocus(); }, this);
    onGotFocus(m_debit, [this] { Debit_GotFocus(); }, this);
    onGotFocus(m_accName, [this] { m_ref->setFocus(Qt::OtherFocusReason); }, this);
    // Entering the sub-account, reference or description selects what it holds.
    for (QLineEdit *e : {m_sub, m_ref, m_description})
        onGotFocus(e, [e] { e->selectAll(); }, this);
    onLostFocus(m_credit, [this] { Credit_LostFocus(); }, this);
    connect(m_debit, &QLineEdit::textEdited, this, [this] { m_lineAllocated = false; });
    connect(m_credit, &QLineEdit::textEdited, this, [this] { m_lineAllocated = false; });
    connect(m_ledger, &QLineEdit::textEdited, this, [this] {
        m_sub->clear();
        m_lineAllocated = false;
    });
    connect(m_sub, &QLineEdit::textEdited, this, [this] { m_lineAllocated = false; });
    for (QLineEdit *e : {m_branch, m_branchName, m_ledger, m_sub, m_ref, m_date, m_description, m_debit, m_credit})
        e->installEventFilter(this);
    // Enter on a tick box moves on as Tab does (the boxes' own Enter does nothing).
    for (QCheckBox *c : {m_receiptsBox, m_paymentsBox, m_systemRef}) EnterAsTab::install(c);
    // The boxes that select their text as they take the focus do so by a
    // click too: what the clerk types next replaces it (the account proposed
    // to an empty account code included).
    for (QLineEdit *e : {m_ledger, m_sub, m_ref, m_date, m_description}) NumberBoxClick::install(e);
    // Rows of the lists are dropped on the account and branch boxes only.
    takeDropsOn(this, {m_ledger, m_sub, m_branch, m_branchName});
    // Codes complete as they are typed, in the line's branch.
    const auto branch = [this] { return NormaliseBranchCode(m_branch->text()); };
    installMasterCodeTypeAhead(m_ledger, QStringLiteral("GeneralLedger"), branch);
    // The sub-account completes from the customers or the suppliers as the
    // account code reads at each key (an account changed while the ledger list
    // serves a window is not looked up on leaving), from neither on another.
    installVaryingMasterCodeTypeAhead(
            m_sub,
            [this] {
                if (isDebtorsControl()) return QStringLiteral("Debtors");
                return isCreditorsControl() ? QStringLiteral("Creditors") : QString();
            },
            branch);
    setTabOrder(m_branch, m_ledger);
    setTabOrder(m_ledger, m_sub);
    setTabOrder(m_sub, m_ref);
    setTabOrder(m_ref, m_date);
    setTabOrder(m_date, m_description);
    setTabOrder(m_description, m_debit);
    setTabOrder(m_debit, m_credit);
    setTabOrder(m_credit, m_accept);
    setTabOrder(m_accept, m_exit);
}

void CashBook::setCaptureLayout(bool on)
{
    m_captureLayout = on;
    // A window already shown grows its frame with it.
    QMdiSubWindow *frame = subWindow();
    const QSize frameExtra = frame ? frame->size() - size() : QSize();
    for (QWidget *w : std::initializer_list<QWidget *>{m_frame1, m_grid, m_capture, m_totalDebit, m_totalCredit,
                                                       m_accept, m_exit})
        w->setVisible(on);
    if (on) {
        placeTwips(m_frame2, 3720, 0, 3000, 700);
        resizeTwips(this, kWidth, kHeight);
    } else {
        placeTwips(m_frame2, 120, 60, 3000, 700);
        resizeTwips(this, kSmallWidth, kSmallHeight);
    }
    if (frame) frame->resize(size() + frameExtra);
}

void CashBook::newEntry()
{
    ++m_entryGeneration;
    // A line's allocation, VAT analysis or cost-ledger analysis still open
    // belongs to the entry given up.
    closeLineWindows();
    m_entry.clear();
    m_editingLine = 0;
    m_lineAllocated = false;
    m_allocationOpen = false;
    m_entryDateInvalid = false;
    m_branch->setText(MainBranchCode);
    m_branchName->setText(LookupBranchName(*m_db, m_company, MainBranchCode));
    m_ledger->clear();
    m_sub->clear();
    m_accName->clear();
    m_ref->clear();
    m_description->clear();
    m_debit->setText(QStringLiteral("0"));
    m_credit->setText(QStringLiteral("0"));
    m_date->setText(shortDate(vb::Date::today()));
    m_previousEntryDate = m_date->text();
    refreshGrid();
    // A fresh layout shows the totals as plain 0.00; the lines stored show
    // them in the currency format (refreshGrid).
    for (QLabel *total : {m_totalDebit, m_totalCredit})
        total->setText(vb::Format(Variant(Currency()), QStringLiteral("#,###,##0.00")));
}

void CashBook::closeLineWindows()
{
    Aging::unloadFor(m_entry.docKey());
    // The VAT analysis serves the cash book only.
    if (m_entry.isCashBook()) FormRegistry::global().close(QStringLiteral("CashBookVat"));
    // The cost-ledger capture is shared with the other documents (the
    // journal, an invoice, free entries): only this entry's line analysis.
    if (auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
        capture && capture->request().line.docKey == m_entry.docKey())
        FormRegistry::global().close(QStringLiteral("JobCostLedgerCapture"));
}

void CashBook::chooseType(bool receipts)
{
    m_receipts = receipts;
    m_receiptsBox->setChecked(receipts);
    m_paymentsBox->setChecked(!receipts);
    m_capture->setText(receipts ? QStringLiteral("Receipts") : QStringLiteral("Payments"));
    m_debitLabel->setText(receipts ? QStringLiteral("Bank Dr") : QStringLiteral("Account Dr"));
    m_creditLabel->setText(receipts ? QStringLiteral("Account Cr") : QStringLiteral("Bank Cr"));
    m_grid->horizontalHeaderItem(ColDebit)->setText(receipts ? QStringLiteral("Bank Dr") : QStringLiteral("A/C Dr"));
    m_grid->horizontalHeaderItem(ColCredit)->setText(receipts ? QStringLiteral("A/C Cr") : QStringLiteral("Bank Cr"));
    // The erased lines' cost-ledger analyses go (the next lines are numbered
    // from 1 again); the allocation work rows stay, a prepared batch taken up
    // among them, but allocate nothing outside the batch.
    clearEntryCostLedgerRows(*m_db, userName(), m_entry.docKey());
    try {
        releaseEntryAllocations(*m_db, m_company, userName(), m_entry.docKey(), m_batchRows);
    } catch (const TavError &) {
        // Rows a failed update leaves go with the entry's work rows when it ends.
    }
    m_preparedBatch = false;
    // The fields emptied, then the layout dates the entry today.
    newEntry();
}

void CashBook::placeForCapture()
{
    if (!m_captureLayout) setCaptureLayout(true);
    centreInMainWindow(this, 0);
}

void CashBook::Payments_Click()
{
    // Whatever the answer, the click puts the capture layout in the middle of
    // the main window.
    if (!m_receipts) {
        // The first choice, or payments again: either offers the prepared
        // batch (hidden by a change from receipts until Payments is clicked
        // once more). The cursor stays on the box clicked: the account takes
        // its proposal when the clerk enters it.
        m_paymentsBox->setChecked(true);
        if (!m_captureLayout) chooseType(false);
        m_retrieveBatch->show();
        placeForCapture();
        return;
    }
    if (Msg::show(CashBookMessages::changeCaptureType(true)) == vbNo) {
        m_paymentsBox->setChecked(false);
        m_receiptsBox->setChecked(true);
        placeForCapture();
        return;
    }
    // The entry started afresh, with the cursor in its account.
    chooseType(false);
    m_retrieveBatch->hide();
    placeForCapture();
    m_ledger->setFocus(Qt::OtherFocusReason);
}

void CashBook::Receipts_Click()
{
    if (m_captureLayout && m_receipts) {
        m_receiptsBox->setChecked(true);
        placeForCapture();
        return;
    }
    if (m_captureLayout && Msg::show(CashBookMessages::changeCaptureType(false)) == vbNo) {
        m_receiptsBox->setChecked(false);
        m_paymentsBox->setChecked(true);
        placeForCapture();
        return;
    }
    chooseType(true);
    // The prepared batch button keeps its state: hidden when receipts is the
    // first choice, still offered when payments was chosen first.
    placeForCapture();
    m_ledger->setFocus(Qt::OtherFocusReason);
}

QString CashBook::controlOf(const char *field) const
{
    return CompanySettings(m_db, m_company, NormaliseBranchCode(m_branch->text())).text(QString::fromLatin1(field)).trimmed();
}

QString CashBook::debtorsControl() const { return controlOf("DefaultDrsControl"); }
QString CashBook::creditorsControl() const { return controlOf("DefaultCrsControl"); }

bool CashBook::isDebtorsControl() const
{
    const QString code = m_ledger->text().trimmed();
    return !code.isEmpty() && code == debtorsControl();
}

bool CashBook::isCreditorsControl() const
{
    const QString code = m_ledger->text().trimmed();
    return !code.isEmpty() && !isDebtorsControl() && code == creditorsControl();
}

void CashBook::LedgerCode_GotFocus()
{
    if (m_ledger->text().trimmed().isEmpty() && m_entry.isCashBook()) {
        // The setting as a field's text: a blank setting proposes a single blank.
        const QString proposal = m_capture->text() == QLatin1String("Receipts") ? debtorsControl() : creditorsControl();
        m_ledger->setText(NonBlankText(Variant(proposal)));
    }
    m_ledger->selectAll();
}

void CashBook::LedgerCode_LostFocus()
{
    CustPickList *list = pickListInstance(PickListKind::GeneralLedger);
    if ((list && !list->tag().trimmed().isEmpty()) || m_ledger->text().trimmed().isEmpty()) return;
    Statement s(*m_db, QStringLiteral("SELECT Code, LedgName FROM GeneralLedger WHERE CompanyCode = ? AND "
                                      "BranchCode = ? AND Code = ? COLLATE NOCASE"));
    s.bindAll({m_company, NormaliseBranchCode(m_branch->text()), m_ledger->text().trimmed()});
    if (!s.step()) {
        Msg::show(CashBookMessages::invalidLedgerCodeRefresh());
        focusBack(m_ledger);
        return;
    }
    // The field the focus is headed for (the next by Tab, or one clicked) has
    // not been entered yet: shutting or opening the sub-account, and the move
    // below, take the focus from it without running its leaving.
    const QScopedValueRollback<bool> redirecting(m_redirecting, true);
    // An account found on leaving the code takes the customer or supplier
    // away on a new line too, the code unchanged; a line picked back keeps
    // it while its account stays.
    if (!m_editingLine) m_sub->clear();
    pickLedger(s.readText(0), NonBlankText(s.value(1)).trimmed());
    // The account found sends the cursor on, however the code was left: to
    // the customer or supplier of a control account, else to the reference.
    QLineEdit *next = m_sub->isEnabled() ? m_sub : m_ref;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != next && isAncestorOf(focus)) next->setFocus(Qt::OtherFocusReason);
}

void CashBook::pickLedger(const QString &code, const QString &name)
{
    // Another account (chosen in the list, dropped or found in other
    // letters) is a change of the field: the customer or supplier of the old
    // one goes with it, on a line picked back as on a new one. The same
    // account again changes nothing, and keeps the customer typed for it.
    const bool changed = m_ledger->text().trimmed() != code.trimmed();
    m_ledger->setText(code);
    m_accName->setText(name);
    m_sub->setEnabled(isDebtorsControl() || isCreditorsControl());
    if (changed) m_sub->clear();
    m_lineAllocated = false;
}

void CashBook::pickSubAccount(const QString &code, const QString &name)
{
    m_sub->setText(code);
    m_accName->setText(name);
    m_lineAllocated = false;
}

void CashBook::pickBranch(const QString &code, const QString &name)
{
    m_branch->setText(code);
    m_branchName->setText(name);
}

bool CashBook::lookUpSubAccount(bool customer)
{
    Statement s = customer ? Statement(*m_db, QStringLiteral("SELECT Code, LedgName FROM Debtors WHERE CompanyCode = ? "
                                                             "AND BranchCode = ? AND Code = ? COLLATE NOCASE"))
                           : Statement(*m_db, QStringLiteral("SELECT Code, LedgName FROM Creditors WHERE CompanyCode = ? "
                                                             "AND BranchCode = ? AND Code = ? COLLATE NOCASE"));
    s.bindAll({m_company, NormaliseBranchCode(m_branch->text()), m_sub->text().trimmed()});
    if (!s.step()) {
        Msg::show(customer ? CashBookMessages::invalidCustomersCode() : CashBookMessages::invalidSuppliersCode());
        focusBack(m_sub);
        return false;
    }
    m_sub->setText(s.readText(0));
    m_accName->setText(NonBlankText(s.value(1)).trimmed());
    return true;
}

bool CashBook::checkSubAccount()
{
    if (m_sub->text().trimmed().isEmpty()) return true;
    const bool customer = isDebtorsControl();
    if (!customer && !isCreditorsControl()) return true;
    // While the customers or suppliers list serves a window, a row is being
    // chosen there: the code is not looked up.
    CustPickList *list = pickList(customer ? PickListKind::Customers : PickListKind::Suppliers);
    if (list && !list->tag().trimmed().isEmpty()) return true;
    return lookUpSubAccount(customer);
}

void CashBook::SubAccCode_LostFocus()
{
    if (m_redirecting) return;
    checkSubAccount();
}

void CashBook::focusBack(QLineEdit *box)
{
    // The field the refused leaving was headed for (Credit after Tab from
    // Debit, a field clicked) held the focus only while the refusal's box
    // was up: the clerk never entered it, so taking the focus from it again
    // does not run its leaving (which would move the focus on once more).
    const QScopedValueRollback<bool> redirecting(m_redirecting, true);
    box->setFocus(Qt::OtherFocusReason);
    // Selected once the leaving that refused the field is over (it clears a
    // selection), so that what the clerk types next replaces the text.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void CashBook::EntryDate_GotFocus() { m_date->selectAll(); }

void CashBook::EntryDate_LostFocus()
{
    if (m_redirecting) return;
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(CashBookMessages::invalidDate(m_date->text()));
        focusBack(m_date);
        return;
    }
    const int period = GetPostingPeriod(date, QStringLiteral("GeneralLedger"), false);
    if (period >= Periods::Refused) {
        m_entryDateInvalid = true;
        focusBack(m_date);
        return;
    }
    m_entryDateInvalid = false;
    // The lines stand in the entry's period (a previous year's too): a date
    // of another period moves them all or none.
    if (!m_entry.isEmpty() && m_entry.periodTaken() && period != m_entry.period()) {
        if (Msg::show(CashBookMessages::multiplePeriods()) == vbYes) {
            m_entry.setPeriod(period);
            m_entry.redate(date);
            refreshGrid();
            m_previousEntryDate = m_date->text();
        } else {
            m_date->setText(m_previousEntryDate);
        }
        return;
    }
    m_entry.setPeriod(period);
    m_previousEntryDate = m_date->text();
}

Currency CashBook::amountOf(QLineEdit *box) const
{
    return vb::RoundHalfAway(Currency::fromDouble(TextToNumber(Variant(box->text()))), 2);
}

// An amount past what money holds, alone or in the entry's totals with the
// line it makes, is not taken: the box is cleared and stays current (figuring
// it would raise the overflow error, which ends the program).
bool CashBook::amountRefusedAsTooLarge(QLineEdit *box, bool debit)
{
    const bool fits = fitsInMoney([&] {
        const Currency amount = amountOf(box);
        CashBookEntry trial = m_entry;
        trial.store(lineFromFields(debit ? amount : -amount), m_editingLine);
        (void)trial.totalDebit();
        (void)trial.totalCredit();
    });
    if (fits) return false;
    Msg::show(CashBookMessages::amountTooLarge());
    box->setText(QStringLiteral("0.00"));
    focusBack(box);
    return true;
}

void CashBook::setAmountText(QLineEdit *box, const Currency &amount, const QString &pattern)
{
    box->setText(vb::Format(Variant(amount), pattern));
}

CashBookLine CashBook::lineFromFields(const Currency &amount) const
{
    CashBookLine l;
    l.ledgerCode = m_ledger->text().trimmed();
    l.subAccount = m_sub->text().trimmed();
    l.accountName = m_accName->text();
    l.reference = m_ref->text();
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) date = vb::Date::today();
    l.date = date;
    l.description = m_description->text();
    l.branch = NormaliseBranchCode(m_branch->text());
    l.amount = amount;
    return l;
}

void CashBook::Debit_GotFocus()
{
    // A supplier payment's amount is its debit: while its VAT analysis is
    // open the debit leads back there, as the credit does for a receipt.
    if (CashBookVat *vat = vatAnalysisInProgress()) {
        vat->takeFocusBack();
        m_debit->selectAll();
        return;
    }
    m_allocationOpen = false;
    m_debit->selectAll();
    if (m_entryClosed || !m_captureLayout || m_redirecting) return;
    // A line on an account with a cost-ledger code is analysed before it has
    // an amount: the cursor goes on to the description and the cost-ledger
    // capture opens for the line; its acceptance writes the total allocated
    // as the line's debit (above zero) or credit and stores the line.
    const LedgerCodeCheck account =
            ValidateLedgerCode(*m_db, m_company, NormaliseBranchCode(m_branch->text()), m_ledger->text().trimmed());
    if (!account.found || account.costLedgerCode.trimmed().isEmpty()) return;
    {
        // Leaving the debit for the description writes no line: the analysis does.
        const QScopedValueRollback<bool> opening(m_costLedgerOpening, true);
        m_description->setFocus(Qt::OtherFocusReason);
    }
    commitLine(lineFromFields(Currency()));
}

bool CashBook::costLedgerCaptureServesThisEntry() const
{
    const auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    return capture && capture->request().line.docKey == m_entry.docKey();
}

void CashBook::Debit_LostFocus()
{
    if (m_entryClosed || !m_captureLayout || m_redirecting) return;
    // Left for the description as the line's cost-ledger analysis opens.
    if (m_costLedgerOpening) return;
    // Left for the VAT analysis of the line in hand: nothing is started again.
    if (vatAnalysisInProgress()) return;
    if (m_lineAllocated && m_editingLine) return;
    if (m_debit->text().trimmed().isEmpty()) m_debit->setText(QStringLiteral("0"));
    if (TextToNumber(Variant(m_debit->text())) < 0) {
        Msg::show(CashBookMessages::amountNegative());
        focusBack(m_debit);
    }
    if (amountRefusedAsTooLarge(m_debit, true)) return;
    const Currency amount = amountOf(m_debit);
    setAmountText(m_debit, amount, QStringLiteral("#,###,##0.00"));
    const bool significant = amount > Currency::fromRaw(90);
    if (isDebtorsControl() && significant && !m_lineAllocated) {
        if (m_sub->text().trimmed().isEmpty()) {
            Msg::show(CashBookMessages::customerCodeRequired());
            focusBack(m_sub);
            return;
        }
        if (m_entry.isCashBook() && m_receipts && Msg::show(CashBookMessages::abnormalEntry()) == vbCancel) {
            m_allocationOpen = true;
            focusBack(m_debit);
            return;
        }
        setAmountText(m_credit, Currency(), QStringLiteral("Currency"));
        m_allocationOpen = true;
        openAllocation(true, amount);
        return;
    }
    if (isCreditorsControl() && significant && !m_lineAllocated) {
        if (m_sub->text().trimmed().isEmpty()) {
            Msg::show(CashBookMessages::supplierCodeRequired());
            focusBack(m_sub);
            return;
        }
        setAmountText(m_credit, Currency(), QStringLiteral("Currency"));
        m_allocationOpen = false;
        openAllocation(false, amount);
        return;
    }
    m_allocationOpen = false;
    // While this entry's cost-ledger analysis is open, its acceptance writes
    // the amount and the line.
    if (amount > Currency::fromRaw(10) && !costLedgerCaptureServesThisEntry()) {
        setAmountText(m_credit, Currency(), QStringLiteral("Currency"));
        commitLine(lineFromFields(amount));
    }
}

void CashBook::Credit_LostFocus()
{
    if (m_entryClosed || !m_captureLayout || m_redirecting) return;
    // Left for the VAT analysis of the line in hand: nothing is started again.
    if (vatAnalysisInProgress()) return;
    if (m_credit->text().trimmed().isEmpty()) m_credit->setText(QStringLiteral("0"));
    if (TextToNumber(Variant(m_credit->text())) < 0) {
        Msg::show(CashBookMessages::amountNegative());
        focusBack(m_credit);
        return;
    }
    if (amountRefusedAsTooLarge(m_credit, false)) return;
    // The typed amount decides whether there is a credit at all (half a cent
    // is none); the line takes it rounded to the cent.
    const Currency amount = amountOf(m_credit);
    if (TextToNumber(Variant(m_credit->text())) < 0.009) {
        // No credit: back to the account of a new line, else to its debit.
        (m_ledger->text().trimmed().isEmpty() ? m_ledger : m_debit)->setFocus(Qt::OtherFocusReason);
        return;
    }
    setAmountText(m_credit, amount, QStringLiteral("#,###,##0.00"));
    const bool purchaseOrder = m_entry.mode() == CashBookMode::PurchaseOrder;
    if (isDebtorsControl() && !m_allocationOpen && !m_lineAllocated) {
        if (m_sub->text().trimmed().isEmpty()) {
            Msg::show(CashBookMessages::customerCodeRequired());
            focusBack(m_sub);
            return;
        }
        setAmountText(m_debit, Currency(), QStringLiteral("Currency"));
        m_allocationOpen = true;
        openAllocation(true, -amount);
        return;
    }
    if (isCreditorsControl() && !m_allocationOpen && !m_lineAllocated && !purchaseOrder) {
        if (m_sub->text().trimmed().isEmpty()) {
            Msg::show(CashBookMessages::supplierCodeRequired());
            focusBack(m_sub);
            return;
        }
        setAmountText(m_debit, Currency(), QStringLiteral("Currency"));
        m_allocationOpen = true;
        openAllocation(false, -amount);
        return;
    }
    if (purchaseOrder) {
        setAmountText(m_debit, Currency(), QStringLiteral("Currency"));
        m_lineAllocated = true;
        CashBookLine l = lineFromFields(-amount);
        // A purchase journal's supplier line stays open for its whole amount.
        if (isCreditorsControl()) {
            l.buckets[0] = l.amount;
            l.cleared = false;
            storeLine(l, m_editingLine);
            return;
        }
        // Another account's line is written at once, through its cost-ledger
        // analysis when the account carries a cost-ledger code (Accept checks
        // the line against its rows).
        commitLine(l);
        return;
    }
    // A control account's line goes into the grid only through its
    // allocation: while that is open (the clerk came back to the credit),
    // leaving the credit writes nothing, else the line would stand twice,
    // once without its allocation.
    if (m_allocationOpen && (isDebtorsControl() || isCreditorsControl())) return;
    if (!m_ledger->text().trimmed().isEmpty()) {
        setAmountText(m_debit, Currency(), QStringLiteral("Currency"));
        commitLine(lineFromFields(-amount));
    } else if (!m_allocationOpen) {
        m_ledger->setFocus(Qt::OtherFocusReason);
    }
}

CashBookVat *CashBook::vatAnalysisInProgress()
{
    auto *vat = FormRegistry::global().find<CashBookVat>(QStringLiteral("CashBookVat"));
    return vat && vat->inProgress() ? vat : nullptr;
}

void CashBook::Credit_GotFocus()
{
    // While a line's allocation is open the clerk works there. A cash book
    // line's allocation goes on in its VAT analysis: until that is accepted or
    // left the line is in no grid, and an amount typed here would start
    // another allocation that takes the analysis over.
    if (CashBookVat *vat = vatAnalysisInProgress()) {
        vat->takeFocusBack();
        m_credit->selectAll();
        return;
    }
    if (auto *aging = FormRegistry::global().find<Aging>(QStringLiteral("Aging"))) {
        switch (aging->session().kind) {
        case AgingKind::CashBookDebtor:
        case AgingKind::CashBookCreditor:
        case AgingKind::JournalDebtor:
        case AgingKind::JournalCreditor:
            bringWindowForward(aging);
            aging->grid()->setFocus(Qt::OtherFocusReason);
            break;
        default: break;
        }
    }
    m_credit->selectAll();
    // A line on an account with a cost-ledger code takes its amount from its
    // analysis: while that is open for this entry, entering the credit brings
    // it forward (an analysis closed is opened again by the debit).
    if (m_entryClosed || !m_captureLayout || m_redirecting || !costLedgerCaptureServesThisEntry()) return;
    const LedgerCodeCheck account =
            ValidateLedgerCode(*m_db, m_company, NormaliseBranchCode(m_branch->text()), m_ledger->text().trimmed());
    if (!account.found || account.costLedgerCode.trimmed().isEmpty()) return;
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    // The credit is left for the analysis, not by the clerk: its leaving
    // writes nothing and sends the cursor nowhere.
    const QScopedValueRollback<bool> redirecting(m_redirecting, true);
    capture->grid()->setFocus(Qt::OtherFocusReason);
}

bool CashBook::takeEntryPeriod()
{
    if (m_entry.periodTaken()) return true;
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(CashBookMessages::invalidDate(m_date->text()));
        focusBack(m_date);
        return false;
    }
    const int period = GetPostingPeriod(date, QStringLiteral("GeneralLedger"), false);
    if (period >= Periods::Refused) {
        m_entryDateInvalid = true;
        focusBack(m_date);
        return false;
    }
    m_entry.setPeriod(period);
    m_previousEntryDate = m_date->text();
    return true;
}

void CashBook::openAllocation(bool customer, const Currency &amount)
{
    // The allocation ages the account as at the entry's period.
    if (!takeEntryPeriod()) {
        m_allocationOpen = false;
        return;
    }
    AllocationRequest r;
    if (m_entry.isCashBook())
        r.kind = customer ? AgingKind::CashBookDebtor : AgingKind::CashBookCreditor;
    else
        r.kind = customer ? AgingKind::JournalDebtor : AgingKind::JournalCreditor;
    r.company = m_company;
    r.branch = NormaliseBranchCode(m_branch->text());
    r.code = m_sub->text().trimmed();
    r.name = m_accName->text();
    r.period = m_entry.period();
    r.amount = amount;
    // A prepared supplier batch is the allocation of a payment (a debit); a
    // credit on the suppliers' account starts from nothing allocated.
    r.keepPreparedAllocations = !customer && m_preparedBatch && amount.raw() > 0;
    r.docKey = m_entry.docKey();
    r.opener = this;
    const CashBookLine line = lineFromFields(amount);
    const int slot = m_editingLine;
    const int period = m_entry.period();
    const int generation = m_entryGeneration;
    QPointer<CashBook> self(this);
    r.accepted = [self, line, slot, period, generation, customer](const AllocationResult &result) {
        if (self && self->m_entryGeneration == generation)
            self->allocationAccepted(line, slot, period, customer, result);
    };
    // Once the line's allocation is stored or given up, its work rows stand
    // for the entry's stored lines. A supplier's rows in an entry that took up
    // a prepared batch are the batch, and stay as the allocations leave them.
    m_allocationRows.reset();
    if (customer || !m_preparedBatch)
        m_allocationRows = AllocationRows{
                AllocationSource{customer ? AccountKind::Customer : AccountKind::Supplier,
                                 AccountKey{r.company, r.branch, r.code, 0}, userName(),
                                 m_entry.isCashBook() ? QStringLiteral("CashBook") : QStringLiteral("Journal"),
                                 r.docKey},
                m_ledger->text().trimmed()};
    r.aborted = [self, generation] {
        if (self && self->m_entryGeneration == generation) self->allocationAbandoned();
    };
    if (!openAllocationWindow(r)) {
        m_allocationOpen = false;
        Msg::show(CashBookMessages::allocationWindowMissing());
    }
}

void CashBook::followEntryPeriod(CashBookLine &line, int periodWhenLeft) const
{
    // The entry's lines were redated into another period (Multiple Periods In
    // Entry) while this one was away: it follows them.
    if (m_entry.period() != periodWhenLeft && !m_entry.isEmpty()) line.date = m_entry.line(1).date;
}

void CashBook::finishFromFields(CashBookLine &line, int slot, int periodWhenLeft) const
{
    if (m_editingLine == slot) {
        line.reference = m_ref->text();
        // A date the entry refused (closed period, another year) is not taken.
        vb::Date date;
        if (!m_entryDateInvalid && Locale::parseShortDate(m_date->text().trimmed(), date)) line.date = date;
        line.description = m_description->text();
    }
    followEntryPeriod(line, periodWhenLeft);
}

void CashBook::allocationAccepted(const CashBookLine &pending, int slot, int periodWhenLeft, bool customer,
                                  const AllocationResult &result)
{
    CashBookLine line = pending;
    line.takeAllocation(result);
    m_allocationOpen = false;
    if (!m_entry.isCashBook()) {
        // A journal line is stored as the allocation is accepted, with the
        // reference, date and description the journal shows then (corrected
        // while the allocation was open).
        finishFromFields(line, slot, periodWhenLeft);
        storeLine(line, slot);
        markStoredAllocations();
        return;
    }
    followEntryPeriod(line, periodWhenLeft);
    const Binds account{m_company, line.branch, line.subAccount};
    const double rate = TextToNumber(
            customer ? m_db->scalar(QStringLiteral("SELECT VatRate FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? "
                                                   "AND Code = ?"),
                                    account)
                     : m_db->scalar(QStringLiteral("SELECT VATRate FROM Creditors WHERE CompanyCode = ? AND "
                                                   "BranchCode = ? AND Code = ?"),
                                    account));
    QPointer<CashBook> self(this);
    const int generation = m_entryGeneration;
    CashBookVatRequest vat;
    vat.company = m_company;
    vat.branch = line.branch;
    vat.customer = customer;
    vat.lineAmount = line.amount;
    vat.bucketTotal = line.bucketTotal();
    vat.vatRate = rate;
    vat.accepted = [self, line, slot, periodWhenLeft, generation](const VatAnalysis &analysis,
                                                                  const VatAnalysisAccounts &accounts) {
        if (!self || self->m_entryGeneration != generation) return;
        CashBookLine analysed = line;
        // The line and its discount, VAT and bank lines take the reference,
        // date and description the entry shows at Accept (corrected while the
        // analysis was open).
        self->finishFromFields(analysed, slot, periodWhenLeft);
        const int n = storeAnalysedLine(self->m_entry, analysed, slot, analysis, accounts);
        self->dropStaleCostRows(n, self->m_entry.lineCount());
        self->markStoredAllocations();
        self->refreshGrid();
        if (self->m_editingLine != slot) return;
        self->m_editingLine = 0;
        self->clearLineFields();
    };
    vat.exited = [self, generation] {
        if (self && self->m_entryGeneration == generation) self->allocationAbandoned();
    };
    CashBookVat::open(m_db, std::move(vat));
}

void CashBook::allocationAbandoned()
{
    m_lineAllocated = false;
    m_allocationOpen = false;
    markStoredAllocations();
    if (!m_entry.isCashBook()) return;
    // The line stays in the fields with its amounts at zero, to be entered again.
    m_debit->setText(QStringLiteral("0"));
    m_credit->setText(QStringLiteral("0"));
    bringForward();
}

void CashBook::markStoredAllocations()
{
    if (!m_allocationRows) return;
    const AllocationSource &source = m_allocationRows->source;
    const QString &ledgerCode = m_allocationRows->ledgerCode;
    std::map<std::int64_t, Currency> allocated;
    for (int i = 1; i <= m_entry.lineCount(); ++i) {
        const CashBookLine &l = m_entry.line(i);
        if (NormaliseBranchCode(l.branch) != source.account.branch ||
            l.ledgerCode.trimmed().compare(ledgerCode, Qt::CaseInsensitive) != 0 ||
            l.subAccount.trimmed().compare(source.account.code, Qt::CaseInsensitive) != 0)
            continue;
        for (const AllocatedRow &a : l.allocations) allocated[a.transactionId] += a.allocate;
    }
    try {
        markEntryAllocations(*m_db, source, allocated);
    } catch (const TavError &) {
        // Rows a failed update leaves go with the entry's work rows when it ends.
    }
}

void CashBook::bringForward()
{
    bringWindowForward(this);
    activateWindow();
}

void CashBook::storeLine(CashBookLine line, int slot)
{
    const int n = m_entry.store(std::move(line), slot);
    dropStaleCostRows(n, n);
    refreshGrid();
    // A line picked back while this one was in another window stays in the fields.
    if (m_editingLine != slot) return;
    m_editingLine = 0;
    clearLineFields();
}

void CashBook::dropStaleCostRows(int from, int to)
{
    try {
        for (int i = from; i <= to; ++i) dropStaleCostLedgerRows(*m_db, m_entry, i, m_company, userName());
    } catch (const TavError &e) {
        Msg::show(CashBookMessages::unableToRemoveCostLedger(e.description()));
    }
}

void CashBook::commitLine(CashBookLine line)
{
    if (!takeEntryPeriod()) return;
    const LedgerCodeCheck account = ValidateLedgerCode(*m_db, m_company, line.branch, line.ledgerCode);
    const QString costLedgerCode = account.found ? account.costLedgerCode.trimmed() : QString();
    const int slot = m_editingLine;
    if (costLedgerCode.isEmpty()) {
        storeLine(std::move(line), slot);
        return;
    }
    CostLedgerAllocationRequest request;
    switch (m_entry.mode()) {
    case CashBookMode::CashBook: request.mode = keys::jobs::ModeCashbook.toString(); break;
    case CashBookMode::Journal: request.mode = keys::jobs::ModeJournal.toString(); break;
    default: request.mode = keys::jobs::ModePurchaseOrder.toString(); break;
    }
    request.line = {line.branch, line.ledgerCode, costLedgerCode, slot ? slot : m_entry.lineCount() + 1, userName(),
                    m_entry.docKey()};
    // The line takes the total allocated (a debit above zero, else a credit);
    // the posting's check compares the rows with it again, as they may be
    // changed before Accept.
    QPointer<CashBook> self(this);
    const int generation = m_entryGeneration;
    const int period = m_entry.period();
    // The window is not modal: lines stored while it is open move a new line
    // on, so its number is read again when the analysis is accepted.
    request.lineItemAtAccept = [self, slot] { return slot || !self ? slot : self->m_entry.lineCount() + 1; };
    // Exit from the allocation of a cash book or journal line hands the
    // focus back to this window's Description.
    const bool toDescription = m_entry.mode() == CashBookMode::CashBook || m_entry.mode() == CashBookMode::Journal;
    request.target = std::make_shared<CallbackAllocationTarget>(
            [self, line, slot, period, generation](const Currency &total) {
                if (!self || self->m_entryGeneration != generation) return;
                CashBookLine analysed = line;
                analysed.amount = total;
                // The cursor waits in the description while the analysis is
                // open: the line takes the reference, date and description
                // the entry shows at its acceptance.
                self->finishFromFields(analysed, slot, period);
                self->storeLine(analysed, slot);
            },
            [self, toDescription, generation] {
                if (!self || self->m_entryGeneration != generation) return;
                self->m_debit->setText(QStringLiteral("0"));
                self->m_credit->setText(QStringLiteral("0"));
                if (!toDescription) return;
                self->bringForward();
                self->m_description->setFocus(Qt::OtherFocusReason);
            });
    JobCostLedgerCapture::open(m_db, std::move(request));
}

void CashBook::clearLineFields()
{
    m_debit->setText(QStringLiteral("0"));
    m_credit->setText(QStringLiteral("0"));
    m_ledger->clear();
    m_sub->clear();
    m_accName->clear();
    m_ledger->setFocus(Qt::OtherFocusReason);
}

void CashBook::refreshGrid()
{
    const int lines = m_entry.lineCount();
    m_grid->setRowCount(std::max(lines, 1));
    m_grid->clearContents();
    for (int i = 1; i <= lines; ++i) {
        const CashBookLine &l = m_entry.line(i);
        QStringList cells = {l.ledgerCode, l.subAccount, l.accountName, l.reference, shortDate(l.date),
                             l.description, fixed(l.debit()), fixed(l.credit())};
        for (const Currency &b : l.buckets) cells << fixed(b);
        cells << QStringLiteral("True") << l.branch << (l.cleared ? QStringLiteral("True") : QStringLiteral("False"));
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == ColDebit || c == ColCredit) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i - 1, c, item);
        }
    }
    m_totalDebit->setText(vb::Format(Variant(m_entry.totalDebit()), QStringLiteral("Currency")));
    m_totalCredit->setText(vb::Format(Variant(m_entry.totalCredit()), QStringLiteral("Currency")));
    // The totals are the grid's lines added up down to the last line's
    // credit, which is left the current cell; the grid stays scrolled where
    // the clerk left it.
    if (lines > 0) setCurrentCellInPlace(lines - 1, ColCredit);
}

void CashBook::setCurrentCellInPlace(int row, int column)
{
    QScrollBar *down = m_grid->verticalScrollBar();
    QScrollBar *across = m_grid->horizontalScrollBar();
    const int top = down->value();
    const int left = across->value();
    m_grid->setCurrentCell(row, column);
    down->setValue(top);
    across->setValue(left);
}

void CashBook::Grid1_DblClick(int row)
{
    if (row < 0 || row >= m_entry.lineCount()) return;
    const CashBookLine &l = m_entry.line(row + 1);
    m_editingLine = row + 1;
    m_ledger->setText(l.ledgerCode);
    m_sub->setText(l.subAccount);
    m_accName->setText(l.accountName);
    m_ref->setText(l.reference);
    m_date->setText(shortDate(l.date));
    // The line's own date is the one a declined change of period puts back
    // (not the date the entry last took for another line).
    m_previousEntryDate = m_date->text();
    m_description->setText(l.description);
    m_debit->setText(fixed(l.debit()));
    m_credit->setText(fixed(l.credit()));
    m_lineAllocated = false;
    m_branch->setText(l.branch);
    m_branchName->setText(LookupBranchName(*m_db, m_company, l.branch));
    m_sub->setEnabled(isDebtorsControl() || isCreditorsControl());
    // The line's customer or supplier is checked as on leaving the sub-account.
    if (!checkSubAccount()) return;
    m_ledger->setFocus(Qt::OtherFocusReason);
}

void CashBook::btnRetrieveBatch_Click()
{
    // The batch is a supplier's payment: it is taken up on a line of the
    // creditors control account only. On any other account (a customer's
    // line, whose code a supplier may share) nothing changes and the batch
    // stays prepared for its supplier.
    if (!isCreditorsControl()) return;
    try {
        const PreparedBatch batch = takePreparedBatch(*m_db, m_company, m_branch->text(), m_sub->text(), userName(),
                                                      m_entry.docKey(), m_batchRows);
        for (std::int64_t id : batch.rowIds)
            if (std::find(m_batchRows.begin(), m_batchRows.end(), id) == m_batchRows.end()) m_batchRows.push_back(id);
        m_batchTaken.insert(m_batchTaken.end(), batch.taken.begin(), batch.taken.end());
        if (batch.rows > 0) {
            // The total stands as a plain number (formatted once the debit is left).
            m_debit->setText(vb::CStr(Variant(batch.total)));
            m_preparedBatch = true;
            m_retrieveBatch->setProperty("Tag", QStringLiteral("True"));
            m_debit->setFocus(Qt::OtherFocusReason);
        }
        // No prepared rows for this supplier and branch: nothing changes.
    } catch (const TavError &e) {
        // A batch that cannot be read ends the retrieval without a message
        // (its update rolled back): the debit and the entry stay as they were.
        LogError(e.number(), e.description(), QStringLiteral("RetrievePaymentBatch"));
    }
}

void CashBook::dropItem(const PickDrag &drag)
{
    if (drag.key == keys::picklists::CustomersCaption.toString() + QStringLiteral("Code") && isDebtorsControl()) {
        pickSubAccount(drag.code, drag.name);
        if (CustPickList *list = pickListInstance(PickListKind::Customers)) list->minimise();
    } else if (drag.key == keys::picklists::SuppliersCaption.toString() + QStringLiteral("Code") &&
               isCreditorsControl()) {
        pickSubAccount(drag.code, drag.name);
        if (CustPickList *list = pickListInstance(PickListKind::Suppliers)) list->minimise();
    } else if (drag.key == keys::picklists::GeneralLedgerCaption.toString() + QStringLiteral("Code")) {
        pickLedger(drag.code, drag.name);
        if (CustPickList *list = pickListInstance(PickListKind::GeneralLedger)) list->minimise();
    } else if (drag.key == keys::branches::SelectBranchCaption.toString()) {
        pickBranch(drag.code, drag.name);
        const QString instance = listKindInfo(ListKind::SelectBranch).instance.toString();
        if (auto *list = FormRegistry::global().find(instance))
            QMetaObject::invokeMethod(list, &QWidget::close, Qt::QueuedConnection);
    } else {
        Msg::show(CashBookMessages::dropIncompatible());
    }
}

// The lists are built when first asked for: the customers list may not have
// been built by the login.
void CashBook::btnAccount_Click()
{
    if (CustPickList *list = pickListInstance(PickListKind::GeneralLedger)) {
        list->showFor(windowTitle());
        list->codeSearchBox()->setText(m_ledger->text());
        list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
    }
}

void CashBook::btnSubAccount_Click()
{
    const bool customer = isDebtorsControl();
    if (!customer && !isCreditorsControl()) return;
    if (CustPickList *list = pickListInstance(customer ? PickListKind::Customers : PickListKind::Suppliers)) {
        list->showFor(windowTitle());
        list->codeSearchBox()->setText(m_sub->text());
        list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
    }
}

void CashBook::btnBranchCode_Click()
{
    if (ShowBranchPickList(windowTitle())) return;
    // The window cannot go on without its branch list; the close guard of the
    // capture layout still applies.
    Msg::show(PickListMessages::branchListNotOpened());
    close();
}

void CashBook::btnEntryDate_Click()
{
    CalendarTargetControl = m_date;
    Calendar::CalendarSelfLoad();
}

void CashBook::Accept_Click()
{
    if (m_entryClosed) return;
    if (!m_entry.balances()) {
        Msg::show(CashBookMessages::entryDoesNotBalance());
        return;
    }
    // The check reads the lines down to the first whose analysis does not add
    // up, whose credit cell it leaves current: the clerk stands on the line
    // the message names.
    if (const auto imbalance = costLedgerImbalance(*m_db, m_entry, m_company, userName())) {
        setCurrentCellInPlace(imbalance->lineItem - 1, ColCredit);
        Msg::show(imbalance->message);
        return;
    }
    if (m_entry.isEmpty()) {
        Msg::show(CashBookMessages::noEntries());
        return;
    }
    // The posting is dated by the first line, whose date cell is left current.
    setCurrentCellInPlace(0, ColDate);
    const vb::Date date = m_entry.line(1).date;
    // A purchase journal is first dated for the suppliers: refused there, the
    // posting is not begun.
    if (m_entry.mode() == CashBookMode::PurchaseOrder &&
        GetPostingPeriod(date, QStringLiteral("Creditors"), false) == Periods::Refused)
        return;
    // The master pick lists stand in code order on the way to posting, as the
    // invoice's Accept leaves them; lists not built (no login) are left alone.
    try {
        SetPickListOrder(QStringLiteral("Customers By Code Suppliers By Code Ledger By Code"));
    } catch (const TavError &e) {
        if (e.number() != 91) throw;
    }
    const int period = GetPostingPeriod(date, QStringLiteral("GeneralLedger"), false);
    if (period == Periods::Refused) return;
    m_entry.setPeriod(period);
    CashBookPostRequest request;
    request.company = m_company;
    request.user = userName();
    request.period = period;
    request.systemReference = m_entry.mode() == CashBookMode::Journal && m_systemRef->isChecked();
    const CashBookPostResult result = postCashBookEntry(*m_db, m_entry, request);
    if (!result.posted) {
        // A journal reads its lines from the grid cell by cell down to the
        // account it cannot find: that line's code is left current, so the
        // clerk stands on the line the message names.
        if (result.refusedLine && !m_entry.isCashBook())
            setCurrentCellInPlace(result.refusedLine->lineItem - 1,
                                  result.refusedLine->code == CashBookRefusedLine::Code::Ledger ? ColLedger
                                                                                                : ColSubAccount);
        if (result.refusal) Msg::show(*result.refusal);
        return;
    }
    // The batch taken up is paid: its rows go with the entry's work rows.
    m_batchRows.clear();
    m_batchTaken.clear();
    if (result.journalNumber) Msg::show(CashBookMessages::journalReference(*result.journalNumber));
    finish();
}

void CashBook::Exit_Click()
{
    if (Msg::show(CashBookMessages::abortEntry()) == vbNo) return;
    finish();
}

void CashBook::finish()
{
    m_entryClosed = true;
    close();
}

void CashBook::closeEvent(QCloseEvent *event)
{
    if (!m_entryClosed && m_captureLayout) {
        Msg::show(CashBookMessages::selectAbortOrAccept());
        event->ignore();
        return;
    }
    // The allocation, VAT and cost-ledger windows of this entry go with it.
    closeLineWindows();
    try {
        // A prepared batch taken up by the entry abandoned unposted is offered
        // again, not deleted with the entry's work rows.
        returnPreparedBatch(*m_db, m_company, userName(), m_entry.docKey(), m_batchTaken);
        m_batchRows.clear();
        m_batchTaken.clear();
        clearEntryWorkRows(*m_db, m_company, userName(), m_entry.docKey());
    } catch (const TavError &) {
        // Rows a failed delete leaves are cleared with the session's.
    }
    MdiChild::closeEvent(event);
}

void CashBook::mousePressEvent(QMouseEvent *event)
{
    // The window's background (not a label or frame whose press came up to
    // the window): the right button shows the context menu (with no context:
    // a menu none of whose items acts shows nothing), any other button puts
    // the cursor in the entry date.
    if (childAt(event->position().toPoint())) return MdiChild::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        RtClick::showFor(QString(), this, event->globalPosition().toPoint());
    else
        m_date->setFocus(Qt::OtherFocusReason);
    event->accept();
}

bool CashBook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_entryDateInvalid && watched != m_date) {
            m_date->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_debit && TextToNumber(Variant(m_debit->text())) > 0)
                m_description->setFocus(Qt::TabFocusReason);
            else
                focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            if (watched == m_ledger) btnAccount_Click();
            if (watched == m_sub) btnSubAccount_Click();
            if (watched == m_branch) ShowBranchPickList(windowTitle());
            if (watched == m_ledger || watched == m_sub || watched == m_branch) return true;
        }
    }
    // Rows dragged from the lists onto the account and branch fields (the
    // window's other boxes refuse them: takeDropsOn). A row dragged over them
    // brings the window forward.
    if (qobject_cast<QLineEdit *>(watched) && acceptPickDrop(
                              event, [this](const PickDrag &drag) { dropItem(drag); },
                              [this](const PickDrag &) { bringWindowForward(this); }))
        return true;
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_ledger) btnAccount_Click();
        if (watched == m_sub) btnSubAccount_Click();
        if (watched == m_branch) btnBranchCode_Click();
        if (watched == m_date) btnEntryDate_Click();
    }
    if (event->type() == QEvent::FocusIn && m_entryDateInvalid && watched == m_description) {
        m_date->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

CashBook *CashBook::openCashBook(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kCashBookName);
    auto *form = FormRegistry::global().instance<CashBook>(kCashBookName, db, CashBookMode::CashBook);
    form->showForm();
    if (!wasOpen) centreInMainWindow(form);
    return form;
}

CashBook *CashBook::openJournal(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kJournalName);
    auto *form = FormRegistry::global().instance<CashBook>(kJournalName, db, CashBookMode::Journal);
    // Each press of the menu's Journal prepares the journal again: the system
    // reference follows the company's setting, and "Auto" stands in Ref while
    // it is ticked.
    if (form->m_entry.mode() == CashBookMode::Journal) {
        form->m_systemRef->show();
        const bool autoRef = CompanySettings(db, form->m_company).flag(QStringLiteral("AutoIncrJournalRef"));
        form->m_systemRef->setChecked(autoRef);
        if (autoRef) form->m_ref->setText(QStringLiteral("Auto"));
    }
    form->showForm();
    if (!wasOpen) form->openedForEntry();
    return form;
}

CashBook *CashBook::openPurchaseJournal(const std::shared_ptr<Database> &db, const std::vector<CashBookLine> &lines,
                                        const vb::Date &receivedDate, const std::vector<PurchaseOrderRef> &orders)
{
    // A journal window open for another kind of entry (a journal captured from
    // the menu) is abandoned and laid out afresh for the purchase journal,
    // which replaces it; lines the clerk typed in it are not thrown away
    // unasked: No keeps that journal and builds no purchase journal.
    if (auto *open = qobject_cast<CashBook *>(FormRegistry::global().find(kJournalName));
        open && open->m_entry.mode() != CashBookMode::PurchaseOrder) {
        if (open->m_entry.lineCount() > 0 && Msg::show(CashBookMessages::abortEntry()) != vbYes) {
            open->bringForward();
            return nullptr;
        }
        open->finish();
    }
    const bool wasOpen = FormRegistry::global().isOpen(kJournalName);
    auto *form = FormRegistry::global().instance<CashBook>(kJournalName, db, CashBookMode::PurchaseOrder);
    if (form->m_entry.mode() == CashBookMode::PurchaseOrder) {
        // Built again (the indent costed anew), the journal replaces the one
        // not yet posted: its lines and the orders its posting marks.
        if (wasOpen) form->newEntry();
        for (CashBookLine l : lines) {
            // The supplier's line stays open for its whole amount, in the current bucket.
            const QString creditors =
                    CompanySettings(db, form->m_company, NormaliseBranchCode(l.branch)).text(QStringLiteral("DefaultCrsControl"));
            if (!creditors.trimmed().isEmpty() && l.ledgerCode.trimmed() == creditors.trimmed()) {
                l.clearAllocation();
                l.buckets[0] = l.amount;
                l.cleared = false;
            }
            form->m_entry.store(l);
        }
        for (const PurchaseOrderRef &o : orders) form->m_entry.addOrder(o);
        // Every supplier credited puts its branch into the header as its line
        // is written, a branch missing from the company's setup told each
        // time; the header ends on the last supplier's (below).
        std::vector<const CashBookLine *> suppliers;
        for (const CashBookLine &l : lines)
            if (!l.subAccount.trimmed().isEmpty() && !l.branch.trimmed().isEmpty()) suppliers.push_back(&l);
        if (!suppliers.empty()) suppliers.pop_back();
        for (const CashBookLine *l : suppliers)
            if (const BranchLookup found = lookupBranch(form->m_db, form->m_company, NormaliseBranchCode(l->branch));
                !found.found)
                Msg::show(PickListMessages::invalidBranchCode(found.code));
        // The header shows the branch of the last supplier credited, so that
        // a line edited or added in the journal is of that branch.
        if (!orders.empty() && !orders.back().branch.trimmed().isEmpty()) {
            const QString branch = NormaliseBranchCode(orders.back().branch);
            form->m_branch->setText(branch);
            // A branch missing from the company's setup is told, and its name left empty.
            const BranchLookup found = lookupBranch(form->m_db, form->m_company, branch);
            if (!found.found) Msg::show(PickListMessages::invalidBranchCode(found.code));
            form->m_branchName->setText(found.found ? found.name : QString());
        }
        form->m_date->setText(shortDate(receivedDate));
        form->m_previousEntryDate = form->m_date->text();
        form->m_entry.setPeriod(GetPostingPeriod(receivedDate, QStringLiteral("GeneralLedger"), true));
        form->refreshGrid();
    }
    form->showForm();
    if (!wasOpen) form->openedForEntry();
    return form;
}

void CashBook::openedForEntry()
{
    centreInMainWindow(this);
    // A journal has no receipts and payments selector: the cursor starts in
    // the ledger code, where the clerk types first, not in the hidden selector.
    m_ledger->setFocus(Qt::OtherFocusReason);
}

void CashBook::openCashBookFromMenu(TaMainMenu &menu) { openCashBook(menu.databasePtr()); }
void CashBook::openJournalFromMenu(TaMainMenu &menu) { openJournal(menu.databasePtr()); }
