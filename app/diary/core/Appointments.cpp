#include "diary/core/Appointments.h"

#include "db/database.h"
#include "db/others_changes.h"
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

AppointmentFields appointmentFieldsOf(const DiaryAppointment &a)
{
    AppointmentFields f;
    f.customerText = a.customer.isNull() ? QString() : a.customer.toText();
    f.details = a.details.isNull() ? QString() : a.details.toText();
    f.from = toMinute(a.from);
    f.to = toMinute(a.to);
    return f;
}

std::int64_t saveAppointment(Database &db, const QString &company, const AppointmentInput &in)
{
    Transaction t(db);
    AppointmentFields typed{in.customerText, in.details, toMinute(in.from), toMinute(in.to)};
    if (in.id != 0) {
        const std::optional<DiaryAppointment> stored = readAppointment(db, in.id);
        // Deleted meanwhile (by another clerk): nothing to change, and nothing
        // is made again under its number.
        if (!stored) return 0;
        if (in.asRead) {
            OthersChanges<AppointmentFields> merge(typed, *in.asRead, appointmentFieldsOf(*stored));
            merge.keep(&AppointmentFields::customerText);
            merge.keep(&AppointmentFields::details);
            // The start and end go together: a slot the clerk typed is
            // written whole (its end never lands before another start), one
            // left as read takes the stored slot whole.
            if (typed.from == in.asRead->from && typed.to == in.asRead->to) {
                typed.from = toMinute(stored->from);
                typed.to = toMinute(stored->to);
            }
        }
    }
    const vb::Date from = typed.from;
    const vb::Date to = typed.to;
    const QString code = customerCodeOf(typed.customerText);
    const QString details = typed.details.trimmed();
    std::int64_t id = in.id;
    const QString jobCardNo = in.jobCardNo.trimmed();
    if (id == 0 && !jobCardNo.isEmpty()) {
        db.execute(
                QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo, "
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
        db.execute(QStringLiteral("UPDATE Appointments SET FromDateTime = ?, ToDateTime = ?, CustomerCode = ?, "
                                  "Details = ? WHERE AppointmentID = ?"),
                   {Variant(from), Variant(to), code, details, key});
        moveLinkedJobCard(db, company, id, from);
    }
    t.commit();
    return id;
}

void deleteAppointment(Database &db, std::int64_t id)
{
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM Appointments WHERE AppointmentID = ?"),
               {Variant(static_cast<long long>(id))});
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
