#include "accounts/core/TransactionSearch.h"

#include "accounts/keys.h"
#include "accounts/messages.h"
#include "shell/core/CompanySettings.h"

#include "db/sql_names.h"
#include "value/locale.h"
#include "value/day_bounds.h"
#include "value/parse.h"

#include <cmath>

namespace {

const QString kColumns = QStringLiteral("ID, Code, [Transaction], [Date], [Desc], Amount, Period");

struct RowSpec {
    SearchRow row;
    const char *caption;
    const char *column;
    enum Kind { Text, Date, Number } kind;
};
const RowSpec kRows[kSearchRows] = {
        {SearchRow::Branch, "Branch", "BranchCode", RowSpec::Text},
        {SearchRow::Code, "Code", "Code", RowSpec::Text},
        {SearchRow::Date, "Date", "Date", RowSpec::Date},
        {SearchRow::Reference, "Reference", "Transaction", RowSpec::Text},
        {SearchRow::Type, "Type", "Type", RowSpec::Text},
        {SearchRow::Description, "Description", "Desc", RowSpec::Text},
        {SearchRow::Amount, "Amount", "Amount", RowSpec::Number},
        {SearchRow::Period, "Period", "Period", RowSpec::Number},
};

// "*" any text, "?" one character; the LIKE wildcards and the escape character
// themselves are escaped.
QString likePattern(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'*')
            out += u'%';
        else if (c == u'?')
            out += u'_';
        else if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\', out += c;
        else
            out += c;
    }
    return out;
}

} // namespace

QString searchRowCaption(SearchRow row) { return QString::fromLatin1(kRows[int(row)].caption); }

std::variant<TransactionListQuery, MsgRequest> buildTransactionSearch(const TransactionSearch &search,
                                                                      const QString &formCaption)
{
    TransactionListQuery q;
    QStringList conditions;
    QStringList typed;
    for (int i = 0; i < kSearchRows; ++i) {
        const RowSpec &spec = kRows[i];
        const SearchCriterion &c = search.rows[size_t(i)];
        const QString from = c.from.trimmed();
        const QString to = c.to.trimmed();
        if (!c.ticked || from.isEmpty()) continue;
        const QString caption = QString::fromLatin1(spec.caption);
        const QString column = sqlName(QString::fromLatin1(spec.column));
        const bool range = !to.isEmpty();
        typed << (range ? caption + u' ' + from + QStringLiteral(" To ") + to : caption + QStringLiteral(" = ") + from);

        switch (spec.kind) {
        case RowSpec::Date: {
            vb::Date d1, d2;
            if (!Locale::parseShortDate(from, d1))
                return AccountMessages::searchValueInvalid(formCaption, caption, QStringLiteral("From"), from, true);
            if (range && !Locale::parseShortDate(to, d2))
                return AccountMessages::searchValueInvalid(formCaption, caption, QStringLiteral("To"), to, true);
            // A day is every time of that day.
            const DayBounds days = dayBounds(d1, range ? d2 : d1);
            conditions << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
            q.binds.push_back(days.from);
            q.binds.push_back(days.before);
            break;
        }
        case RowSpec::Number: {
            double n1 = 0, n2 = 0;
            if (!vb::TryParseNumber(from, n1))
                return AccountMessages::searchValueInvalid(formCaption, caption, QStringLiteral("From"), from, false);
            if (range && !vb::TryParseNumber(to, n2))
                return AccountMessages::searchValueInvalid(formCaption, caption, QStringLiteral("To"), to, false);
            const bool amount = spec.row == SearchRow::Amount;
            auto value = [amount](double n) { return amount ? Variant(Currency::fromDouble(n)) : Variant(n); };
            if (range) {
                conditions << QStringLiteral("(%1 BETWEEN ? AND ?)").arg(column);
                q.binds.push_back(value(n1));
                q.binds.push_back(value(n2));
            } else if (amount) {
                conditions << QStringLiteral("(abs(%1 - ?) < 0.005)").arg(column);
                q.binds.push_back(value(n1));
            } else {
                conditions << QStringLiteral("(%1 = ?)").arg(column);
                q.binds.push_back(value(n1));
            }
            break;
        }
        case RowSpec::Text: {
            const bool branch = spec.row == SearchRow::Branch;
            auto value = [branch](const QString &t) { return Variant(branch ? NormaliseBranchCode(t) : t); };
            if (range) {
                conditions << QStringLiteral("(%1 BETWEEN ? AND ?)").arg(column);
                q.binds.push_back(value(from));
                q.binds.push_back(value(to));
            } else if (spec.row == SearchRow::Description) {
                conditions << QStringLiteral("(%1 LIKE ? ESCAPE '\\')").arg(column);
                q.binds.push_back(Variant(likePattern(from)));
            } else {
                conditions << QStringLiteral("(%1 = ?)").arg(column);
                q.binds.push_back(value(from));
            }
            break;
        }
        }
    }
    if (conditions.isEmpty()) return AccountMessages::noCriteriaSelected();
    q.binds.insert(q.binds.begin(), Variant(search.company));
    q.sql = QStringLiteral("SELECT %1 FROM %2 WHERE CompanyCode = ? AND %3 ORDER BY ID")
                    .arg(kColumns, sqlName(accountTables(search.kind).transactions),
                         conditions.join(QStringLiteral(" AND ")));
    q.heading = keys::accounts::SearchResultsHeading.toString() + typed.join(QStringLiteral(", "));
    return q;
}

TransactionListQuery documentLedgerLines(const QString &company, const vb::Date &date, const QString &reference,
                                         const QString &dateText)
{
    TransactionListQuery q;
    q.sql = QStringLiteral("SELECT %1 FROM LedTrans WHERE CompanyCode = ? AND [Date] >= ? AND [Date] < ? AND "
                           "[Transaction] = ? ORDER BY ID")
                    .arg(kColumns);
    const DayBounds day = dayBounds(date);
    q.binds = {Variant(company), day.from, day.before, Variant(reference)};
    q.heading = keys::accounts::DocumentLinesRef.toString() + reference + keys::accounts::DocumentLinesDate.toString() +
                dateText;
    return q;
}
