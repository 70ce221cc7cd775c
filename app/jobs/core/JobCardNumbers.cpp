#include "jobs/core/JobCardNumbers.h"

#include "jobs/messages.h"

#include "db/database.h"
#include "value/variant.h"

std::optional<QString> parseTypedNumber(const std::optional<QString> &typed)
{
    if (!typed) return std::nullopt;
    const QString t = typed->trimmed();
    if (t.isEmpty() || t.size() > 15) return std::nullopt;
    bool nonZero = false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        if (c != QLatin1Char('0')) nonZero = true;
    }
    if (!nonZero) return std::nullopt;
    return t;
}

QString GetNextJobCardNumber(Database &db, const QString &company)
{
    const Variant max = db.scalar(
            QStringLiteral("SELECT MAX(CAST(JobCardNo AS INTEGER)) FROM JobCards WHERE CompanyCode = ?"), {company});
    if (max.isNull()) return QStringLiteral("1");
    return QString::number(max.toLongLong() + 1);
}

bool JobCardExists(Database &db, const QString &company, const QString &number)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ?"),
                      {company, number})
                    .isNull();
}

QString quotePrefix(const QString &stored, int month)
{
    if (stored.trimmed().isEmpty()) return QString();
    const qsizetype dollar = stored.indexOf(QLatin1Char('$'));
    if (dollar < 0) return stored.trimmed();
    const QString code = stored.mid(dollar + 1);
    if (code == QLatin1String("m")) return stored.left(dollar) + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return code;
}

std::optional<MsgRequest> refuseNewJobCardNumber(Database &db, const QString &company,
                                                 const std::optional<QString> &typed, QString &number)
{
    const std::optional<QString> parsed = parseTypedNumber(typed);
    if (!parsed) return JobMessages::invalidJobCardNumber();
    if (JobCardExists(db, company, *parsed)) return JobMessages::jobCardNumberUsed(*parsed);
    number = *parsed;
    return std::nullopt;
}
