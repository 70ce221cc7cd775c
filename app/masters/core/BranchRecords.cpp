#include "masters/core/BranchRecords.h"

#include "masters/core/MasterRecords.h"
#include "masters/messages.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace {

// The ID of the company's template row: its main branch, else its lowest branch.
Variant templateRowId(Database &db, const QString &company)
{
    return db.scalar(QStringLiteral("SELECT ID FROM [Company Setup] WHERE CompanyCode = ? "
                                    "ORDER BY CASE WHEN BranchCode = ? THEN 0 ELSE 1 END, BranchCode LIMIT 1"),
                     {Variant(company), Variant(MainBranchCode)});
}

} // namespace

QStringList branchScopedTables(Database &db)
{
    QStringList tables;
    Statement st(db, QStringLiteral(
                             "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND m.name <> 'Company Setup' "
                             "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) p WHERE p.name = 'CompanyCode' "
                             "COLLATE NOCASE) AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) p WHERE p.name = "
                             "'BranchCode' COLLATE NOCASE) ORDER BY m.name"));
    while (st.step()) tables << st.readText(0);
    return tables;
}

QString tableUsingBranch(Database &db, const QString &companyCode, const QString &branchCode)
{
    for (const QString &table : branchScopedTables(db)) {
        const QString quoted = sqlName(table);
        if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CompanyCode = ? AND BranchCode = ? LIMIT 1").arg(quoted),
                       {Variant(companyCode), Variant(branchCode)})
                     .isNull())
            return table;
    }
    return QString();
}

BranchChange createBranch(Database &db, const QString &companyCode, const QString &branchCode, const QString &name)
{
    BranchChange result;
    const QString company = NormaliseCompanyCode(companyCode);
    result.branchCode = NormaliseBranchCode(branchCode);
    try {
        Transaction t(db);
        if (!db.scalar(QStringLiteral("SELECT 1 FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                       {Variant(company), Variant(result.branchCode)})
                     .isNull()) {
            result.refusal = MastersMessages::branchExists();
            return result;
        }
        const Variant templateId = templateRowId(db, company);
        const Binds keys = {Variant(company), Variant(result.branchCode), Variant(name.trimmed())};
        if (templateId.isNull()) {
            db.execute(QStringLiteral(
                               "INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES (?, ?, ?)"),
                       keys);
        } else {
            Binds binds = keys;
            binds.push_back(templateId);
            binds.push_back(Variant(company));
            // The template's details, the four counters at 0, every other column its default.
            db.execute(QStringLiteral(
                               "INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                               "Address1, Address2, Address3, PostCode, Telephone, Facsimile, Advert1, Advert2, "
                               "Advert3, Advert4, CompanyRegNo, VATRegistered, VATReg, DefaultTaxRate, PrintCrsInv, "
                               "InvoiceType, StatementType, InSetupMode, DefaultSalesAccount, DefaultPurchaseAccount, "
                               "DefaultDrsControl, DefaultCrsControl, DefaultVatOutPut, DefaultVatInPut, "
                               "DefaultCarriage, DefaultCarriageIn, DefaultTradeDisc, DefaultTradeDiscRec, "
                               "EndOfFinPeriod, Manufacture, JobCosting, LastInvNo, LastCreditNoteNo, LastSalesOrdNo, "
                               "LastPurchOrdNo) SELECT ?, ?, ?, CompanyName, Address1, Address2, Address3, PostCode, "
                               "Telephone, Facsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo, VATRegistered, "
                               "VATReg, DefaultTaxRate, PrintCrsInv, InvoiceType, StatementType, InSetupMode, "
                               "DefaultSalesAccount, DefaultPurchaseAccount, DefaultDrsControl, DefaultCrsControl, "
                               "DefaultVatOutPut, DefaultVatInPut, DefaultCarriage, DefaultCarriageIn, "
                               "DefaultTradeDisc, DefaultTradeDiscRec, EndOfFinPeriod, Manufacture, JobCosting, 0, 0, "
                               "0, 0 FROM [Company Setup] WHERE ID = ? AND CompanyCode = ?"),
                       binds);
        }
        t.commit();
        result.changed = true;
    } catch (const TavError &e) {
        if (e.number() != 3022) throw;
        result.refusal = MastersMessages::branchExists();
    }
    return result;
}

BranchChange deleteBranch(Database &db, const QString &companyCode, std::int64_t id)
{
    BranchChange result;
    const Variant rowId(static_cast<long long>(id));
    Transaction t(db);
    const Variant branch = db.scalar(QStringLiteral("SELECT BranchCode FROM [Company Setup] WHERE ID = ? AND "
                                                    "CompanyCode = ?"),
                                     {rowId, Variant(companyCode)});
    if (branch.isNull()) {
        result.refusal = MastersMessages::noRecordToDelete();
        return result;
    }
    result.branchCode = branch.toText();
    if (result.branchCode == MainBranchCode) {
        result.refusal = MastersMessages::cannotDeleteMainBranch();
        return result;
    }
    if (!tableUsingBranch(db, companyCode, result.branchCode).isEmpty()) {
        result.refusal = MastersMessages::branchInUse();
        return result;
    }
    db.execute(QStringLiteral("DELETE FROM [Company Setup] WHERE ID = ? AND CompanyCode = ?"),
               {rowId, Variant(companyCode)});
    t.commit();
    result.changed = true;
    return result;
}

namespace {

BranchChange branchChangeOf(const NameChange &n)
{
    BranchChange result;
    result.changed = n.changed;
    result.refusal = n.refusal;
    return result;
}

} // namespace

BranchChange renameCompany(Database &db, const QString &companyCode, const QString &newName)
{
    return branchChangeOf(writeNewName(
            db, newName, QStringLiteral("UPDATE [Company Setup] SET CompanyName = ? WHERE CompanyCode = ?"),
            {Variant(companyCode)}));
}

BranchChange renameBranch(Database &db, const QString &companyCode, std::int64_t id, const QString &newName)
{
    return branchChangeOf(writeNewName(
            db, newName, QStringLiteral("UPDATE [Company Setup] SET Branchname = ? WHERE ID = ? AND CompanyCode = ?"),
            {Variant(static_cast<long long>(id)), Variant(companyCode)}));
}
