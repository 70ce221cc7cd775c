#pragma once
// The diary window ("View Of Appointments"), one instance, shown in the main
// window like the others: the appointments of a day, a week or a month in half-hour rows
// (DiaryGrid), rebuilt on every change of the date or the view, on activation
// and resize, and after every save, delete and drop.
//
//  - A double click on a slot opens it: in Job mode (Tag "Job", set by the job
//    card form) the slot's day and time go back to the job card while it is
//    open, the Tag is cleared and the diary minimised; otherwise the slot's
//    appointment opens in the editor, or a new one starts at the slot.
//  - A right-button drag under a known view carries an appointment (the
//    diary's own MIME type with its ID) to another slot: the move keeps its
//    length and takes its job card's date along; a row already listing one
//    asks first. Drops of anything else (another copy of the program's drag
//    of an appointment included), and on the heading row, the time column or
//    an ID column, are ignored.
//  - Print prints the schedule of the view.

#ifndef Q_MOC_RUN
#include "diary/core/DiaryGrid.h"
#endif

#include "ui/DragGate.h"
#include "ui/MdiChild.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QComboBox;
class QDateEdit;
class QLabel;
class QMimeData;
class QPushButton;
class QTableWidget;

class CalendarApptView : public MdiChild {
    Q_OBJECT

public:
    // What Job mode hands back: the slot's day and its time ("HH:mm").
    using Picked = std::function<void(const vb::Date &day, const QString &time)>;

    explicit CalendarApptView(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~CalendarApptView() override;

    // The one instance (created with today's day view when not open).
    static CalendarApptView *form(const std::shared_ptr<Database> &db);
    static CalendarApptView *openForm();
    // The width every opener shows the diary at (wider than its designed width).
    static constexpr double kShownWidthTwips = 9120;
    // Shows the ordinary diary with a caption, 9120 twips wide (the login, the list windows).
    static CalendarApptView *show(const std::shared_ptr<Database> &db, const QString &caption);
    // Job mode for the job card form: on `day` (none: the diary's own), in
    // the normal window state. A double click on a slot calls `picked` while
    // `formOpen` holds (always when not given).
    static CalendarApptView *openForJob(const std::shared_ptr<Database> &db, const std::optional<vb::Date> &day,
                                        Picked picked, std::function<bool()> formOpen = {});

    // The plain diary (Tag cleared, no slot handed back) on `day` (none: the
    // diary's own), in the normal window state: the serial register's next
    // service date.
    static CalendarApptView *openAt(const std::shared_ptr<Database> &db, const std::optional<vb::Date> &day);

    // Shows the window in the normal state, in front, with its frame's buttons and whole caption.
    void present();

    vb::Date date() const;
    void setDate(const vb::Date &date);
    QString viewText() const;
    void setViewText(const QString &text);
    const DiaryGrid *view() const { return m_view.get(); }
    QTableWidget *grid() const { return m_grid; }

    // The MIME data of a drag of an appointment, and its ID (0: not the diary's).
    static QMimeData *appointmentMime(std::int64_t id);
    static std::int64_t appointmentOf(const QMimeData *mime);

public slots:
    // Rebuilds the current view (nothing for a view text that is no kind).
    void DateToView_Change();
    void Exit_Click();
    void PrintB_Click();
    void NewAppointmentButton_Click();
    // A double click on a cell.
    void openCell(int row, int column);
    // A drop of `mime` on a cell.
    void dropOn(int row, int column, const QMimeData *mime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void layOut();
    void fillGrid();
    void placeFixedCells();
    void startDrag();

    std::shared_ptr<Database> m_db;
    std::unique_ptr<DiaryGrid> m_view;
    Picked m_picked;
    std::function<bool()> m_pickOpen;
    QPushButton *m_exit = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_new = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_periodLabel = nullptr;
    QDateEdit *m_dateToView = nullptr;
    QComboBox *m_periodToView = nullptr;
    QLabel *m_description = nullptr;
    QTableWidget *m_grid = nullptr;
    std::vector<QWidget *> m_fixedCells; // the heading row, the time column and their corner, over the grid
    DragGate m_drag{[this] { startDrag(); }, Qt::RightButton};
    bool m_building = false;
};

// Wires the diary's openers: the login's and the list windows' appointment
// view, the customer master file's contact log, the job card's Job mode and
// the serial register's next service date.
void installDiarySteps();
