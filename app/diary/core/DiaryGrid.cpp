#include "diary/core/DiaryGrid.h"

#include "diary/keys.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/day_bounds.h"
#include "value/format.h"
#include "value/locale.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::int64_t kDay = 86400;

// By weekday, 1 Sunday to 7 Saturday.
constexpr const char *kWeekDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

vb::Date addDays(const vb::Date &d, int days) { return vb::Date::fromSeconds(d.seconds() + std::int64_t(days) * kDay); }

QString shortDate(const vb::Date &d) { return vb::Format(Variant(d), QStringLiteral("Short Date")); }
QString clock12(const vb::Date &d) { return vb::Format(Variant(d), QStringLiteral("hh:mm AM/PM")); }

// A field's text; Null gives nothing.
QString textOf(const Variant &v) { return v.isNull() ? QString() : v.toText(); }

// The end's date and time, a blank between them; a Null end gives the blank alone.
QString endText(const DiaryAppointment &a)
{
    return a.hasEnd ? shortDate(a.to) + QLatin1Char(' ') + clock12(a.to) : QStringLiteral(" ");
}

// The slot (1..47) of a time of day: the first not earlier than it.
int slotOf(const vb::Date &start)
{
    const int minutes = int(start.timeSeconds() / 60);
    const int slot = (minutes + 29) / 30;
    return std::clamp(slot, 1, DiaryGrid::kSlots);
}

} // namespace

std::optional<DiaryKind> diaryKindOf(const QString &viewText)
{
    if (viewText == keys::diary::Day) return DiaryKind::Day;
    if (viewText == keys::diary::Week) return DiaryKind::Week;
    if (viewText == keys::diary::Month) return DiaryKind::Month;
    return std::nullopt;
}

int DiaryPeriod::days() const { return int((last.seconds() - first.seconds()) / kDay) + 1; }

DiaryPeriod diaryPeriod(DiaryKind kind, const vb::Date &date)
{
    const vb::Date day = date.datePart();
    switch (kind) {
    case DiaryKind::Day:
        return {day, day};
    case DiaryKind::Week: {
        // Monday of the week; a Sunday (weekday 1) shows the week after it.
        const vb::Date monday = addDays(day, 2 - vb::Weekday(day));
        return {monday, addDays(monday, 6)};
    }
    case DiaryKind::Month: {
        const vb::Date first = vb::DateSerial(day.year(), day.month(), 1);
        return {first, addDays(first, day.toQDate().daysInMonth() - 1)};
    }
    }
    return {day, day};
}

DiaryAppointment diaryAppointmentOf(Statement &s)
{
    DiaryAppointment a;
    a.id = s.readInt64(0);
    a.from = s.value(1).toDate();
    a.hasEnd = !s.isNull(2);
    a.to = a.hasEnd ? s.value(2).toDate() : a.from;
    a.customer = s.value(3);
    a.details = s.value(4);
    a.jobCardNo = s.value(5);
    return a;
}

std::vector<DiaryAppointment> readDiaryAppointments(Database &db, DiaryKind kind, const vb::Date &date)
{
    const DiaryPeriod p = diaryPeriod(kind, date);
    const DayBounds days = dayBounds(p.first, p.last);
    // The diary lists every appointment of the file, as the job cards and the
    // editor write them: the table's company and branch are not the diary's.
    Statement s(db, QStringLiteral("SELECT AppointmentID, FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo "
                                   "FROM Appointments WHERE (FromDateTime BETWEEN ? AND ?) OR (ToDateTime > ? AND "
                                   "FromDateTime < ?) ORDER BY FromDateTime, AppointmentID"));
    // Ending after the last day's first instant: bound with its time written,
    // so that an end stored as that midnight spelled out ("... 00:00:00", as
    // rows brought in from other files hold it) is not taken as later than it.
    s.bindAll({days.from, days.through, instantBound(p.last), Variant(p.first)});
    std::vector<DiaryAppointment> out;
    while (s.step()) out.push_back(diaryAppointmentOf(s));
    return out;
}

DiaryGrid::DiaryGrid(DiaryKind kind, const vb::Date &date, const std::vector<DiaryAppointment> &appointments)
    : m_kind(kind), m_date(date.datePart()), m_period(diaryPeriod(kind, date))
{
    const int days = m_period.days();
    for (int d = 0; d < days; ++d) {
        const vb::Date day = addDays(m_period.first, d);
        switch (kind) {
        case DiaryKind::Day:
            m_headings.push_back(QStringLiteral("Appointment Details"));
            break;
        case DiaryKind::Week:
            // The diary's own names of the days; the date alone is regional.
            m_headings.push_back(QString::fromLatin1(kWeekDays[vb::Weekday(day) - 1]) + QLatin1Char(' ') + shortDate(day));
            break;
        case DiaryKind::Month:
            m_headings.push_back(QString::number(d + 1));
            break;
        }
    }

    // Each appointment's day and slot, in start order.
    std::map<std::pair<int, int>, std::vector<const DiaryAppointment *>> placed; // (slot, day) -> in start order
    for (const DiaryAppointment &a : appointments) {
        int day = int((a.from.datePart().seconds() - m_period.first.seconds()) / kDay);
        int slot = slotOf(a.from);
        if (a.from < m_period.first) {
            day = 0;
            slot = 1;
        }
        if (day < 0 || day >= days) continue;
        placed[{slot, day}].push_back(&a);
    }

    // The rows of each slot, top to bottom: one to begin with. The days are
    // filled in order; a day's first appointment of the slot takes the slot's
    // top row as the earlier days left it, and each further one gets a row of
    // its own inserted on top, across the whole grid.
    const auto emptyRow = [days](int slot) {
        Row r;
        r.minutes = slot * 30;
        r.ids.assign(days, 0);
        r.texts.assign(days, QString());
        return r;
    };
    std::vector<std::vector<Row>> slotRows(kSlots + 1);
    for (int slot = 1; slot <= kSlots; ++slot) slotRows[slot].push_back(emptyRow(slot));
    for (const auto &[key, list] : placed) { // by slot, then by day
        const auto [slot, day] = key;
        std::vector<Row> &rows = slotRows[slot];
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) rows.insert(rows.begin(), emptyRow(slot));
            const DiaryAppointment &a = *list[i];
            rows.front().ids[day] = a.id;
            rows.front().texts[day] =
                    kind == DiaryKind::Day ? dayText(a) : kind == DiaryKind::Week ? weekText(a) : monthText(a);
        }
    }
    for (int slot = 1; slot <= kSlots; ++slot)
        for (Row &r : slotRows[slot]) m_rows.push_back(std::move(r));

    switch (kind) {
    case DiaryKind::Day:
        m_description = vb::Format(Variant(m_date), QStringLiteral("Long Date"));
        break;
    case DiaryKind::Week:
        m_description = QStringLiteral("Week %1 %2 - %3")
                                .arg(vb::DatePart(QStringLiteral("ww"), m_date))
                                .arg(shortDate(m_period.first), shortDate(m_period.last));
        break;
    case DiaryKind::Month:
        m_description = Locale::monthName(m_date.month()) + QLatin1Char(' ') + QString::number(m_date.year());
        break;
    }
}

QString DiaryGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    if (row == 0) {
        if (column == 0) return QStringLiteral("Time");
        if (column % 2 == 1) return {};
        return m_headings[std::size_t(column / 2 - 1)];
    }
    const Row &r = m_rows[std::size_t(row - 1)];
    if (column == 0) return timeLabel(r.minutes);
    const std::size_t day = std::size_t((column - 1) / 2);
    if (column % 2 == 1) return r.ids[day] ? QString::number(r.ids[day]) : QString();
    return r.texts[day];
}

bool DiaryGrid::isSlot(int row, int column) const
{
    return row >= 1 && row < rowCount() && column >= 1 && column < columnCount();
}

int DiaryGrid::slotMinutes(int row) const
{
    if (row < 1 || row >= rowCount()) return -1;
    return m_rows[std::size_t(row - 1)].minutes;
}

vb::Date DiaryGrid::dayOfColumn(int column) const
{
    if (column < 1) return m_period.first;
    return addDays(m_period.first, std::min((column - 1) / 2, m_period.days() - 1));
}

std::int64_t DiaryGrid::appointmentAt(int row, int column) const
{
    if (!isSlot(row, column)) return 0;
    return m_rows[std::size_t(row - 1)].ids[std::size_t((column - 1) / 2)];
}

bool DiaryGrid::find(std::int64_t id, int &row, int &column) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        for (std::size_t d = 0; d < m_rows[r].ids.size(); ++d)
            if (m_rows[r].ids[d] == id) {
                row = int(r) + 1;
                column = int(d) * 2 + 2;
                return true;
            }
    return false;
}

QString DiaryGrid::dayText(const DiaryAppointment &a)
{
    return shortDate(a.from) + QLatin1Char(' ') + clock12(a.from) + QStringLiteral(" - ") + endText(a) +
           QLatin1Char(' ') + textOf(a.customer) + QLatin1Char(' ') + textOf(a.details);
}

QString DiaryGrid::weekText(const DiaryAppointment &a)
{
    return textOf(a.customer) + QLatin1Char(' ') + textOf(a.details) + QLatin1Char(' ') + shortDate(a.from) +
           QLatin1Char(' ') + clock12(a.from) + QStringLiteral(" - ") + endText(a);
}

QString DiaryGrid::monthText(const DiaryAppointment &a)
{
    const QString rest = textOf(a.details) + QLatin1Char(' ') + shortDate(a.from) + QLatin1Char(' ') + clock12(a.from) +
                         QStringLiteral(" - ") + endText(a);
    // A code of blanks shows the details first; a Null code stands as NonBlankText's single blank.
    if (!a.customer.isNull() && a.customer.toText().trimmed().isEmpty()) return rest;
    return NonBlankText(a.customer) + QLatin1Char(' ') + rest;
}

QString DiaryGrid::timeLabel(int minutes)
{
    // The slot's time of day as a time value in text: the regional time
    // format, seconds included.
    return vb::CStr(Variant(vb::Date::fromSeconds(std::int64_t(minutes) * 60)));
}
