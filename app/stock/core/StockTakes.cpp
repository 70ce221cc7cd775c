#include "stock/core/StockTakes.h"

#include "stock/core/MovementRows.h"
#include "stock/core/StockMovement.h"
#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"

#include <set>

QString nextStockTakeId(Database &db)
{
    std::set<long long> used;
    Statement s(db, QStringLiteral("SELECT DISTINCT StockTakeID FROM StockTake WHERE StockTakeID NOT GLOB '*[^0-9]*'"));
    while (s.step()) {
        const QString id = s.readText(0);
        // "07" is not the text of 7: only canonical numbers take a number.
        bool ok = false;
        const long long n = id.toLongLong(&ok);
        if (ok && QString::number(n) == id) used.insert(n);
    }
    long long n = 0;
    while (used.count(n)) ++n;
    return QString::number(n);
}

SnapshotResult takeStockSnapshot(Database &db, const QString &company, const SnapshotRequest &request)
{
    SnapshotResult r;
    try {
        Transaction t(db);
        r.id = request.id.trimmed().isEmpty() ? nextStockTakeId(db) : request.id.trimmed();
        if (!db.scalar(QStringLiteral("SELECT 1 FROM StockTake WHERE StockTakeID = ?"), {r.id}).isNull()) {
            r.message = StockMessages::stockTakeIdUsed(r.id);
            return r;
        }
        QString sql = QStringLiteral(
                "INSERT INTO StockTake (StockTakeID, CompanyCode, BranchCode, Code, Name, UNIT, QtyInStock, "
                "SalesCode, PurchaseCode, ProductType, BinLocation, StockTakeDate, StockCount, Posted) SELECT ?, "
                "CompanyCode, BranchCode, Code, StockName, UNIT, QtyInStock, SalesCode, PurchaseCode, ProductType, "
                "BinLocation, ?, NULL, 0 FROM StockMast WHERE CompanyCode = ?");
        Binds binds{r.id, Variant(request.date), company};
        if (!request.branch.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND BranchCode = ?");
            binds.push_back(NormaliseBranchCode(request.branch));
        }
        if (!request.productGroup.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND ProductType = ?");
            binds.push_back(request.productGroup.trimmed());
        }
        r.items = db.execute(sql, binds);
        if (r.items == 0) {
            r.message = StockMessages::noItemsForStockTake();
            return r;
        }
        t.commit();
        r.taken = true;
        r.message = StockMessages::stockTakeTaken(r.id, r.items);
    } catch (const TavError &e) {
        r.taken = false;
        r.items = 0;
        r.message = {QStringLiteral("Stock Take"), e.description(), MsgIcon::Critical, MsgButtons::OK, 0};
    }
    return r;
}

namespace {

// The binds of a selection's condition, which every statement below spells
// out: "CompanyCode = ? AND (? = '' OR StockTakeID = ?) AND (? = '' OR
// BranchCode = ?) AND (? = '' OR ProductType = ?)"; an empty box selects all.
Binds selectionBinds(const QString &company, const StockTakeSelection &sel)
{
    const QString id = sel.id.trimmed();
    const QString branch = sel.branch.trimmed().isEmpty() ? QString() : NormaliseBranchCode(sel.branch);
    const QString group = sel.productGroup.trimmed();
    return {company, id, id, branch, branch, group, group};
}

} // namespace

StockTakeQuery stockTakeQuery(const QString &company, const StockTakeSelection &selection)
{
    StockTakeQuery q;
    q.sql = QStringLiteral("SELECT rowid AS RowKey, * FROM StockTake WHERE CompanyCode = ? AND (? = '' OR StockTakeID "
                           "= ?) AND (? = '' OR BranchCode = ?) AND (? = '' OR ProductType = ?) ORDER BY CompanyCode, "
                           "BranchCode, Code, StockTakeID");
    q.binds = selectionBinds(company, selection);
    return q;
}

StockTakeState stockTakeState(Database &db, const QString &company, const StockTakeSelection &selection)
{
    const Binds binds = selectionBinds(company, selection);
    StockTakeState st;
    Statement s(db, QStringLiteral(
                            "SELECT count(*), coalesce(max(Posted), 0) FROM StockTake WHERE CompanyCode = ? AND (? = "
                            "'' OR StockTakeID = ?) AND (? = '' OR BranchCode = ?) AND (? = '' OR ProductType = ?)"));
    s.bindAll(binds);
    if (s.step()) {
        st.rows = int(s.readInt64(0));
        st.anyPosted = s.readInt64(1) != 0;
    }
    Statement d(db, QStringLiteral("SELECT StockTakeDate FROM StockTake WHERE CompanyCode = ? AND (? = '' OR "
                                   "StockTakeID = ?) AND (? = '' OR BranchCode = ?) AND (? = '' OR ProductType = ?) "
                                   "ORDER BY CompanyCode, BranchCode, Code, StockTakeID LIMIT 1"));
    d.bindAll(binds);
    if (d.step() && !d.isNull(0)) st.date = d.value(0).toDate();
    return st;
}

WriteOffResult writeOffStockTake(Database &db, const QString &company, const StockTakeSelection &selection,
                                 const vb::Date &date, const std::function<void(int, int)> &progress)
{
    WriteOffResult r;
    const QString id = selection.id.trimmed();
    if (id.isEmpty()) {
        r.refusal = StockMessages::writeOffNeedsOneStockTake();
        return r;
    }
    const Binds binds = selectionBinds(company, selection);
    // Written off meanwhile, the take cannot be written off by running again:
    // the refusal says so rather than the failure's advice to run it again.
    bool postedMeanwhile = false;
    try {
        Transaction t(db);
        // Counted inside the transaction: a count another clerk clears
        // meanwhile can never be read as 0 below.
        const int uncounted = int(
                db.scalar(QStringLiteral("SELECT count(*) FROM StockTake WHERE CompanyCode = ? AND (? = '' OR "
                                         "StockTakeID = ?) AND (? = '' OR BranchCode = ?) AND (? = '' OR ProductType "
                                         "= ?) AND StockCount IS NULL"),
                          binds)
                        .toLongLong());
        if (uncounted > 0) {
            r.refusal = StockMessages::stockTakeNotCounted(id, uncounted);
            return r;
        }
        int period = Periods::Refused;
        {
            const PeriodLookup lookup = stockPostingPeriod(db, CompanySettings(db.shared_from_this(), company), date);
            if (lookup.refusal) r.notices.push_back(*lookup.refusal);
            period = lookup.period;
        }
        if (period == Periods::Refused || period < 0) {
            r.refusal = StockMessages::writeOffFailed(StockMessages::writeOffPeriodRefused());
            return r;
        }
        if (!db.scalar(QStringLiteral("SELECT 1 FROM StockTake WHERE CompanyCode = ? AND (? = '' OR StockTakeID = ?) "
                                      "AND (? = '' OR BranchCode = ?) AND (? = '' OR ProductType = ?) AND Posted <> 0"),
                       binds)
                     .isNull()) {
            r.refusal = StockMessages::stockTakeWrittenOff(id);
            r.writtenOffMeanwhile = true;
            return r;
        }

        struct Row {
            long long key;
            QString branch, code;
            double snapshot, count;
        };
        std::vector<Row> rows;
        {
            Statement s(db,
                        QStringLiteral("SELECT rowid, BranchCode, Code, QtyInStock, StockCount FROM StockTake WHERE "
                                       "CompanyCode = ? AND (? = '' OR StockTakeID = ?) AND (? = '' OR BranchCode = ?) "
                                       "AND (? = '' OR ProductType = ?) ORDER BY BranchCode, Code"));
            s.bindAll(binds);
            while (s.step())
                rows.push_back({s.readInt64(0), s.readText(1).trimmed(), s.readText(2).trimmed(), s.readDouble(3),
                                s.readDouble(4)});
        }
        const int total = int(rows.size());
        int done = 0;
        if (progress) progress(0, total);
        for (const Row &row : rows) {
            if (progress && done > 0) progress(done, total);
            ++done;
            const std::optional<StockItemRow> item = readStockItem(db, company, row.branch, row.code);
            if (!item) {
                r.warnings.push_back(StockMessages::stockTakeItemNotFound(row.branch, row.code));
                continue;
            }
            const double d = row.count - row.snapshot;
            if (d > 0) {
                receiveIntoItem(db, company, item->id, d, period, {});
                insertReceipt(db,
                              {company, row.branch, row.code, WriteOffKind, item->salesCode, d, id, date, item->avgCost,
                               roundedToCent(d * item->avgCost), item->sellPrice,
                               roundedToCent(d * item->sellPrice.toDouble()), period, WriteOffDocType, WriteOffKind});
            } else if (d < 0) {
                const double e = -d;
                issueFromItem(db, company, item->id, e, period);
                insertIssue(db, {company, row.branch, row.code, WriteOffKind, item->salesCode, e, id, date,
                                 item->avgCost, roundedToCent(e * item->avgCost), item->sellPrice,
                                 roundedToCent(e * item->sellPrice.toDouble()), period, WriteOffDocType, WriteOffKind});
            }
            if (db.execute(QStringLiteral("UPDATE StockTake SET Posted = 1 WHERE rowid = ? AND CompanyCode = ? AND "
                                          "Posted = 0"),
                           {Variant(row.key), company}) != 1) {
                postedMeanwhile = true;
                throw TavError(3197, StockMessages::stockTakeAlreadyWrittenOff(id));
            }
            ++r.rowsPosted;
        }
        if (progress && total > 0) progress(total, total);
        t.commit();
    } catch (const TavError &e) {
        r.rowsPosted = 0;
        r.warnings.clear();
        r.writtenOffMeanwhile = postedMeanwhile;
        r.refusal = postedMeanwhile ? StockMessages::stockTakeWrittenOff(id)
                                    : StockMessages::writeOffFailed(e.description());
    }
    return r;
}
