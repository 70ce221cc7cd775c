#include "manufacturing/forms/FinishedGoodsReports.h"

#include "ui/Controls.h"

#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/TavDIMain.h"

#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace ks = keys::stock;
using manufacturing::ProductionReport;

namespace {

const QString kFormName = QStringLiteral("FinishedGoodsReports");
const QString kBomTag = QStringLiteral("BOM");
const QString kBillsCaption = QStringLiteral("Bills Of Material");
const QString kTicketsCaption = QStringLiteral("Work Tickets");

// The form a dragged row came from (its list window).
} // namespace

FinishedGoodsReports::FinishedGoodsReports(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Finished Goods Reports"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setProperty("HelpContextID", kHelpContext);
    buildControls();
    EnterAsTab::installOnForm(this);
    m_workInProgress->setChecked(true);
    ResetReportSelection();
}

void FinishedGoodsReports::buildControls()
{
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 120, 1152, 852);
    connect(exit, &QPushButton::clicked, this, &FinishedGoodsReports::Exit_Click);

    auto *frame = new QGroupBox(QStringLiteral("Select Report Type"), this);
    frame->setObjectName(QStringLiteral("FrameReportType"));
    placeTwips(frame, 1440, 60, 5400, 1500);
    auto option = [this, frame](const char *name, const char *caption, double y) {
        auto *o = new QRadioButton(QLatin1String(caption), frame);
        o->setObjectName(QLatin1String(name));
        placeTwips(o, 180, y, 5100, 285);
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (on) reportChosen(o);
        });
        return o;
    };
    m_finishedGoods = option("OptFinishedGoods", "Print Finished Goods Make Up Sheets List", 270);
    m_workInProgress = option("OptWorkInProgress", "Print From Production Work In Progress", 570);
    m_history = option("OptProductionHistory", "Print From Production History", 870);
    m_variance = option("OptVariance", "Variance Reports (From Production History)", 1170);

    QFont bold = font();
    bold.setBold(true);
    auto row = [this, &bold](const char *labelName, const char *caption, const char *box, const char *button,
                             const char *tip, double y, QLabel **label, QLineEdit **edit) {
        *label = new QLabel(QLatin1String(caption), this);
        (*label)->setObjectName(QLatin1String(labelName));
        placeTwips(*label, 120, y, 1800, 300);
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QLatin1String(box));
        (*edit)->setFont(bold);
        (*edit)->setToolTip(QLatin1String(tip));
        placeTwips(*edit, 1980, y, 2700, 300);
        (*label)->setBuddy(*edit);
        return makeSelectItemPictureButton(this, QLatin1String(button), 4740, y, 330, 300);
    };
    // The first code field and its button alone carry a hint.
    const char *codeTip = "Double click in here for a list of available accounts";
    connect(row("Label2_1", "From Stock Code", "FromStockCode", "btnFromCode", codeTip, 1740, &m_fromCodeLabel,
                &m_fromCode),
            &QToolButton::clicked, this, &FinishedGoodsReports::btnFromCode_Click);
    connect(row("Label3_1", "To Stock Code", "ToStockCode", "btnToCode", "", 2130, &m_toCodeLabel, &m_toCode),
            &QToolButton::clicked, this, &FinishedGoodsReports::btnToCode_Click);
    connect(row("Label2_0", "From Date", "FromDate", "btnFromDate", "", 2520, &m_fromDateLabel, &m_fromDate),
            &QToolButton::clicked, this, &FinishedGoodsReports::btnFromDate_Click);
    connect(row("Label3_0", "To Date", "ToDate", "btnToDate", "", 2910, &m_toDateLabel, &m_toDate),
            &QToolButton::clicked, this, &FinishedGoodsReports::btnToDate_Click);
    for (const char *name : {"btnToCode", "btnFromDate", "btnToDate"})
        findChild<QToolButton *>(QLatin1String(name))->setToolTip(QString());

    m_byTicket = new QCheckBox(QStringLiteral("Select Reports By Work Ticket"), this);
    m_byTicket->setObjectName(QStringLiteral("SelectByWorkTicket"));
    placeTwips(m_byTicket, 1980, 3360, 4800, 285);
    connect(m_byTicket, &QCheckBox::toggled, this, [this] { workTicketChanged(); });
    m_byIssue = new QCheckBox(QStringLiteral("Print Work In Progress (or History) By Issue"), this);
    m_byIssue->setObjectName(QStringLiteral("ByIssueReference"));
    placeTwips(m_byIssue, 1980, 3690, 4800, 285);

    m_print = new QPushButton(QStringLiteral("Print Selected Report"), this);
    m_print->setObjectName(QStringLiteral("btnPrint"));
    placeTwips(m_print, 1980, 4200, 2700, 450);
    connect(m_print, &QPushButton::clicked, this, &FinishedGoodsReports::btnPrint_Click);

    takeDropsOn(this, {m_fromCode, m_toCode});
    for (QLineEdit *box : {m_fromCode, m_toCode}) {
        box->installEventFilter(this);
        installMasterCodeTypeAhead(
                box, QStringLiteral("Stock"), [] { return QStringLiteral("000"); },
                [this] { return !m_byTicket->isChecked(); });
    }
    for (QLineEdit *box : {m_fromDate, m_toDate}) box->installEventFilter(this);

    // Tab stops in the report frame on the report chosen, whichever it is.
    tabStopOnChosen({m_finishedGoods, m_workInProgress, m_history, m_variance});
    setTabOrder(exit, m_finishedGoods);
    setTabOrder(m_finishedGoods, m_workInProgress);
    setTabOrder(m_workInProgress, m_history);
    setTabOrder(m_history, m_variance);
    setTabOrder(m_variance, m_fromCode);
    setTabOrder(m_fromCode, m_toCode);
    setTabOrder(m_toCode, m_fromDate);
    setTabOrder(m_fromDate, m_toDate);
    setTabOrder(m_toDate, m_byTicket);
    setTabOrder(m_byTicket, m_byIssue);
    setTabOrder(m_byIssue, m_print);
}

FinishedGoodsReports *FinishedGoodsReports::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form = FormRegistry::global().instance<FinishedGoodsReports>(kFormName, db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void FinishedGoodsReports::printMakeUpSheet(const std::shared_ptr<Database> &db, const QString &finishedGood)
{
    FinishedGoodsReports *form = open(db);
    form->m_finishedGoods->setChecked(true);
    // After the option, which empties the codes.
    form->m_fromCode->setText(finishedGood);
    form->m_toCode->setText(finishedGood);
    form->setTag(kBomTag);
    form->m_print->setFocus(Qt::OtherFocusReason);
    form->btnPrint_Click();
}

void FinishedGoodsReports::ResetReportSelection()
{
    m_fromCode->clear();
    m_toCode->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{m_fromDateLabel, m_toDateLabel, m_fromDate, m_toDate})
        w->setEnabled(false);
}

void FinishedGoodsReports::reportChosen(QRadioButton *option)
{
    ResetReportSelection();
    if (option == m_finishedGoods) {
        m_byTicket->setChecked(false);
        m_byTicket->setEnabled(false);
        m_byIssue->setChecked(false);
        m_byIssue->setEnabled(false);
    } else if (option == m_variance) {
        m_byTicket->setEnabled(false);
        m_byIssue->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{m_fromDateLabel, m_toDateLabel, m_fromDate, m_toDate})
            w->setEnabled(true);
    } else {
        m_byTicket->setEnabled(true);
        m_byIssue->setEnabled(true);
    }
}

void FinishedGoodsReports::workTicketChanged()
{
    const bool byTicket = m_byTicket->isChecked();
    m_fromCodeLabel->setText(byTicket ? QStringLiteral("From Work Ticket") : QStringLiteral("From Stock Code"));
    m_toCodeLabel->setText(byTicket ? QStringLiteral("To Work Ticket") : QStringLiteral("To Stock Code"));
    if (byTicket && m_finishedGoods->isChecked()) m_workInProgress->setChecked(true);
    ResetReportSelection();
    // The variance report keeps its dates enabled.
    if (m_variance->isChecked()) reportChosen(m_variance);
}

manufacturing::ProductionReportRequest FinishedGoodsReports::request() const
{
    manufacturing::ProductionReportRequest r;
    r.report = m_finishedGoods->isChecked() ? ProductionReport::MakeUpSheets
               : m_history->isChecked()     ? ProductionReport::ProductionHistory
               : m_variance->isChecked()    ? ProductionReport::Variance
                                            : ProductionReport::WorkInProgress;
    r.company = programState().CurrentCompanyCode;
    r.from = m_fromCode->text();
    r.to = m_toCode->text();
    r.byWorkTicket = m_byTicket->isChecked();
    r.byIssue = m_byIssue->isChecked();
    r.fromDate = m_fromDate->text();
    r.toDate = m_toDate->text();
    return r;
}

void FinishedGoodsReports::btnPrint_Click()
{
    const manufacturing::ProductionReportRequest r = request();
    const bool output = manufacturing::PrintProductionReport(m_db, r);
    // The editor's make-up sheet: the window has served once it printed.
    if (output && tag() == kBomTag && r.report != ProductionReport::Variance) {
        setTag(QString());
        close();
    }
}

void FinishedGoodsReports::Exit_Click() { close(); }

void FinishedGoodsReports::btnFromCode_Click() { openList(true); }
void FinishedGoodsReports::btnToCode_Click() { openList(false); }
void FinishedGoodsReports::btnFromDate_Click() { pickDate(m_fromDate); }
void FinishedGoodsReports::btnToDate_Click() { pickDate(m_toDate); }

void FinishedGoodsReports::openList(bool from)
{
    const QString key = from ? ks::FGReportsFromCode.toString() : ks::FGReportsToCode.toString();
    if (!m_byTicket->isChecked()) {
        ShowBOMPickList(key);
    } else if (m_workInProgress->isChecked() || m_history->isChecked()) {
        ShowWIPJobPickList(key, m_history->isChecked());
    }
}

void FinishedGoodsReports::pickDate(QLineEdit *box)
{
    CalendarTargetControl = box;
    Calendar::CalendarSelfLoad();
}

void FinishedGoodsReports::setCode(bool from, const QString &code) { (from ? m_fromCode : m_toCode)->setText(code); }

void FinishedGoodsReports::dropOn(QLineEdit *box, const PickDrag &drag)
{
    if (drag.key != kBillsCaption && drag.key != kTicketsCaption) return;
    box->setText(drag.code);
    bringWindowForward(this);
    // The list the row came from goes away once the drop is over (it is the
    // drag's source until then).
    unloadListAfterDrop(drag.key == kBillsCaption ? ListKind::BillsOfMaterial : ListKind::WorkTickets);
}

bool FinishedGoodsReports::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && (box == m_fromDate || box == m_toDate)) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            pickDate(box);
            return true;
        }
        return MdiChild::eventFilter(watched, event);
    }
    if (!box || (box != m_fromCode && box != m_toCode)) return MdiChild::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        openList(box == m_fromCode);
        return true;
    case QEvent::KeyPress:
        // Page Down is the double click: the same lists and keys.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            openList(box == m_fromCode);
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        if (acceptPickDrop(event, [&](const PickDrag &drag) { dropOn(box, drag); })) return true;
        break;
    }
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}

void openFinishedGoodsReports(QWidget *) { FinishedGoodsReports::open(PrimaryDBPtr()); }

void installFinishedGoodsReportsRows()
{
    const QString target = kFormName;
    for (ListKind kind : {ListKind::BillsOfMaterial, ListKind::WorkTickets})
        for (bool from : {true, false})
            addListRow(kind, {from ? ks::FGReportsFromCode.toString() : ks::FGReportsToCode.toString(), target,
                              TagClear::None,
                              [from](QWidget *t, const ListSelection &s) {
                                  static_cast<FinishedGoodsReports *>(t)->setCode(from, s.column(0));
                              },
                              AfterPick::Minimise, target});
}
