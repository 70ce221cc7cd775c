#pragma once
// "Recalculate Module": the recalculation of one module's derived figures. The
// routine procedures window prepares it for a module (caption, labels, code
// range); the clerk checks the period and code ranges and presses "Proceed".
// The window shows the step under way and its progress; questions about dates
// that get no period are asked as the run meets them. A double click on
// "Proceed" starts one run.

#include "period_end/core/ProgressSink.h"
#include "period_end/core/Recalculation.h"
#include "ui/MdiChild.h"

#include <memory>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class RecalculateModules : public MdiChild, public ProgressSink {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6600;
    static constexpr int kHeightTwips = 4300;

    explicit RecalculateModules(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Loads (or finds) the window, prepares it for the module and shows it.
    static RecalculateModules *prepare(RecalcModule module);
    // Loads (or finds) the window as the progress display of the take-on's
    // general-ledger steps: the general ledger's texts, periods from 0.
    static RecalculateModules *prepareForTakeOn();

    RecalcModule module() const { return m_module; }

    // ProgressSink: the step text and the gauge.
    void setStep(const QString &text) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;

public slots:
    void Proceed_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setModule(RecalcModule module);

    std::shared_ptr<Database> m_db;
    RecalcModule m_module = RecalcModule::GeneralLedger;
    bool m_prepared = false;
    QPushButton *m_exit = nullptr;
    QPushButton *m_proceed = nullptr;
    QCheckBox *m_dontUpdateIssueCosts = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QLineEdit *m_beginPeriod = nullptr;
    QLineEdit *m_endPeriod = nullptr;
    QLineEdit *m_beginLedger = nullptr;
    QLineEdit *m_endLedger = nullptr;
    QLineEdit *m_action = nullptr;
    QLabel *m_gaugeDescription = nullptr;
    QProgressBar *m_gauge = nullptr;
};
