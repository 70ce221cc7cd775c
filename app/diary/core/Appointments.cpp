#include "diary/core/Appointments.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"

namespace {

vb::Date toMinute(const vb::Date &d) { return vb::Date::fromSeconds(d.seconds() - d.seconds() % 60); }

void setJobCardDate(Database &db, const QString &company, const QString &jobCardNo, const vb::Date &start)
{
    if (jobCardNo.trimmed().isEmpty()) return;
    db.execute(QStringLiteral("UPDATE JobCards SET [Date] = ? WHERE JobCardNo = ? AND CompanyCode = ?"),
               {Variant(start.datePart()), jobCardNo.trimmed(), company});
}

// The job card linked to a stored appointment takes its start date. The card
// is the one of the appointment's own company (the diary shows every
// company's appointments); an appointment without one is the session's.
void moveLinkedJobCard(Database &db, const QString &company, std::int64_t id, const vb::Date &start)
{
    Statement s(db, QStringLiteral("SELECT JobCardNo, CompanyCode FROM Appointments WHERE AppointmentID = ?"));
    s.bind(1, Variant(static_cast<long long>(id)));
    if (!s.step()) return;
    const QString jobCardNo = NonBlankText(s.value(0));
    const QString owner = NonBlankText(s.value(1)).trimmed();
    s.reset();
    setJobCardDate(db, owner.isEmpty() ? company : owner, jobCardNo, start);
}

} // namespace

QString customerCodeOf(const QString &customerText)
{
    const qsizetype tab = customerText.indexOf(QLatin1Char('\t'));
    return (tab >= 0 ? customerText.left(tab) : customerText).trimmed();
}

bool appointmentDetailsMissing(const AppointmentInput &in) { return in.details.trimmed().isEmpty(); }
bool appointmentCustomerMissing(const AppointmentInput &in) { return in.customerText.trimmed().isEmpty(); }
bool appointmentEndsBeforeStart(const AppointmentInput &in) { return toMinute(in.to) < toMinute(in.from); }

QStringList appointmentCustomerList(Database &db, const QString &company)
{
    // Every customer row of the company, whatever its branch: a code kept by
    // two branches under two names is found under either name.
    Statement s(db, QStringLiteral("SELECT Code, LedgName FROM Debtors WHERE CompanyCode = ? ORDER BY LedgName, Code, "
                                   "BranchCode"));
    s.bind(1, company);
    QStringList out;
    while (s.step()) out << NonBlankText(s.value(0)) + QLatin1Char('\t') + NonBlankText(s.value(1));
    return out;
}

std::optional<DiaryAppointment> readAppointment(Database &db, std::int64_t id)
{
    Statement s(db, QStringLiteral("SELECT AppointmentID, FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo "
                                   "FROM Appointments WHERE AppointmentID = ?"));
    s.bind(1, Variant(static_cast<long long>(id)));
    if (!s.step()) return std::nullopt;
    return diaryAppointmentOf(s);
}

std::int64_t saveAppointment(Database &db, const QString &company, const AppointmentInput &in)
{
    const vb::Date from = toMinute(in.from);
    const vb::Date to = toMinute(in.to);
    const QString code = customerCodeOf(in.customerText);
    const QString details = in.details.trimmed();
    Transaction t(db);
    std::int64_t id = in.id;
    const QString jobCardNo = in.jobCardNo.trimmed();
    if (id == 0 && !jobCardNo.isEmpty()) {
        db.execute(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo, "
                                  "CompanyCode, BranchCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(from), Variant(to), code, details, jobCardNo, company, in.branchCode});
        id = db.lastInsertRowId();
        setJobCardDate(db, company, jobCardNo, from);
        // The card names its appointment: its next save moves this one.
        db.execute(QStringLiteral("UPDATE JobCards SET AppointmentID = ? WHERE JobCardNo = ? AND CompanyCode = ?"),
                   {Variant(static_cast<long long>(id)), jobCardNo, company});
    } else if (id == 0) {
        db.execute(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES "
                                  "(?, ?, ?, ?)"),
                   {Variant(from), Variant(to), code, details});
        id = db.lastInsertRowId();
    } else {
        const Variant key(static_cast<long long>(id));
        Binds values{Variant(from), Variant(to), code, details, key};
        vb::Date start = from;
        // A field the clerk left as read that another clerk changed since keeps
        // the stored value; the start and end go together, as a move takes them.
        if (in.read)
            if (const std::optional<DiaryAppointment> now = readAppointment(db, id)) {
                const DiaryAppointment &read = *in.read;
                const bool timesAsRead = from == toMinute(read.from) && to == toMinute(read.to);
                if (timesAsRead && (now->from != read.from || now->to != read.to || now->hasEnd != read.hasEnd)) {
                    start = now->from;
                    values[0] = Variant(now->from);
                    values[1] = now->hasEnd ? Variant(now->to) : Variant::null();
                }
                if (code == customerCodeOf(read.customer.toText()) && now->customer != read.customer)
                    values[2] = now->customer;
                if (details == read.details.toText().trimmed() && now->details != read.details)
                    values[3] = now->details;
            }
        db.execute(QStringLiteral("UPDATE Appointments SET FromDateTime = ?, ToDateTime = ?, CustomerCode = ?, "
                                  "Details = ? WHERE AppointmentID = ?"),
                   values);
        moveLinkedJobCard(db, company, id, start);
    }
    t.commit();
    return id;
}

void deleteAppointment(Database &db, std::int64_t id)
{
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM Appointments WHERE AppointmentID = ?"), {Variant(static_cast<long long>(id))});
    t.commit();
}

MoveResult moveAppointment(Database &db, const QString &company, std::int64_t id, const vb::Date &newStart)
{
    Transaction t(db);
    const std::optional<DiaryAppointment> a = readAppointment(db, id);
    if (!a) return MoveResult::NotFound;
    const vb::Date start = toMinute(newStart);
    const std::int64_t shift = start.seconds() - toMinute(a->from).seconds();
    // An appointment without an end keeps none: the move invents no end time.
    const Variant end = a->hasEnd ? Variant(vb::Date::fromSeconds(toMinute(a->to).seconds() + shift)) : Variant::null();
    db.execute(QStringLiteral("UPDATE Appointments SET FromDateTime = ?, ToDateTime = ? WHERE AppointmentID = ?"),
               {Variant(start), end, Variant(static_cast<long long>(id))});
    moveLinkedJobCard(db, company, id, start);
    t.commit();
    return MoveResult::Moved;
}
