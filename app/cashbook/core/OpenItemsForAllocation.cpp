#include "cashbook/core/OpenItemsForAllocation.h"

#include "accounts/core/MatchTransactions.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"

namespace {

// The values of the condition that names a source's rows (written out in each
// statement): CompanyCode, BranchCode, Code, [User], BatchNo and DocKey.
Binds sourceBinds(const AllocationSource &s)
{
    return {Variant(s.account.company), Variant(s.account.branch),
            Variant(s.account.code),    Variant(s.userName),
            Variant(s.batch),           s.docKey.isEmpty() ? Variant::null() : Variant(s.docKey)};
}

} // namespace

AllocationAccount readAllocationAccount(Database &db, AccountKind kind, const AccountKey &account)
{
    AllocationAccount out;
    Statement st(db, QStringLiteral("SELECT Code, LedgName, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days "
                                    "FROM %1 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                             .arg(sqlName(accountTables(kind).master)));
    st.bindAll({Variant(account.company), Variant(account.branch), Variant(account.code)});
    if (!st.step()) return out;
    out.found = true;
    out.code = st.readText(0);
    out.name = st.readText(1);
    for (int i = 0; i < 5; ++i) out.ageing[size_t(i)] = st.value(2 + i).toCurrency();
    return out;
}

std::vector<AllocationRow> readOpenItems(Database &db, const AllocationSource &source)
{
    const AccountTables &t = accountTables(source.kind);
    Statement st(db, QStringLiteral("SELECT rowid, %1, [Date], [Transaction], [Type], Amount, [Desc], Paid, Allocate, "
                                    "Period FROM %2 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND "
                                    "[User] = ? AND BatchNo = ? AND DocKey IS ? ORDER BY [Date] DESC, rowid")
                             .arg(t.workIdField, t.workTable));
    st.bindAll(sourceBinds(source));
    std::vector<AllocationRow> rows;
    while (st.step()) {
        AllocationRow r;
        r.rowId = st.readInt64(0);
        r.transactionId = st.readInt64(1);
        r.date = st.value(2);
        r.reference = st.readText(3);
        r.type = st.readText(4);
        r.amount = st.value(5).toCurrency();
        r.description = st.readText(6);
        r.paid = st.value(7).toCurrency();
        r.allocate = st.value(8).toCurrency();
        r.period = static_cast<int>(st.readInt64(9));
        rows.push_back(r);
    }
    return rows;
}

std::vector<AllocationRow> prepareOpenItems(Database &db, const AllocationSource &source, bool keepPrepared)
{
    const AccountTables &t = accountTables(source.kind);
    {
        Transaction tr(db);
        const Variant existing =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CompanyCode = ? AND BranchCode = ? AND "
                                         "Code = ? AND [User] = ? AND BatchNo = ? AND DocKey IS ?")
                                  .arg(t.workTable),
                          sourceBinds(source));
        // Rows made for an earlier opening are copies of the account as it was
        // then: they are made afresh, so that what was settled or posted since
        // is shown. Only a prepared batch's rows are taken up as they stand.
        if (existing.toLongLong() == 0 || !keepPrepared) {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND "
                                      "[User] = ? AND BatchNo = ? AND DocKey IS ?")
                               .arg(t.workTable),
                       sourceBinds(source));
            copyAccountTransactions(db, source.kind, source.account, source.userName, source.batch, source.docKey);
        }
        tr.commit();
    }
    return readOpenItems(db, source);
}

void saveAllocation(Database &db, const AllocationSource &source, std::int64_t rowId, const Currency &allocate)
{
    Binds binds{Variant(allocate), Variant(static_cast<long long>(rowId))};
    const Binds rest = sourceBinds(source);
    binds.insert(binds.end(), rest.begin(), rest.end());
    Transaction tr(db);
    db.execute(QStringLiteral("UPDATE %1 SET Allocate = ? WHERE rowid = ? AND CompanyCode = ? AND BranchCode = ? AND "
                              "Code = ? AND [User] = ? AND BatchNo = ? AND DocKey IS ?")
                       .arg(accountTables(source.kind).workTable),
               binds);
    tr.commit();
}

void dropOpenItems(Database &db, const AllocationSource &source)
{
    const AccountTables &t = accountTables(source.kind);
    Transaction tr(db);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND [User] = ? AND "
                              "BatchNo = ? AND DocKey IS ?")
                       .arg(t.workTable),
               sourceBinds(source));
    tr.commit();
}

void markEntryAllocations(Database &db, const AllocationSource &source,
                          const std::map<std::int64_t, Currency> &allocated)
{
    const AccountTables &t = accountTables(source.kind);
    const Binds rest = sourceBinds(source);
    Transaction tr(db);
    db.execute(QStringLiteral("UPDATE %1 SET Allocate = 0 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND "
                              "[User] = ? AND BatchNo = ? AND DocKey IS ?")
                       .arg(t.workTable),
               rest);
    for (const auto &[transactionId, amount] : allocated) {
        Binds binds{Variant(amount), Variant(static_cast<long long>(transactionId))};
        binds.insert(binds.end(), rest.begin(), rest.end());
        db.execute(QStringLiteral("UPDATE %1 SET Allocate = ? WHERE %2 = ? AND CompanyCode = ? AND BranchCode = ? AND "
                                  "Code = ? AND [User] = ? AND BatchNo = ? AND DocKey IS ?")
                           .arg(t.workTable, t.workIdField),
                   binds);
    }
    tr.commit();
}
