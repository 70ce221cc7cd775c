#include "jobs/core/JobCardSaver.h"

#include "jobs/core/JobCardNumbers.h"
#include "jobs/core/JobCardRecord.h"
#include "jobs/messages.h"
#include "stock/core/MovementRows.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/others_changes.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/locale.h"
#include "value/variant.h"

#include <QTime>

#include <algorithm>

std::optional<int> parseTimeOfDay(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const char *const formats[] = {"h:mm", "h:mm:ss", "h:mm AP", "h:mm:ss AP", "h:mmAP", "hh:mm ap"};
    for (const char *f : formats) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(f));
        if (time.isValid()) return time.msecsSinceStartOfDay() / 1000;
    }
    return std::nullopt;
}

namespace {

// The seconds from an appointment's start to its end (0 when either is missing
// or unreadable, or the end lies before the start). Taken in SQL, which reads
// a moment stored in any of its text forms (with or without seconds) and a
// day serial alike (a difference of serials is one of days), so an
// appointment written by another tool never stops the card's save.
std::int64_t jobAppointmentLength(Database &db, const QString &company, std::int64_t id)
{
    const Variant length = db.scalar(
            QStringLiteral("SELECT CAST(ROUND((julianday(ToDateTime) - julianday(FromDateTime)) * 86400) AS INTEGER) "
                           "FROM Appointments WHERE AppointmentID = ? AND CompanyCode = ?"),
            {Variant(static_cast<long long>(id)), company});
    return length.isNull() ? 0 : std::max<std::int64_t>(0, length.toLongLong());
}

// The header to write: a field the clerk left as it was read takes the card's
// stored value now, so a change another clerk saved to it meanwhile is kept;
// a field the clerk changed keeps the clerk's value (the last save wins).
JobCardHeader withOthersChanges(Database &db, const JobCardHeader &shown, const JobCardHeader &read)
{
    const std::optional<JobCardRecord> stored = readJobCard(db, shown.company, shown.number);
    if (!stored) return shown;
    const JobCardHeader &now = stored->header;
    JobCardHeader h = shown;
    OthersChanges<JobCardHeader> merge(h, read, now);
    merge.keep(&JobCardHeader::branch);
    if (!shown.customerChanged) merge.keep(&JobCardHeader::customer);
    // The day and time move the appointment together: left both as read,
    // they follow the card (and its appointment) as stored.
    if (shown.dateText == read.dateText && shown.timeText == read.timeText) {
        h.dateText = now.dateText;
        h.timeText = now.timeText;
    }
    for (QString JobCardHeader::*text :
         {&JobCardHeader::serial, &JobCardHeader::technician, &JobCardHeader::description, &JobCardHeader::notes,
          &JobCardHeader::costCentre, &JobCardHeader::customerOrderNo, &JobCardHeader::category,
          &JobCardHeader::salesAgent})
        merge.keep(text);
    merge.keep(&JobCardHeader::complete);
    merge.keep(&JobCardHeader::invoiced);
    // An appointment made for the card since it was read (by another clerk's
    // save of the card, or in the diary) is the card's: the save moves it
    // rather than asking to create one, which would give the card a second.
    // A time left as read takes the appointment's.
    if (!shown.hasAppointment && now.hasAppointment) {
        h.hasAppointment = true;
        if (shown.timeText == read.timeText) h.timeText = now.timeText;
    }
    return h;
}

} // namespace

std::optional<std::int64_t> jobCardAppointment(Database &db, const QString &company, const QString &number)
{
    // The appointment the card names, while it still carries the card's number.
    const Variant named = db.scalar(QStringLiteral("SELECT a.AppointmentID FROM JobCards c JOIN Appointments a ON "
                                                   "a.AppointmentID = c.AppointmentID AND a.JobCardNo = c.JobCardNo AND "
                                                   "a.CompanyCode = c.CompanyCode WHERE c.CompanyCode = ? AND "
                                                   "c.JobCardNo = ?"),
                                    {company, number});
    if (!named.isNull()) return named.toLongLong();
    const Variant first = db.scalar(QStringLiteral("SELECT MIN(AppointmentID) FROM Appointments WHERE JobCardNo = ? AND "
                                                   "CompanyCode = ?"),
                                    {number, company});
    if (first.isNull()) return std::nullopt;
    return first.toLongLong();
}

JobCardSaver::JobCardSaver(Database &db, std::function<int(const MsgRequest &)> ask,
                           std::function<void()> writePendingLine)
    : m_db(db), m_ask(std::move(ask)), m_writePendingLine(std::move(writePendingLine))
{}

SaveResult JobCardSaver::save(const JobCardHeader &shown, const std::optional<JobCardHeader> &read)
{
    m_message.reset();
    const JobCardHeader h = read ? withOthersChanges(m_db, shown, *read) : shown;
    vb::Date date;
    if (!Locale::parseShortDate(h.dateText.trimmed(), date)) {
        m_message = JobMessages::invalidDate();
        return SaveResult::Refused;
    }
    date = date.datePart();
    const std::optional<int> time = parseTimeOfDay(h.timeText);
    const vb::Date now = m_now.value_or(vb::Date::now());
    // A card read from file that another clerk deleted since is not made
    // again under its number by this save (nor its pending line written).
    if (read && !JobCardExists(m_db, h.company, h.number.trimmed())) {
        m_message = JobMessages::jobCardMissing();
        return SaveResult::Refused;
    }
    bool create = false;
    if (!h.hasAppointment && date > now) create = m_ask(JobMessages::createFutureAppointment()) == vbYes;
    if (h.hasAppointment && !time) {
        m_message = JobMessages::invalidTime();
        return SaveResult::Refused;
    }
    if (!h.hasAppointment && !create && time) create = m_ask(JobMessages::createPastAppointment()) == vbYes;
    const QString number = h.number.trimmed();
    const QString customer = h.customer.trimmed();
    if (h.customerChanged &&
        m_db.scalar(QStringLiteral("SELECT 1 FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                    {h.company, h.branch, customer})
                .isNull()) {
        m_message = JobMessages::invalidCustomerInBranch(customer, h.branch);
        return SaveResult::Refused;
    }
    // The appointment is made to the minute: seconds typed into the time are dropped.
    const vb::Date moment = vb::Date::fromSeconds(date.seconds() + time.value_or(0) / 60 * 60);
    try {
        // The line being typed is written first, on its own, as the grid
        // writes a line it leaves: a header write that fails and rolls back
        // must not take with it a line the grid now counts as written.
        if (m_writePendingLine) m_writePendingLine();
        Transaction transaction(m_db);
        // The card's appointment moves to the card's day and time and keeps
        // its length; the details typed into it stay unless the card's notes
        // say something. A new one starts and ends at the card's moment.
        std::optional<std::int64_t> appointment;
        if (h.hasAppointment) {
            appointment = jobCardAppointment(m_db, h.company, number);
            if (appointment) {
                const Variant key(static_cast<long long>(*appointment));
                const vb::Date end = vb::Date::fromSeconds(moment.seconds() +
                                                           jobAppointmentLength(m_db, h.company, *appointment));
                const QString notes = h.notes.trimmed();
                m_db.execute(QStringLiteral("UPDATE Appointments SET FromDateTime = ?, ToDateTime = ?, Details = "
                                            "COALESCE(?, Details) WHERE AppointmentID = ? AND CompanyCode = ?"),
                             {Variant(moment), Variant(end), notes.isEmpty() ? Variant() : Variant(notes), key,
                              h.company});
            }
        } else if (create) {
            m_db.execute(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, "
                                        "JobCardNo, CompanyCode, BranchCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {Variant(moment), Variant(moment), customer, h.description.trimmed(), number, h.company,
                          h.branch});
            appointment = m_db.lastInsertRowId();
        }
        // The texts are written as every writer of the card's text columns
        // leaves them (trimmed, a single blank for nothing); the notes and the
        // technician as typed.
        const auto text = [](const QString &t) { return NonBlankText(Variant(t)); };
        const Binds values = {h.branch, customer, Variant(date), text(h.serial), text(h.description), h.notes,
                              h.technician, h.complete, h.invoiced, text(h.costCentre), text(h.customerOrderNo),
                              text(h.category), text(h.salesAgent), text(h.category), h.company, number};
        const int updated = m_db.execute(
                QStringLiteral("UPDATE JobCards SET BranchCode = ?, CustCode = ?, [Date] = ?, Details1 = ?, Details2 "
                               "= ?, Details3 = ?, Technicians = ?, Complete = ?, Invoiced = ?, JobCostCentre = ?, "
                               "CustomerOrderNo = ?, InternalOrderNo = ?, SalesAgent = ?, StoreCode = ? WHERE "
                               "CompanyCode = ? AND JobCardNo = ?"),
                values);
        if (updated == 0 && read) {
            // Deleted between the check above and this write: nothing is kept.
            transaction.rollback();
            m_message = JobMessages::jobCardMissing();
            return SaveResult::Refused;
        }
        if (updated == 0)
            m_db.execute(QStringLiteral("INSERT INTO JobCards (BranchCode, CustCode, [Date], Details1, Details2, "
                                        "Details3, Technicians, Complete, Invoiced, JobCostCentre, CustomerOrderNo, "
                                        "InternalOrderNo, SalesAgent, StoreCode, CompanyCode, JobCardNo) VALUES (?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         values);
        if (appointment)
            m_db.execute(QStringLiteral("UPDATE JobCards SET AppointmentID = ? WHERE CompanyCode = ? AND JobCardNo = ?"),
                         {Variant(static_cast<long long>(*appointment)), h.company, number});
        if (m_db.scalar(QStringLiteral("SELECT 1 FROM JobCardItems WHERE CompanyCode = ? AND JobCardNo = ?"),
                        {h.company, number})
                    .isNull())
            // The placeholder line stands in the card's own branch: an invoice
            // made from the card takes its branch from the lines (the first
            // line's, when the card is invoiced as one line), and with strict
            // branch control posts the sales to that branch's accounts.
            m_db.execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, "
                                        "UsedYesNo) VALUES (?, ?, ?, 'Blank Record', 0)"),
                         {h.company, h.branch, number});
        refreshJobCardTotals(m_db, h.company, number);
        transaction.commit();
    } catch (const TavError &e) {
        m_message = JobMessages::errorUpdatingJobCard(e.description());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}
