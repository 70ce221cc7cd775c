#include "period_end/core/Recalculation.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "stock/core/MovementRows.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/pivot.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/format.h"
#include "value/tolerances.h"

#include <map>
#include <tuple>

namespace {

QString lit(const char *s) { return QString::fromLatin1(s); }

// Rows of the table that belong to the company. CostLedgerTrans has no company
// column: its rows are those of the company's ledger accounts.
QString companyCondition(const QString &table)
{
    if (table == u"CostLedgerTrans")
        return lit("EXISTS (SELECT 1 FROM GeneralLedger AS g WHERE g.CompanyCode = ? AND g.BranchCode = "
                   "t.BranchCode AND g.Code = t.LedgCode)");
    return lit("t.CompanyCode = ?");
}

struct PendingWrite {
    std::int64_t rowId;
    std::optional<int> period;
    std::optional<int> second;
    std::optional<Variant> secondDate;
    // The dates as read (SQL literals), so that a row whose date another user
    // changed after the read does not take a period derived from the old date.
    QString dateSeen;
    QString secondDateSeen;
};

void flush(Database &db, const PeriodColumns &c, const QString &company, std::vector<PendingWrite> &pending)
{
    if (pending.empty()) return;
    Transaction t(db);
    for (const PendingWrite &w : pending) {
        QStringList sets;
        Binds binds;
        if (w.period) {
            sets << sqlName(c.periodColumn) + lit(" = ?");
            binds.push_back(Variant(*w.period));
        }
        if (w.secondDate) {
            sets << sqlName(c.secondDate) + lit(" = ?");
            binds.push_back(*w.secondDate);
        }
        if (w.second) {
            sets << sqlName(c.secondPeriod) + lit(" = ?");
            binds.push_back(Variant(*w.second));
        }
        binds.push_back(Variant(w.rowId));
        binds.push_back(Variant(w.dateSeen));
        QString unchanged = lit("quote(t.%1) = ?").arg(sqlName(c.dateColumn));
        if (!c.secondDate.trimmed().isEmpty()) {
            unchanged += lit(" AND quote(t.%1) = ?").arg(sqlName(c.secondDate));
            binds.push_back(Variant(w.secondDateSeen));
        }
        binds.push_back(Variant(company));
        db.execute(lit("UPDATE %1 AS t SET %2 WHERE t.rowid = ? AND %3 AND %4")
                           .arg(sqlName(c.table), sets.join(lit(", ")), unchanged, companyCondition(c.table)),
                   binds);
    }
    t.commit();
    pending.clear();
}

using Key = std::pair<QString, QString>; // branch, code

// Sums of the measure per master row and period, keyed by branch and code.
struct Totals {
    PivotTable table;
    std::map<Key, int> rows;
    void index()
    {
        for (int i = 0; i < int(table.rows.size()); ++i)
            rows[{table.rows[size_t(i)].keys[0].toString(), table.rows[size_t(i)].keys[1].toString()}] = i;
    }
    Variant cell(const Key &k, int period) const
    {
        auto it = rows.find(k);
        return it == rows.end() ? Variant::null() : table.cell(it->second, Variant(period));
    }
};

struct Member {
    QString master;        // master table
    QString trans;         // transaction table
    QString transCode;     // the transaction's column holding the master code
    QString measure;       // summed column
    QString prefix;        // current-year column prefix
    QString typeCondition; // fixed condition on t.Type, or empty
    bool money = true;
    bool salesTexts = false; // the customers' member names its openings and its pass
    bool gauge = true;       // the window's gauge follows the rows written (not the ledger's or suppliers')
};

QString masterWhere(const RecalcRange &r, Binds &binds, const QString &company)
{
    QString where = lit("m.CompanyCode = ? AND m.Code BETWEEN ? AND ?");
    binds = {Variant(company), Variant(r.firstCode), Variant(r.lastCode)};
    if (r.branch.trimmed() != u"*") {
        where += lit(" AND m.BranchCode = ?");
        binds.push_back(Variant(r.branch));
    }
    return where;
}

Totals totals(Database &db, const Member &m, const QString &company, const RecalcRange &r, int from, int to,
              const QString &extra)
{
    Binds binds;
    const QString where = masterWhere(r, binds, company);
    binds.push_back(Variant(from));
    binds.push_back(Variant(to));
    const QString sum = m.money ? lit("money_sum(t.%1)").arg(sqlName(m.measure))
                                : lit("sum(t.%1)").arg(sqlName(m.measure));
    // The transactions drive the join (CROSS JOIN keeps them the outer loop): each row finds its master by
    // the master's key, where a master-first plan would search the transactions per account.
    const QString sql = lit("SELECT m.BranchCode AS Branch, m.Code AS Code, t.Period AS Period, %1 AS Total FROM %3 "
                            "AS t CROSS JOIN %2 AS m ON t.CompanyCode = m.CompanyCode AND t.BranchCode = m.BranchCode AND "
                            "t.%4 = m.Code WHERE %5 AND t.Period BETWEEN ? AND ?%6%7 GROUP BY m.BranchCode, m.Code, "
                            "t.Period ORDER BY m.BranchCode, m.Code")
                                .arg(sum, sqlName(m.master), sqlName(m.trans), sqlName(m.transCode), where,
                                     m.typeCondition, extra);
    PivotSpec spec;
    spec.rowKeys = {lit("Branch"), lit("Code")};
    spec.columnKey = lit("Period");
    spec.value = lit("Total");
    Totals t;
    t.table = pivot(db, sql, binds, spec);
    t.index();
    return t;
}

// The master rows of the range.
std::vector<std::pair<std::int64_t, Key>> masters(Database &db, const Member &m, const QString &company,
                                                  const RecalcRange &r)
{
    Binds binds;
    const QString where = masterWhere(r, binds, company);
    Statement st(db, lit("SELECT m.ID, m.BranchCode, m.Code FROM %1 AS m WHERE %2 ORDER BY m.BranchCode, m.Code")
                             .arg(sqlName(m.master), where));
    st.bindAll(binds);
    std::vector<std::pair<std::int64_t, Key>> out;
    while (st.step()) out.push_back({st.readInt64(0), {st.readText(1), st.readText(2)}});
    return out;
}

// A value that reads as a date (a date, a serial number, ISO or short-date
// text); Null, empty or other text does not.
bool recalcReadsAsDate(const Variant &v)
{
    if (v.isNull() || v.isEmpty()) return false;
    try {
        (void)v.toDate();
        return true;
    } catch (const TavError &) {
        return false;
    }
}

Variant zeroIfNull(const Variant &v, bool money)
{
    if (!v.isNull()) return v;
    return money ? Variant(Currency()) : Variant(0.0);
}

void rebuildMember(Database &db, const Member &m, const QString &company, const RecalcRange &r, bool withActual0,
                   ProgressSink &progress, const QString &yearText)
{
    auto say = [&](const char *text) {
        if (m.salesTexts) progress.setStep(lit(text));
    };
    // The sums are read and written under one write lock: a posting another
    // clerk commits meanwhile waits, and is not overwritten by a sum read
    // before it. An empty range writes nothing.
    Transaction t(db);
    say("Opening debtors");
    const auto rows = masters(db, m, company, r);
    if (rows.empty()) return;
    // Current-year periods asked for (Actual0 only for the ledger).
    std::vector<int> current;
    for (int p = r.first; p <= r.last; ++p)
        if ((p >= 1 && p <= 12) || (withActual0 && p == 0)) current.push_back(p);
    say("Opening summary of period sales");
    const Totals now = totals(db, m, company, r, withActual0 ? 0 : 1, 12, QString());
    say("Opening summary of period sales");
    // The column's own comparison (case-blind), as every other test of Type:
    // a closing entry typed "ye" is one too.
    const Totals last =
            totals(db, m, company, r, -11, 0, withActual0 ? lit(" AND (t.Type IS NULL OR t.Type <> 'YE')") : QString());
    Totals before;
    if (withActual0) {
        Binds binds;
        const QString where = masterWhere(r, binds, company);
        const QString sql = lit("SELECT m.BranchCode AS Branch, m.Code AS Code, 0 AS Period, money_sum(t.Amount) AS "
                                "Total FROM LedTrans AS t CROSS JOIN GeneralLedger AS m ON t.CompanyCode = m.CompanyCode AND "
                                "t.BranchCode = m.BranchCode AND t.Code = m.Code WHERE %1 AND t.Period < 1 GROUP BY "
                                "m.BranchCode, m.Code ORDER BY m.BranchCode, m.Code")
                                    .arg(where);
        PivotSpec spec;
        spec.rowKeys = {lit("Branch"), lit("Code")};
        spec.columnKey = lit("Period");
        spec.value = lit("Total");
        before.table = pivot(db, sql, binds, spec);
        before.index();
    }
    QStringList sets;
    std::vector<std::pair<int, bool>> cells; // period, previous year
    for (int p : current) {
        sets << sqlName(Periods::periodColumn(m.prefix, p).value()) + lit(" = ?");
        cells.push_back({p, false});
    }
    for (int p = -11; p <= 0; ++p) {
        sets << sqlName(Periods::previousYearColumn(m.prefix, p).value()) + lit(" = ?");
        cells.push_back({p, true});
    }
    progress.setStep(yearText);
    say("Updating debtors to period sales");
    if (m.gauge) progress.setRange(0, 100);
    Statement write(db, lit("UPDATE %1 SET %2 WHERE ID = ? AND CompanyCode = ?").arg(sqlName(m.master), sets.join(lit(", "))));
    Statement writeActual0(db, lit("UPDATE GeneralLedger SET Actual0 = ? WHERE ID = ? AND CompanyCode = ?"));
    int done = 0;
    for (const auto &[id, key] : rows) {
        Binds values;
        for (const auto &[p, previous] : cells) values.push_back(zeroIfNull((previous ? last : now).cell(key, p), m.money));
        values.push_back(Variant(id));
        values.push_back(Variant(company));
        write.reset();
        write.bindAll(values);
        write.execute();
        if (withActual0 && before.rows.count(key)) {
            writeActual0.reset();
            writeActual0.bindAll({zeroIfNull(before.cell(key, 0), true), Variant(id), Variant(company)});
            writeActual0.execute();
        }
        if (m.gauge) progress.setValue(int(qint64(done++) * 100 / qint64(rows.size())));
    }
    t.commit();
}

} // namespace

int RepairTransactionAgeing(Database &db, AgeingLedger ledger, const QString &company)
{
    const QString table = ledger == AgeingLedger::Creditors ? lit("CrsTrans") : lit("DrsTrans");
    Transaction t(db);
    const int n = db.execute(lit("UPDATE %1 SET AgeCurr = money_add(Amount, -Age30Days, -Age60Days, -Age90Days, "
                                 "-Age120Days) WHERE CompanyCode = ? AND abs(money_add(AgeCurr, Age30Days, Age60Days, "
                                 "Age90Days, Age120Days, -Amount)) > 0.01")
                                     .arg(sqlName(table)),
                             {Variant(company)});
    t.commit();
    return n;
}

QString moduleOfTable(const QString &table)
{
    if (table == u"DrsTrans") return lit("Debtors");
    if (table == u"CrsTrans") return lit("Creditors");
    if (table == u"LedTrans" || table == u"CashBookTrans" || table == u"CostLedgerTrans") return lit("GeneralLedger");
    if (table == u"Issues" || table == u"Receipts" || table == u"SalesOrders" || table == u"PurchaseOrders" ||
        table == u"WorkInProgress" || table == u"WorkInProgressControl")
        return lit("Stock");
    return {};
}

std::vector<PeriodColumns> periodTablesOf(RecalcModule module)
{
    const PeriodColumns purchaseOrders{lit("PurchaseOrders"), lit("OrderDate"), lit("OrderPeriod"), lit("ExpectedDt"),
                                       lit("DeliveryPeriod")};
    const PeriodColumns salesOrders{lit("SalesOrders"), lit("OrderDate"), lit("OrderPeriod"), lit("DueDate"),
                                    lit("DeliveryPeriod")};
    auto one = [](const char *table, const char *date = "Date") {
        return PeriodColumns{lit(table), lit(date), lit("Period"), {}, {}};
    };
    switch (module) {
    case RecalcModule::GeneralLedger:
        return {one("CashBookTrans"), one("LedTrans"), one("CostLedgerTrans", "TransactionDate")};
    case RecalcModule::Creditors:
        return {one("CrsTrans"), purchaseOrders};
    case RecalcModule::Debtors:
        return {one("DrsTrans"), salesOrders};
    case RecalcModule::Stock:
        return {one("Issues"), purchaseOrders, one("Receipts"), salesOrders};
    }
    return {};
}

MsgRequest refusedDateQuestion(const QString &table, const QString &dateText)
{
    return {lit("Period Closed To Postings"),
            lit("An entry in the %1 transaction file is not able to be processed due to the date being outside of the "
                "current financial year or pertaining to a period closed to postings : %2\n\nCheck that the periods "
                "that you are wanting to update are open for postings and try the procedure again.\n\nIf the problem "
                "persists then it is possible that a date in the transaction file is incorrect - in this case consult "
                "your supervisor.\n\nDo you want to continue recalculating the periods?")
                    .arg(table, dateText),
            MsgIcon::Exclamation, MsgButtons::YesNo};
}

MsgRequest refusedSecondDateQuestion(const QString &table)
{
    return {lit("Period Closed To Postings"),
            lit("An entry in the %1 transaction file is not able to be processed due to the date being outside of the "
                "current financial year or pertaining to a period closed to postings.\n\nCheck that the periods that "
                "you are wanting to update are open for postings and try the procedure again.\n\nIf the problem "
                "persists then it is possible that a date in the transaction file is incorrect - in this case consult "
                "your supervisor.\n\nDo you want to continue attempting to update this transaction file?\n\nDo you "
                "want to continue recalculating the periods?")
                    .arg(table),
            MsgIcon::Exclamation, MsgButtons::YesNo};
}

MsgRequest recalculationError(const QString &description)
{
    return {QString(), description, MsgIcon::None, MsgButtons::OK};
}

bool RecalcTransactionPeriods(Database &db, CalendarService &calendar, const CompanySettings &settings,
                              const PeriodColumns &c, ProgressSink &progress, const AskUser &ask)
{
    progress.setStep(lit("Recalculating periods - ") + c.table);
    progress.setRange(0, 100);
    const QString module = moduleOfTable(c.table);
    const bool pair = !c.secondDate.trimmed().isEmpty();
    struct Row {
        std::int64_t rowId;
        Variant date, period, date2, period2;
        QString dateSeen, date2Seen;
    };
    std::vector<Row> rows;
    std::vector<PendingWrite> pending;
    try {
        const QString date = sqlName(c.dateColumn);
        const QString date2 = pair ? sqlName(c.secondDate) : date;
        const QString cols = pair ? lit("t.rowid, t.%1, t.%2, t.%3, t.%4")
                                            .arg(date, sqlName(c.periodColumn), date2, sqlName(c.secondPeriod))
                                  : lit("t.rowid, t.%1, t.%2, NULL, NULL").arg(date, sqlName(c.periodColumn));
        Statement st(db, lit("SELECT %1, quote(t.%2), quote(t.%3) FROM %4 AS t WHERE %5 ORDER BY t.rowid")
                                 .arg(cols, date, date2, sqlName(c.table), companyCondition(c.table)));
        st.bindAll({Variant(settings.companyCode())});
        while (st.step())
            rows.push_back({st.readInt64(0), st.value(1), st.value(2), st.value(3), st.value(4), st.readText(5),
                            st.readText(6)});
    } catch (const TavError &e) {
        // A column that the table lacks: the walk ends before it begins.
        ask(recalculationError(e.description()));
        return false;
    }
    // The period of a date; a refused date's own message (an OK box, its answer
    // of no account) is shown before the question about it.
    auto periodOf = [&](const Variant &date) {
        const PeriodLookup lookup = ClassifyPostingPeriod(date.toDate(), module, true, calendar, settings);
        if (lookup.refused() && lookup.refusal) {
            flush(db, c, settings.companyCode(), pending);
            ask(*lookup.refusal);
        }
        return lookup.period;
    };
    int shown = -1;
    try {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row &r = rows[i];
            const int percent = int(i * 100 / rows.size());
            if (percent != shown) progress.setValue(shown = percent);
            if (pending.size() >= 500) flush(db, c, settings.companyCode(), pending);
            // An empty date (Null, or blank text) leaves the row alone.
            if (r.date.isNull() || r.date.isEmpty() ||
                (r.date.type() == Variant::Type::String && r.date.toString().trimmed().isEmpty()))
                continue;
            const int p = periodOf(r.date);
            if (Periods::isRefused(p)) {
                flush(db, c, settings.companyCode(), pending);
                if (!ask(refusedDateQuestion(c.table, vb::Format(Variant(r.date.toDate()), lit("Short Date")))))
                    return false;
                continue;
            }
            PendingWrite w{r.rowId, {}, {}, {}, r.dateSeen, r.date2Seen};
            if (!r.period.isNull() && r.period.toLongLong() != p) w.period = p;
            if (pair) {
                Variant date2 = r.date2;
                if (!recalcReadsAsDate(date2)) {
                    flush(db, c, settings.companyCode(), pending);
                    if (!ask(refusedSecondDateQuestion(c.table))) return false;
                    w.secondDate = r.date;
                    date2 = r.date;
                }
                const int p2 = periodOf(date2);
                if (Periods::isRefused(p2)) {
                    // A second date put in from the first is saved at once; the
                    // first period's change waits for the answer, and a No drops it.
                    if (w.secondDate) pending.push_back(w);
                    flush(db, c, settings.companyCode(), pending);
                    if (!ask(refusedSecondDateQuestion(c.table))) return false;
                    if (!w.secondDate && w.period) pending.push_back(w);
                    continue;
                }
                if (!r.period2.isNull() && r.period2.toLongLong() != p2)
                    w.second = p2;
                else if (r.period2.isNull() && w.secondDate)
                    w.second = p2;
            }
            if (w.period || w.second || w.secondDate) pending.push_back(w);
        }
        flush(db, c, settings.companyCode(), pending);
    } catch (const TavError &e) {
        // An error (a date that is no date, a row another user holds locked)
        // ends the walk with its description, as a No does: the rows derived
        // before it are written first, so a walk that stops keeps what it did,
        // and the caller goes on or stops as after a No.
        try {
            flush(db, c, settings.companyCode(), pending);
        } catch (const TavError &) {
            // The write itself failed: the error shown says why.
        }
        ask(recalculationError(e.description()));
        return false;
    }
    return true;
}

void RecalcLedgerPeriodActuals(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress)
{
    const Member m{lit("GeneralLedger"), lit("LedTrans"), lit("Code"), lit("Amount"), lit("Actual"),
                   QString(), true, false, false};
    rebuildMember(db, m, company, range, true, progress, lit("Updating GL to Trans - Year 1"));
}

void RecalcDebtorPeriodSales(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress)
{
    const Member m{lit("Debtors"), lit("DrsTrans"), lit("Code"), lit("Amount"), lit("Actual"),
                   lit(" AND t.Type IN ('IN', 'CN')"), true, true};
    rebuildMember(db, m, company, range, false, progress, lit("Updating Debtors to Trans - year 1"));
}

void RecalcCreditorPeriodPurchases(Database &db, const QString &company, const RecalcRange &range,
                                   ProgressSink &progress)
{
    // A journal's supplier rows ("JN") count as well: the journal's posting
    // moves the supplier's purchases column by them, as the purchase journal's
    // "PO" rows do, so the rebuilt column equals what posting left.
    const Member m{lit("Creditors"), lit("CrsTrans"), lit("Code"), lit("Amount"), lit("Actual"),
                   lit(" AND t.Type IN ('CI', 'CC', 'PO', 'JN')"), true, false, false};
    rebuildMember(db, m, company, range, false, progress, lit("Updating Creditors to Trans - year 1"));
}

void RecalcStockIssuePeriods(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress)
{
    const Member m{lit("StockMast"), lit("Issues"), lit("StockCode"), lit("QtyIssued"), lit("Sales"), QString(), false};
    rebuildMember(db, m, company, range, false, progress, lit("Updating Stock to Issues - Year 1"));
}

void RecalcStockReceiptPeriods(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress)
{
    const Member m{lit("StockMast"), lit("Receipts"), lit("StockCode"), lit("QtyReceived"), lit("Purch"), QString(), false};
    rebuildMember(db, m, company, range, false, progress, lit("Updating Stock to Receipts - Year 1"));
}

void RecalcStockAverageCost(Database &db, const QString &company, const RecalcRange &range, ProgressSink &progress)
{
    Binds binds;
    const QString where = masterWhere(range, binds, company);
    struct Item {
        std::int64_t id;
        QString branch, code;
        double qty, cost;
    };
    std::vector<Item> items;
    {
        Statement st(db, lit("SELECT m.ID, m.BranchCode, m.Code, coalesce(m.OpeningBalance, 0), "
                             "coalesce(m.OpeningCost, 0) FROM StockMast AS m WHERE %1 ORDER BY m.BranchCode, m.Code")
                                 .arg(where));
        st.bindAll(binds);
        while (st.step())
            items.push_back({st.readInt64(0), st.readText(1), st.readText(2), st.readDouble(3), st.readDouble(4)});
    }
    progress.setRange(0, 100);
    Statement receipts(db, lit("SELECT Date, coalesce(QtyReceived, 0), coalesce(Cost, 0) FROM Receipts WHERE "
                               "CompanyCode = ? AND BranchCode = ? AND StockCode = ? AND Period BETWEEN 1 AND 12 "
                               "ORDER BY Date, ID"));
    Statement issues(db, lit("SELECT ID, Date, coalesce(QtyIssued, 0), Period FROM Issues WHERE CompanyCode = ? AND "
                             "BranchCode = ? AND StockCode = ? AND Period BETWEEN 1 AND 12 ORDER BY Date, ID"));
    Statement costIssue(db, lit("UPDATE Issues SET UnitCost = ?, Cost = ? WHERE ID = ? AND CompanyCode = ?"));
    Statement writeItem(db, lit("UPDATE StockMast SET QtyInStock = ?, AvgCost = ? WHERE ID = ? AND CompanyCode = ?"));
    for (size_t n = 0; n < items.size(); ++n) {
        const Item &item = items[n];
        progress.setValue(int(n * 100 / items.size()));
        struct Move {
            vb::Date date;
            bool receipt;
            std::int64_t id;
            double qty, cost;
            int period;
        };
        std::vector<Move> moves;
        const Binds key{Variant(company), Variant(item.branch), Variant(item.code)};
        // The item's movements are read inside its write transaction: a posting
        // another clerk commits meanwhile is then either read here or comes
        // after the item is written, never left out of the quantity written.
        Transaction t(db);
        receipts.reset();
        receipts.bindAll(key);
        while (receipts.step())
            moves.push_back({receipts.value(0).isNull() ? vb::Date() : receipts.value(0).toDate(), true, 0,
                             receipts.readDouble(1), receipts.readDouble(2), 0});
        issues.reset();
        issues.bindAll(key);
        while (issues.step())
            moves.push_back({issues.value(1).isNull() ? vb::Date() : issues.value(1).toDate(), false,
                             issues.readInt64(0), issues.readDouble(2), 0, int(issues.readInt64(3))});
        // By date, receipts before issues of the same date, each list in its own order.
        std::stable_sort(moves.begin(), moves.end(), [](const Move &a, const Move &b) {
            if (a.date != b.date) return a.date < b.date;
            return a.receipt && !b.receipt;
        });
        double q = item.qty;
        double a = item.cost;
        for (const Move &mv : moves) {
            if (mv.receipt) {
                // The receipt weighs in at its quantity times its unit cost as
                // stored, whatever its line total was rounded to. Negative stock
                // takes the receipt's own cost; stock on hand is weighed at its
                // average whatever that average's sign (a return at more than the
                // average leaves it negative), so the stock's value carries on.
                a = q < 0 ? mv.cost : averageOverStock(q, a, mv.qty, mv.cost, mv.qty * mv.cost);
                q += mv.qty;
            } else {
                if (mv.period >= range.first && mv.period <= range.last) {
                    // The product as it comes, to the four decimals of money
                    // (not the cent), as the sales postings write it.
                    costIssue.reset();
                    costIssue.bindAll(
                            {Variant(a), Variant(Currency::fromDouble(mv.qty * a)), Variant(mv.id), Variant(company)});
                    costIssue.execute();
                }
                q -= mv.qty;
            }
        }
        writeItem.reset();
        writeItem.bindAll({Variant(q), Variant(a), Variant(item.id), Variant(company)});
        writeItem.execute();
        t.commit();
    }
}

std::optional<MsgRequest> periodRangeRefusal(int first, int last)
{
    if (last < 1 || last > 12 || first > 12 || first < 0)
        return MsgRequest{lit("Invalid Begin or End Period Specified"),
                          lit("The Beginning Period and Ending Periods must be between 1 and 12!\n\nCorrect the "
                              "above and try again"),
                          MsgIcon::Information, MsgButtons::OK};
    return std::nullopt;
}

std::optional<MsgRequest> stockPeriodRangeRefusal(int first, int last)
{
    if (first < 1 || first > 12 || last < 1 || last > 12)
        return MsgRequest{lit("Invalid Period Specified"), lit("Beginning and End Periods must be between 1 and 12!"),
                          MsgIcon::Exclamation, MsgButtons::OK};
    return std::nullopt;
}

MsgRequest recalculationAborted()
{
    return {lit("Recalculation Aborted"), lit("Recalculation Of Periods Aborted"), MsgIcon::Critical, MsgButtons::OK};
}

std::optional<MsgRequest> RunModuleRecalculation(Database &db, CalendarService &calendar,
                                                 const CompanySettings &settings, const ModuleRecalcOptions &o,
                                                 ProgressSink &progress, const AskUser &ask)
{
    const QString company = settings.companyCode();
    if (auto refusal = periodRangeRefusal(o.range.first, o.range.last)) return refusal;
    if (o.module == RecalcModule::Stock)
        if (auto refusal = stockPeriodRangeRefusal(o.range.first, o.range.last)) return refusal;
    if (o.module == RecalcModule::Debtors) RepairTransactionAgeing(db, AgeingLedger::Debtors, company);
    if (o.module == RecalcModule::Creditors) RepairTransactionAgeing(db, AgeingLedger::Creditors, company);
    // A table whose walk ends early (a No to a date question) stops the run,
    // except for stock, whose run goes on with its next table and its totals.
    for (const PeriodColumns &c : periodTablesOf(o.module))
        if (!RecalcTransactionPeriods(db, calendar, settings, c, progress, ask) && o.module != RecalcModule::Stock)
            return recalculationAborted();
    // Every branch's masters: each is rebuilt from its own branch's entries.
    // The new financial year and the year-end close leave their period
    // columns for this run to bring up to date, in every branch alike.
    RecalcRange every = o.range;
    every.branch = lit("*");
    switch (o.module) {
    case RecalcModule::GeneralLedger:
        progress.setStep(lit("Updating GL to Trans"));
        // The year-end close writes its entries (to the retained income account
        // of the company's lowest branch, and to the income and expense
        // accounts of every branch) for this run to bring forward.
        RecalcLedgerPeriodActuals(db, company, every, progress);
        break;
    case RecalcModule::Creditors:
        progress.setStep(lit("Updating Creditors to Trans"));
        RecalcCreditorPeriodPurchases(db, company, every, progress);
        break;
    case RecalcModule::Debtors:
        progress.setStep(lit("Updating Debtors to Trans"));
        RecalcDebtorPeriodSales(db, company, every, progress);
        progress.setValue(0);
        progress.setStep(lit("Done"));
        return std::nullopt;
    case RecalcModule::Stock:
        progress.setStep(lit("Updating Stock to Issues"));
        RecalcStockIssuePeriods(db, company, every, progress);
        progress.setStep(lit("Updating Stock to Receipts"));
        RecalcStockReceiptPeriods(db, company, every, progress);
        progress.setStep(lit("Updating Stock costs into Issues"));
        if (!o.dontUpdateIssueCosts) {
            RecalcRange replay = every;
            replay.first = o.replayFirst.value_or(every.first);
            replay.last = o.replayLast.value_or(every.last);
            RecalcStockAverageCost(db, company, replay, progress);
        }
        break;
    }
    progress.setStep(lit("Done..."));
    return std::nullopt;
}
