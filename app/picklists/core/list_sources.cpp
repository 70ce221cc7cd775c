#include "picklists/core/list_sources.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "value/conversions.h"

#include <map>
#include <memory>
#include <utility>

namespace {
Variant flag(const std::optional<QString> &v) { return Variant(v.has_value() ? 1 : 0); }
Variant value(const std::optional<QString> &v) { return v ? Variant(*v) : Variant(QString()); }
} // namespace

ListSource companyBranchesSource(const QString &companyCode)
{
    return {QStringLiteral("SELECT BranchCode, Branchname AS BranchName FROM [Company Setup] WHERE CompanyCode = ? "
                           "ORDER BY BranchCode"),
            {Variant(NormaliseCompanyCode(companyCode))}};
}

ListSource companySetupRowsSource(const QString &companyCode)
{
    return {QStringLiteral("SELECT ID, CompanyCode, BranchCode, Branchname AS BranchName FROM [Company Setup] WHERE "
                           "CompanyCode = ? ORDER BY BranchCode"),
            {Variant(NormaliseCompanyCode(companyCode))}};
}

ListSource billsOfMaterialSource(const QString &companyCode)
{
    return {QStringLiteral("SELECT DISTINCT FinishedGoods, Description FROM BillOfMaterials WHERE CompanyCode = ? "
                           "ORDER BY FinishedGoods, Description"),
            {Variant(NormaliseCompanyCode(companyCode))}};
}

ListSource stockTakeIdsSource(const QString &companyCode)
{
    return {QStringLiteral("SELECT DISTINCT StockTakeID FROM StockTake WHERE CompanyCode = ? ORDER BY StockTakeID"),
            {Variant(companyCode)}};
}

ListSource stockEquivalentsSource(const QString &stockCode)
{
    return {QStringLiteral("SELECT StockCode, SupplierStockCode, SupplierCode, SupplierName FROM StockEquivalents "
                           "WHERE StockCode = ? ORDER BY StockCode, SupplierCode"),
            {Variant(stockCode)}};
}

ListSource stockItemSerialNumbersSource(const QString &companyCode, const QString &branchCode,
                                        const QString &stockCode)
{
    return {QStringLiteral("SELECT * FROM SerialNumbers WHERE CompanyCode = ? AND BranchCode = ? AND StockCode = ? "
                           "ORDER BY SerialNo"),
            {Variant(companyCode), Variant(branchCode), Variant(stockCode)}};
}

ListSource alternativeAddressesSource(const QString &companyCode, const QString &branchCode, const QString &code,
                                      const QString &masterFile)
{
    return {QStringLiteral("SELECT * FROM DebtorsAltAddress WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
                           "AND MasterFile = ? ORDER BY City, StreetAddress1"),
            {Variant(NormaliseCompanyCode(companyCode)), Variant(NormaliseBranchCode(branchCode)), Variant(code),
             Variant(masterFile)}};
}

ListSource userNamesSource(const QString &companyCode)
{
    return {QStringLiteral("SELECT DISTINCT UserName FROM Users WHERE CompanyCode = ? ORDER BY UserName"),
            {Variant(NormaliseCompanyCode(companyCode))}};
}

ListSource workTicketsSource(const QString &companyCode, bool completed)
{
    if (completed)
        return {QStringLiteral("SELECT DISTINCT JobNo FROM WorkInProgressControl WHERE CompanyCode = ? ORDER BY "
                               "JobNo"),
                {Variant(NormaliseCompanyCode(companyCode))}};
    return {QStringLiteral("SELECT DISTINCT JobNo FROM WorkInProgress WHERE CompanyCode = ? ORDER BY JobNo"),
            {Variant(NormaliseCompanyCode(companyCode))}};
}

ListSource jobCardsSource(const QString &companyCode, const JobCardFilter &f)
{
    return {QStringLiteral(
                    "SELECT j.JobCardNo, j.CustCode, j.[Date], j.CustomerOrderNo, j.Details2, j.Details3, j.BranchCode "
                    "FROM JobCards AS j "
                    "WHERE j.CompanyCode = ? AND (? = 0 OR j.CustCode = ?) "
                    "AND (? = 0 OR EXISTS (SELECT 1 FROM JobCardItems AS i WHERE i.CompanyCode = j.CompanyCode AND "
                    "i.JobCardNo = j.JobCardNo AND i.Description = ?)) "
                    "AND (? = 0 OR TRIM(IFNULL(j.CustomerOrderNo, '')) = TRIM(?)) "
                    "ORDER BY CAST(j.JobCardNo AS INTEGER) DESC, j.JobCardNo DESC"),
            {Variant(NormaliseCompanyCode(companyCode)), flag(f.customerCode), value(f.customerCode), flag(f.stockCode),
             value(f.stockCode), flag(f.customerOrderNo), value(f.customerOrderNo)}};
}

std::function<Variant(const std::vector<Variant> &)> jobCardCustomerName(Database &db, const QString &companyCode)
{
    // The list's rows are shown a screen at a time, so are the names: each
    // (branch, code) read once, by the Debtors index.
    struct Names {
        std::weak_ptr<Database> db;
        QString company;
        std::map<std::pair<QString, QString>, Variant> known;
    };
    auto names = std::make_shared<Names>();
    names->db = db.weak_from_this();
    names->company = NormaliseCompanyCode(companyCode);
    return [names](const std::vector<Variant> &keys) {
        if (keys.size() < 2 || keys[0].isNull() || keys[1].isNull()) return Variant::null();
        const std::pair<QString, QString> key{keys[0].toText(), keys[1].toText()};
        const auto found = names->known.find(key);
        if (found != names->known.end()) return found->second;
        const std::shared_ptr<Database> db = names->db.lock();
        if (!db || !db->isOpen()) return Variant::null();
        const Variant name = db->scalar(QStringLiteral("SELECT LedgName FROM Debtors WHERE CompanyCode = ? AND "
                                                       "BranchCode = ? AND Code = ?"),
                                        {Variant(names->company), Variant(key.first), Variant(key.second)});
        names->known.emplace(key, name);
        return name;
    };
}

ListSource quotesSource(const QString &companyCode, bool suppliers, const JobCardFilter &f)
{
    const Binds binds{Variant(NormaliseCompanyCode(companyCode)), flag(f.customerCode), value(f.customerCode),
                      flag(f.stockCode), value(f.stockCode)};
    if (suppliers)
        return {QStringLiteral(
                        "SELECT q.QuoteNo, c.LedgName, q.[Date] FROM Quotes AS q INNER JOIN Creditors AS c ON "
                        "c.CompanyCode = q.CompanyCode AND c.BranchCode = q.BranchCode AND c.Code = q.CustCode "
                        "WHERE q.CompanyCode = ? AND q.StockCode = 'Supplier' AND (? = 0 OR q.CustCode = ?) "
                        "AND (? = 0 OR EXISTS (SELECT 1 FROM QuoteItems AS i WHERE i.CompanyCode = q.CompanyCode "
                        "AND i.QuoteNo = q.QuoteNo AND i.Description = ?)) ORDER BY q.ID DESC"),
                binds};
    return {QStringLiteral("SELECT q.QuoteNo, d.LedgName, q.[Date] FROM Quotes AS q INNER JOIN Debtors AS d ON "
                           "d.CompanyCode = q.CompanyCode AND d.BranchCode = q.BranchCode AND d.Code = q.CustCode "
                           "WHERE q.CompanyCode = ? AND q.StockCode = 'Customer' AND (? = 0 OR q.CustCode = ?) "
                           "AND (? = 0 OR EXISTS (SELECT 1 FROM QuoteItems AS i WHERE i.CompanyCode = q.CompanyCode "
                           "AND i.QuoteNo = q.QuoteNo AND i.Description = ?)) ORDER BY q.ID DESC"),
            binds};
}

QString GetNextQuoteNo(Database &db, const QString &companyCode, const QString &branchCode)
{
    CompanySettings row(db.shared_from_this(), companyCode, branchCode);
    return QString::number(qint64(TextToNumber(row.value(QStringLiteral("LastQuoteNo")))) + 1);
}

namespace {
std::optional<vb::Date> endOfPeriod(Database &db, int period)
{
    const Variant v = db.scalar(
            QStringLiteral("SELECT PeriodEndDate FROM FinancialCalendar WHERE Period = ? ORDER BY ID LIMIT 1"),
            {Variant(period)});
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isDate()) return v.toDate();
    vb::Date d;
    if (vb::Date::fromIso(v.toText(), d)) return d;
    return std::nullopt;
}
} // namespace

ReconciliationDates reconciliationDates(Database &db, int period)
{
    ReconciliationDates r;
    r.to = endOfPeriod(db, period);
    if (!r.to) return r;
    if (const auto previous = endOfPeriod(db, period - 1))
        r.from = vb::Date(previous->toQDate().addDays(1));
    else
        r.from = vb::Date(QDate(r.to->year(), r.to->month(), 1));
    return r;
}
