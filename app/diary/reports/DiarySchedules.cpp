#include "diary/reports/DiarySchedules.h"

#include "ui/WaitCursor.h"
#include "diary/core/DiaryGrid.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "errors/trap.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "value/day_bounds.h"
#include "value/format.h"
#include "value/locale.h"

namespace {

constexpr std::int64_t kDay = 86400;
const QString kTitle = QStringLiteral("Weekly Schedule");

vb::Date addDays(const vb::Date &d, int days) { return vb::Date::fromSeconds(d.seconds() + std::int64_t(days) * kDay); }

void registerMonthHeader()
{
    // "05 Monday": the day of the month with two digits and its weekday.
    registerReportFunction(QStringLiteral("MonthlySchedule"), QStringLiteral("DayOfMonthColumnHeader"),
                           [](const ReportRow &r) {
                               const int day = int(r.value(QStringLiteral("DayOfMonth")).toLongLong());
                               const int year = int(r.param(QStringLiteral("Year")).toLongLong());
                               const int month = int(r.param(QStringLiteral("Month")).toLongLong());
                               const vb::Date d(year, month, day);
                               return Variant(QStringLiteral("%1 %2").arg(day, 2, 10, QLatin1Char('0'))
                                                      .arg(Locale::dayName(vb::Weekday(d))));
                           });
}

} // namespace

bool stageMonthsAppointments(Database &db, const QString &company, const vb::Date &date)
{
    // Cleared as every report's work table is (a failure there is reported
    // by the clearing itself), before the rows are written.
    if (!DropReportsTable(db, QStringLiteral("MonthsAppointments"))) return false;
    const DiaryPeriod month = diaryPeriod(DiaryKind::Month, date);
    Transaction t(db);
    db.execute(QStringLiteral("CREATE TABLE rpt.MonthsAppointments (DayOfMonth INTEGER, Expr1 TEXT, CustomerCode "
                              "TEXT, FirstOfLedgName TEXT, CountOfAppointmentID INTEGER)"));
    struct Row {
        int day;
        vb::Date first;
        QString code, name;
        long long count;
    };
    std::vector<Row> rows;
    {
        // Each code of the company once (the name of its lowest branch), so a code
        // kept in several branches counts its appointments once.
        Statement s(db, QStringLiteral("SELECT CAST(strftime('%d', a.FromDateTime) AS INTEGER) AS DayOfMonth, "
                                       "MIN(a.FromDateTime), a.CustomerCode, c.LedgName, COUNT(a.AppointmentID) FROM "
                                       "Appointments AS a INNER JOIN (SELECT Code, LedgName, MIN(BranchCode) FROM "
                                       "Debtors WHERE CompanyCode = ? GROUP BY Code) AS c ON c.Code = a.CustomerCode "
                                       "WHERE a.FromDateTime >= ? AND a.FromDateTime < ? GROUP BY DayOfMonth, "
                                       "a.CustomerCode"));
        const DayBounds days = dayBounds(month.first, month.last);
        s.bindAll({company, days.from, days.before});
        while (s.step())
            rows.push_back({int(s.readInt64(0)), s.value(1).toDate(), s.readText(2), s.readText(3), s.readInt64(4)});
    }
    for (const Row &r : rows)
        db.execute(QStringLiteral("INSERT INTO rpt.MonthsAppointments (DayOfMonth, Expr1, CustomerCode, "
                                  "FirstOfLedgName, CountOfAppointmentID) VALUES (?, ?, ?, ?, ?)"),
                   {r.day, vb::Format(Variant(r.first), QStringLiteral("Short Time")), r.code, r.name, r.count});
    for (int d = 1; d <= month.days(); ++d)
        db.execute(QStringLiteral("INSERT INTO rpt.MonthsAppointments (DayOfMonth, Expr1) VALUES (?, '08:00')"), {d});
    t.commit();
    return true;
}

namespace {

bool runSchedule(Database &db, const QString &viewText, const vb::Date &date, const QString &pdfPath,
                 WaitCursor &hourglass)
{
    const QString company = programState().CurrentCompanyCode;
    const std::optional<DiaryKind> kind = diaryKindOf(viewText);
    ReportJob job;
    if (kind == DiaryKind::Day) {
        job.open(QStringLiteral("DaySchedule"));
        const DayBounds day = dayBounds(date);
        job.setSelection(eq(QStringLiteral("CompanyCode"), company) && ge(QStringLiteral("JobDate"), day.from) &&
                         lt(QStringLiteral("JobDate"), day.before));
    } else if (kind == DiaryKind::Month) {
        if (!stageMonthsAppointments(db, company, date)) return false;
        registerMonthHeader();
        job.open(QStringLiteral("MonthlySchedule"));
        job.setParam(QStringLiteral("Year"), Variant(date.year()));
        job.setParam(QStringLiteral("Month"), Variant(date.month()));
        job.setParam(QStringLiteral("ReportDetails"),
                     Variant(Locale::monthName(date.month()) + QLatin1Char(' ') + QString::number(date.year())));
    } else {
        // The week from its Monday 00:00 up to and including the next Monday
        // 00:00, however a row holds that midnight; another text: the month's
        // first day 00:00 to its last day 00:00.
        const DiaryPeriod p = diaryPeriod(kind ? *kind : DiaryKind::Month, date);
        const vb::Date end = kind ? addDays(p.first, 7) : p.last;
        job.open(QStringLiteral("WeeklySchedule"));
        job.setParam(QStringLiteral("CompanyCode"), Variant(company));
        job.setSelection(ge(QStringLiteral("FromDateTime"), dayBounds(p.first).from) &&
                         le(QStringLiteral("FromDateTime"), instantBound(end)));
    }
    job.setParam(QStringLiteral("CompanyName"), Variant(currentCompanySettings().CompanyName().trimmed()));
    if (pdfPath.isEmpty()) {
        job.outputToWindow(kTitle);
        // The printer is chosen with the ordinary pointer.
        hourglass.off();
        if (!job.choosePrinter()) return false;
        hourglass.on();
    } else {
        job.outputToPdf(pdfPath);
    }
    if (kind == DiaryKind::Month) job.ConnectReportToReportsDB(db.shared_from_this());
    else job.ConnectReportToCompanyDB(db.shared_from_this());
    const bool printed = job.run();
    job.close();
    return printed;
}

} // namespace

bool printDiarySchedule(Database &db, const QString &viewText, const vb::Date &date, const QString &pdfPath)
{
    // Every kind of schedule reports a failure (a missing layout, a work table
    // that cannot be written) to the error handler as "Weekly Schedule"; a
    // retry runs the print again, any other answer leaves it unprinted.
    WaitCursor hourglass;
    TrapPolicy policy;
    policy.onError = [&hourglass](const TavError &) { hourglass.off(); };
    policy.beforeRetry = [&hourglass] { hourglass.on(); };
    policy.action = reportTrapAction;
    bool printed = false;
    trap(kTitle, [&] { printed = runSchedule(db, viewText, date, pdfPath, hourglass); }, policy);
    return printed;
}
