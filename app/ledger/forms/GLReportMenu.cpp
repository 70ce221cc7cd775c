#include "ledger/forms/GLReportMenu.h"
#include "picklists/forms/PickDrop.h"

#include "printing/reports/gl_report_criteria.h"
#include "printing/reports/gl_reports.h"

#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/recordset.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kName = QStringLiteral("GLReportMenu");
const QString kCaption = QStringLiteral("General Ledger Reports");

// The captions of the two boxes that change with the report.
const QString kGroupCaption = QStringLiteral("Group By Branch / Department");
const QString kFromLastCaption = QStringLiteral("Print From Last Printed");

QFont plainFont() { return formFont(8); }

// A frame whose caption is drawn bold in dark blue; its controls keep the plain font.
QGroupBox *frame(QWidget *parent, const char *name, const char *title, double top, double height)
{
    QGroupBox *g = makeFrame(parent, QString::fromLatin1(name), QString::fromLatin1(title), 90, top, 3820, height);
    g->setFont(formFont(8, true));
    g->setStyleSheet(QStringLiteral("QGroupBox::title { color: #000080; }"));
    return g;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, double left, double top, double width)
{
    QLabel *l = makeLabel(parent, QString::fromLatin1(name), text, left, top, width, 285);
    l->setFont(plainFont());
    return l;
}

// A check box or option button as wide as its caption (a click beside the
// caption selects nothing); a check box keeps its box at its design right edge.
void fitToCaption(QAbstractButton *b, bool keepRight)
{
    const QRect r = b->geometry();
    const int width = std::min(r.width(), b->sizeHint().width() + 4);
    b->setGeometry(keepRight ? r.right() + 1 - width : r.left(), r.top(), width, r.height());
}

// A check box with its box on the right of its caption.
QCheckBox *check(QWidget *parent, const char *name, const char *caption, double left, double top, double width)
{
    QCheckBox *c = makeCheckBox(parent, QString::fromLatin1(name), QString::fromLatin1(caption), left, top, width, 285);
    c->setFont(plainFont());
    c->setLayoutDirection(Qt::RightToLeft);
    fitToCaption(c, true);
    return c;
}

QLineEdit *box(QWidget *parent, const char *name, bool bold, double left, double top, double width)
{
    QLineEdit *e = makeTextBox(parent, QString::fromLatin1(name), left, top, width, 315);
    e->setFont(formFont(8, bold));
    return e;
}

QToolButton *selectButton(QWidget *parent, const char *name, double left, double top)
{
    return makeSelectItemPictureButton(parent, QString::fromLatin1(name), left, top, 300, 315);
}


} // namespace

GLReportMenu::GLReportMenu(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kName, parent), m_db(std::move(db))
{
    setCaption(kCaption);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFont(plainFont());

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 90, 60, 1000, 360);
    connect(exit, &QPushButton::clicked, this, &GLReportMenu::Exit_Click);

    // Select Report.
    QGroupBox *reports = frame(this, "Frame1", "Select Report", 480, 1950);
    const char *captions[] = {"&Trial Balance",     "Income Statment / &Balance Sheet", "&General Ledger",
                              "&Cash Journal",      "General Ledger &Audit Trail",      "Trust Accounts"};
    for (int i = 0; i < 6; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(captions[i]), reports);
        o->setObjectName(QStringLiteral("optReport_%1").arg(i));
        o->setFont(plainFont());
        placeTwips(o, 240, 270 + i * 270, 3100, 270);
        fitToCaption(o, false);
        m_option[size_t(i)] = o;
        connect(o, &QRadioButton::clicked, this, &GLReportMenu::SetOptValues);
    }
    m_option[0]->setChecked(true);
    // The trust accounts print after the customer and supplier age analyses have built their tables.
    markPending(m_option[5], trustAccountAgeAnalyses().ready(),
                pendingNote(QStringLiteral("the customer and supplier age analyses"), QStringLiteral("ledger_reports")));

    // What To Print For.
    m_whatFrame = frame(this, "Frame2", "What To Print For", 2490, 2520);
    label(m_whatFrame, "Label5", QStringLiteral("Branch"), 120, 300, 1250);
    m_branchCode = box(m_whatFrame, "BranchCode", true, 1400, 285, 560);
    m_branchCode->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    auto *btnBranch = selectButton(m_whatFrame, "btnBranch", 1970, 285);
    m_branchName = box(m_whatFrame, "Branchname", false, 2290, 285, 1420);
    label(m_whatFrame, "Label6", QStringLiteral("Department"), 120, 700, 1250);
    m_department = new QComboBox(m_whatFrame);
    m_department->setObjectName(QStringLiteral("cmbDepartment"));
    m_department->setFont(plainFont());
    makeEditable(m_department);
    placeTwips(m_department, 1400, 685, 2310, 315);
    m_label1 = label(m_whatFrame, "Label1", QStringLiteral("From Account"), 120, 1100, 1250);
    m_fromAccount = box(m_whatFrame, "FromAccount", true, 1400, 1085, 1200);
    m_btnFromAcc = selectButton(m_whatFrame, "btnFromAcc", 2610, 1085);
    m_label2 = label(m_whatFrame, "Label2", QStringLiteral("To Account"), 120, 1500, 1250);
    m_toAccount = box(m_whatFrame, "ToAccount", true, 1400, 1485, 1200);
    m_btnToAccount = selectButton(m_whatFrame, "btnToAccount", 2610, 1485);
    for (QLineEdit *b : {m_fromAccount, m_toAccount})
        b->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    m_group = check(m_whatFrame, "GroupByBranchDepartment", kGroupCaption.toLatin1().constData(), 120, 1880, 3590);
    m_includeNil = check(m_whatFrame, "IncludeNil", " Include Nil Balances      ", 120, 2180, 3590);

    // For What Period / Date.
    m_periodFrame = frame(this, "Frame3", "For What Period / Date", 5070, 1320);
    m_byPeriod = check(m_periodFrame, "PrintByPeriod", "Select by period           ", 120, 270, 3590);
    m_byPeriod->setChecked(true);
    m_label3 = label(m_periodFrame, "Label3", QStringLiteral("From Period (1 - 12)"), 120, 630, 2100);
    m_label4 = label(m_periodFrame, "Label4", QStringLiteral("To Period (1-12)"), 120, 960, 2100);
    m_fromPeriod = box(m_periodFrame, "FromPeriod", true, 2800, 615, 560);
    m_toPeriod = box(m_periodFrame, "ToPeriod", true, 2800, 945, 560);
    connect(m_byPeriod, &QCheckBox::clicked, this, &GLReportMenu::PrintByPeriod_Click);

    // Data Source.
    m_sourceFrame = frame(this, "Frame4", "Data Source", 6450, 1020);
    const struct {
        const char *name, *caption;
        double left, top;
    } sources[] = {{"Actual", "Actual Figures  ", 120, 270},
                   {"Budget", "Budgeted Figures  ", 1760, 270},
                   {"Archive1", "Archive Year 1  ", 120, 600},
                   {"Archive2", "Archive Year 2  ", 1760, 600}};
    for (int i = 0; i < 4; ++i) {
        QCheckBox *c = check(m_sourceFrame, sources[i].name, sources[i].caption, sources[i].left, sources[i].top,
                             sources[i].left == 120 ? 1600 : 1950);
        m_source[size_t(i)] = c;
        connect(c, &QCheckBox::clicked, this, [this, c] { chooseDataSource(c); });
    }
    m_source[0]->setChecked(true);

    auto *print = new QPushButton(QStringLiteral("Print Selected Report"), this);
    print->setObjectName(QStringLiteral("BtnPrint"));
    placeTwips(print, 90, 7590, 3820, 480);
    connect(print, &QPushButton::clicked, this, &GLReportMenu::BtnPrint_Click);

    connect(btnBranch, &QToolButton::clicked, this, &GLReportMenu::btnBranch_Click);
    connect(m_btnFromAcc, &QToolButton::clicked, this, &GLReportMenu::btnFromAcc_Click);
    connect(m_btnToAccount, &QToolButton::clicked, this, &GLReportMenu::btnToAccount_Click);
    for (QLineEdit *b : {m_branchCode, m_branchName, m_fromAccount, m_toAccount, m_fromPeriod, m_toPeriod})
        b->installEventFilter(this);
    installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(reports), static_cast<QWidget *>(m_whatFrame),
                       static_cast<QWidget *>(m_periodFrame), static_cast<QWidget *>(m_sourceFrame),
                       static_cast<QWidget *>(print)})
        w->installEventFilter(this);
    takeDropsOn(this, {m_branchCode, m_branchName, m_fromAccount, m_toAccount, m_fromPeriod, m_toPeriod, this, reports,
                       m_whatFrame, m_periodFrame, m_sourceFrame, print});

    // Load: the departments, the company's main branch, every department, the trial balance.
    loadDepartments();
    const ProgramState &state = programState();
    const CompanySettings settings(m_db, state.CurrentCompanyCode);
    m_branchCode->setText(settings.text(QStringLiteral("BranchCode")));
    m_branchName->setText(NonBlankText(settings.value(QStringLiteral("Branchname"))));
    m_department->setCurrentText(AllDepartments);
    SetOptValues();
    // Enter moves on to the next control, as Tab does.
    EnterAsTab::installOnForm(this);
}

GLReportMenu *GLReportMenu::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kName);
    auto *form = FormRegistry::global().instance<GLReportMenu>(kName, db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void GLReportMenu::openFromMenu(TaMainMenu &menu) { open(menu.databasePtr()); }

void GLReportMenu::loadDepartments()
{
    m_department->addItem(AllDepartments);
    Recordset rs(*m_db, QStringLiteral("SELECT Departments FROM Departments ORDER BY Departments"),
                 RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) m_department->addItem(rs.value("Departments").toText().trimmed());
}

GLReport GLReportMenu::selectedReport() const
{
    for (int i = 0; i < 6; ++i)
        if (m_option[size_t(i)]->isChecked()) return GLReport(i);
    return GLReport::TrialBalance;
}

void GLReportMenu::SetOptValues()
{
    // The trust accounts print as a trial balance and take its settings, so
    // that nothing the report chosen before left (an account range, the date
    // mode, a department switched off) narrows them.
    const GLReport selected = selectedReport();
    const GLReport report = selected == GLReport::TrustAccounts ? GLReport::TrialBalance : selected;
    const bool accounts = report == GLReport::GeneralLedger || report == GLReport::CashJournal ||
                          report == GLReport::AuditTrail;
    const bool toAccount = report == GLReport::GeneralLedger || report == GLReport::CashJournal;
    const bool audit = report == GLReport::AuditTrail;
    m_whatFrame->setEnabled(true);
    m_label1->setEnabled(accounts);
    m_fromAccount->setEnabled(accounts);
    // For the audit trail the box holds a record ID: no account list for it.
    m_btnFromAcc->setEnabled(accounts && !audit);
    m_label2->setEnabled(toAccount);
    m_toAccount->setEnabled(toAccount);
    m_btnToAccount->setEnabled(toAccount);
    m_includeNil->setEnabled(!audit);
    if (audit) m_includeNil->setChecked(false);
    m_periodFrame->setEnabled(true);
    for (int i = 0; i < 4; ++i) m_source[size_t(i)]->setChecked(i == 0);
    m_sourceFrame->setEnabled(report == GLReport::TrialBalance);
    m_department->setEnabled(!audit);
    const bool chooseMode = report == GLReport::CashJournal || audit;
    m_byPeriod->setEnabled(chooseMode);
    if (!chooseMode) m_byPeriod->setChecked(report != GLReport::GeneralLedger);
    m_group->setText(audit ? kFromLastCaption : kGroupCaption);
    m_label1->setText(audit ? QStringLiteral("Last Printed ID") : QStringLiteral("From Account"));
    if (audit) {
        const CompanySettings settings(m_db, programState().CurrentCompanyCode);
        m_fromAccount->setText(Variant(TextToNumber(settings.value(QStringLiteral("Advert4")))).toText());
    }
    // The check box's caption changes with the report: it is as wide as its caption again.
    placeTwips(m_group, 120, 1880, 3590, 285);
    fitToCaption(m_group, true);
    setPeriodMode(m_byPeriod->isChecked());
}

void GLReportMenu::setPeriodMode(bool byPeriod)
{
    m_label3->setText(byPeriod ? QStringLiteral("From Period (1-12)") : QStringLiteral("From Date"));
    m_label4->setText(byPeriod ? QStringLiteral("To Period (1-12)") : QStringLiteral("To Date"));
    for (QLineEdit *b : {m_fromPeriod, m_toPeriod}) {
        placeTwips(b, byPeriod ? 2800 : 2260, b == m_fromPeriod ? 615 : 945, byPeriod ? 560 : 1250, 315);
        b->setText(QStringLiteral(" "));
    }
}

void GLReportMenu::PrintByPeriod_Click() { setPeriodMode(m_byPeriod->isChecked()); }

void GLReportMenu::chooseDataSource(QCheckBox *box)
{
    for (QCheckBox *c : m_source) c->setChecked(c == box);
}

GLReportCriteria GLReportMenu::criteria() const
{
    GLReportCriteria c;
    c.report = selectedReport();
    const ProgramState &state = programState();
    c.companyCode = state.CurrentCompanyCode;
    c.companyName = CompanySettings(m_db, state.CurrentCompanyCode).CompanyName().trimmed();
    c.branchCode = m_branchCode->text();
    c.branchName = m_branchName->text();
    const bool audit = c.report == GLReport::AuditTrail;
    if (m_fromAccount->isEnabled() && !audit) c.fromAccount = m_fromAccount->text();
    if (m_toAccount->isEnabled()) c.toAccount = m_toAccount->text();
    if (m_department->isEnabled()) c.department = m_department->currentText();
    c.fromPeriod = m_fromPeriod->text();
    c.toPeriod = m_toPeriod->text();
    c.byPeriod = m_byPeriod->isChecked();
    if (m_sourceFrame->isEnabled())
        for (int i = 0; i < 4; ++i)
            if (m_source[size_t(i)]->isChecked()) c.dataSource = GLDataSource(i);
    c.groupByBranchDepartment = !audit && m_group->isChecked();
    c.printFromLastPrinted = audit && m_group->isChecked();
    if (audit) c.lastPrintedId = m_fromAccount->text();
    c.includeNil = m_includeNil->isEnabled() && m_includeNil->isChecked();
    return c;
}

void GLReportMenu::BtnPrint_Click()
{
    const GLReportCriteria c = criteria();
    const std::shared_ptr<Database> db = m_db;
    switch (c.report) {
    case GLReport::TrialBalance:
    case GLReport::TrustAccounts:
        PrintTrialBalance(db, calendarService(), c);
        return;
    case GLReport::FinancialStatements:
        if (const std::optional<MsgRequest> refusal = checkReportPeriods(c.fromPeriod, c.toPeriod)) {
            Msg::show(*refusal);
            return;
        }
        PrintFinancialStatements(db, calendarService(), c);
        return;
    case GLReport::GeneralLedger:
        if (const std::optional<MsgRequest> refusal = checkLedgerTransactionsCriteria(c)) {
            Msg::show(*refusal);
            return;
        }
        PrintLedgerTransactions(db, c);
        return;
    case GLReport::CashJournal:
        // The cash journal has its controls but no report of its own: Print
        // starts nothing for it.
        return;
    case GLReport::AuditTrail:
        PrintLedgerAuditTrail(db, c);
        return;
    }
}

void GLReportMenu::Exit_Click() { formWindow(this)->close(); }

void GLReportMenu::btnBranch_Click() { ShowBranchPickList(kCaption); }

void GLReportMenu::btnFromAcc_Click() { openAccountList(true); }

void GLReportMenu::btnToAccount_Click() { openAccountList(false); }

void GLReportMenu::openAccountList(bool from)
{
    CustPickList *list = pickListInstance(PickListKind::GeneralLedger);
    if (!list) return;
    list->showFor(kCaption + (from ? QStringLiteral("FromAccount") : QStringLiteral("ToAccount")));
    QLineEdit *search = list->codeSearchBox();
    search->setText((from ? m_fromAccount : m_toAccount)->text());
    search->setFocus(Qt::OtherFocusReason);
}

void GLReportMenu::openDatePicker(QLineEdit *box)
{
    if (m_byPeriod->isChecked()) return;
    CalendarTargetControl = box;
    Calendar::CalendarSelfLoad();
}

void GLReportMenu::setBranch(const QString &code, const QString &name)
{
    m_branchCode->setText(code);
    m_branchName->setText(name);
}

void GLReportMenu::setAccount(bool from, const QString &code) { (from ? m_fromAccount : m_toAccount)->setText(code); }

void GLReportMenu::dropOn(QLineEdit *box, const PickDrag &drag)
{
    if (box == m_branchCode || box == m_branchName) {
        if (drag.key != listKindInfo(ListKind::SelectBranch).caption.toString()) return;
        setBranch(drag.code, drag.name);
        const QString instance = listKindInfo(ListKind::SelectBranch).instance.toString();
        if (auto *list = FormRegistry::global().find<QWidget>(instance))
            QMetaObject::invokeMethod(list, [list] { formWindow(list)->close(); }, Qt::QueuedConnection);
        setFocus(Qt::OtherFocusReason);
    } else if (box == m_fromAccount || box == m_toAccount) {
        if (!pickDragFrom(drag, keys::picklists::GeneralLedgerCaption) || !box->isEnabled() ||
            (box == m_fromAccount && !m_btnFromAcc->isEnabled()))
            return;
        setAccount(box == m_fromAccount, drag.code);
        // The pick list is hidden, its frame with it, once the drop is over (its grid is the drag's source).
        if (CustPickList *list = pickListInstance(PickListKind::GeneralLedger))
            QMetaObject::invokeMethod(list, [list] { formWindow(list)->hide(); }, Qt::QueuedConnection);
        m_toAccount->setFocus(Qt::OtherFocusReason);
    }
}

bool GLReportMenu::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == m_branchCode) btnBranch_Click();
        else if (watched == m_fromAccount && m_btnFromAcc->isEnabled()) openAccountList(true);
        else if (watched == m_toAccount && m_toAccount->isEnabled()) openAccountList(false);
        else if (watched == m_fromPeriod || watched == m_toPeriod) openDatePicker(box);
        else break;
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            if (watched == m_branchCode) btnBranch_Click();
            else if (watched == m_fromAccount && m_btnFromAcc->isEnabled()) openAccountList(true);
            else if (watched == m_toAccount && m_btnToAccount->isEnabled()) openAccountList(false);
            else break;
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A drag over the window gives it the focus, in front of the list it comes from.
        if (acceptPickDrop(
                    event, [&](const PickDrag &drag) { if (box) dropOn(box, drag); },
                    [this](const PickDrag &) {
                        bringWindowForward(this);
                        formWindow(this)->raise();
                    }))
            return true;
        break;
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}

void GLReportMenu::installSteps()
{
    // The branch list's pick: code and name, the list minimised, this window focused.
    addListRow(ListKind::SelectBranch,
               {kCaption, kName, TagClear::None,
                [](QWidget *t, const ListSelection &s) {
                    static_cast<GLReportMenu *>(t)->setBranch(s.column(0), s.column(1));
                },
                AfterPick::Minimise, kName});
    // The General Ledger pick list's: the code into the box, the list
    // minimised, the window itself focused.
    for (const bool from : {true, false}) {
        addPickRow(keys::picklists::GeneralLedgerCaption,
                   {(from ? keys::ledger::GeneralLedgerReportsFromAccount : keys::ledger::GeneralLedgerReportsToAccount)
                            .toString(),
                    kName, TagClear::First,
                    [from](QWidget *t, const PickSelection &s) { static_cast<GLReportMenu *>(t)->setAccount(from, s.code); },
                    {}, kName});
    }
}
