#pragma once
// "Finished Goods Reports": the window where the clerk chooses one of the four
// production reports and its selection, and "Print Selected Report" prints it
// (manufacturing/reports/ProductionReports.h):
//
//   Print Finished Goods Make Up Sheets List        the bills of the code range;
//   Print From Production Work In Progress          open work tickets;
//   Print From Production History                   received work tickets;
//   Variance Reports (From Production History)      one finished good (From Stock
//                                                   Code) over the issue dates.
//
// "Select Reports By Work Ticket" makes the code fields work-ticket numbers
// (work in progress and history); "Print Work In Progress (or History) By
// Issue" chooses the by-issue layout. Every change of report or of the ticket
// box empties the code fields; the date fields are enabled for the variance
// report only (their picture buttons always open the date picker).
//
// Codes come from the lists: a double click, the picture button or Page Down
// opens the "Bills Of Material" list, or by work ticket the "Work Tickets" list
// of the chosen report (none for the other reports); a pick writes the code
// back. A row dragged from either list drops in and its list closes. Typed
// finished-good codes complete from the stock master file.
//
// The bill-of-materials editor's Print Costing prints one bill's make-up sheet
// through printMakeUpSheet: the window's Tag is "BOM" until a make-up sheet,
// work-in-progress or history print succeeds, which then closes the window.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "manufacturing/reports/ProductionReports.h"
#include "picklists/core/PickSelection.h"
#endif

#include <functional>
#include <memory>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FinishedGoodsReports : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6960;
    static constexpr int kHeightTwips = 4920;
    static constexpr int kHelpContext = 14400;

    FinishedGoodsReports(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Opens the one instance (brought forward as it is when open).
    static FinishedGoodsReports *open(const std::shared_ptr<Database> &db);

    // The editor's Print Costing: the make-up sheet of one finished good,
    // printed at once with the Tag "BOM".
    static void printMakeUpSheet(const std::shared_ptr<Database> &db, const QString &finishedGood);

    // The report and the selection the controls describe, for the current company.
    manufacturing::ProductionReportRequest request() const;

    // What a list writes back into the From or To code field.
    void setCode(bool from, const QString &code);

    // A row dragged from a list dropped on a code field; that list then closes.
    void dropOn(QLineEdit *box, const PickDrag &drag);

public slots:
    void btnPrint_Click();
    void Exit_Click();
    void btnFromCode_Click();
    void btnToCode_Click();
    void btnFromDate_Click();
    void btnToDate_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void ResetReportSelection();
    void reportChosen(QRadioButton *option);
    void workTicketChanged();
    void openList(bool from);
    void pickDate(QLineEdit *box);

    std::shared_ptr<Database> m_db;
    QRadioButton *m_finishedGoods = nullptr;
    QRadioButton *m_workInProgress = nullptr;
    QRadioButton *m_history = nullptr;
    QRadioButton *m_variance = nullptr;
    QLabel *m_fromCodeLabel = nullptr;
    QLabel *m_toCodeLabel = nullptr;
    QLabel *m_fromDateLabel = nullptr;
    QLabel *m_toDateLabel = nullptr;
    QLineEdit *m_fromCode = nullptr;
    QLineEdit *m_toCode = nullptr;
    QLineEdit *m_fromDate = nullptr;
    QLineEdit *m_toDate = nullptr;
    QCheckBox *m_byTicket = nullptr;
    QCheckBox *m_byIssue = nullptr;
    QPushButton *m_print = nullptr;
};

// The manufacturing menu's "&Reports": opens the window over the company database.
void openFinishedGoodsReports(QWidget *parent = nullptr);

// The "Bills Of Material" and "Work Tickets" lists' rows for the code fields.
void installFinishedGoodsReportsRows();
