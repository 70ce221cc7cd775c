#include "shell/core/master_lookups.h"

#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/recordset.h"
#include "db/statement.h"
#include "value/conversions.h"

namespace {

QString text(const Variant &v) { return v.isNull() || v.isEmpty() ? QString() : v.toText(); }

bool exists(Database &db, const QString &sql, const Binds &binds) { return !db.scalar(sql, binds).isNull(); }

// The first column of the statement's first row through NonBlankText, or
// `missing` followed by " NOT FOUND".
QString nameOrNotFound(Database &db, const QString &sql, const Binds &binds, const QString &missing)
{
    Statement &st = db.cached(sql);
    st.bindAll(binds);
    const bool found = st.step();
    const Variant name = found ? st.value(0) : Variant::null();
    st.reset();
    return found ? NonBlankText(name) : missing + QStringLiteral(" NOT FOUND");
}

QString masterName(Database &db, const QString &sql, const QString &companyCode, const QString &code, QString &branch)
{
    branch = NormaliseBranchCode(branch);
    if (const std::optional<QString> shared = SharedLookupBranch(db, companyCode)) branch = *shared;
    return nameOrNotFound(db, sql, {Variant(NormaliseCompanyCode(companyCode)), Variant(branch), Variant(code)}, code);
}

} // namespace

QString FirstBranchOfCompany(Database &db, const QString &companyCode)
{
    return db
            .scalar(QStringLiteral("SELECT min(BranchCode) FROM [Company Setup] WHERE CompanyCode = ?"),
                    {Variant(companyCode)})
            .toText();
}

std::optional<QString> SharedLookupBranch(Database &db, const QString &companyCode)
{
    const QString company = NormaliseCompanyCode(companyCode);
    const QString first = FirstBranchOfCompany(db, company);
    if (first.isEmpty()) return MainBranchCode;
    const Variant strict =
            db.scalar(QStringLiteral("SELECT StrictBranchControl FROM [Company Setup] WHERE CompanyCode = ? AND "
                                     "BranchCode = ?"),
                      {Variant(company), Variant(first)});
    if (!strict.isNull() && strict.toBool()) return std::nullopt;
    return first;
}

bool FindMasterRecord(Recordset &rs, const QString &companyCode, const QString &field, const QString &code,
                      QString &branch)
{
    branch = NormaliseBranchCode(branch);
    try {
        if (!rs.isOpen()) return false;
        // The find itself says when there is no row: counting the rows first
        // would read every key of the recordset.
        std::unique_ptr<Recordset> search = rs.clone();
        const Criteria c =
                eq("CompanyCode", NormaliseCompanyCode(companyCode)) && eq("BranchCode", branch) && eq(field, code);
        if (!search->findFirst(c)) return false;
        rs.setBookmark(search->bookmark());
        return true;
    } catch (const TavError &) {
        return false;
    }
}

bool isClothingRecordset(const Recordset &rs) { return rs.isOpen() && rs.name() == QLatin1String("Clothing"); }

QString GetDebtorName(Database &db, const QString &companyCode, const QString &code, QString &branch)
{
    return masterName(db,
                      QStringLiteral("SELECT LedgName FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND "
                                     "Code = ?"),
                      companyCode, code, branch);
}

QString GetCreditorName(Database &db, const QString &companyCode, const QString &code, QString &branch)
{
    return masterName(db,
                      QStringLiteral("SELECT LedgName FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND "
                                     "Code = ?"),
                      companyCode, code, branch);
}

QString LookupBranchName(Database &db, const QString &companyCode, const QString &branch)
{
    const QString code = NormaliseBranchCode(branch);
    return nameOrNotFound(db,
                          QStringLiteral("SELECT Branchname FROM [Company Setup] WHERE CompanyCode = ? AND "
                                         "BranchCode = ?"),
                          {Variant(NormaliseCompanyCode(companyCode)), Variant(code)}, code);
}

bool HasNoTransactions(Database &db, const QString &companyCode, const QString &kind, const QString &branch,
                       const QString &code)
{
    const Binds binds{Variant(NormaliseCompanyCode(companyCode)), Variant(NormaliseBranchCode(branch)), Variant(code)};
    if (kind == QLatin1String("Debtors"))
        return !exists(db,
                       QStringLiteral("SELECT 1 FROM DrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
                                      "LIMIT 1"),
                       binds);
    if (kind == QLatin1String("Creditors"))
        return !exists(db,
                       QStringLiteral("SELECT 1 FROM CrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
                                      "LIMIT 1"),
                       binds);
    if (kind == QLatin1String("GeneralLedger"))
        return !exists(db,
                       QStringLiteral("SELECT 1 FROM LedTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
                                      "LIMIT 1"),
                       binds);
    if (kind == QLatin1String("StockMast")) {
        if (exists(db,
                   QStringLiteral("SELECT 1 FROM Issues WHERE CompanyCode = ? AND BranchCode = ? AND StockCode = ? "
                                  "LIMIT 1"),
                   binds))
            return false;
        return !exists(db,
                       QStringLiteral("SELECT 1 FROM Receipts WHERE CompanyCode = ? AND BranchCode = ? AND "
                                      "StockCode = ? LIMIT 1"),
                       binds);
    }
    throwTavError(5, QStringLiteral("HasNoTransactions ") + kind);
}

LedgerCodeCheck ValidateLedgerCode(Database &db, const QString &companyCode, const QString &branch, const QString &code)
{
    Statement &st = db.cached(QStringLiteral(
            "SELECT CostLedgerCode FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    st.bindAll({Variant(NormaliseCompanyCode(companyCode)), Variant(NormaliseBranchCode(branch)), Variant(code)});
    LedgerCodeCheck check;
    if (st.step()) {
        check.found = true;
        check.costLedgerCode = NonBlankText(st.value(0));
    }
    st.reset();
    return check;
}

bool CostLedgerCategoryExists(Database &db, const QString &costLedgerCode, const QString &categoryCode)
{
    return exists(db,
                  QStringLiteral("SELECT 1 FROM CostLedgerCategories WHERE CostLedgerCode = ? AND CategoryCode = ?"),
                  {Variant(costLedgerCode), Variant(categoryCode)});
}

bool CostLedgerContractExists(Database &db, const QString &contract)
{
    return exists(db, QStringLiteral("SELECT 1 FROM CostLedgerContracts WHERE Contract = ?"),
                  {Variant(NonBlankText(Variant(contract)))});
}

QStringList foreignCurrencies(Database &db)
{
    QStringList out;
    Statement st(db, QStringLiteral("SELECT ForeignCurrency FROM ForeignExchange ORDER BY ForeignCurrency"));
    while (st.step()) out << text(st.value(0));
    return out;
}

QStringList serialNumberList(Database &db, const QString &companyCode)
{
    QStringList out;
    Statement st(db, QStringLiteral("SELECT SerialNo FROM SerialNumbers WHERE CompanyCode = ? ORDER BY SerialNo"));
    st.bindAll({companyCode});
    while (st.step()) out << NonBlankText(st.value(0));
    return out;
}
