#include "schema/schema_upgrade.h"

#include "db/database.h"
#include "db/sessions.h"
#include "errors/error_texts.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::function<void(Database &, TemplateKind, int)> &stepHook()
{
    static std::function<void(Database &, TemplateKind, int)> hook;
    return hook;
}

// A step that converts values in code, for a kind and the version it upgrades from.
struct CodeStep {
    TemplateKind kind;
    int from;
    void (*run)(Database &);
};

// None yet: every change so far is plain SQL.
const std::vector<CodeStep> &codeSteps()
{
    static const std::vector<CodeStep> steps;
    return steps;
}

QString folderOf(TemplateKind kind)
{
    switch (kind) {
    case TemplateKind::Company:
        return QStringLiteral("company");
    case TemplateKind::Reports:
        return QStringLiteral("reports");
    case TemplateKind::History:
        return QStringLiteral("history");
    }
    return {};
}

// The step of one template folder (its SQL file, then its code step).
void runOwnStep(Database &db, TemplateKind kind, int from)
{
    QFile file(QStringLiteral(":/schema/upgrade/%1/to%2.sql").arg(folderOf(kind)).arg(from + 1));
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw TavError(5, errorDescription(5), QStringLiteral("cannot read %1").arg(file.fileName()));
        db.executeScript(generateSql(QString::fromUtf8(file.readAll())));
    }
    for (const CodeStep &step : codeSteps())
        if (step.kind == kind && step.from == from) step.run(db);
}

// The first live session of a file that keeps sessions, if any.
std::optional<SessionRow> liveSession(Database &db)
{
    if (!db.tableExists(QStringLiteral("Sessions"))) return std::nullopt;
    const std::vector<SessionRow> live = Sessions::liveSessions(db);
    if (live.empty()) return std::nullopt;
    return live.front();
}

UpgradeOutcome inUse(UpgradeOutcome out, const SessionRow &row, const QString &path)
{
    out.result = UpgradeOutcome::Result::InUse;
    out.user = row.userName;
    out.error = TavError(3045, errorDescription(3045), QStringLiteral("%1 on %2").arg(row.userName, row.hostName));
    out.error->setFile(path);
    return out;
}

} // namespace

TemplateStatus templateStatus(int version)
{
    if (version == 0) return TemplateStatus::NotFromTemplates;
    if (version == kSchemaVersion) return TemplateStatus::Current;
    if (version > kSchemaVersion) return TemplateStatus::TooNew;
    return version < kOldestUpgradableVersion ? TemplateStatus::TooOld : TemplateStatus::Upgradable;
}

int fileTemplateVersion(const QString &path)
{
    OpenOptions o;
    o.readOnly = true;
    auto db = namingFile(path, [&] { return Database::open(path, o); });
    return namingFile(path, [&] { return templateVersion(*db); });
}

QString upgradeBackupPath(const QString &path, int version, const QDateTime &when)
{
    return QStringLiteral("%1.v%2.%3.bak").arg(path).arg(version).arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

void runUpgradeStep(Database &db, TemplateKind kind, int from)
{
    // A history file is a whole company file of an earlier year: the company's step, then its own.
    if (kind == TemplateKind::History) runOwnStep(db, TemplateKind::Company, from);
    runOwnStep(db, kind, from);
}

UpgradeOutcome upgradeDatabaseFile(const QString &path, TemplateKind kind, const QString &backupPath)
{
    UpgradeOutcome out;
    const auto failed = [&](UpgradeOutcome::Result result, const TavError &e) {
        out.result = result;
        out.error = e;
        if (out.error->file().isEmpty()) out.error->setFile(path);
        return out;
    };

    // 1. Nobody else in the file: a live session names its user; a program
    // without a session that holds the file keeps the exclusive open from it.
    try {
        {
            OpenOptions o;
            o.readOnly = true;
            auto reader = Database::open(path, o);
            out.fromVersion = out.version = templateVersion(*reader);
            if (const auto row = liveSession(*reader)) return inUse(out, *row, path);
        }
        if (templateStatus(out.fromVersion) != TemplateStatus::Upgradable)
            return failed(UpgradeOutcome::Result::Refused,
                          TavError(3265, QStringLiteral("The file is of template %1, which this program does not "
                                                        "upgrade.")
                                                 .arg(out.fromVersion)));
    } catch (const TavError &e) {
        const bool held = e.number() == 3356 || e.number() == 3045;
        return failed(held ? UpgradeOutcome::Result::InUse : UpgradeOutcome::Result::Refused, e);
    }

    std::shared_ptr<Database> db;
    try {
        OpenOptions o;
        o.exclusive = true;
        db = Database::open(path, o);
        // A session that logged in between the two looks.
        if (const auto row = liveSession(*db)) {
            db->close();
            return inUse(out, *row, path);
        }
    } catch (const TavError &e) {
        return failed(UpgradeOutcome::Result::InUse, e);
    }

    // 2. The copy, before anything changes.
    try {
        if (QFileInfo::exists(backupPath)) throw TavError(58, errorDescription(58), backupPath);
        db->backupTo(backupPath);
        out.backupPath = backupPath;
    } catch (const TavError &e) {
        db->close();
        TavError named = e;
        named.setFile(backupPath);
        return failed(UpgradeOutcome::Result::BackupFailed, named);
    }

    // 3. The steps, one transaction each.
    for (int from = out.fromVersion; from < kSchemaVersion; ++from) {
        try {
            db->beginTrans();
            runUpgradeStep(*db, kind, from);
            if (stepHook()) stepHook()(*db, kind, from);
            db->executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(from + 1));
            db->commitTrans();
            out.version = from + 1;
        } catch (const TavError &e) {
            db->rollbackAll();
            db->close();
            return failed(UpgradeOutcome::Result::StepFailed, e);
        } catch (const std::exception &e) {
            db->rollbackAll();
            db->close();
            return failed(UpgradeOutcome::Result::StepFailed,
                          TavError(51, errorDescription(51), QString::fromLocal8Bit(e.what())));
        }
    }
    db->close();
    return out;
}

void setUpgradeStepHook(std::function<void(Database &, TemplateKind, int from)> hook)
{
    stepHook() = std::move(hook);
}
