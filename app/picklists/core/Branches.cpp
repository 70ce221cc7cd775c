#include "picklists/core/Branches.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

BranchLookup lookupBranch(std::shared_ptr<Database> db, const QString &companyCode, const QString &code)
{
    BranchLookup out;
    out.code = NormaliseBranchCode(code, true);
    CompanySettings row(std::move(db), companyCode, out.code);
    out.found = row.exists();
    if (out.found) out.name = row.Branchname();
    return out;
}

QStringList lookupComboEntries(Database &db, LookupCombo which)
{
    QString sql;
    switch (which) {
    case LookupCombo::Areas:
        sql = QStringLiteral("SELECT Area FROM [Customer Areas] ORDER BY Area");
        break;
    case LookupCombo::Categories:
        sql = QStringLiteral("SELECT Category FROM [Customer Categories] ORDER BY Category");
        break;
    case LookupCombo::Departments:
        sql = QStringLiteral("SELECT Departments FROM [Departments] ORDER BY [Departments]");
        break;
    case LookupCombo::SalesAgents:
        sql = QStringLiteral("SELECT [Sales Agent] FROM [Sales Agents] ORDER BY [Sales Agent]");
        break;
    }
    QStringList out{QStringLiteral("*")};
    Statement st(db, sql);
    while (st.step()) out << NonBlankText(st.value(0));
    return out;
}
