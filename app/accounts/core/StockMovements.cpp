#include "accounts/core/StockMovements.h"

#include "accounts/keys.h"

#include "db/database.h"
#include "value/conversions.h"
#include "value/format.h"

using namespace keys::accounts;

MovementMode movementModeOfCaption(const QString &caption)
{
    if (caption == ReceiptsFromSupplierCaption) return MovementMode::SupplierReceipts;
    if (caption == IssuesToCustomersCaption) return MovementMode::StockIssues;
    if (caption == ReceiptsFromSuppliersCaption) return MovementMode::StockReceipts;
    return MovementMode::CustomerIssues;
}

bool isReceiptMode(MovementMode mode)
{
    return mode == MovementMode::SupplierReceipts || mode == MovementMode::StockReceipts;
}

bool isStockMode(MovementMode mode) { return mode == MovementMode::StockIssues || mode == MovementMode::StockReceipts; }

int movementHelpContext(MovementMode mode)
{
    switch (mode) {
    case MovementMode::CustomerIssues:
        return CustomerIssuesHelp;
    case MovementMode::SupplierReceipts:
        return SupplierReceiptsHelp;
    case MovementMode::StockIssues:
        return StockIssuesHelp;
    case MovementMode::StockReceipts:
        break;
    }
    return StockReceiptsHelp;
}

QString movementCountText(MovementMode mode)
{
    switch (mode) {
    case MovementMode::CustomerIssues:
        return QStringLiteral("Issues for this customer will have to be displayed in more than 1 screen - ");
    case MovementMode::SupplierReceipts:
        return QStringLiteral("Receipts from this supplier will have to be displayed in more than 1 screen - ");
    case MovementMode::StockIssues:
        return QStringLiteral("Issues for this stock item will have to be displayed in more than 1 screen - ");
    case MovementMode::StockReceipts:
        break;
    }
    return QStringLiteral("Receipts for this stock item will have to be displayed in more than 1 screen - ");
}

QStringList movementHeadings(MovementMode mode)
{
    const bool receipts = isReceiptMode(mode);
    QString first = QStringLiteral("Code"), second = QStringLiteral("Description");
    if (mode == MovementMode::StockIssues) first = QStringLiteral("Destination"), second = QStringLiteral("Customer");
    if (mode == MovementMode::StockReceipts) first = QStringLiteral("Source"), second = QStringLiteral("Supplier");
    return {first,
            second,
            QStringLiteral("Quantity"),
            QStringLiteral("Ref #"),
            QStringLiteral("Date"),
            QStringLiteral("Unit Cost"),
            receipts ? QStringLiteral("Total Cost") : QStringLiteral("Total Sell"),
            QStringLiteral("Period")};
}

PagedQuery movementQuery(MovementMode mode, const AccountKey &subject, double fromPeriod, double toPeriod,
                         bool displayAll)
{
    const bool receipts = isReceiptMode(mode);
    const QString t = receipts ? QStringLiteral("Receipts") : QStringLiteral("Issues");
    const QString qty = receipts ? QStringLiteral("QtyReceived") : QStringLiteral("QtyIssued");
    const QString unit = receipts ? QStringLiteral("Cost") : QStringLiteral("UnitCost");
    // "Total Sell" of an issue is the line's selling value (its Proceeds), not its unit price.
    const QString total = receipts ? QStringLiteral("TotalCost") : QStringLiteral("Proceeds");
    const QString join = displayAll ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ");
    PagedQuery q;
    if (isStockMode(mode)) {
        const QString master = receipts ? QStringLiteral("Creditors") : QStringLiteral("Debtors");
        q.select = QStringLiteral("SELECT t.Destination, m.LedgName, t.%1, t.Reference, t.[Date], t.%2, t.%3, t.Period")
                           .arg(qty, unit, total);
        // The row's customer or supplier may be of another branch than the item's.
        const QString counterpart = counterpartMasterOn(receipts ? AccountKind::Supplier : AccountKind::Customer,
                                                        QStringLiteral("Destination"), true);
        q.from = QStringLiteral(" FROM %1 AS t%2%3 AS m ON %4 WHERE t.CompanyCode = ? AND t.BranchCode = ? "
                                "AND t.StockCode = ? AND t.Period BETWEEN ? AND ?")
                         .arg(t, join, master, counterpart);
        q.binds = {Variant(subject.company), Variant(subject.branch), Variant(subject.code), Variant(fromPeriod),
                   Variant(toPeriod)};
    } else {
        q.select = QStringLiteral("SELECT t.StockCode, m.StockName, t.%1, t.Reference, t.[Date], t.%2, t.%3, t.Period")
                           .arg(qty, unit, total);
        // The branch of an Issues or Receipts row is the stock line's branch, which a document may take from
        // another branch than the account's. A row belongs to the account of its code whose ledger holds the
        // row's reference, that of the row's own branch first; a row no ledger document claims stays with the
        // account of its own branch. So two accounts of one code in different branches stay apart.
        const QString ledger = receipts ? QStringLiteral("CrsTrans") : QStringLiteral("DrsTrans");
        q.from = QStringLiteral(
                         " FROM %1 AS t%2StockMast AS m ON m.CompanyCode = t.CompanyCode AND m.BranchCode = "
                         "t.BranchCode AND m.Code = t.StockCode WHERE t.CompanyCode = ? AND t.Destination = ? "
                         "AND t.Period BETWEEN ? AND ? AND ("
                         // a row of the account's branch, unless only another branch's account claims it
                         "(t.BranchCode = ? AND (EXISTS (SELECT 1 FROM %3 AS d WHERE d.CompanyCode = t.CompanyCode "
                         "AND d.Code = t.Destination AND d.[Transaction] = t.Reference AND d.BranchCode = "
                         "t.BranchCode) OR NOT EXISTS (SELECT 1 FROM %3 AS d WHERE d.CompanyCode = t.CompanyCode "
                         "AND d.Code = t.Destination AND d.[Transaction] = t.Reference AND d.BranchCode <> "
                         "t.BranchCode))) OR "
                         // a row of another branch that this account claims and the row's own branch does not
                         "(t.BranchCode <> ? AND EXISTS (SELECT 1 FROM %3 AS d WHERE d.CompanyCode = t.CompanyCode "
                         "AND d.Code = t.Destination AND d.[Transaction] = t.Reference AND d.BranchCode = ?) AND NOT "
                         "EXISTS (SELECT 1 FROM %3 AS d WHERE d.CompanyCode = t.CompanyCode AND d.Code = "
                         "t.Destination AND d.[Transaction] = t.Reference AND d.BranchCode = t.BranchCode)))")
                         .arg(t, join, ledger);
        q.binds = {Variant(subject.company), Variant(subject.code),   Variant(fromPeriod),
                   Variant(toPeriod),        Variant(subject.branch), Variant(subject.branch),
                   Variant(subject.branch)};
    }
    q.order = QStringLiteral(" ORDER BY t.[Date], t.ID");
    return q;
}

QStringList movementCells(const Statement &row, MovementMode mode, bool showCosts)
{
    QStringList cells;
    for (int c = 0; c < 8; ++c) {
        if (c == 5 || c == 6) {
            const bool hidden = !showCosts && (c == 5 || isReceiptMode(mode));
            const Variant v = row.value(c);
            cells << vb::Format(hidden || v.isNull() ? Variant(0) : v, QStringLiteral("0.00"));
        } else {
            cells << NonBlankText(row.value(c));
        }
    }
    return cells;
}

PagedQuery serialNumbersOfMovement(const QString &company, const QString &stockCode, const QString &reference)
{
    PagedQuery q;
    q.select = QStringLiteral("SELECT *");
    q.from = QStringLiteral(" FROM SerialNumberTransactions WHERE CompanyCode = ? AND StockCode = ? AND Reference = ?");
    q.order = QStringLiteral(" ORDER BY SerialNo, ID");
    q.binds = {Variant(company), Variant(stockCode), Variant(reference)};
    return q;
}

QString issueDocumentBranch(Database &db, const QString &company, const QString &issueBranch,
                            const QString &customerCode, const QString &reference)
{
    Statement st(db, QStringLiteral("SELECT BranchCode FROM DrsTrans WHERE CompanyCode = ? AND Code = ? AND "
                                    "[Transaction] = ? ORDER BY BranchCode <> ?, BranchCode LIMIT 1"));
    st.bindAll({Variant(company), Variant(customerCode), Variant(reference), Variant(issueBranch)});
    return st.step() ? st.readText(0) : issueBranch;
}
