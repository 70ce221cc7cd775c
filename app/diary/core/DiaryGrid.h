#pragma once
// The diary's views as values: the appointments of a day, a week (Monday to
// Sunday) or a month laid out in half-hour rows, built without a window so
// that the diary window only copies the cells into its grid.
//
// Row 0 is the heading row, column 0 the time of each slot row; rows 1 to 47
// are the slots 00:30 to 23:30 (no row for 00:00). Every day shown is a pair
// of columns: a hidden ID column (the AppointmentID of the row's appointment)
// directly left of the day's text column. Day d (1-based) has its ID in
// column 2d - 1 and its text in column 2d.
//
// Placement: each appointment's cell is computed on its own, so no appointment
// holds back another. Its day is its start day, or the first day shown when
// it began earlier (it then stands in the 00:30 row); its row is the first
// slot not earlier than its start time of day, a start after 23:30 standing in
// the 23:30 row. The days are filled in order: a day's first appointment of a
// slot takes the slot's top row as the earlier days left it, and each further
// one gets a row inserted on top of the slot's rows, across the whole grid (the
// other days' cells in it empty), so the latest start of a day stands on top.

#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
class Statement;

enum class DiaryKind { Day, Week, Month };

// "Day", "Week" or "Month" exactly; any other text is no kind.
std::optional<DiaryKind> diaryKindOf(const QString &viewText);

// The days a view shows: the date itself, Monday to Sunday of its week (a
// Sunday shows the week after it), or the whole month.
struct DiaryPeriod {
    vb::Date first;
    vb::Date last;
    int days() const;
};
DiaryPeriod diaryPeriod(DiaryKind kind, const vb::Date &date);

// One row of Appointments as the diary reads it.
struct DiaryAppointment {
    std::int64_t id = 0;
    vb::Date from;
    vb::Date to;         // the start again when ToDateTime is Null
    bool hasEnd = true;  // false when ToDateTime is Null: the views' texts show no end
    Variant customer; // CustomerCode, Null kept
    Variant details;
    Variant jobCardNo;
};

// The appointment on the current row of a statement that selects
// AppointmentID, FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo.
DiaryAppointment diaryAppointmentOf(Statement &s);

// The appointments a view shows, ordered by start and ID: those starting on
// one of its days, and those that began before its first day and end after
// the start of its last day.
std::vector<DiaryAppointment> readDiaryAppointments(Database &db, DiaryKind kind, const vb::Date &date);

class DiaryGrid {
public:
    static constexpr int kSlots = 47; // 00:30 .. 23:30

    DiaryGrid(DiaryKind kind, const vb::Date &date, const std::vector<DiaryAppointment> &appointments);

    DiaryKind kind() const { return m_kind; }
    const vb::Date &date() const { return m_date; }
    const DiaryPeriod &period() const { return m_period; }
    int rowCount() const { return int(m_rows.size()) + 1; }
    int columnCount() const { return 2 * m_period.days() + 1; }
    // The text of a cell ("" outside the grid).
    QString cell(int row, int column) const;
    // The heading of the view (long date; "Week n first - last"; "February 2001").
    const QString &description() const { return m_description; }

    // What a cell means. A text or ID column of a slot row is a slot; the
    // heading row and the time column are none.
    bool isSlot(int row, int column) const;
    // Minutes after midnight of a slot row (30 .. 1410); -1 for row 0 or outside.
    int slotMinutes(int row) const;
    // The day of a text or ID column (1..columnCount()-1).
    vb::Date dayOfColumn(int column) const;
    // The appointment of a cell of a slot row (its own ID column or the text
    // column beside it); 0 for none.
    std::int64_t appointmentAt(int row, int column) const;
    // The row and text column where an appointment stands; false when not shown.
    bool find(std::int64_t id, int &row, int &column) const;

    // The texts of an appointment in each view.
    static QString dayText(const DiaryAppointment &a);
    static QString weekText(const DiaryAppointment &a);
    static QString monthText(const DiaryAppointment &a);
    // A time of day as the time column shows it: the regional time format.
    static QString timeLabel(int minutes);

private:
    struct Row {
        int minutes = 0;
        std::vector<std::int64_t> ids; // per day
        std::vector<QString> texts;    // per day
    };
    DiaryKind m_kind;
    vb::Date m_date;
    DiaryPeriod m_period;
    std::vector<Row> m_rows; // grid rows 1..
    QString m_description;
    std::vector<QString> m_headings; // per day
};
