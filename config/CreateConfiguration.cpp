#include "CreateConfiguration.h"

#include "ConfigDatabase.h"
#include "DesktopEntry.h"

#include "errors/error_texts.h"
#include "base/tav_error.h"
#include "db/database.h"
#include "db/sessions.h"
#include "ini/ini_file.h"
#include "ini/tav_ini_config.h"
#include "messages.h"
#include "ui/msg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iterator>
#include <tuple>
#include <utility>

using TavConfigMessages::ConfigFile;

namespace {

const QString kDataBases = QStringLiteral("DataBases");

enum class Decision { Replace, Keep, Stop };

// Whether a file at path is to be replaced (written, for the configuration
// file). Any file present counts, hidden ones too, so nothing is replaced
// without the question. Unattended runs ask nothing and replace nothing but
// the configuration file's three keys.
Decision decide(const QString &boxText, const QString &path, ConfigFile file, bool unattended)
{
    if (!QFileInfo::exists(path)) return Decision::Replace;
    if (unattended) return file == ConfigFile::IniFile ? Decision::Replace : Decision::Keep;
    const int answer = Msg::show(TavConfigMessages::overwriteFile(boxText, file));
    if (answer == vbYes) return Decision::Replace;
    if (answer == vbNo) return Decision::Keep;
    return Decision::Stop;
}

// One of the four paths after its check: trimmed, and what is to be done with it.
struct PathStep {
    QString path;
    Decision decision = Decision::Stop;
};

// Steps 2 to 5 for one box: a blank box stops with its message; a file present
// gets the overwrite question (whose Cancel stops). False when the run stops.
// A path typed relative to the folder this program runs in is taken in full:
// the configuration file must name the files made here, wherever the main
// program is started from.
bool checkPath(const QString &boxText, ConfigFile file, MsgRequest (*blankMessage)(), bool unattended, PathStep &step)
{
    step.path = boxText.trimmed();
    if (step.path.isEmpty()) {
        Msg::show(blankMessage());
        return false;
    }
    step.path = QFileInfo(step.path).absoluteFilePath();
    step.decision = decide(boxText, step.path, file, unattended);
    return step.decision != Decision::Stop;
}

// The file a path names, however it was typed (a relative path, "." or ".."
// steps, a link to it), so that two boxes naming one file are seen as one.
QString sameFileKey(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

// Two of the four paths naming one file would have one written over the other
// (the configuration file's keys into the company database, the reports
// database over the company database, error lines appended to a database).
// False, after its message, when that is so.
bool pathsAreDistinct(const PathStep &primary, const PathStep &ini, const PathStep &reports, const PathStep &errorFile)
{
    const std::pair<const PathStep *, const char *> steps[] = {{&primary, "Primary Database"},
                                                               {&ini, "INI File"},
                                                               {&reports, "Reports Database"},
                                                               {&errorFile, "Error Log"}};
    for (std::size_t i = 0; i < std::size(steps); ++i)
        for (std::size_t j = i + 1; j < std::size(steps); ++j)
            if (sameFileKey(steps[i].first->path) == sameFileKey(steps[j].first->path)) {
                Msg::show(TavConfigMessages::sameFileTwice(QString::fromLatin1(steps[j].second),
                                                           QString::fromLatin1(steps[i].second)));
                return false;
            }
    return true;
}

// The accounts program reads each path of the configuration file into a field
// of fixed width (a database path keeps at most 79 characters, the error log's
// 119): a longer path would be read back cut and its file not found. False,
// after its message, when a path is longer than its field holds.
bool pathsFitTheirFields(const PathStep &primary, const PathStep &reports, const PathStep &errorFile)
{
    const std::tuple<const PathStep *, const char *, int> steps[] = {
            {&primary, "Primary Database", TavIniWidth::DataBasePath - 1},
            {&reports, "Reports Database", TavIniWidth::DataBasePath - 1},
            {&errorFile, "Error Log", TavIniWidth::ErrFile - 1}};
    for (const auto &[step, what, most] : steps)
        if (step->path.size() > most) {
            Msg::show(TavConfigMessages::locationTooLong(QString::fromLatin1(what), step->path, most));
            return false;
        }
    return true;
}

// The file error of a path that cannot be written: 76 when its folder is missing, else 75.
[[noreturn]] void throwFileError(const QString &path)
{
    const long number = QFileInfo(path).absoluteDir().exists() ? 75 : 76;
    throw TavError(number, errorDescription(number), path);
}

void writeIniKeys(const QString &iniPath, const QString &primary, const QString &reports, const QString &errorFile)
{
    const std::pair<QString, QString> keys[] = {{QStringLiteral("PrimaryDataBase"), primary},
                                                {QStringLiteral("ReportsDataBase"), reports},
                                                {QStringLiteral("PathToErrFile"), errorFile}};
    for (const auto &[key, value] : keys)
        if (!IniFile::writeString(iniPath, kDataBases, key, value)) throwFileError(iniPath);
}

// Shows a failure the checks do not foresee: its description and the file it concerns.
void reportFailure(const TavError &error)
{
    QString text = error.description();
    if (!error.source().isEmpty()) text += u'\n' + error.source();
    std::fprintf(stderr, "TavConfig: %s\n", qPrintable(text));
    Msg::show(TavConfigMessages::failure(text));
}

QString uniqueSiblingName(const QString &path)
{
    const QFileInfo fi(path);
    for (int i = 0;; ++i) {
        const QString candidate = fi.absoluteDir().filePath(
                QStringLiteral(".%1.new-%2-%3").arg(fi.fileName()).arg(QCoreApplication::applicationPid()).arg(i));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

} // namespace

void createDatabaseFromTemplate(TemplateKind kind, const QString &path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        createTemplateDatabase(kind, path);
        return;
    }
    // Build the new database beside the old one; replace the old one only when
    // the new one is complete, so a failure leaves the old file as it was.
    const QString fresh = uniqueSiblingName(path);
    createTemplateDatabase(kind, fresh);
    // Journal files of the old database must not be taken for the new one's.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(fresh + QLatin1String(suffix));
        throwFileError(path);
    }
}

CreateOutcome createConfiguration(const ConfigurationFields &f, const CreateOptions &options)
{
    namespace M = TavConfigMessages;
    const bool unattended = options.unattended;

    // 1 to 5: every box filled, and the overwrite questions.
    if (f.CompanyName.trimmed().isEmpty()) {
        Msg::show(M::noCompanyName());
        return CreateOutcome::Stopped;
    }
    PathStep primary, ini, reports, errorFile;
    if (!checkPath(f.PrimaryDBLocation, ConfigFile::PrimaryDatabase, M::noPrimaryDbLocation, unattended, primary) ||
        !checkPath(f.INIFileLocation, ConfigFile::IniFile, M::noIniFileLocation, unattended, ini) ||
        !checkPath(f.ReportsDBLocation, ConfigFile::ReportsDatabase, M::noReportsDbLocation, unattended, reports) ||
        !checkPath(f.ErrorFileLocation, ConfigFile::ErrorLog, M::noErrorLogLocation, unattended, errorFile))
        return CreateOutcome::Stopped;
    if (!pathsAreDistinct(primary, ini, reports, errorFile)) return CreateOutcome::Stopped;
    if (!pathsFitTheirFields(primary, reports, errorFile)) return CreateOutcome::Stopped;

    try {
        // The databases, from the templates built into the program; none is
        // replaced while a program works in it (checked before anything is written).
        if (primary.decision == Decision::Replace) Sessions::refuseReplacingInUse(primary.path);
        if (reports.decision == Decision::Replace) Sessions::refuseReplacingInUse(reports.path);
        if (primary.decision == Decision::Replace) createDatabaseFromTemplate(TemplateKind::Company, primary.path);
        if (reports.decision == Decision::Replace) createDatabaseFromTemplate(TemplateKind::Reports, reports.path);
        // The error log is only named: the main program creates it and appends to
        // it; an existing log (the clerks' record of errors) is never emptied or
        // written here, whatever the answer to its question.
        // The configuration file: the three keys; every other line stays.
        if (ini.decision == Decision::Replace) writeIniKeys(ini.path, primary.path, reports.path, errorFile.path);
    } catch (const TavError &e) {
        reportFailure(e);
        return CreateOutcome::Stopped;
    }
    if (options.iniOnly) return CreateOutcome::EndAfterIni;

    try {
        // A company database the clerk chose to keep keeps its own company name:
        // the box (which the clerk cannot edit) holds the default name unless it
        // was read from this very database, so writing it would rename an
        // existing company, e.g. when a second workstation is set up on it.
        const bool keptByClerk = !unattended && primary.decision == Decision::Keep;
        configdb::writeCompanyName(primary.path, f.CompanyName, keptByClerk);
    } catch (const TavError &e) {
        reportFailure(e);
        return CreateOutcome::Stopped;
    }
    if (unattended) return CreateOutcome::EndAfterDatabase;

    // The shortcut: a desktop entry starting the main program on this configuration.
    if (f.ProgramGroupName.trimmed().isEmpty()) return CreateOutcome::Completed;
    QString program = f.ProgramNameLocation.trimmed();
    if (program.isEmpty()) program = options.defaultProgram;
    const desktopentry::Result shortcut =
            desktopentry::createShortcut(f.ProgramGroupName, f.LabelForIcon, QFileInfo(program).absoluteFilePath(),
                                         {QStringLiteral("/INI=") + QFileInfo(ini.path).absoluteFilePath()});
    if (shortcut.ok)
        Msg::show(M::shortcutCreated());
    else
        Msg::show(M::shortcutFailed(shortcut.path, shortcut.error));
    return CreateOutcome::Completed;
}
