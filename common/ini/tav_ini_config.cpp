#include "ini/tav_ini_config.h"

#include "ini/ini_file.h"
#include "platform/platform.h"

#include <QDir>

namespace {
const QString DataBasesSection = QStringLiteral("DataBases");
const QString IntlSection = QStringLiteral("intl");
} // namespace

bool isDbSpecified(const QString &setting) { return !setting.startsWith(NoDbSpecified, Qt::CaseSensitive); }

TavIniSettings readTavIni(const QString &iniPath)
{
    const IniFile ini(iniPath);
    TavIniSettings s;
    s.PrimaryDataBase = ini.readString(DataBasesSection, QStringLiteral("PrimaryDataBase"), NoDbSpecified,
                                       TavIniWidth::DataBasePath);
    s.HistoryDataBase1 = ini.readString(DataBasesSection, QStringLiteral("HistoryDataBase1"), NoDbSpecified,
                                        TavIniWidth::DataBasePath);
    s.HistoryDataBase2 = ini.readString(DataBasesSection, QStringLiteral("HistoryDataBase2"), NoDbSpecified,
                                        TavIniWidth::DataBasePath);
    s.ReportsDataBase = ini.readString(DataBasesSection, QStringLiteral("ReportsDataBase"), NoDbSpecified,
                                       TavIniWidth::DataBasePath);
    s.PathToReportsProgram = ini.readString(DataBasesSection, QStringLiteral("PathToReportsProgram"), NoDbSpecified,
                                            TavIniWidth::ReportsProgram);
    s.PathToErrFile =
            ini.readString(DataBasesSection, QStringLiteral("PathToErrFile"), NoDbSpecified, TavIniWidth::ErrFile);
    s.CurrencySymbol = ini.readString(IntlSection, QStringLiteral("sCurrency"), CurrencySymbolNotSpecified,
                                      TavIniWidth::CurrencySymbol);
    return s;
}

QString readPrimaryDataBase(const QString &iniPath)
{
    return IniFile::readString(iniPath, DataBasesSection, QStringLiteral("PrimaryDataBase"), NoDbSpecified,
                               TavIniWidth::DataBasePath);
}

QString iniPathFromArguments(const QStringList &arguments)
{
    static const QString word = QStringLiteral("INI=");
    qsizetype offset = 0; // where the argument starts in the blank-joined command line
    for (const QString &argument : arguments) {
        const qsizetype at = argument.indexOf(word, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            if (offset + at == 0) return QString(); // "INI=" at the very start: no path
            return argument.mid(at + word.size());
        }
        offset += argument.size() + 1;
    }
    return QString();
}

TavIniLocation locateTavIni(const QStringList &arguments)
{
    TavIniLocation result;
    const QString given = iniPathFromArguments(arguments);
    if (!given.isEmpty()) {
        result.fromCommandLine = true;
        result.path = platform::pathIsAbsolute(given) ? given : platform::programFolder() + QLatin1Char('/') + given;
    } else {
        const QString inWindows = QDir(platform::windowsDirectory()).filePath(TavIniFileName);
        const QString inProgram = QDir(platform::programFolder()).filePath(TavIniFileName);
        if (platform::fileExists(inWindows))
            result.path = inWindows;
        else if (platform::fileExists(inProgram))
            result.path = inProgram;
        else {
            result.outcome = TavIniLocation::Outcome::NotFound;
            return result;
        }
    }
    switch (platform::checkFile(result.path)) {
    case platform::FileCheck::Exists:
        result.outcome = TavIniLocation::Outcome::Found;
        break;
    case platform::FileCheck::Missing:
        result.outcome = TavIniLocation::Outcome::NamedFileMissing;
        break;
    case platform::FileCheck::Failed:
        result.outcome = TavIniLocation::Outcome::CheckFailed;
        break;
    }
    return result;
}
