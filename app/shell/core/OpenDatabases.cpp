#include "shell/core/OpenDatabases.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/workspace.h"
#include "base/tav_error.h"
#include "errors/program_end.h"
#include "shell/core/program_state.h"
#include "schema/schema_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Opened {
    std::shared_ptr<Database> primary;
    std::shared_ptr<Database> reports;
    bool history[3] = {false, false, false};
    std::unique_ptr<CalendarService> calendar;
    std::unique_ptr<CompanySettings> current;
    std::unique_ptr<QTemporaryDir> workDir;
    QString workPath;
    int hook = 0;
};

Opened &opened()
{
    static Opened o;
    return o;
}

void requirePrimary()
{
    if (!opened().primary || !opened().primary->isOpen()) throwTavError(91, QStringLiteral("PrimaryDB"));
}

} // namespace

Database &PrimaryDB()
{
    requirePrimary();
    return *opened().primary;
}

std::shared_ptr<Database> PrimaryDBPtr()
{
    requirePrimary();
    return opened().primary;
}

bool PrimaryDBOpen() { return opened().primary && opened().primary->isOpen(); }

bool HistoryDBOpen(int n) { return (n == 1 || n == 2) && opened().history[n]; }

std::shared_ptr<Database> ReportsDB() { return opened().reports; }

CalendarService &calendarService()
{
    requirePrimary();
    Opened &o = opened();
    if (!o.calendar) {
        o.calendar = std::make_unique<CalendarService>(o.primary);
        o.calendar->setHistoryAttached(1, o.history[1]);
        o.calendar->setHistoryAttached(2, o.history[2]);
    }
    return *o.calendar;
}

CompanySettings companySettings(const QString &companyCode, const QString &branchCode)
{
    return CompanySettings(PrimaryDBPtr(), companyCode, branchCode);
}

CompanySettings &currentCompanySettings()
{
    requirePrimary();
    Opened &o = opened();
    const QString company = NormaliseCompanyCode(programState().CurrentCompanyCode);
    if (!o.current || o.current->companyCode() != company)
        o.current = std::make_unique<CompanySettings>(o.primary, company, MainBranchCode);
    return *o.current;
}

namespace OpenDatabases {

void openPrimary(const QString &path)
{
    Opened &o = opened();
    o.calendar.reset();
    o.current.reset();
    o.history[1] = o.history[2] = false;
    o.primary = namingFile(path, [&] {
        std::shared_ptr<Database> db = MainWorkspace().openDatabase(path);
        try {
            requireCurrentTemplate(*db);
        } catch (const TavError &) {
            db->close(); // a file of another version is not left open
            throw;
        }
        return db;
    });
    if (!o.hook)
        o.hook = registerShutdownHook(QStringLiteral("session work tables"), [] {
            Opened &op = opened();
            op.workDir.reset(); // removes the session's work-table file
        });
}

void attachHistory(int n, const QString &path)
{
    requirePrimary();
    Opened &o = opened();
    const QString schema = n == 1 ? History1Schema : History2Schema;
    namingFile(path, [&] {
        o.primary->attach(path, schema, AttachMode::ReadOnly);
        try {
            requireCurrentTemplate(*o.primary, schema);
        } catch (const TavError &) {
            o.primary->detach(schema); // a file of another version is not left attached
            throw;
        }
    });
    o.history[n] = true;
    if (o.calendar) o.calendar->setHistoryAttached(n, true);
}

void openReports(const QString &path)
{
    // Shared by every clerk: a posting's transaction never locks it.
    OpenOptions o;
    o.inTransactions = false;
    opened().reports = namingFile(path, [&] {
        std::shared_ptr<Database> db = MainWorkspace().openDatabase(path, o);
        try {
            requireCurrentTemplate(*db);
        } catch (const TavError &) {
            db->close();
            throw;
        }
        return db;
    });
}

void attachReportWork()
{
    requirePrimary();
    Opened &o = opened();
    if (!o.workDir) {
        o.workDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tav32-XXXXXX"));
        if (!o.workDir->isValid()) throwTavError(75, o.workDir->path());
    }
    o.workPath = o.workDir->filePath(QStringLiteral("rpt.db"));
    // The file is created here (an empty file is an empty database): a
    // connection opened without the create flag cannot attach with "create".
    {
        QFile f(o.workPath);
        if (!f.exists() && !f.open(QIODevice::WriteOnly)) throwTavError(75, o.workPath);
    }
    o.primary->attach(o.workPath, ReportWorkSchema, AttachMode::ReadWrite);
}

QString reportWorkPath() { return opened().workPath; }

void closeAll()
{
    Opened &o = opened();
    o.current.reset();
    o.calendar.reset();
    if (o.reports) o.reports->close();
    if (o.primary) o.primary->close();
    o.reports.reset();
    o.primary.reset();
    o.history[1] = o.history[2] = false;
    o.workDir.reset();
    o.workPath.clear();
}

} // namespace OpenDatabases
