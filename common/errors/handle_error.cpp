#include "handle_error.h"

#include "error_log.h"
#include "error_texts.h"
#include "message_sink.h"

#include "value/format.h"
#include "value/locale.h"

#include <QLocale>

namespace {

std::function<QString()> g_iniPath;
std::function<QDateTime()> g_clock;

const QString kTitle = QStringLiteral("Tavora");

// What the handler does for one number: whether it logs, the box it shows (if
// any) and the code each answer gives.
struct Decision {
    bool log = true;
    bool show = true;
    MsgRequest box;
    int okCode = ErrorCode::End;
    int yesCode = ErrorCode::None;
    int noCode = ErrorCode::None;
    int cancelCode = ErrorCode::None;
    int retryCode = ErrorCode::None;

    int codeFor(int answer) const
    {
        switch (answer) {
        case vbOK:
            return okCode;
        case vbYes:
            return yesCode;
        case vbNo:
            return noCode;
        case vbCancel:
            return cancelCode;
        case vbRetry:
            return retryCode;
        default:
            return ErrorCode::None;
        }
    }
};

Decision box(const QString &title, MsgIcon icon, const QString &text, int okCode)
{
    Decision d;
    d.box = MsgRequest{title, text, icon, MsgButtons::OK, 0};
    d.okCode = okCode;
    return d;
}

Decision genericMessage(const QString &text, const QString &number)
{
    return box(kTitle, MsgIcon::Critical,
               QStringLiteral("An error has occurred which is not identified by Tavora. Contact your administrator "
                              "and report this error exactly as it appears here - ") +
                       text + QStringLiteral(" - Error number ") + number,
               ErrorCode::End);
}

// The handler's message table.
Decision decide(long number, const QString &text, const QString &location)
{
    const QString num = vbStrNumber(number);
    Decision d;
    switch (number) {
    case 52:
    case 68:
    case 76:
        d = box(kTitle, MsgIcon::Critical,
                QStringLiteral(
                        "The path to the ini file specified on the command line or parameters line is invalid.\n\n") +
                        (g_iniPath ? g_iniPath() : QString()) +
                        QStringLiteral("\n\nTavora will now terminate - correct the problem and try again."),
                ErrorCode::End);
        d.log = false;
        return d;
    case 70:
        d = box(kTitle, MsgIcon::Critical,
                QStringLiteral("The path to the ini file specified on the command line or parameters line points to "
                               "a path where you do not have write access.\n\n"
                               "Tavora will now terminate - correct the problem and try again."),
                ErrorCode::End);
        d.log = false;
        return d;
    case 453:
        d = box(QStringLiteral("Configuration Error"), MsgIcon::None, QStringLiteral("Bad path to error logging file."),
                ErrorCode::End);
        d.log = false;
        return d;
    case 53:
        return box(kTitle, MsgIcon::Critical, text, ErrorCode::End);
    case 282:
        d.box = MsgRequest{QStringLiteral("Report Module Not Found"),
                           text +
                                   QStringLiteral(".\n\nTo start the reports program select Yes, to continue Tavora "
                                                  "without reporting abilities select No, to abort the program select "
                                                  "Cancel.\n\n") +
                                   location,
                           MsgIcon::Exclamation, MsgButtons::YesNoCancel, 0};
        d.yesCode = ErrorCode::None;
        d.noCode = ErrorCode::Next;
        d.cancelCode = ErrorCode::End;
        return d;
    case 293:
        d.box = MsgRequest{
                QStringLiteral("Report Module Not Found"),
                QStringLiteral("The reports program has not yet been started.\n\nTo start the reports program "
                               "select Yes, to abort this report select No.\n\n") +
                        location,
                MsgIcon::Question, MsgButtons::YesNo, 0};
        return d;
    case 3020:
        return box(QStringLiteral("Data Processing Error"), MsgIcon::None,
                   QStringLiteral("An data contention error (update or cancel without edit or addnew) has occurred in "
                                  "the program.\nContact support with this message."),
                   ErrorCode::End);
    case 3021:
        // The generic message and no code: the caller leaves its procedure
        // instead of ending the program without a word.
        d = genericMessage(text, num);
        d.okCode = ErrorCode::None;
        return d;
    case 3022:
        return box(QStringLiteral("Changes Unsuccessful"), MsgIcon::None, text, ErrorCode::End);
    case 3024:
        return box(QStringLiteral("Cannot Find File"), MsgIcon::Critical, text, ErrorCode::End);
    case 3033:
        return box(QStringLiteral("No Permssion For Access"), MsgIcon::Critical, text, ErrorCode::Next);
    case 3043:
        return box(QStringLiteral("No Permssion For Access"), MsgIcon::Critical,
                   text + QStringLiteral("\n\nTry reconnecting the tables, repairing and compacting the database or "
                                         "checking your disk for errors or checking your network connectivity."),
                   ErrorCode::End);
    case 3044:
        return box(kTitle, MsgIcon::Critical, text + QStringLiteral(" Called from ") + location, ErrorCode::End);
    case 3045:
        return box(kTitle, MsgIcon::Critical,
                   QStringLiteral("The primary database is in exclusive use by another user.\n"
                                  "Once this situation is rectified you will be able to enter Tavora"),
                   ErrorCode::End);
    case 3051:
        return box(
                kTitle, MsgIcon::Critical,
                QStringLiteral("The primary database is not accessable. Either the path is invalid or the network "
                               "path is not available.\nOnce this situation is corrected you will be able to enter "
                               "Tavora.\n") +
                        text +
                        QStringLiteral("\n(Check either the PrimaryDataBase entry in the .ini file or check that the "
                                       "network is accessable)"),
                ErrorCode::End);
    case 3061:
        return box(QStringLiteral("Invalid SQL Expression"), MsgIcon::Information,
                   QStringLiteral("Invalid or miscontructed SQL query (too few parameters). Report this error to your "
                                  "administrator.\n\nIt is possible that your database structure is out of date.\n\n"
                                  "Try using different selection criteria and try the report again."),
                   ErrorCode::Next);
    case 3078:
        return box(
                kTitle, MsgIcon::Exclamation,
                QStringLiteral("The program is unable to locate a table which is required for this operation. ") +
                        text +
                        QStringLiteral("\n\nIt is possible that your database is out of date or that it is damaged. "
                                       "Backup your database and then run a repair and compact on it.\n\n"
                                       "If this does not solve the problem contact your administrator to ensure that "
                                       "the table structure is up to date."),
                ErrorCode::End);
    case 3112:
        return box(QStringLiteral("No Read Permissions On Table"), MsgIcon::Exclamation,
                   QStringLiteral("Unable to read records in this table - no read permissions."), ErrorCode::Next);
    case 3131:
        return box(QStringLiteral("Invalid SQL Expression"), MsgIcon::Information,
                   QStringLiteral("Invalid or miscontructed SQL query (in FROM clause). Report this error to your "
                                  "administrator.\n\nTry using different selection criteria and try the report again."),
                   ErrorCode::Next);
    case 3163:
        return box(kTitle, MsgIcon::Critical,
                   QStringLiteral("The data being captured into one of the fields exceeds the length of the field - "
                                  "reduce the amount of information for this field and retry the operation"),
                   ErrorCode::End);
    case 3167:
        // A record another clerk deleted: its text, and the caller leaves the
        // step (the form moves on) instead of ending the program.
        return box(kTitle, MsgIcon::Exclamation, text, ErrorCode::None);
    case 3173:
        return box(QStringLiteral("Error Accessing System Database"), MsgIcon::Exclamation,
                   QStringLiteral("An error has occurred accessing a table in the system database.\n\n"
                                  "It is possible that an incorrect system database was speceifed."),
                   ErrorCode::Next);
    case 3186:
        d.box = MsgRequest{QStringLiteral("Record Locked"),
                           QStringLiteral("The record is in exclusive use by another user.\n\n"
                                          "To try again select Yes, to abort this message select No."),
                           MsgIcon::Question, MsgButtons::YesNo, 0};
        d.yesCode = ErrorCode::Retry;
        d.noCode = ErrorCode::None;
        return d;
    case 3189:
        d.box = MsgRequest{
                kTitle,
                QStringLiteral("A table which is required for this operation is exclusively locked by another "
                               "user. ") +
                        text + QStringLiteral("\n\nEither close the table or wait before trying the operation again."),
                MsgIcon::Exclamation, MsgButtons::RetryCancel, 0};
        d.retryCode = ErrorCode::Retry;
        d.cancelCode = ErrorCode::End;
        return d;
    case 3260:
        d.box = MsgRequest{QStringLiteral("Data Contention"),
                           QStringLiteral("A required record is locked by another user.\n\n"
                                          "Would you like to retry the operation Y/N?"),
                           MsgIcon::Question, MsgButtons::YesNo, 0};
        d.yesCode = ErrorCode::Retry;
        d.noCode = ErrorCode::End;
        return d;
    case 3261:
        d.box = MsgRequest{QStringLiteral("Data Contention"),
                           QStringLiteral("A table is in exclusive use by another user. Rectify this situation and try "
                                          "again.\n\nRetry Operation Y/N?"),
                           MsgIcon::Question, MsgButtons::YesNo, 0};
        d.yesCode = ErrorCode::Retry;
        d.noCode = ErrorCode::End;
        return d;
    case 3265:
        return box(QStringLiteral("Database Incompatibility"), MsgIcon::Information,
                   QStringLiteral("Your database file is not compatible with this version of the program.\n\n"
                                  "Contact your supervisor to rectify this situation."),
                   ErrorCode::End);
    case 3315:
        return box(
                QStringLiteral("Compulsory Data Not Entered"), MsgIcon::Information,
                QStringLiteral("Information has not been submitted for a compulsory field. Rectify the situation and "
                               "try the update again\n\n") +
                        num,
                ErrorCode::None);
    case 3356:
        return box(kTitle, MsgIcon::Critical,
                   QStringLiteral("The database is in exclusive use by another user.\n"
                                  "Once this situation is rectified you will be able to enter Tavora"),
                   ErrorCode::End);
    case 3426:
        return box(QStringLiteral("Data Captured Exceeds Field Size"), MsgIcon::None,
                   text + QStringLiteral(".\nCalled from - ") + location, ErrorCode::End);
    case 3649:
        return box(
                QStringLiteral("Database Error"), MsgIcon::Critical,
                QStringLiteral("The language-specific code page was not specified or could not be found.\n\n"
                               "This database needs to be converted into a later version. Use the Compact option "
                               "from Tav - Data Maintenance to compact and convert the database.\n\n"
                               "Be sure to make a backup of your database before attempting to compact / convert it."),
                ErrorCode::End);
    case 20504:
        // A layout file that is there but unusable names its fault ("File.rpt:12: ...") on a line of its own.
        return box(
                QStringLiteral("Report File Not Found"), MsgIcon::Exclamation,
                QStringLiteral("The required report file cannot be found - ensure that the program has been correctly "
                               "installed and configured or contact your supervisor.") +
                        (text.isEmpty() || text == errorDescription(number) ? QString()
                                                                            : QStringLiteral("\n\n") + text),
                ErrorCode::Next);
    case 32755:
        d.show = false;
        d.okCode = ErrorCode::Next;
        return d;
    default:
        return genericMessage(text, num);
    }
}

} // namespace

QString vbStrNumber(long number) { return vb::Str(Variant(number)); }

QString generalDateText(const QDateTime &when)
{
    const QLocale &locale = Locale::qlocale();
    return locale.toString(when.date(), Locale::shortDateFormat()) + QLatin1Char(' ') +
           locale.toString(when.time(), Locale::longTimeFormat());
}

QString errorLogLine(long number, const QString &text, const QString &location, const QDateTime &when)
{
    return text + QStringLiteral(" - Error number - ") + vbStrNumber(number) + QStringLiteral(" - Called From - ") +
           location + QStringLiteral(" - Date - ") + generalDateText(when);
}

namespace {

int handle(long number, const QString &description, const QString &location, const QString &file)
{
    const QString text = description.isEmpty() ? errorDescription(number) : description;
    Decision d = decide(number, text, location);
    // A failure of a known database file names it, on its own line after the text.
    if (!file.isEmpty()) d.box.text += QLatin1Char('\n') + file;
    if (d.log) LogError(number, text, location);
    if (!d.show) return d.okCode;
    return d.codeFor(showMessage(d.box));
}

} // namespace

void LogError(long number, const QString &description, const QString &location)
{
    const QString text = description.isEmpty() ? errorDescription(number) : description;
    const QDateTime now = g_clock ? g_clock() : QDateTime::currentDateTime();
    // A line that cannot be written is lost; the message and the code still follow.
    ErrorLog::appendLine(QLatin1Char('"') + errorLogLine(number, text, location, now) + QLatin1Char('"'));
}

int HandleError(long number, const QString &description, const QString &location)
{
    return handle(number, description, location, QString());
}

int HandleError(long number, const QString &location) { return HandleError(number, QString(), location); }

int HandleError(const TavError &error, const QString &location)
{
    return handle(error.number(), error.description(), location, error.file());
}

void setIniFilePathProvider(std::function<QString()> provider) { g_iniPath = std::move(provider); }

void setErrorClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }
