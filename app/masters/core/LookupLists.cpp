#include "masters/core/LookupLists.h"

#include "masters/keys.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/recordset.h"

namespace km = keys::masters;

ListSource orderNumbersSource(OrderNumberList list, const QString &companyCode, const OrderNumberCriteria &criteria)
{
    const bool customer = list == OrderNumberList::Customer;
    ListSource src;
    src.sql = customer ? QStringLiteral("SELECT DISTINCT CustOrderNumber FROM SalesOrders WHERE CompanyCode = ?")
                       : QStringLiteral("SELECT DISTINCT IntOrderNumber FROM SalesOrders WHERE CompanyCode = ?");
    src.binds.push_back(Variant(companyCode));
    const bool hasCustomer = !criteria.customerCode.trimmed().isEmpty();
    if (criteria.callerKey == km::SalesOrdSelectKey) {
        if (hasCustomer) {
            src.sql += QStringLiteral(" AND CustomerCode = ?");
            src.binds.push_back(Variant(criteria.customerCode));
        }
        if (criteria.retrieve == OrderRetrieve::Outstanding)
            src.sql += QStringLiteral(" AND OrderQuantity > QuantityDelivered");
        else if (criteria.retrieve == OrderRetrieve::Delivered)
            src.sql += QStringLiteral(" AND QuantityDelivered > 0");
    } else if (criteria.callerKey == km::DrsInvoiceKey && hasCustomer) {
        src.sql += QStringLiteral(" AND CustomerCode = ?");
        src.binds.push_back(Variant(criteria.customerCode.trimmed()));
    }
    src.sql += customer ? QStringLiteral(" ORDER BY CustOrderNumber") : QStringLiteral(" ORDER BY IntOrderNumber");
    return src;
}

ListSource bankAccountsSource(const QString &companyCode, const QString &branchCode)
{
    return {QStringLiteral("SELECT Code, LedgName FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND "
                           "Category = ? ORDER BY Code"),
            {Variant(companyCode), Variant(NormaliseBranchCode(branchCode)),
             Variant(km::BankAccountsCategory.toString())}};
}

ListSource accountTypesSource()
{
    return {QStringLiteral("SELECT AccountType, ISBS, ReportMult FROM [Account Categories] ORDER BY AccountType"), {}};
}

ListSource departmentsSource()
{
    return {QStringLiteral("SELECT Departments FROM Departments ORDER BY Departments"), {}};
}

ListSource parentAccountsSource()
{
    return {QStringLiteral("SELECT ParentDescription, Category FROM [Account Parents] ORDER BY ParentDescription"), {}};
}

bool deleteLookupRow(Recordset &rs)
{
    if (!rs.isOpen() || rs.eof() || rs.bof() || rs.editMode() == EditMode::AddNew) return false;
    try {
        rs.deleteRecord();
    } catch (const TavError &e) {
        // Another clerk deleted the row meanwhile: it is gone as asked, and
        // the records read again no longer hold it.
        if (e.number() != 3167) throw;
    }
    rs.requery();
    return true;
}
