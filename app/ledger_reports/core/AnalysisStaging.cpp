#include "ledger_reports/core/AnalysisStaging.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/locale.h"
#include "value/day_bounds.h"
#include "value/parse.h"

#include <QDate>

namespace ledger_reports {

namespace {

const QString kEvery = QStringLiteral("*");

} // namespace

std::optional<vb::Date> criteriaDate(const QString &text)
{
    const QString t = text.trimmed();
    vb::Date d;
    if (t.isEmpty() || !Locale::parseShortDate(t, d)) return std::nullopt;
    return d;
}

vb::Date DateRange::dayAfterTo() const { return dayBounds(from, to).before.toDate(); }

std::optional<MsgRequest> readDateRange(const ReportCriteria &criteria, DateRange &range)
{
    const std::optional<vb::Date> from = criteriaDate(criteria.reportingDate);
    if (!from)
        return MsgRequest{QStringLiteral("No From Date Specified"),
                          QStringLiteral("You must specify a From Date to print for!"), MsgIcon::Exclamation,
                          MsgButtons::OK};
    const std::optional<vb::Date> to = criteriaDate(criteria.finYearEnd);
    if (!to)
        return MsgRequest{QStringLiteral("No To Date Specified"), QStringLiteral("You must specify a To Date to print for!"),
                          MsgIcon::Exclamation, MsgButtons::OK};
    range.from = *from;
    range.to = *to;
    return std::nullopt;
}

std::optional<double> commissionRate(const QString &text)
{
    double rate = 0;
    if (!vb::TryParseNumber(QStringView(text).trimmed(), rate)) return std::nullopt;
    return rate;
}

MsgRequest invalidCommissionRate()
{
    return MsgRequest{QStringLiteral("Invalid Commission Rate"), QStringLiteral("The commission rate must be a number."),
                      MsgIcon::Exclamation, MsgButtons::OK};
}

long long StageSalesRepsCommission(Database &db, const QString &company, const QString &branch, const QString &agent,
                                   const DateRange &range)
{
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.SalesRepsCommission"));
    db.execute(QStringLiteral(
            "CREATE TABLE rpt.SalesRepsCommission (BranchCode TEXT(3), CompanyCode TEXT(2), CustCode TEXT(10),"
            " CustName TEXT(50), Description TEXT(50), InvNo TEXT(20), Rep TEXT(50) COLLATE NOCASE,"
            " OverAllTotal CURRENCY NOT NULL DEFAULT 0, VATAmt CURRENCY NOT NULL DEFAULT 0, [Date] DATETIME,"
            " DocType TEXT(5))"));
    QString sql = QStringLiteral(
            "INSERT INTO rpt.SalesRepsCommission (BranchCode, CompanyCode, CustCode, CustName, Description, InvNo,"
            " Rep, OverAllTotal, VATAmt, [Date], DocType)"
            " SELECT h.BranchCode, h.CompanyCode, h.CustCode, h.CustName, h.Description, h.InvNo, h.Rep,"
            " h.OverAllTotal, h.VATAmt, h.[Date], h.DocType FROM InvoiceHistDetails AS h"
            " WHERE h.CompanyCode = ? AND h.BranchCode = ? AND h.[Date] >= ? AND h.[Date] < ?");
    // The branch is the one typed: no text of the box stands for every branch.
    std::vector<Variant> values{Variant(company), Variant(branch.trimmed()), Variant(range.from),
                                Variant(range.dayAfterTo())};
    if (agent != kEvery) {
        sql += QStringLiteral(" AND h.Rep = ?");
        values.emplace_back(agent);
    }
    db.execute(sql, values);
    const long long rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.SalesRepsCommission")).toLongLong();
    t.commit();
    return rows;
}

QString BuyersStatement::finishedText() const
{
    QString text;
    size_t next = 0;
    for (const QChar ch : sql) {
        if (ch != u'?' || next >= values.size()) {
            text += ch;
            continue;
        }
        const Variant &v = values[next++];
        if (v.isNull())
            text += QStringLiteral("NULL");
        else
            text += QLatin1Char('\'') + v.toText().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return text;
}

QString ownLedgerLinesCondition(const QString &line, const QString &document)
{
    return QStringLiteral(
                   "((%1.BranchCode = %2.BranchCode AND (%1.[Desc] = %2.[Desc] OR %1.[Desc] = %2.Code || "
                   "coalesce(%2.[Desc], '') OR NOT EXISTS (SELECT 1 FROM CrsTrans AS o WHERE o.CompanyCode = "
                   "%2.CompanyCode AND o.BranchCode = %2.BranchCode AND o.[Date] = %2.[Date] AND o.[Transaction] = "
                   "%2.[Transaction] AND o.[Type] = %2.[Type] AND o.ID <> %2.ID))) OR (%1.BranchCode <> %2.BranchCode "
                   "AND (%1.[Desc] = %2.[Desc] OR %1.[Desc] = %2.Code || coalesce(%2.[Desc], '')) AND NOT EXISTS "
                   "(SELECT 1 FROM CrsTrans AS b WHERE b.CompanyCode = %2.CompanyCode AND b.BranchCode = "
                   "%1.BranchCode AND b.[Date] = %2.[Date] AND b.[Transaction] = %2.[Transaction] AND b.[Type] = "
                   "%2.[Type])))")
            .arg(line, document);
}

BuyersStatement buyersReportsStatement(const QString &company, const QString &vatInputAccount, const QString &buyer)
{
    BuyersStatement s;
    s.sql = QStringLiteral(
            "INSERT INTO rpt.BuyersReports (LedTrans_CODE, CrsTrans_CODE, [DATE], [Transaction], CrsTrans_Amount,"
            " Rep, [DESC], LedTrans_Amount, LedgName)"
            " SELECT l.Code, c.Code, c.[Date], c.[Transaction], c.Amount, c.Rep, c.[Desc], l.Amount, s.LedgName"
            " FROM CrsTrans AS c"
            " INNER JOIN LedTrans AS l ON l.CompanyCode = c.CompanyCode"
            " AND l.[Date] = c.[Date] AND l.[Transaction] = c.[Transaction] AND l.Type = c.Type AND ") +
            ownLedgerLinesCondition(QStringLiteral("l"), QStringLiteral("c")) +
            QStringLiteral(" INNER JOIN Creditors AS s ON s.CompanyCode = c.CompanyCode AND s.BranchCode = c.BranchCode"
                           " AND s.Code = c.Code"
                           " WHERE c.CompanyCode = ? AND l.Code = ?");
    s.values = {Variant(company), Variant(vatInputAccount)};
    if (buyer != kEvery) {
        s.sql += QStringLiteral(" AND c.Rep = ?");
        s.values.emplace_back(buyer);
    }
    return s;
}

long long StageBuyersReports(Database &db, const BuyersStatement &statement)
{
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.BuyersReports"));
    db.execute(QStringLiteral(
            "CREATE TABLE rpt.BuyersReports (LedTrans_CODE TEXT(10), CrsTrans_CODE TEXT(10), [DATE] DATETIME,"
            " [Transaction] TEXT(50), CrsTrans_Amount CURRENCY NOT NULL DEFAULT 0, Rep TEXT(50), [DESC] TEXT(255),"
            " LedTrans_Amount CURRENCY NOT NULL DEFAULT 0, LedgName TEXT(50))"));
    db.execute(statement.sql, statement.values);
    const long long rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.BuyersReports")).toLongLong();
    t.commit();
    return rows;
}

::Currency netExVAT(::Currency overAllTotal, ::Currency vatAmt, const QString &docType)
{
    const ::Currency net = overAllTotal - vatAmt;
    if (docType.trimmed().compare(QLatin1String("CN"), Qt::CaseInsensitive) == 0 && net > ::Currency()) return -net;
    return net;
}

::Currency commissionOn(::Currency net, double ratePercent)
{
    return (net * (ratePercent / 100.0)).roundedAway(2);
}

QString agentKey(const QString &rep) { return rep.toCaseFolded(); }

std::map<QString, ::Currency> StagedAgentCommissions(Database &db, double ratePercent)
{
    std::map<QString, ::Currency> net;
    Statement st(db, QStringLiteral("SELECT Rep, OverAllTotal, VATAmt, DocType FROM rpt.SalesRepsCommission"));
    while (st.step()) {
        const Variant total = st.value(1);
        const Variant vat = st.value(2);
        net[agentKey(st.value(0).toText())] +=
                netExVAT(total.isNull() ? ::Currency() : total.toCurrency(),
                         vat.isNull() ? ::Currency() : vat.toCurrency(), st.value(3).toText());
    }
    std::map<QString, ::Currency> commission;
    for (const auto &[agent, amount] : net) commission[agent] = commissionOn(amount, ratePercent);
    return commission;
}

} // namespace ledger_reports
