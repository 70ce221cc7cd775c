#include "jobs/core/JobSupplierOrders.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"

#include <QStringList>
#include <set>

JobOrderRows jobOrderListRows(JobOrderList list, const QString &company, const QString &jobCard)
{
    const QString c = NormaliseCompanyCode(company);
    switch (list) {
    case JobOrderList::Unassigned:
        return {QStringLiteral("SELECT DISTINCT OrderNo, Supplier FROM PurchaseOrders WHERE CompanyCode = ? "
                               "AND (trim(coalesce(JobOrBatchNo, '')) = '' OR trim(JobOrBatchNo) = '0') "
                               "ORDER BY OrderNo, Supplier"),
                {c}};
    case JobOrderList::OfCard:
        return {QStringLiteral("SELECT DISTINCT OrderNo, Supplier FROM PurchaseOrders WHERE CompanyCode = ? "
                               "AND JobOrBatchNo = ? ORDER BY OrderNo, Supplier"),
                {c, jobCard.trimmed()}};
    case JobOrderList::NotIssued:
        return {QStringLiteral("SELECT DISTINCT OrderNo, Supplier FROM PurchaseOrders WHERE CompanyCode = ? "
                               "AND JobOrBatchNo = ? AND BilledToJob = 0 ORDER BY OrderNo, Supplier"),
                {c, jobCard.trimmed()}};
    }
    return {};
}

int stageJobSupplierOrdersList(Database &db, const QString &company, const QString &jobCard)
{
    const std::vector<FieldInfo> orders = tableFields(db, QStringLiteral("PurchaseOrders"));
    const std::vector<FieldInfo> suppliers = tableFields(db, QStringLiteral("Creditors"));
    std::set<QString> orderNames, supplierNames;
    for (const FieldInfo &f : orders) orderNames.insert(f.name.toLower());
    for (const FieldInfo &f : suppliers) supplierNames.insert(f.name.toLower());

    QStringList columns, picks;
    const auto add = [&](const FieldInfo &f, const QString &table, const QString &alias, bool twice) {
        const QString name = twice ? table + QLatin1Char('_') + f.name : f.name;
        columns << sqlName(name) + QLatin1Char(' ') + (f.counter ? QStringLiteral("LONG") : f.declaredType);
        picks << alias + QLatin1Char('.') + sqlName(f.name);
    };
    for (const FieldInfo &f : orders)
        add(f, QStringLiteral("PurchaseOrders"), QStringLiteral("o"), supplierNames.count(f.name.toLower()) > 0);
    for (const FieldInfo &f : suppliers)
        add(f, QStringLiteral("Creditors"), QStringLiteral("s"), orderNames.count(f.name.toLower()) > 0);

    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.JobSupplierOrdersList"));
    const QString columnList = columns.join(QStringLiteral(", "));
    db.execute(QStringLiteral("CREATE TABLE rpt.JobSupplierOrdersList (") + columnList + QLatin1Char(')'));
    const QString pickList = picks.join(QStringLiteral(", "));
    const int staged = db.execute(
            QStringLiteral("INSERT INTO rpt.JobSupplierOrdersList SELECT ") + pickList +
                    // The supplier's account in the line's supplier branch, else
                    // in the line's own branch, else in the first branch that has it.
                    QStringLiteral(" FROM PurchaseOrders AS o LEFT JOIN Creditors AS s ON s.CompanyCode = o.CompanyCode "
                                   "AND s.ID = coalesce("
                                   "(SELECT c.ID FROM Creditors AS c WHERE c.CompanyCode = o.CompanyCode AND "
                                   "c.Code = o.Supplier AND c.BranchCode = trim(o.SupplierBranchCode)), "
                                   "(SELECT c.ID FROM Creditors AS c WHERE c.CompanyCode = o.CompanyCode AND "
                                   "c.Code = o.Supplier AND c.BranchCode = o.BranchCode), "
                                   "(SELECT c.ID FROM Creditors AS c WHERE c.CompanyCode = o.CompanyCode AND "
                                   "c.Code = o.Supplier ORDER BY c.BranchCode LIMIT 1)) "
                                   "WHERE o.CompanyCode = ? AND o.JobOrBatchNo = ? ORDER BY o.OrderNo, o.ID"),
            {NormaliseCompanyCode(company), jobCard.trimmed()});
    t.commit();
    return staged;
}

QString jobOrderBranch(Database &db, const QString &company, const QString &orderNo, const QString &fallback)
{
    const Variant branch = db.scalar(
            QStringLiteral("SELECT BranchCode FROM PurchaseOrders WHERE CompanyCode = ? AND OrderNo = ? ORDER BY ID LIMIT 1"),
            {NormaliseCompanyCode(company), orderNo.trimmed()});
    return branch.isNull() || branch.toText().trimmed().isEmpty() ? fallback : branch.toText();
}
