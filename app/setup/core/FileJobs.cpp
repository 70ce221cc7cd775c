#include "setup/core/FileJobs.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/maintenance.h"
#include "db/sessions.h"
#include "schema/schema_builder.h"
#include "schema/schema_upgrade.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kTerminate = QStringLiteral("Tavora will now terminate.");

QString samePathKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool sameFile(const QString &a, const QString &b) { return samePathKey(a) == samePathKey(b); }

MsgRequest box(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK)
{
    return MsgRequest{title, text, icon, buttons, 0};
}

// The path cut before the first dot of its file name (folders with a dot keep it).
QString cutAtFirstDotOfName(const QString &path)
{
    const QFileInfo info(path);
    const qsizetype dot = info.fileName().indexOf(QLatin1Char('.'));
    if (dot < 0) return path;
    return path.left(path.size() - info.fileName().size() + dot);
}

QString failureText(const QString &what, const QString &path, const TavError &e)
{
    return what + QStringLiteral(" ") + path + QStringLiteral(" failed:\n\n") + e.description() +
           QStringLiteral("\n\n") + kTerminate;
}

} // namespace

QString restoreOldCopyPath(const QString &databasePath, const QDateTime &when)
{
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" before restore ") +
                               when.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")) + suffix);
}

std::vector<CompactTarget> compactTargets(const FileJobRequest &request)
{
    // The box's path as the checks and the question take it, without the blanks typed around it.
    const QString oldCopy = request.path.trimmed();
    std::vector<CompactTarget> targets{{request.databasePath, oldCopy}};
    const QString folder = QFileInfo(oldCopy).absolutePath();
    for (const QString &other : request.otherDatabases)
        targets.push_back({other, QDir(folder).filePath(QFileInfo(other).fileName())});
    return targets;
}

std::optional<MsgRequest> fileJobRefusal(const FileJobRequest &r)
{
    if (!r.pathStored) {
        switch (r.job) {
        case FileJob::Backup:
            return box(QStringLiteral("No Backup File Name Specified"),
                       QStringLiteral("You must specify a path and file name to backup to"), MsgIcon::Exclamation);
        case FileJob::Compact:
            return box(QStringLiteral("No Compact File Name Specified"),
                       QStringLiteral("You must specify a path and file name to copy the old database to"),
                       MsgIcon::Exclamation);
        case FileJob::Restore:
            return box(QStringLiteral("No File Name Specified To Restore From"),
                       QStringLiteral("You must specify a path and file name to restore from"), MsgIcon::Exclamation);
        }
    }
    const QString path = r.path.trimmed();
    if (path.isEmpty() || QFileInfo(path).isRelative())
        return box(QStringLiteral("Invalid Path"),
                   QStringLiteral("\"%1\" is not a full path and file name.").arg(r.path), MsgIcon::Exclamation);
    std::vector<CompactTarget> pairs;
    if (r.job == FileJob::Compact)
        pairs = compactTargets(r);
    else
        pairs.push_back({r.databasePath, path});
    // The databases no copy may land on: those of the job and, for the jobs
    // that write a copy (a restore only reads its file), the program's others.
    QStringList databases;
    for (const CompactTarget &db : pairs) databases << db.path;
    if (r.job != FileJob::Restore) databases << r.programDatabases;
    for (const CompactTarget &t : pairs) {
        for (const QString &db : databases)
            if (sameFile(t.oldCopy, db))
                return box(QStringLiteral("Invalid Path"),
                           QStringLiteral("%1 is the database %2 itself. Choose another path and file name.")
                                   .arg(t.oldCopy, db),
                           MsgIcon::Exclamation);
    }
    // Two databases whose old copies fall on one file: the later would
    // replace the earlier's old copy.
    for (std::size_t i = 0; i < pairs.size(); ++i)
        for (std::size_t j = i + 1; j < pairs.size(); ++j)
            if (sameFile(pairs[i].oldCopy, pairs[j].oldCopy))
                return box(QStringLiteral("Invalid Path"),
                           QStringLiteral("%1 would hold the old copies of both %2 and %3. Choose another path and "
                                          "file name.")
                                   .arg(pairs[i].oldCopy, pairs[i].path, pairs[j].path),
                           MsgIcon::Exclamation);
    return std::nullopt;
}

std::vector<MsgRequest> fileJobQuestions(const FileJobRequest &r)
{
    const QString path = r.path.trimmed();
    if (r.job == FileJob::Restore) {
        if (!QFileInfo(path).isFile()) return {};
        return {box(QStringLiteral("WARNING - OVERWRITE EXISTING DATABASE"),
                    QStringLiteral("Are you sure that you want to restore ") + path +
                            QStringLiteral(" as the active database for this company?\n\nAll existing data in the "
                                           "active database will be erased and replaced with the data contained in ") +
                            path + QStringLiteral("\n\nAre you sure that you want to continue?"),
                    MsgIcon::Critical, MsgButtons::YesNo)};
    }
    // Every file a copy would replace is asked about: the backup, and each old
    // copy of a compaction (those of the history and reports databases go into
    // the compact folder under their own names, where an earlier run left its own).
    QStringList copies;
    if (r.job == FileJob::Compact)
        for (const CompactTarget &t : compactTargets(r)) copies << t.oldCopy;
    else
        copies << path;
    std::vector<MsgRequest> questions;
    for (const QString &copy : copies)
        if (QFileInfo(copy).isFile())
            questions.push_back(box(QStringLiteral("WARNING - OVERWRITE FILE"),
                                    copy + QStringLiteral(" already exists! Do you want to overwrite this file?"),
                                    MsgIcon::Critical, MsgButtons::YesNo));
    return questions;
}

std::optional<MsgRequest> restoreFileRefusal(const QString &pathText)
{
    const QString path = pathText.trimmed();
    const QString title = QStringLiteral("Invalid Restore File");
    if (!QFileInfo(path).isFile())
        return box(title, QStringLiteral("%1 does not exist.").arg(path), MsgIcon::Exclamation);
    QString problem;
    try {
        if (!checkIntegrity(path).isEmpty()) {
            problem = QStringLiteral("is damaged");
        } else {
            OpenOptions o;
            o.readOnly = true;
            auto db = Database::open(path, o);
            // A file of an older version the start-up upgrades (a backup made
            // before the program was updated) is restored; the next start
            // upgrades it after keeping its own copy.
            const int version = templateVersion(*db);
            const TemplateStatus status = templateStatus(version);
            if (status != TemplateStatus::Current && status != TemplateStatus::Upgradable)
                problem = QStringLiteral("was made by another version of the program (template version %1, this "
                                         "program uses %2)")
                                  .arg(version)
                                  .arg(kSchemaVersion);
            else if (db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name "
                                               "IN ('Company Setup', 'DataMaintenance', 'DrsTrans')"))
                             .toLongLong() != 3)
                problem = QStringLiteral("is not a company database");
        }
    } catch (const TavError &e) {
        problem = QStringLiteral("cannot be read as a database (") + e.description() + QLatin1Char(')');
    }
    if (problem.isEmpty()) return std::nullopt;
    return box(title, QStringLiteral("%1 %2: it cannot be restored.").arg(path, problem), MsgIcon::Exclamation);
}

std::optional<MsgRequest> databaseInUseRefusal(Database &db, std::int64_t ownSessionId)
{
    QStringList names;
    for (const SessionRow &s : Sessions::liveSessions(db))
        if (s.sessionId != ownSessionId) names << (s.userName.isEmpty() ? s.hostName : s.userName);
    if (names.isEmpty()) return std::nullopt;
    return box(QStringLiteral("Database In Use"),
               QStringLiteral("Other users are working in this database: %1.").arg(names.join(QStringLiteral(", "))),
               MsgIcon::Exclamation);
}

MsgRequest shutdownQuestion()
{
    return box(QStringLiteral("WARNING - Tavora Shutdown"),
               QStringLiteral("In order to continue with this procedure you will be logged out of the program and "
                              "the database file will be closed.\nEnsure that all other users are out of the program "
                              "and that the database file is not in use before continuing!\nAre you sure that you "
                              "want to continue with this procedure?"),
               MsgIcon::Critical, MsgButtons::YesNo);
}

std::vector<MsgRequest> runFileJob(const FileJobRequest &r, const FileJobReport &report)
{
    const QString path = r.path.trimmed();
    std::vector<MsgRequest> out;
    const auto tell = [&out, &report](MsgRequest message, int target) {
        out.push_back(message);
        if (report) report(out.back(), target);
    };
    // The work of one step; its failure as the message that reports it. The
    // messages are handed on outside the step, so that nothing the one who
    // shows them does is taken for a failure of the files.
    const auto failureOf = [](const QString &what, const QString &file, const QString &title,
                              const std::function<void()> &step) -> std::optional<MsgRequest> {
        try {
            step();
        } catch (const TavError &e) {
            return box(title, failureText(what, file, e), MsgIcon::Critical);
        }
        return std::nullopt;
    };
    switch (r.job) {
    case FileJob::Backup:
    case FileJob::Restore: {
        const bool backup = r.job == FileJob::Backup;
        const std::optional<MsgRequest> failed = failureOf(
                backup ? QStringLiteral("The backup of") : QStringLiteral("The restore of"), r.databasePath,
                backup ? QStringLiteral("Backup Failed") : QStringLiteral("Restore Failed"), [&] {
                    if (backup) {
                        backupDatabase(r.databasePath, path);
                        return;
                    }
                    // The database being replaced is kept first: a wrong restore
                    // file must not cost the company its data. No copy, no restore.
                    backupDatabase(r.databasePath, restoreOldCopyPath(r.databasePath, QDateTime::currentDateTime()));
                    restoreDatabase(path, r.databasePath);
                });
        const QString done =
                backup ? QStringLiteral("succesfully backed up to") : QStringLiteral("succesfully replaced with by");
        tell(failed ? *failed
                    : box(QStringLiteral("Backup Succesfull"),
                          r.databasePath + QStringLiteral("\n\n") + done + QStringLiteral("\n\n") + path +
                                  QStringLiteral("\n\n") + kTerminate,
                          MsgIcon::Information),
             0);
        return out;
    }
    case FileJob::Compact: {
        const std::vector<CompactTarget> targets = compactTargets(r);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const CompactTarget &t = targets[i];
            // The old copy first: the compaction itself never deletes the only copy.
            if (auto failed =
                        failureOf(QStringLiteral("The compaction of"), t.path, QStringLiteral("Compact Failed"), [&] {
                            backupDatabase(t.path, t.oldCopy);
                            compactDatabase(t.path);
                        })) {
                tell(*failed, int(i));
                break;
            }
            tell(box(QStringLiteral("Compact Succesfull"),
                     t.oldCopy + QStringLiteral("\n\nsuccesfully compacted to\n\n") + cutAtFirstDotOfName(t.path),
                     MsgIcon::Information),
                 int(i));
        }
        tell(box(QStringLiteral("Tavora"), kTerminate, MsgIcon::None), -1);
        return out;
    }
    }
    return out;
}
