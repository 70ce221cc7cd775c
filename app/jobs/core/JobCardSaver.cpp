#include "jobs/core/JobCardSaver.h"

#include "jobs/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "value/locale.h"
#include "value/variant.h"

#include <QTime>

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

JobCardSaver::JobCardSaver(Database &db, std::function<int(const MsgRequest &)> ask,
                           std::function<void()> writePendingLine)
    : m_db(db), m_ask(std::move(ask)), m_writePendingLine(std::move(writePendingLine))
{}

SaveResult JobCardSaver::save(const JobCardHeader &h)
{
    m_message.reset();
    vb::Date date;
    if (!Locale::parseShortDate(h.dateText.trimmed(), date)) {
        m_message = JobMessages::invalidDate();
        return SaveResult::Refused;
    }
    date = date.datePart();
    const std::optional<int> time = parseTimeOfDay(h.timeText);
    const vb::Date now = m_now.value_or(vb::Date::now());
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
    const vb::Date moment = vb::Date::fromSeconds(date.seconds() + time.value_or(0));
    try {
        Transaction transaction(m_db);
        if (m_writePendingLine) m_writePendingLine();
        if (h.hasAppointment)
            m_db.execute(QStringLiteral("UPDATE Appointments SET FromDateTime = ?, ToDateTime = ?, Details = ? WHERE "
                                        "JobCardNo = ? AND CompanyCode = ?"),
                         {Variant(moment), Variant(moment), h.notes.trimmed(), number, h.company});
        else if (create)
            m_db.execute(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, "
                                        "JobCardNo, CompanyCode, BranchCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {Variant(moment), Variant(moment), customer, h.description.trimmed(), number, h.company,
                          h.branch});
        const Binds values = {h.branch, customer, Variant(date), h.serial.trimmed(), h.description.trimmed(), h.notes,
                              h.technician, h.complete, h.invoiced, h.costCentre.trimmed(),
                              h.customerOrderNo.trimmed(), h.category.trimmed(), h.salesAgent.trimmed(),
                              h.category.trimmed(), h.company, number};
        const int updated = m_db.execute(
                QStringLiteral("UPDATE JobCards SET BranchCode = ?, CustCode = ?, [Date] = ?, Details1 = ?, Details2 "
                               "= ?, Details3 = ?, Technicians = ?, Complete = ?, Invoiced = ?, JobCostCentre = ?, "
                               "CustomerOrderNo = ?, InternalOrderNo = ?, SalesAgent = ?, StoreCode = ? WHERE "
                               "CompanyCode = ? AND JobCardNo = ?"),
                values);
        if (updated == 0)
            m_db.execute(QStringLiteral("INSERT INTO JobCards (BranchCode, CustCode, [Date], Details1, Details2, "
                                        "Details3, Technicians, Complete, Invoiced, JobCostCentre, CustomerOrderNo, "
                                        "InternalOrderNo, SalesAgent, StoreCode, CompanyCode, JobCardNo) VALUES (?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         values);
        if (m_db.scalar(QStringLiteral("SELECT 1 FROM JobCardItems WHERE CompanyCode = ? AND JobCardNo = ?"),
                        {h.company, number})
                    .isNull())
            m_db.execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, "
                                        "UsedYesNo) VALUES (?, ?, ?, 'Blank Record', 0)"),
                         {h.company, h.branch, number});
        m_db.execute(QStringLiteral("UPDATE JobCards SET Cost = (SELECT COALESCE(money_sum(Cost * Quantity), 0) FROM "
                                    "JobCardItems i WHERE i.CompanyCode = JobCards.CompanyCode AND i.JobCardNo = "
                                    "JobCards.JobCardNo), SellPrice = (SELECT COALESCE(money_sum(SellPrice "
                                    "* Quantity), 0) FROM JobCardItems i WHERE i.CompanyCode = JobCards.CompanyCode AND "
                                    "i.JobCardNo = JobCards.JobCardNo) WHERE CompanyCode = ? AND JobCardNo = ?"),
                     {h.company, number});
        transaction.commit();
    } catch (const TavError &e) {
        m_message = JobMessages::errorUpdatingJobCard(e.description());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}
