#include "messages.h"

#include <QStringList>

namespace TavConfigMessages {

namespace {
MsgRequest blankField(const char *title, const char *text)
{
    return {QString::fromUtf8(title), QString::fromUtf8(text), MsgIcon::Critical, MsgButtons::OK, 0};
}
} // namespace

MsgRequest exitQuestion()
{
    return {QStringLiteral("Exit TavConfig?"), QStringLiteral("Are you sure that you want to exit?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest noCompanyName()
{
    return blankField("No Company Name Specified", "You must specify a Company Name in order to setup a new company!");
}

MsgRequest noPrimaryDbLocation()
{
    return blankField("No Location For Primary Database Specified",
                      "You must specify a Location for the Primary Database in order to setup a new company!");
}

MsgRequest noIniFileLocation()
{
    return blankField("No Location For INI File Specified",
                      "You must specify a Location for the ini file in order to setup a new company!");
}

MsgRequest noReportsDbLocation()
{
    return blankField("No Location For Reports Database Specified",
                      "You must specify a Location for the Reports Database in order to setup a new company!");
}

MsgRequest noErrorLogLocation()
{
    return blankField("No Location For Error Log Specified",
                      "You must specify a Location for the Error Log in order to setup a new company!");
}

MsgRequest overwriteFile(const QString &boxText, ConfigFile file)
{
    QString selectNo = QStringLiteral("Select No to save settings to the existing file");
    QString selectCancel;
    switch (file) {
    case ConfigFile::PrimaryDatabase:
        selectCancel = QStringLiteral("Select Cancel to change the location of the Primary Database");
        break;
    case ConfigFile::IniFile:
        selectCancel = QStringLiteral("Select Cancel to change the location of the INI File");
        break;
    case ConfigFile::ReportsDatabase:
        selectCancel = QStringLiteral("Select Cancel to change the location of the Reports Database");
        break;
    case ConfigFile::ErrorLog:
        selectNo = QStringLiteral("Select No to use the existing file");
        selectCancel = QStringLiteral("Select Cancel to change the location of the Error Log");
        break;
    }
    const QStringList lines{boxText + QStringLiteral(" already exists! Do you want to overwrite this file?"),
                            QString(),
                            QStringLiteral("This file may belong to another set of accounts from the Tavora system!"),
                            QString(),
                            QStringLiteral("Select Yes to Over Write"),
                            selectNo,
                            selectCancel};
    return {QStringLiteral("WARNING - OVERWRITE FILE"), lines.join(u'\n'), MsgIcon::Critical, MsgButtons::YesNoCancel,
            0};
}

MsgRequest sameFileTwice(const QString &what, const QString &other)
{
    return {QStringLiteral("Same File In Two Boxes"),
            QStringLiteral("The location of the %1 is the same file as the location of the %2!\n"
                           "Each of them must be a file of its own. Change one of the two locations.")
                    .arg(what, other),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest locationTooLong(const QString &what, const QString &path, int most)
{
    return {QStringLiteral("Location Too Long"),
            QStringLiteral("The location of the %1 is %2 characters long:\n%3\n"
                           "The accounts program reads at most %4 characters of it. Choose a shorter location.")
                    .arg(what)
                    .arg(path.size())
                    .arg(path)
                    .arg(most),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest shortcutCreated()
{
    return {QStringLiteral("New Company Created Successfully"),
            QStringLiteral("New Program Group / Item configured succesfully.\n"
                           "Select the new company icon from the program group."),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest shortcutFailed(const QString &entryPath, const QString &reason)
{
    return {QStringLiteral("Program Group Item Not Created"),
            QStringLiteral("The new company has been configured, but its program group item could not be "
                           "created:\n") +
                    entryPath + u'\n' + reason,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest useIniFile()
{
    return {QStringLiteral("Use Information In This INI File"),
            QStringLiteral("Do you want the information from this ini file to be used for setting up this company?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest useDatabaseFile()
{
    return {QStringLiteral("Use Information In This MDB File"),
            QStringLiteral("Do you want the information from this database file to be used for setting up this "
                           "company?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest failure(const QString &description)
{
    return {QString::fromUtf8(kProgramTitle), description, MsgIcon::None, MsgButtons::OK, 0};
}

} // namespace TavConfigMessages
