#include "printing/reports/gl_report_criteria.h"

#include "value/locale.h"
#include "value/parse.h"
#include "value/vbdate.h"

#include <cmath>
#include <limits>

namespace {

const QString kPeriodTitle = QStringLiteral("Invalid Period Selection");

// A whole number typed in a box (blanks around it ignored), any size.
std::optional<long long> wholeNumber(const QString &text)
{
    double value = 0;
    if (!vb::TryParseNumber(QStringView(text).trimmed(), value)) return std::nullopt;
    if (!std::isfinite(value) || std::floor(value) != value || std::fabs(value) > 1e15) return std::nullopt;
    return static_cast<long long>(value);
}

bool isDate(const QString &text)
{
    vb::Date d;
    return !text.trimmed().isEmpty() && Locale::parseShortDate(text.trimmed(), d);
}

MsgRequest info(const QString &title, const QString &text) { return {title, text, MsgIcon::Information}; }

} // namespace

std::optional<int> reportPeriod(const QString &text)
{
    const std::optional<long long> n = wholeNumber(text);
    if (!n || *n < -11 || *n > 12) return std::nullopt;
    return int(*n);
}

std::optional<int> wholePeriod(const QString &text)
{
    const std::optional<long long> n = wholeNumber(text);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*n);
}

std::optional<MsgRequest> checkReportPeriods(const QString &fromText, const QString &toText)
{
    const std::optional<int> from = reportPeriod(fromText);
    if (!from) return GLReportMessages::periodFrom();
    const std::optional<int> to = reportPeriod(toText);
    if (!to) return GLReportMessages::periodTo();
    if (*from > *to) return GLReportMessages::fromAfterTo();
    if (*from <= 0 && *to >= 1) return GLReportMessages::spansTwoYears();
    return std::nullopt;
}

bool isTwelveMonthRequest(const GLReportCriteria &c)
{
    // Trust accounts print their own layout whatever the range.
    return c.report != GLReport::TrustAccounts && c.fromPeriod.trimmed() == u"1" && c.toPeriod.trimmed() == u"12";
}

std::optional<MsgRequest> checkLedgerTransactionsCriteria(const GLReportCriteria &c)
{
    if (c.branchCode.trimmed().isEmpty())
        return info(QStringLiteral("No Branch Code Specified"), QStringLiteral("You must specify a branch code to print for."));
    if (c.fromAccount.trimmed().isEmpty())
        return info(QStringLiteral("No From Account Code Specified"),
                    QStringLiteral("You must specify a from account code to print for."));
    if (c.toAccount.trimmed().isEmpty())
        return info(QStringLiteral("No To Account Code Specified"),
                    QStringLiteral("You must specify a to account code to print for."));
    if (c.fromPeriod.trimmed().isEmpty())
        return info(QStringLiteral("No From Period Specified"), QStringLiteral("You must specify a from period to print for."));
    if (c.toPeriod.trimmed().isEmpty())
        return info(QStringLiteral("No To Period Specified"), QStringLiteral("You must specify a to period to print for."));
    if (c.byPeriod) {
        // Period numbers go into the statements as numbers: text that is none is
        // refused with the period messages rather than giving an empty report.
        if (!wholePeriod(c.fromPeriod)) return GLReportMessages::periodFrom();
        if (!wholePeriod(c.toPeriod)) return GLReportMessages::periodTo();
        return std::nullopt;
    }
    if (!isDate(c.fromPeriod))
        return info(QStringLiteral("Invalid From Period Specified"),
                    QStringLiteral("You must specify a valid from date to print for."));
    if (!isDate(c.toPeriod))
        return info(QStringLiteral("Invalid To Period Specified"), QStringLiteral("You must specify a valid to date to print for."));
    return std::nullopt;
}

std::optional<MsgRequest> checkAuditTrailRange(const GLReportCriteria &c)
{
    const bool bothBlank = c.fromPeriod.trimmed().isEmpty() && c.toPeriod.trimmed().isEmpty();
    const bool fits = c.byPeriod ? (wholeNumber(c.fromPeriod) && wholeNumber(c.toPeriod))
                                 : (isDate(c.fromPeriod) && isDate(c.toPeriod));
    if (fits || (c.printFromLastPrinted && bothBlank)) return std::nullopt;
    return GLReportMessages::invalidAuditRange();
}

namespace GLReportMessages {

MsgRequest periodFrom()
{
    return info(kPeriodTitle, QStringLiteral("You must select a period to print from that is between 1 and 12."));
}

MsgRequest periodTo()
{
    return info(kPeriodTitle, QStringLiteral("You must select a period to print to that is between 1 and 12."));
}

MsgRequest fromAfterTo() { return info(kPeriodTitle, QStringLiteral("The From period must not be after the To period.")); }

MsgRequest spansTwoYears()
{
    return info(kPeriodTitle,
                QStringLiteral("A report cannot span two financial years: choose periods -11 to 0 or 1 to 12."));
}

MsgRequest invalidAuditRange()
{
    return {QStringLiteral("Invalid Report Range Specified"),
            QStringLiteral("Please select either to print from a point (record ID) OR for a Financial Period / Date!"),
            MsgIcon::Exclamation};
}

MsgRequest noArchiveDatabase(int archive)
{
    return info(QStringLiteral("No Archive Database"),
                (archive == 1 ? QStringLiteral("No First Year Archive database has been specified.")
                              : QStringLiteral("No Second Year Archive database has been specified.")) +
                        QStringLiteral("\n\nYou must specify a database to be used as an archive in order to report "
                                       "from it."));
}

MsgRequest archiveNotSupported()
{
    return info(QStringLiteral("Feature Not Supported In This Release"),
                QStringLiteral("Archive reporting not supported in this release.\n\nSelect Actual Figures in the Data "
                               "Source section of the menu."));
}

MsgRequest problemGeneratingTrialBalance(const QString &description)
{
    return info(QStringLiteral("Problem Generating Trial Balance"),
                QStringLiteral("An problem occurred generating the Trial Balance - the message follows \n\n") +
                        description + QStringLiteral("\n\nCorrect this problem and retry the report!"));
}

MsgRequest statementFailure(const QString &description) { return {QStringLiteral("Tavora"), description, MsgIcon::None}; }

} // namespace GLReportMessages
