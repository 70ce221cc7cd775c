#include "jobs/forms/JobCostReports.h"

#include "ui/Controls.h"

#include "jobs/reports/JobCostingReports.h"

#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/statement.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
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
#include <QToolButton>

namespace jcr = jobcostreports;

namespace {

// A radio button as wide as its caption: a click beside the caption would miss it.
void fitWidth(QRadioButton *b) { b->resize(std::min(b->width(), b->sizeHint().width()), b->height()); }

const QString kFormName = QStringLiteral("JobCostReports");
// The key the lists return a choice under (the window's name).
const QString kCallerKey = QStringLiteral("JobCostReports");

JobCostReports *reportsOf(QWidget *target) { return qobject_cast<JobCostReports *>(target); }

// What the product groups list, the stock pick list and the sales agents list
// write into the window.
void registerRows()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The product groups list is minimised and keeps its caller.
    addListRow(ListKind::ProductGroups, {kCallerKey, kFormName, TagClear::None,
                                         [](QWidget *t, const ListSelection &s) {
                                             if (auto *f = reportsOf(t)) f->setProductType(s.column(0));
                                         },
                                         AfterPick::Minimise, QStringLiteral("ProductType")});
    addListRow(ListKind::SalesAgents, {kCallerKey, kFormName, TagClear::First,
                                       [](QWidget *t, const ListSelection &s) {
                                           if (auto *f = reportsOf(t)) f->setTechnician(s.column(3));
                                       },
                                       AfterPick::Minimise, QStringLiteral("cmbTechnician")});
    addPickRow(keys::picklists::StockItemsCaption, {kCallerKey,
                                                    kFormName,
                                                    TagClear::First,
                                                    [](QWidget *t, const PickSelection &s) {
                                                        if (auto *f = reportsOf(t)) f->setProductCode(s.code);
                                                    },
                                                    {},
                                                    QStringLiteral("ProductCode")});
}

MsgRequest incompatibleDrop(const char *text)
{
    return {QStringLiteral("Drag And Drop Incompatible"), QString::fromLatin1(text), MsgIcon::None, MsgButtons::OK};
}

QString today() { return vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")); }

} // namespace

JobCostReports::JobCostReports(std::shared_ptr<Database> db, const QString &company, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db)), m_company(company)
{
    setCaption(QStringLiteral("Job Costing Reports"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    registerRows();
    EnterAsTab::installOnForm(this);
    // Loading: "Job Card List" chosen and the controls set for it.
    m_what->setCurrentText(jcr::JobCardList);
    cmbWhat_Click();
}

void JobCostReports::buildControls()
{
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    placeTwips(exit, 120, 60, 1200, 400);
    connect(exit, &QPushButton::clicked, this, &JobCostReports::Exit_Click);

    auto *range = new QGroupBox(QStringLiteral("Selection Criteria Options"), this);
    range->setObjectName(QStringLiteral("Frame1"));
    placeTwips(range, 120, 520, 3600, 780);
    m_byNumber = new QRadioButton(QStringLiteral("Select By Job Card Number"), range);
    m_byNumber->setObjectName(QStringLiteral("ByJobCardNo"));
    placeTwips(m_byNumber, 120, 240, 3360, 255);
    m_byDate = new QRadioButton(QStringLiteral("Select By Date"), range);
    m_byDate->setObjectName(QStringLiteral("ByDate"));
    placeTwips(m_byDate, 120, 500, 3360, 255);
    fitWidth(m_byNumber);
    fitWidth(m_byDate);
    m_byNumber->setChecked(true);
    connect(m_byNumber, &QRadioButton::clicked, this, &JobCostReports::ByJobCardNo_Click);
    connect(m_byDate, &QRadioButton::clicked, this, &JobCostReports::ByDate_Click);

    auto rangeField = [this](const char *labelName, const char *label, const char *box, const char *button, int top,
                             QLabel **l, QLineEdit **field, QToolButton **pick) {
        *l = new QLabel(QLatin1String(label), this);
        (*l)->setObjectName(QLatin1String(labelName));
        placeTwips(*l, 120, top, 3000, 240);
        *field = new QLineEdit(this);
        (*field)->setObjectName(QLatin1String(box));
        (*l)->setBuddy(*field);
        placeTwips(*field, 120, top + 240, 3240, 285);
        (*field)->installEventFilter(this);
        *pick = makeSelectItemPictureButton(this, QLatin1String(button), 3390, top + 240, 330, 285,
                                            SelectItemFocus::ClickOnly);
    };
    rangeField("Label1", "From Job Card Number", "FromCriteria", "btnFromCriteria", 1360, &m_label1, &m_from,
               &m_fromButton);
    rangeField("Label2", "To Job Card Number", "ToCriteria", "btnToCriteria", 1920, &m_label2, &m_to, &m_toButton);
    connect(m_fromButton, &QToolButton::clicked, this, [this] { pickDate(m_from); });
    connect(m_toButton, &QToolButton::clicked, this, [this] { pickDate(m_to); });

    auto options = [this](QGroupBox *frame, std::initializer_list<std::pair<const char *, const char *>> items,
                          std::initializer_list<QRadioButton **> out) {
        auto *group = new QButtonGroup(frame);
        int top = 240;
        auto target = out.begin();
        for (const auto &[name, caption] : items) {
            auto *b = new QRadioButton(QLatin1String(caption), frame);
            b->setObjectName(QLatin1String(name));
            placeTwips(b, 120, top, 3360, 255);
            fitWidth(b);
            group->addButton(b);
            **target = b;
            ++target;
            top += 250;
        }
    };
    m_which = new QGroupBox(QStringLiteral("Which Job Cards"), this);
    m_which->setObjectName(QStringLiteral("Frame2"));
    placeTwips(m_which, 120, 2540, 3600, 1020);
    options(m_which,
            {{"AllJobCards", "All Job Cards"},
             {"CompleteJobCards", "Completed Job Cards"},
             {"IncompleteJobCards", "Incomplete Job Cards"}},
            {&m_all, &m_complete, &m_incomplete});
    m_all->setChecked(true);
    m_invoicedOrNot = new QGroupBox(QStringLiteral("Invoiced Or Not"), this);
    m_invoicedOrNot->setObjectName(QStringLiteral("Frame3"));
    placeTwips(m_invoicedOrNot, 120, 3600, 3600, 1020);
    options(m_invoicedOrNot,
            {{"InvoicedAndNotInvoiced", "Invoiced And Not Invoiced Job Cards"},
             {"InvoicedJobCards", "Invoiced Job Cards"},
             {"NotInvoicedJobCards", "Not Invoiced Job Cards"}},
            {&m_invoicedAndNot, &m_invoiced, &m_notInvoiced});
    m_notInvoiced->setChecked(true);

    auto *what = new QGroupBox(QStringLiteral("What To Print"), this);
    what->setObjectName(QStringLiteral("Frame4"));
    placeTwips(what, 120, 4660, 3600, 620);
    m_what = new QComboBox(what);
    m_what->setObjectName(QStringLiteral("cmbWhat"));
    m_what->addItems({jcr::JobCosts, jcr::JobCardList, jcr::JobCostLedger, jcr::SalesAgentsReport,
                      jcr::TechnicianProductivity, jcr::TechnicianCommission, jcr::WorkInProgressCosting});
    placeTwips(m_what, 120, 240, 3360, 300);
    // A clerk's choice, also of the report already shown, sets the window for it.
    connect(m_what, &QComboBox::activated, this, [this](int) { cmbWhat_Click(); });

    auto rowLabel = [this](const char *name, const char *caption, int top) {
        auto *l = new QLabel(QLatin1String(caption), this);
        l->setObjectName(QLatin1String(name));
        placeTwips(l, 120, top + 30, 1620, 240);
        return l;
    };
    QLabel *l3 = rowLabel("Label3", "For Cost Centre", 5340);
    m_costCentre = new QComboBox(this);
    m_costCentre->setObjectName(QStringLiteral("cmbCostCentre"));
    // Chosen from the list or typed: the cards of a cost centre no longer
    // listed are still reported under its name.
    makeEditable(m_costCentre);
    m_costCentre->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(m_costCentre, 1740, 5340, 1980, 300);
    l3->setBuddy(m_costCentre);
    m_label4 = rowLabel("Label4", "For Technician", 5700);
    m_technician = new QComboBox(this);
    m_technician->setObjectName(QStringLiteral("cmbTechnician"));
    // A name is chosen from the list or typed: "ALL" (every sales agent) and
    // "All" (every technician) are typed where the list has no such entry.
    makeEditable(m_technician);
    m_technician->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(m_technician, 1740, 5700, 1980, 300);
    m_label4->setBuddy(m_technician);

    auto pickField = [this, &rowLabel](const char *label, const char *caption, const char *box, const char *button,
                                       int top, QLineEdit **field) {
        QLabel *l = rowLabel(label, caption, top);
        *field = new QLineEdit(QStringLiteral("*"), this);
        (*field)->setObjectName(QLatin1String(box));
        (*field)->setAlignment(Qt::AlignCenter);
        (*field)->installEventFilter(this);
        l->setBuddy(*field);
        placeTwips(*field, 1740, top, 1650, 285);
        QToolButton *pick = makeSelectItemPictureButton(this, QLatin1String(button), 3390, top, 330, 285,
                                                        SelectItemFocus::ClickOnly);
        return pick;
    };
    connect(pickField("Label5", "For Product Group", "ProductType", "btnProductType", 6060, &m_productType),
            &QToolButton::clicked, this, &JobCostReports::btnProductType_Click);
    connect(pickField("Label6", "For Product", "ProductCode", "btnProductCode", 6400, &m_productCode),
            &QToolButton::clicked, this, &JobCostReports::btnProductCode_Click);

    auto *print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("PrintB"));
    placeTwips(print, 1740, 6760, 1980, 360);
    connect(print, &QPushButton::clicked, this, &JobCostReports::PrintB_Click);
    // Rows of the product group and stock lists are dropped on their boxes only.
    takeDropsOn(this, {m_productType, m_productCode});

    // Top to bottom, every option of each frame in the chain: Tab stops on
    // the option chosen in a frame, whichever it is (the others are passed
    // over), so a frame whose choice was changed is still reached in its turn.
    tabStopOnChosen({m_byNumber, m_byDate});
    tabStopOnChosen({m_all, m_complete, m_incomplete});
    tabStopOnChosen({m_invoicedAndNot, m_invoiced, m_notInvoiced});
    const QList<QWidget *> order{exit,         m_byNumber,   m_byDate,         m_from,        m_to,          m_all,
                                 m_complete,   m_incomplete, m_invoicedAndNot, m_invoiced,    m_notInvoiced, m_what,
                                 m_costCentre, m_technician, m_productType,    m_productCode, print};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

JobCostReports *JobCostReports::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form = FormRegistry::global().instance<JobCostReports>(kFormName, db, programState().CurrentCompanyCode);
    form->fillCostCentres();
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(form);
    }
    if (QWidget *window = formWindow(form)) {
        window->raise();
        window->activateWindow();
    }
    return form;
}

void JobCostReports::fillCostCentres()
{
    m_costCentre->clear();
    m_costCentre->addItem(AllCostCentres);
    Statement st(*m_db, QStringLiteral("SELECT JobCostCentre FROM JobCostCentres ORDER BY JobCostCentre"));
    while (st.step()) m_costCentre->addItem(NonBlankText(st.value(0)));
    m_costCentre->setCurrentIndex(0);
}

JobCostReportCriteria JobCostReports::criteria() const
{
    using C = JobCostReportCriteria;
    C c;
    c.range = m_byNumber->isChecked() ? C::Range::JobCardNumber : C::Range::Date;
    c.fromCriteria = m_from->text();
    c.toCriteria = m_to->text();
    c.completion = m_complete->isChecked()     ? C::Completion::Complete
                   : m_incomplete->isChecked() ? C::Completion::Incomplete
                                               : C::Completion::All;
    c.invoicing = m_invoiced->isChecked()      ? C::Invoicing::Invoiced
                  : m_notInvoiced->isChecked() ? C::Invoicing::NotInvoiced
                                               : C::Invoicing::Both;
    c.costCentre = m_costCentre->currentText();
    // The agent as the box shows it: nothing chosen names no agent (the
    // sales agents report then works out nothing and prints no rows); every
    // agent is asked for by "ALL".
    c.technician = m_technician->currentText();
    c.productType = m_productType->text();
    return c;
}

void JobCostReports::setProductType(const QString &group) { m_productType->setText(group); }

void JobCostReports::setProductCode(const QString &code) { m_productCode->setText(code); }

void JobCostReports::setTechnician(const QString &name)
{
    int i = m_technician->findText(name);
    if (i < 0) {
        m_technician->addItem(name);
        i = m_technician->count() - 1;
    }
    m_technician->setCurrentIndex(i);
}

void JobCostReports::PrintB_Click()
{
    const JobCostReportCriteria c = criteria();
    const QString what = m_what->currentText();
    // Both fields filled for every report; whole job card numbers only where
    // the report reads them.
    if (const std::optional<MsgRequest> refusal = jcr::checkRange(c, jcr::readsJobCardNumbers(what))) {
        Msg::show(*refusal);
        return;
    }
    if (what == jcr::SalesAgentsReport)
        PrintSalesAgentCommission(m_db, m_company, c);
    else if (what == jcr::TechnicianProductivity)
        jcr::PrintTechnicianProductivityReport(m_db, m_company, c);
    else if (what == jcr::JobCostLedger)
        PrintJobCostLedger(m_db, m_company, c);
    else if (what == jcr::TechnicianCommission)
        jcr::PrintTechnicianCommissionReport(m_db, m_company, c);
    else
        jcr::PrintJobCostingReport(m_db, m_company, what, c);
}

void JobCostReports::Exit_Click() { close(); }

void JobCostReports::ByJobCardNo_Click()
{
    m_label1->setText(QStringLiteral("From Job Card Number"));
    m_label2->setText(QStringLiteral("To Job Card Number"));
    m_from->setText(QStringLiteral("0"));
    m_to->setText(QStringLiteral("0"));
}

void JobCostReports::ByDate_Click()
{
    m_label1->setText(QStringLiteral("From Date"));
    m_label2->setText(QStringLiteral("To Date"));
    m_from->setText(today());
    m_to->setText(today());
}

void JobCostReports::cmbWhat_Click()
{
    const QString what = m_what->currentText();
    auto fill = [this](const QString &sql) {
        const WaitCursor wait;
        m_technician->clear();
        Statement st(*m_db, sql);
        if (sql.contains(QLatin1String("StockMast"))) st.bindAll({Variant(m_company)});
        while (st.step()) m_technician->addItem(NonBlankText(st.value(0)));
        m_technician->setCurrentIndex(-1);
    };
    const bool ledger = what == jcr::JobCostLedger;
    m_which->setEnabled(!ledger);
    m_invoicedOrNot->setEnabled(!ledger);
    if (what == jcr::TechnicianProductivity) {
        m_label4->setText(QStringLiteral("Technician"));
        m_label4->setEnabled(true);
        m_technician->setEnabled(true);
        fill(QStringLiteral("SELECT StockName FROM StockMast WHERE CompanyCode = ? AND ProductType = 'Labour' "
                            "ORDER BY StockName"));
        m_technician->insertItem(0, jcr::AllTechnicians);
        m_technician->setCurrentIndex(-1);
    } else if (what == jcr::TechnicianCommission || what == jcr::SalesAgentsReport) {
        m_label4->setText(QStringLiteral("Sales Agent"));
        m_label4->setEnabled(true);
        m_technician->setEnabled(true);
        fill(QStringLiteral("SELECT [Sales Agent] FROM [Sales Agents] ORDER BY [Sales Agent]"));
    } else if (ledger) {
        m_label4->setText(QStringLiteral("Detail"));
        m_technician->setEnabled(true);
        m_technician->clear();
        m_technician->addItems({QStringLiteral("Summarised"), QStringLiteral("Detailed")});
        m_technician->setCurrentIndex(0);
    } else {
        m_label4->setText(QStringLiteral("Technician"));
        m_label4->setEnabled(false);
        m_technician->setEnabled(false);
    }
}

void JobCostReports::btnProductType_Click() { OpenProductGroupsList(kCallerKey); }

void JobCostReports::btnProductCode_Click()
{
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->showFor(kCallerKey);
}

void JobCostReports::pickDate(QLineEdit *box)
{
    if (!m_byDate->isChecked()) return;
    CalendarTargetControl = box;
    Calendar::CalendarSelfLoad();
}

void JobCostReports::drop(QLineEdit *box, const PickDrag &drag, QWidget *source)
{
    if (box == m_productType) {
        if (drag.key != listKindInfo(ListKind::ProductGroups).caption) {
            Msg::show(incompatibleDrop("Only Stock product groups may be dropped onto this field"));
            return;
        }
        m_productType->setText(drag.code);
        unloadDragSource(source);
        return;
    }
    if (!drag.key.startsWith(keys::picklists::StockItemsCaption)) {
        Msg::show(incompatibleDrop("Only Stock Items may be dropped onto this field"));
        return;
    }
    m_productCode->setText(drag.code);
    // Minimising the pick list empties its Tag.
    if (CustPickList *list = pickList(PickListKind::StockItems)) {
        QPointer<CustPickList> pick(list);
        QMetaObject::invokeMethod(
                list,
                [pick] {
                    if (pick) pick->minimise();
                },
                Qt::QueuedConnection);
    }
}

bool JobCostReports::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const bool range = box && (box == m_from || box == m_to);
    const bool pick = box && (box == m_productType || box == m_productCode);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (range) pickDate(box);
        if (box == m_productType) btnProductType_Click();
        if (box == m_productCode) btnProductCode_Click();
        if (range || pick) return true;
        break;
    case QEvent::KeyPress:
        if (pick && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            if (box == m_productType) btnProductType_Click();
            if (box == m_productCode) {
                if (CustPickList *list = pickList(PickListKind::StockItems)) {
                    list->showFor(kCallerKey);
                    list->codeSearchBox()->setText(m_productCode->text());
                    list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
                }
            }
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *source = qobject_cast<QWidget *>(static_cast<QDropEvent *>(event)->source());
        if (pick && acceptPickDrop(
                            event, [&](const PickDrag &drag) { drop(box, drag, source); },
                            [&](const PickDrag &) {
                                bringWindowForward(this);
                                box->setFocus(Qt::OtherFocusReason);
                            }))
            return true;
        break;
    }
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}
