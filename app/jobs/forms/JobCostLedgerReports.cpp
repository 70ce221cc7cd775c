#include "jobs/forms/JobCostLedgerReports.h"

#include "ui/Controls.h"

#include "jobs/reports/CostLedgerReports.h"

#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/statement.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// A radio button as wide as its caption: a click beside the caption would miss it.
void fitWidth(QRadioButton *b) { b->resize(std::min(b->width(), b->sizeHint().width()), b->height()); }

const QString kFormName = QStringLiteral("JobCostLedgerReports");

QString today() { return vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")); }

} // namespace

JobCostLedgerReports::JobCostLedgerReports(std::shared_ptr<Database> db, const QString &company, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db)), m_company(company)
{
    setCaption(QStringLiteral("Cost Ledger Reports"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    EnterAsTab::installOnForm(this);
    // Loading: the codes of the accounts and sub-accounts, today's date.
    fillCodes(QStringLiteral("SELECT DISTINCT Code FROM CostLedger ORDER BY Code"), m_fromAccount, m_toAccount);
    fillCodes(QStringLiteral("SELECT DISTINCT CategoryCode FROM CostLedgerCategories ORDER BY CategoryCode"), m_fromSub,
              m_toSub);
    m_fromDate->setText(today());
    m_toDate->setText(today());
}

void JobCostLedgerReports::buildControls()
{
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    placeTwips(exit, 120, 60, 1200, 400);
    connect(exit, &QPushButton::clicked, this, &JobCostLedgerReports::Exit_Click);

    auto *select = new QGroupBox(QStringLiteral("Select Report"), this);
    select->setObjectName(QStringLiteral("Frame1"));
    placeTwips(select, 120, 520, 3240, 780);
    m_listing = new QRadioButton(QStringLiteral("Cost Ledger Transactions"), select);
    m_listing->setObjectName(QStringLiteral("Option1_0"));
    placeTwips(m_listing, 120, 240, 3000, 255);
    m_condensed = new QRadioButton(QStringLiteral("Condensed Costing Report"), select);
    m_condensed->setObjectName(QStringLiteral("Option1_1"));
    placeTwips(m_condensed, 120, 500, 3000, 255);
    fitWidth(m_listing);
    fitWidth(m_condensed);
    auto *group = new QButtonGroup(this);
    group->addButton(m_listing);
    group->addButton(m_condensed);
    m_listing->setChecked(true);
    connect(m_listing, &QRadioButton::clicked, this, &JobCostLedgerReports::Option1_Click);
    connect(m_condensed, &QRadioButton::clicked, this, &JobCostLedgerReports::Option1_Click);

    auto *what = new QGroupBox(QStringLiteral("What To Print"), this);
    what->setObjectName(QStringLiteral("Frame2"));
    placeTwips(what, 120, 1360, 3240, 3120);
    auto label = [what](int index, const char *caption, int top) {
        auto *l = new QLabel(QLatin1String(caption), what);
        l->setObjectName(QStringLiteral("Label1_%1").arg(index));
        placeTwips(l, 120, top + 30, 1620, 240);
        return l;
    };
    auto combo = [what, &label](int index, const char *caption, const char *name, int top) {
        QLabel *l = label(index, caption, top);
        auto *c = new QComboBox(what);
        c->setObjectName(QLatin1String(name));
        makeEditable(c);
        c->setInsertPolicy(QComboBox::NoInsert);
        placeTwips(c, 1740, top, 1380, 300);
        l->setBuddy(c);
        return c;
    };
    m_fromAccount = combo(0, "From Account", "cmbFromAccount", 300);
    m_toAccount = combo(1, "To Account", "cmbToAccount", 700);
    m_fromSub = combo(2, "From Sub Account", "cmbFromSub", 1100);
    m_toSub = combo(3, "To Sub Account", "cmbToSub", 1500);
    auto dateBox = [this, what, &label](int index, const char *caption, const char *name, const char *button, int top,
                                        QLabel **l, QLineEdit **box) {
        *l = label(index, caption, top);
        *box = new QLineEdit(what);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->installEventFilter(this);
        placeTwips(*box, 1740, top, 1050, 285);
        // A whole date shows, typed as the short date or as year-month-day.
        for (const QString &date : {vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date")),
                                    QStringLiteral("2026-12-28")})
            reserveTextWidth(*box, date);
        (*l)->setBuddy(*box);
        QToolButton *pick = makeSelectItemPictureButton(what, QLatin1String(button), 2800, top, 320, 285,
                                                        SelectItemFocus::ClickOnly);
        if (const int right = (*box)->geometry().right() + 2; pick->x() < right) pick->move(right, pick->y());
        return pick;
    };
    connect(dateBox(4, "From Date", "txtFromDate", "btnFromDate", 1900, &m_fromLabel, &m_fromDate),
            &QToolButton::clicked, this, [this] { pickDate(m_fromDate); });
    m_toDateButton = dateBox(5, "To Date", "txtToDate", "btnToDate", 2300, &m_toLabel, &m_toDate);
    connect(m_toDateButton, &QToolButton::clicked, this, [this] { pickDate(m_toDate); });
    QLabel *contractLabel = label(6, "For Contract", 2700);
    m_contract = new QLineEdit(QStringLiteral("All"), what);
    m_contract->setObjectName(QStringLiteral("txtContract"));
    placeTwips(m_contract, 1740, 2700, 1380, 285);
    contractLabel->setBuddy(m_contract);

    auto *format = new QGroupBox(QStringLiteral("Format Options"), this);
    format->setObjectName(QStringLiteral("Frame3"));
    placeTwips(format, 120, 4540, 3240, 600);
    m_summarise = new QCheckBox(QStringLiteral("Summarise"), format);
    m_summarise->setObjectName(QStringLiteral("chkSummarise"));
    placeTwips(m_summarise, 120, 260, 3000, 255);

    auto *print = new QPushButton(QStringLiteral("Print Selected Report"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    placeTwips(print, 120, 5260, 3240, 420);
    connect(print, &QPushButton::clicked, this, &JobCostLedgerReports::btnPrint_Click);

    // Tab stops in the report frame on the report chosen, whichever it is.
    tabStopOnChosen({m_listing, m_condensed});
    setTabOrder(exit, m_listing);
    setTabOrder(m_listing, m_condensed);
    setTabOrder(m_condensed, m_fromAccount);
    setTabOrder(m_fromAccount, m_toAccount);
    setTabOrder(m_toAccount, m_fromSub);
    setTabOrder(m_fromSub, m_toSub);
    setTabOrder(m_toSub, m_fromDate);
    setTabOrder(m_fromDate, m_toDate);
    setTabOrder(m_toDate, m_contract);
    setTabOrder(m_contract, m_summarise);
    setTabOrder(m_summarise, print);
}

void JobCostLedgerReports::fillCodes(const QString &sql, QComboBox *from, QComboBox *to)
{
    Statement st(*m_db, sql);
    while (st.step()) {
        const QString code = NonBlankText(st.value(0));
        from->addItem(code);
        to->addItem(code);
    }
    if (from->count() > 0) {
        from->setCurrentIndex(0);
        to->setCurrentIndex(to->count() - 1);
    }
}

JobCostLedgerReports *JobCostLedgerReports::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form =
            FormRegistry::global().instance<JobCostLedgerReports>(kFormName, db, programState().CurrentCompanyCode);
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

CostLedgerReportCriteria JobCostLedgerReports::criteria() const
{
    CostLedgerReportCriteria c;
    c.condensed = m_condensed->isChecked();
    c.fromAccount = m_fromAccount->currentText();
    c.toAccount = m_toAccount->currentText();
    c.fromSub = m_fromSub->currentText();
    c.toSub = m_toSub->currentText();
    c.fromDate = m_fromDate->text();
    c.toDate = m_toDate->text();
    c.contract = m_contract->text();
    c.summarise = m_summarise->isChecked();
    return c;
}

void JobCostLedgerReports::btnPrint_Click() { costledgerreports::PrintCostLedgerReport(m_db, m_company, criteria()); }

void JobCostLedgerReports::Exit_Click() { close(); }

void JobCostLedgerReports::Option1_Click()
{
    if (m_condensed->isChecked()) {
        m_fromLabel->setText(QStringLiteral("For Period"));
        m_toLabel->hide();
        m_toDate->hide();
        m_toDateButton->hide();
        m_fromDate->setText(
                QString::number(GetPostingPeriod(vb::Date::today(), QStringLiteral("GeneralLedger"), false)));
    } else {
        m_fromLabel->setText(QStringLiteral("From Date"));
        m_toLabel->show();
        m_toDate->show();
        m_toDateButton->show();
        m_fromDate->setText(today());
        m_toDate->setText(today());
    }
}

void JobCostLedgerReports::pickDate(QLineEdit *box)
{
    if (box == m_fromDate && m_condensed->isChecked()) return;
    CalendarTargetControl = box;
    Calendar::CalendarSelfLoad();
}

bool JobCostLedgerReports::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_fromDate || watched == m_toDate)) {
        pickDate(static_cast<QLineEdit *>(watched));
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}
