#include "period_end/forms/RecalculateModules.h"

#include "shell/core/OpenDatabases.h"

#include "base/tav_error.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/rounding.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

const QString kInstance = QStringLiteral("RecalculateModules");

struct ModuleTexts {
    const char *caption, *from, *to, *gauge;
    int maxLength;
};

ModuleTexts textsOf(RecalcModule m)
{
    switch (m) {
    case RecalcModule::Debtors:
        return {"Recalculate Debtors Module", "Recalculate from Debtors code", "Recalculate to Debtors code",
                "% Complete Debtors Accounts", 6};
    case RecalcModule::Creditors:
        return {"Recalculate Creditors Module", "Recalculate from Creditor code", "Recalculate to Creditor code",
                "% Complete Creditors Accounts", 6};
    case RecalcModule::GeneralLedger:
        return {"Recalculate General Ledger Module", "Recalculate from ledger code", "Recalculate to ledger code",
                "% Complete Ledger Accounts", 6};
    case RecalcModule::Stock:
        return {"Recalculate Stock Module", "Recalculate from stock item", "Recalculate to stock item",
                "% Complete Stock Items", 15};
    }
    return {"", "", "", "", 6};
}

// The number a period box holds; none when it holds no number.
std::optional<double> recalcPeriodValue(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(v)) return std::nullopt;
    return v;
}

// A period text as a whole number; none when it is not one. The period check
// compares the number as typed: a value past 12 (12.5 included) stays past it
// and one below 0 stays below, so it is refused as typed, and a huge value is
// never converted to a number out of range.
std::optional<int> periodOf(const QString &text)
{
    const std::optional<double> v = recalcPeriodValue(text);
    if (!v) return std::nullopt;
    if (*v > 12) return 13;
    if (*v < -1) return -1;
    return int(std::floor(*v));
}

// The same text rounded to the nearest whole number (half to even), as the
// stock replay takes its periods; only read once the range check has passed.
std::optional<int> recalcRoundedPeriod(const QString &text)
{
    const std::optional<double> v = recalcPeriodValue(text);
    if (!v || *v > 12 || *v < -1) return periodOf(text);
    return vb::CInt(*v);
}

} // namespace

RecalculateModules::RecalculateModules(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Recalculate Module"));
    setFormFont(this, 8.25);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    auto button = [this](const char *name, const char *text, double left) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, 120, 1300, 480);
        return b;
    };
    m_exit = button("Exit", "E&xit", 120);
    m_proceed = button("Proceed", "Proceed", kWidthTwips - 1420);
    connect(m_exit, &QPushButton::clicked, this, &RecalculateModules::Exit_Click);
    connect(m_proceed, &QPushButton::clicked, this, &RecalculateModules::Proceed_Click);
    // The second press of a double click reaches the button only after the run
    // its first click started (input waits while the run works): it would
    // start the whole run again, and ask again a question just answered No.
    m_proceed->installEventFilter(this);

    m_dontUpdateIssueCosts = new QCheckBox(QStringLiteral("Dont Update Issue Costs"), this);
    m_dontUpdateIssueCosts->setObjectName(QStringLiteral("chkDontUpdateIssueCosts"));
    m_dontUpdateIssueCosts->setLayoutDirection(Qt::RightToLeft);
    m_dontUpdateIssueCosts->setChecked(true);
    m_dontUpdateIssueCosts->setVisible(false);
    placeTwips(m_dontUpdateIssueCosts, 1600, 180, 3300, 360);

    auto row = [this](const char *labelName, const char *label, const char *boxName, const char *text, double top,
                      QLabel **labelOut) {
        auto *l = new QLabel(QString::fromLatin1(label), this);
        l->setObjectName(QString::fromLatin1(labelName));
        placeTwips(l, 120, top + 40, 3900, 300);
        auto *e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(boxName));
        placeTwips(e, 4100, top, 2300, 330);
        if (labelOut) *labelOut = l;
        return e;
    };
    m_beginPeriod = row("Label1_0", "Recalculate from beginning of period", "BeginPeriod", "0", 800, nullptr);
    m_endPeriod = row("Label1_1", "Recalculate to end of period", "EndPeriod", "12", 1200, nullptr);
    m_beginLedger = row("FromLabel", "Recalculate from stock item", "BeginLedger", "0", 1600, &m_fromLabel);
    m_endLedger = row("ToLabel", "Recalculate to stock item", "EndLedger", "Z", 2000, &m_toLabel);

    auto *busy = new QLabel(QStringLiteral("Busy with"), this);
    busy->setObjectName(QStringLiteral("Label3"));
    placeTwips(busy, 120, 2500, 1200, 300);
    m_action = new QLineEdit(this);
    m_action->setObjectName(QStringLiteral("ActionDescription"));
    m_action->setReadOnly(true);
    placeTwips(m_action, 1400, 2460, 5000, 330);
    m_gaugeDescription = new QLabel(QStringLiteral("% Complete Stock Items"), this);
    m_gaugeDescription->setObjectName(QStringLiteral("GaugeDescription"));
    m_gaugeDescription->setAlignment(Qt::AlignCenter);
    placeTwips(m_gaugeDescription, 120, 2950, kWidthTwips - 240, 300);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("OverAllProgress"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    placeTwips(m_gauge, 120, 3300, kWidthTwips - 240, 360);
}

void RecalculateModules::setModule(RecalcModule module)
{
    m_module = module;
    m_prepared = true;
    const ModuleTexts t = textsOf(module);
    setCaption(QString::fromLatin1(t.caption));
    m_fromLabel->setText(QString::fromLatin1(t.from));
    m_toLabel->setText(QString::fromLatin1(t.to));
    m_gaugeDescription->setText(QString::fromLatin1(t.gauge));
    m_beginLedger->setMaxLength(t.maxLength);
    m_endLedger->setMaxLength(t.maxLength);
    m_endLedger->setText(QString(t.maxLength, QLatin1Char('Z')));
    if (module == RecalcModule::Stock) m_beginPeriod->setText(QStringLiteral("1"));
    m_dontUpdateIssueCosts->setVisible(module == RecalcModule::Stock);
}

RecalculateModules *RecalculateModules::prepare(RecalcModule module)
{
    auto *w = FormRegistry::global().instance<RecalculateModules>(kInstance, PrimaryDBPtr());
    w->setModule(module);
    w->showForm();
    return w;
}

RecalculateModules *RecalculateModules::prepareForTakeOn()
{
    RecalculateModules *w = prepare(RecalcModule::GeneralLedger);
    w->m_beginPeriod->setText(QStringLiteral("0"));
    return w;
}

void RecalculateModules::setStep(const QString &text)
{
    m_action->setText(text);
    m_action->repaint();
}
void RecalculateModules::setRange(int minimum, int maximum) { m_gauge->setRange(minimum, maximum); }
void RecalculateModules::setValue(int value)
{
    m_gauge->setValue(value);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RecalculateModules::Proceed_Click()
{
    ModuleRecalcOptions o;
    o.module = m_module;
    // A text that is no number counts as out of range.
    o.range.first = periodOf(m_beginPeriod->text()).value_or(-1);
    o.range.last = periodOf(m_endPeriod->text()).value_or(-1);
    o.range.firstCode = m_beginLedger->text();
    o.range.lastCode = m_endLedger->text();
    o.replayFirst = recalcRoundedPeriod(m_beginPeriod->text());
    o.replayLast = recalcRoundedPeriod(m_endPeriod->text());
    o.dontUpdateIssueCosts = m_dontUpdateIssueCosts->isChecked();
    if (auto refusal = periodRangeRefusal(o.range.first, o.range.last)) {
        Msg::show(*refusal);
        return;
    }
    if (!m_prepared) return; // no module chosen: nothing to run
    WaitCursor wait;
    std::optional<MsgRequest> stopped;
    QString error;
    try {
        stopped = RunModuleRecalculation(*m_db, calendarService(), currentCompanySettings(), o, *this,
                                         [&wait](const MsgRequest &question) {
                                             wait.off();
                                             const bool yes = Msg::show(question) == vbYes;
                                             wait.on();
                                             return yes;
                                         });
    } catch (const TavError &e) {
        // The error's own description, as the walks show theirs.
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    wait.off();
    if (stopped) Msg::show(*stopped);
    if (!error.isEmpty()) Msg::show(QString(), error);
}

bool RecalculateModules::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_proceed && event->type() == QEvent::MouseButtonDblClick) return true;
    return MdiChild::eventFilter(watched, event);
}

void RecalculateModules::Exit_Click() { close(); }
