#pragma once
// The date picker: a small month calendar from which the user picks a date for
// a date text box of any form. The caller points CalendarTargetControl at its
// date box and calls Calendar::CalendarSelfLoad(); the picker opens beside the
// box at the current month, the month and year buttons move it, and a
// double-click on a day writes that date in the regional short date form into
// the box, gives the box the focus back and closes the picker.
//
// The picker is a child window of the main window when there is one (the form
// registry's MDI area), else a top-level tool window. Its place follows the
// target: above the box when there is room (else 500 twips from the top), centred
// on the box's middle (else 200 twips from the left).

#include "ui/MdiChild.h"

#include <QDate>
#include <QPoint>
#include <QPointer>
#include <QString>

class QLabel;
class QTableWidget;
class QToolButton;

// The control that receives the picked date: a line edit (or any widget with a
// writable "text" property). Set by the caller before every CalendarSelfLoad;
// the picker never clears it.
extern QPointer<QWidget> CalendarTargetControl;

// What the placement reads, in twips.
struct CalendarPlacementInput {
    int parentFormTop = 0;  // Top of the target's parent form
    int targetTop = 0;      // Top of the target within its container
    int activeFormLeft = 0; // Left of the form that was active at CalendarSelfLoad
    int targetLeft = 0;     // Left of the target within its container
    int targetWidth = 0;
    int containerLeft = 0; // Left of the target's container when that is not the form, else 0
};

// The picker's Left and Top in twips (x = Left, y = Top).
QPoint calendarPlacement(const CalendarPlacementInput &in);

// Reads "<day>-<month name>-<year>" (blanks around the parts allowed; the month
// by its regional long or short name, or its number). False when it is no date.
bool calendarTextToDate(const QString &text, QDate &out);

class Calendar : public MdiChild {
    Q_OBJECT

public:
    // The designed size of the picker, in twips.
    static constexpr int kWidthTwips = 2328;
    static constexpr int kHeightTwips = 2448;
    static constexpr int kGridWidthTwips = 2292;
    static constexpr int kGridHeightTwips = 1692;

    explicit Calendar(QWidget *parent = nullptr);

    // Opens the picker for CalendarTargetControl (error 91 when it is not set):
    // loads, places and shows it at the current month, or, when it is open
    // already, only brings it to the front for the new target.
    static void CalendarSelfLoad();
    // The open picker (nullptr when closed).
    static Calendar *openPicker();

    // The number of days (28..31) of a month given by its regional name; the
    // first of the days 28..32 that is no date, less 1.
    static int DaysInMonth(const QString &monthName, const QString &year);

    // The month on display (any day of it) and its state.
    QDate shownDate() const { return m_shownDate; }
    void setShownDate(const QDate &date);
    int firstWeekday() const { return m_firstWeekday; } // Monday 1 .. Sunday 7
    int daysInShownMonth() const { return m_days; }
    int gridRows() const { return m_rows; }

public slots:
    void YearDecr_Click();
    void YearIncr_Click();
    void MonthDecr_Click();
    void MonthIncr_Click();
    // The pick: the double-click on a cell of Grid1.
    void Grid1_DblClick(int row, int column);

private:
    void Form_Load();
    int CountCalendarWeeks();
    void DrawCalendarMonth();
    void moveShownDate(const QString &interval, int number);

    QToolButton *m_yearDecr = nullptr;
    QToolButton *m_yearIncr = nullptr;
    QToolButton *m_monthDecr = nullptr;
    QToolButton *m_monthIncr = nullptr;
    QLabel *m_yearLabel = nullptr;
    QLabel *m_monthLabel = nullptr;
    QTableWidget *m_grid = nullptr;

    QDate m_shownDate;
    QString m_monthName;
    QString m_yearText;
    int m_firstWeekday = 1;
    int m_days = 0;
    int m_rows = 0;
};
