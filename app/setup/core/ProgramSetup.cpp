#include "setup/core/ProgramSetup.h"

#include "setup/keys.h"

#include "db/database.h"
#include "db/transaction.h"

bool EnsureCompanySetupRow(Database &db, const QString &companyCode)
{
    // One statement decides and writes, so two clerks pressing Program Setup
    // at once for a new company add one row between them.
    Transaction t(db);
    const int added =
            db.execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, InvoiceType) SELECT ?, "
                                      "?, ? WHERE NOT EXISTS (SELECT 1 FROM [Company Setup] WHERE CompanyCode = ?)"),
                       {Variant(companyCode), Variant(keys::setup::FirstBranchCode.toString()),
                        Variant(keys::setup::DefaultInvoiceType.toString()), Variant(companyCode)});
    t.commit();
    return added > 0;
}
