#include "shell/forms/FirstRun.h"

#include "setup/keys.h"

#include "shell/core/CompanySettings.h"
#include "db/database.h"
#include "db/transaction.h"
#include "errors/handle_error.h"
#include "base/tav_error.h"
#include "platform/platform.h"
#include "shell/core/program_state.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/msg.h"

#include <QDir>
#include <QFileInfo>

namespace FirstRun {

namespace {
QString g_program;
int g_timeoutMs = kDefaultTavConfigTimeoutMs;

bool isProgram(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile() && fi.isExecutable();
}
} // namespace

QString tavConfigProgram()
{
    if (!g_program.isEmpty()) return g_program;
    const QString folder = platform::programFolder();
    for (const QString &candidate :
         {folder + QStringLiteral("/TavConfig"), folder + QStringLiteral("/../config/TavConfig")})
        if (isProgram(candidate)) return QDir::cleanPath(candidate);
    return QString();
}

void setTavConfigProgram(const QString &path) { g_program = path; }

void setTavConfigTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : kDefaultTavConfigTimeoutMs; }

int tavConfigTimeoutMs() { return g_timeoutMs; }

QStringList tavConfigArguments(bool iniOnly, const QString &iniPath)
{
    QStringList args{QStringLiteral("Auto")};
    if (iniOnly) args << QStringLiteral("INIONLY");
    args << QStringLiteral("INI=") + QFileInfo(iniPath).absoluteFilePath();
    return args;
}

bool runTavConfig(bool iniOnly, const QString &iniPath)
{
    const QString program = tavConfigProgram();
    if (program.isEmpty()) {
        Msg::show(
                StartupMessages::configurationNotCompleted(QStringLiteral("The program TavConfig cannot be found in ") +
                                                           platform::programFolder() + QStringLiteral(".")));
        return false;
    }
    const platform::RunResult r = platform::runAndWait(program, tavConfigArguments(iniOnly, iniPath), g_timeoutMs,
                                                       QFileInfo(program).absolutePath());
    if (r.succeeded()) return true;
    QString reason;
    switch (r.outcome) {
    case platform::RunResult::Outcome::FailedToStart:
        reason = QStringLiteral("TavConfig could not be started: ") + r.errorText;
        break;
    case platform::RunResult::Outcome::TimedOut:
        reason = QStringLiteral("TavConfig did not finish within %1 seconds and was stopped.").arg(g_timeoutMs / 1000);
        break;
    case platform::RunResult::Outcome::Crashed:
        reason = QStringLiteral("TavConfig ended abnormally: ") + r.errorText;
        break;
    case platform::RunResult::Outcome::Finished:
        reason = QStringLiteral("TavConfig reported a failure (exit code %1).").arg(r.exitCode);
        break;
    }
    Msg::show(StartupMessages::configurationNotCompleted(reason));
    return false;
}

void writeFirstCompanyRow(Database &db, const vb::Date &today)
{
    db.execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                              "EndOfFinPeriod, InvoiceType) VALUES (?, ?, ?, ?, ?, ?)"),
               {FirstCompanyCode, MainBranchCode, MainBranchName, PlaceholderCompanyName, Variant(today.datePart()),
                keys::setup::DefaultInvoiceType.toString()});
}

void emptyCalendarAndUsers(Database &db)
{
    db.execute(QStringLiteral("DELETE FROM FinancialCalendar"));
    db.execute(QStringLiteral("DELETE FROM Users WHERE CompanyCode = ?"), {FirstCompanyCode});
}

vb::Date initialCalendarBaseDate(const vb::Date &today)
{
    const QDate t = today.toQDate();
    return vb::Date(QDate(t.year(), t.month(), 1).addDays(-1));
}

vb::Date initialPeriodEndDate(const vb::Date &baseDate, int i)
{
    const QDate first = QDate(baseDate.year(), baseDate.month(), 1).addMonths(i);
    return vb::Date(QDate(first.year(), first.month(), first.daysInMonth()));
}

bool BuildInitialFinancialCalendar(Database &db, const vb::Date &today)
{
    const vb::Date base = initialCalendarBaseDate(today);
    try {
        // The periods belong to the company being set up (start-up sets it first).
        const QString companyCode = NormaliseCompanyCode(programState().CurrentCompanyCode);
        Transaction tx(db);
        for (int i = 1; i <= 12; ++i)
            db.execute(QStringLiteral(
                               "INSERT INTO FinancialCalendar (CompanyCode, Period, PeriodEndDate) VALUES (?, ?, ?)"),
                       {companyCode, i, Variant(initialPeriodEndDate(base, i))});
        tx.commit();
        return true;
    } catch (const TavError &e) {
        // The transaction has been rolled back by its destructor.
        HandleError(e, keys::location::CreateNewFinancialYear.toString());
        return false;
    }
}

void setEndOfFinPeriod(Database &db, const QString &companyCode, const vb::Date &endOfYear)
{
    const QString company = NormaliseCompanyCode(companyCode);
    const int changed = db.execute(
            QStringLiteral("UPDATE [Company Setup] SET EndOfFinPeriod = ? WHERE CompanyCode = ? AND BranchCode = ?"),
            {Variant(endOfYear), company, MainBranchCode});
    // Without a main branch row: the company's first row, never another company's.
    if (changed == 0)
        db.execute(QStringLiteral(
                           "UPDATE [Company Setup] SET EndOfFinPeriod = ? WHERE CompanyCode = ? AND ID = "
                           "(SELECT ID FROM [Company Setup] WHERE CompanyCode = ? ORDER BY BranchCode, ID LIMIT 1)"),
                   {Variant(endOfYear), company, company});
}

} // namespace FirstRun
