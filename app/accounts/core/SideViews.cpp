#include "accounts/core/SideViews.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

PagedQuery customerQuotesQuery(const AccountKey &customer)
{
    PagedQuery q;
    q.select = QStringLiteral("SELECT q.QuoteNo, d.LedgName, q.[Date]");
    // A quotation is written under the customer's code trimmed; one brought in
    // from another file may hold it as the customer row does. Both are this
    // customer's, named from its own row.
    q.from = QStringLiteral(" FROM Quotes AS q JOIN Debtors AS d ON d.CompanyCode = q.CompanyCode AND d.BranchCode = "
                            "q.BranchCode AND d.Code = ? WHERE q.CompanyCode = ? AND q.BranchCode = ? AND "
                            "q.CustCode IN (?, ?) AND q.StockCode = 'Customer'");
    q.order = QStringLiteral(" ORDER BY q.QuoteNo, q.ID");
    q.binds = {Variant(customer.code), Variant(customer.company), Variant(customer.branch),
               Variant(customer.code.trimmed()), Variant(customer.code)};
    return q;
}

PagedQuery accountUnitsQuery(AccountKind kind, const AccountKey &account)
{
    PagedQuery q;
    q.select = QStringLiteral("SELECT s.StockCode, s.[Desc], s.SerialNo, s.[Date]");
    q.from = QStringLiteral(" FROM SerialNumbers AS s JOIN LastSerialNumberTransactions AS l ON l.CompanyCode = "
                            "s.CompanyCode AND l.SerialNo = s.SerialNo AND l.StockCode = s.StockCode "
                            "WHERE s.CompanyCode = ? AND l.Destination IN (?, ?) AND ");
    q.from += kind == AccountKind::Supplier
                      ? QStringLiteral("l.DestinationType = 'IssueToCreditor'")
                      : QStringLiteral("(l.DestinationType IS NULL OR l.DestinationType IN ('', 'IssueToDebtor', "
                                       "'IssueToJob'))");
    q.order = QStringLiteral(" ORDER BY s.StockCode, s.[Date], s.ID");
    // Documents and the serial register write the account's code trimmed; a
    // movement brought in from another file may hold it as the account row does.
    q.binds = {Variant(account.company), Variant(account.code.trimmed()), Variant(account.code)};
    return q;
}

PagedQuery contactLogQuery(const AccountKey &customer)
{
    PagedQuery q;
    q.select = QStringLiteral("SELECT *");
    q.from = QStringLiteral(" FROM ContactsContact WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?");
    q.order = QStringLiteral(" ORDER BY ContactDateTime DESC, ID DESC");
    q.binds = {Variant(customer.company), Variant(customer.branch), Variant(customer.code)};
    return q;
}

AccountKey contactStatusKey(const AccountKey &customer)
{
    AccountKey key = customer;
    key.branch = NonBlankText(customer.branch);
    key.code = NonBlankText(customer.code);
    return key;
}

ContactStatus readContactStatus(Database &db, const AccountKey &customer)
{
    const AccountKey key = contactStatusKey(customer);
    Statement st(db, QStringLiteral("SELECT Status, Comments FROM ContactsStatus WHERE CompanyCode = ? AND "
                                    "BranchCode = ? AND Code = ?"));
    st.bindAll({Variant(key.company), Variant(key.branch), Variant(key.code)});
    ContactStatus s;
    if (st.step()) {
        s.status = st.value(0).toText();
        s.comments = st.value(1).toText();
    }
    return s;
}
