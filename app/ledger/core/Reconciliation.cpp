#include "ledger/core/Reconciliation.h"

#include "ledger/messages.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/locale.h"
#include "value/parse.h"

#include <cmath>

namespace {

bool isBank(ReconMode mode) { return mode == ReconMode::Bank; }

// The two modes' statements, written out whole so that every table and field
// name is fixed text. The creditors statements present the supplier fields
// under the bank names.
struct ModeSql {
    const char *rows;
    const char *oneRow;
    const char *openingBooks;
    const char *openingStatement;
    const char *books;
    const char *statement;
    const char *writeMark;
};

// The grid's columns in the grid's order.
const ModeSql kBankSql = {
        "SELECT ID, BranchCode, CompanyCode, Code, [Date], [Transaction], TransType, Amount, BankAmount, Difference, "
        "[User], [Desc], Period, Cleared, AccType, PeriodCleared, AuditTrail FROM CashBookTrans "
        "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND ((date([Date]) >= ? AND date([Date]) <= ?) OR (PeriodCleared >= ? AND Period <= ?)) "
        "ORDER BY [Date], [Transaction], ID",
        "SELECT ID, BranchCode, CompanyCode, Code, [Date], [Transaction], TransType, Amount, BankAmount, Difference, "
        "[User], [Desc], Period, Cleared, AccType, PeriodCleared, AuditTrail FROM CashBookTrans "
        "WHERE CompanyCode = ? AND ID = ?",
        "SELECT money_sum(Amount) FROM CashBookTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) < ?",
        "SELECT money_sum(BankAmount) FROM CashBookTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) < ? AND PeriodCleared < ? AND Cleared <> 0",
        "SELECT money_sum(Amount) FROM CashBookTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) <= ?",
        "SELECT money_sum(BankAmount) FROM CashBookTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) <= ? AND PeriodCleared <= ? AND Cleared <> 0",
        "UPDATE CashBookTrans SET BankAmount = ?, Difference = ?, Cleared = ?, PeriodCleared = ? "
        "WHERE CompanyCode = ? AND ID = ?",
};

const ModeSql kCreditorsSql = {
        "SELECT ID, BranchCode, CompanyCode, Code, [Date], [Transaction], [Type], Amount, SuppAmount AS BankAmount, "
        "Allocate AS Difference, [User], [Desc], Period, [Clear] AS Cleared, 'Cr' AS AccType, "
        "PeriodReconciled AS PeriodCl, AuditTrail FROM CrsTrans "
        "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND ((date([Date]) >= ? AND date([Date]) <= ?) OR (PeriodReconciled >= ? AND Period <= ?)) "
        "ORDER BY [Date], [Transaction], ID",
        "SELECT ID, BranchCode, CompanyCode, Code, [Date], [Transaction], [Type], Amount, SuppAmount AS BankAmount, "
        "Allocate AS Difference, [User], [Desc], Period, [Clear] AS Cleared, 'Cr' AS AccType, "
        "PeriodReconciled AS PeriodCl, AuditTrail FROM CrsTrans WHERE CompanyCode = ? AND ID = ?",
        "SELECT money_sum(Amount) FROM CrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) < ? AND [Clear] <> 0",
        "SELECT money_sum(SuppAmount) FROM CrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) < ? AND PeriodReconciled < ? AND [Clear] <> 0",
        "SELECT money_sum(Amount) FROM CrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) <= ?",
        "SELECT money_sum(SuppAmount) FROM CrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
        "AND date([Date]) <= ? AND PeriodReconciled <= ? AND [Clear] <> 0",
        "UPDATE CrsTrans SET SuppAmount = ?, Allocate = ?, [Clear] = ?, PeriodReconciled = ? "
        "WHERE CompanyCode = ? AND ID = ?",
};

const ModeSql &sqlOf(ReconMode mode) { return isBank(mode) ? kBankSql : kCreditorsSql; }

Currency money(const Variant &v) { return v.isNull() ? Currency() : v.toCurrency(); }

ReconRow readRow(const Statement &st)
{
    ReconRow r;
    r.id = st.readInt64(0);
    r.branch = st.value(1).isNull() ? QString() : st.value(1).toText();
    r.company = st.value(2).isNull() ? QString() : st.value(2).toText();
    r.code = st.value(3).isNull() ? QString() : st.value(3).toText();
    r.date = st.value(4);
    r.reference = st.value(5).isNull() ? QString() : st.value(5).toText();
    r.type = st.value(6).isNull() ? QString() : st.value(6).toText();
    r.amount = money(st.value(7));
    r.statementAmount = money(st.value(8));
    r.difference = money(st.value(9));
    r.user = st.value(10).isNull() ? QString() : st.value(10).toText();
    r.desc = st.value(11).isNull() ? QString() : st.value(11).toText();
    r.period = int(st.readInt64(12));
    r.cleared = st.readInt64(13) != 0;
    r.accType = st.value(14).isNull() ? QString() : st.value(14).toText();
    r.periodCleared = int(st.readInt64(15));
    r.auditTrail = st.readInt64(16);
    return r;
}

Currency sumOf(Database &db, const QString &sql, const Binds &binds) { return money(db.scalar(sql, binds)); }
Currency sumOf(Database &db, const char *sql, const Binds &binds) { return sumOf(db, QString::fromLatin1(sql), binds); }

void writeRow(Database &db, ReconMode mode, const ReconRow &r)
{
    db.execute(QString::fromLatin1(sqlOf(mode).writeMark),
               {Variant(r.statementAmount), Variant(r.difference), Variant(r.cleared ? 1 : 0), Variant(r.periodCleared),
                Variant(r.company), Variant(static_cast<long long>(r.id))});
}

// What the row adds to the balance per statement of the selection, as the
// figure itself counts it (cleared in the period or before, dated up to To):
// a mark moves the balance by the change of this, so a listed row that the
// figure leaves out (cleared in a later period, dated after To) moves nothing
// while it stays out, and counts in full once a mark brings it in.
Currency statementShare(Database &db, const ReconSelection &s, std::int64_t id)
{
    return sumOf(db, QString::fromLatin1(sqlOf(s.mode).statement) + QStringLiteral(" AND ID = ?"),
                 {Variant(s.company), Variant(s.branch), Variant(s.code), Variant(s.to), Variant(s.period),
                  Variant(static_cast<long long>(id))});
}

// Text equality as the engine compares text: without regard to case.
bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

ReconCheck check(const ReconInput &in, const QString &company, bool printing)
{
    ReconCheck c;
    c.selection.mode = in.mode;
    c.selection.company = company;
    c.selection.branch = in.branch.trimmed();
    c.selection.code = in.code.trimmed();
    if (c.selection.branch.isEmpty()) {
        c.refusal = LedgerMessages::noBranch(printing);
        return c;
    }
    if (!Locale::parseShortDate(in.fromText.trimmed(), c.selection.from)) {
        c.refusal = LedgerMessages::invalidFromDate();
        return c;
    }
    if (!Locale::parseShortDate(in.toText.trimmed(), c.selection.to)) {
        c.refusal = LedgerMessages::invalidToDate();
        return c;
    }
    if (c.selection.code.isEmpty()) {
        c.refusal = isBank(in.mode) ? LedgerMessages::noBankCode() : LedgerMessages::noCreditorsCode(printing);
        return c;
    }
    const std::optional<int> period = reconPeriodNumber(in.periodText);
    // The retrieval takes every period of the calendar, last year's first
    // (-11) included; the printed statements keep their own bounds.
    const int lowest = !printing ? -11 : isBank(in.mode) ? 1 : -10;
    if (!period || *period < lowest || *period > 12) {
        c.refusal = LedgerMessages::invalidPeriod(printing);
        return c;
    }
    c.selection.period = *period;
    return c;
}

} // namespace

std::optional<int> reconPeriodNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    double n = 0;
    if (!vb::TryParseNumber(t, n) || !std::isfinite(n) || n != std::floor(n) || std::fabs(n) > 1000) return std::nullopt;
    return int(n);
}

ReconCheck checkReconRetrieval(const ReconInput &input, const QString &company) { return check(input, company, false); }
ReconCheck checkReconStatement(const ReconInput &input, const QString &company) { return check(input, company, true); }

std::vector<ReconRow> retrieveReconRows(Database &db, const ReconSelection &s)
{
    const Binds binds{Variant(s.company), Variant(s.branch), Variant(s.code), Variant(s.from), Variant(s.to),
                      Variant(s.period), Variant(s.period)};
    if (!isBank(s.mode)) {
        // The supplier's reconciliation difference of every row listed, from its statement amount.
        Transaction t(db);
        db.execute(QStringLiteral("UPDATE CrsTrans SET Allocate = money_add(Amount, -SuppAmount) "
                                  "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
                                  "AND ((date([Date]) >= ? AND date([Date]) <= ?) "
                                  "OR (PeriodReconciled >= ? AND Period <= ?))"),
                   binds);
        t.commit();
    }
    std::vector<ReconRow> rows;
    Statement st(db, QString::fromLatin1(sqlOf(s.mode).rows));
    st.bindAll(binds);
    while (st.step()) rows.push_back(readRow(st));
    return rows;
}

ReconFigures reconFigures(Database &db, const ReconSelection &s)
{
    const ModeSql &q = sqlOf(s.mode);
    const Variant c(s.company), b(s.branch), code(s.code), from(s.from), to(s.to), n(s.period);
    ReconFigures f;
    f.openingBooks = sumOf(db, q.openingBooks, {c, b, code, from});
    f.openingStatement = sumOf(db, q.openingStatement, {c, b, code, from, n});
    f.books = sumOf(db, q.books, {c, b, code, to});
    f.statement = sumOf(db, q.statement, {c, b, code, to, n});
    return f;
}

std::optional<ReconRow> readReconRow(Database &db, ReconMode mode, const QString &company, std::int64_t id)
{
    Statement st(db, QString::fromLatin1(sqlOf(mode).oneRow));
    st.bindAll({Variant(company), Variant(static_cast<long long>(id))});
    if (!st.step()) return std::nullopt;
    return readRow(st);
}

MarkResult markReconRow(Database &db, const ReconSelection &s, std::int64_t id, MarkKind kind)
{
    MarkResult result;
    Transaction t(db);
    std::optional<ReconRow> row = readReconRow(db, s.mode, s.company, id);
    if (!row) return result;
    if (row->cleared == (kind == MarkKind::Clear)) {
        result.stored = row;
        return result;
    }
    const Currency before = statementShare(db, s, id);
    ReconRow r = *row;
    if (kind == MarkKind::Clear) {
        // Seen on the statement in full.
        r.cleared = true;
        r.statementAmount = r.amount;
        r.difference = Currency();
        r.periodCleared = s.period;
    } else {
        r.cleared = false;
        r.statementAmount = Currency();
        r.difference = r.amount;
        r.periodCleared = 100;
    }
    writeRow(db, s.mode, r);
    result.statementChange = statementShare(db, s, id) - before;
    t.commit();
    result.written = true;
    result.before = row;
    result.row = r;
    return result;
}

MarkResult setStatementAmount(Database &db, const ReconSelection &s, std::int64_t id, Currency seen)
{
    MarkResult result;
    Transaction t(db);
    std::optional<ReconRow> row = readReconRow(db, s.mode, s.company, id);
    if (!row) return result;
    const Currency before = statementShare(db, s, id);
    ReconRow r = *row;
    const Currency unseen = r.amount - seen;
    r.statementAmount = seen;
    r.difference = unseen;
    // Nothing seen on the statement leaves the row uncleared: a row shown as
    // cleared but cleared in no period would count in no statement balance
    // and no match would find it again.
    const bool seenAny = seen != Currency();
    r.cleared = seenAny;
    r.periodCleared = seenAny ? s.period : 100;
    writeRow(db, s.mode, r);
    result.statementChange = statementShare(db, s, id) - before;
    t.commit();
    result.written = true;
    result.before = row;
    result.row = r;
    return result;
}

MatchResult matchReconItem(Database &db, const ReconSelection &s, const std::vector<ReconRow> &rows,
                           const QString &reference, Currency amount)
{
    MatchResult m;
    const QString typed = reference.trimmed();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReconRow &r = rows[i];
        // A reference is compared as the clerk reads it: blanks stored at
        // its ends (typed when it was posted) do not show and are not typed.
        if (r.amount != amount || !sameText(r.reference.trimmed(), typed) || !sameText(r.code, s.code) ||
            !sameText(r.branch, s.branch) || r.company != s.company)
            continue;
        // A row shown marked is passed over, unless another clerk took the
        // mark off since the retrieval: then it is marked as any listed row.
        if (r.cleared) {
            const std::optional<ReconRow> stored = readReconRow(db, s.mode, s.company, r.id);
            if (!stored || stored->cleared) continue;
        }
        m.mark = markReconRow(db, s, r.id, MarkKind::Clear);
        if (!m.mark.written) {
            // Cleared meanwhile: the next one.
            if (m.mark.stored) m.markedMeanwhile.emplace_back(int(i), *m.mark.stored);
            m.mark = {};
            continue;
        }
        m.outcome = MatchResult::Outcome::Marked;
        m.rowIndex = int(i);
        m.listedRowChanged = r.cleared;
        return m;
    }
    // Supplier rows are searched among the retrieved rows only.
    if (!isBank(s.mode)) return m;
    std::vector<std::int64_t> found;
    Statement st(db, QStringLiteral("SELECT ID, Amount FROM CashBookTrans WHERE CompanyCode = ? AND BranchCode = ? "
                                    "AND Code = ? AND trim([Transaction]) = ? COLLATE NOCASE AND Cleared = 0"));
    st.bindAll({Variant(s.company), Variant(s.branch), Variant(s.code), Variant(typed)});
    while (st.step())
        if (money(st.value(1)) == amount) found.push_back(st.readInt64(0));
    if (found.empty()) return m;
    if (found.size() > 1) {
        m.outcome = MatchResult::Outcome::Several;
        return m;
    }
    m.mark = markReconRow(db, s, found.front(), MarkKind::Clear);
    if (m.mark.written) m.outcome = MatchResult::Outcome::Marked;
    return m;
}

int addReconciledToPaymentBatch(Database &db, const ReconSelection &s, const QString &user)
{
    // Not taken: a transaction in the batch already, and one that a work row
    // is settling now (the batch taken up by a cash book entry, or an
    // allocation not yet posted). Its Paid shows that payment only when the
    // entry posts, so batching it meanwhile would pay it twice.
    Transaction t(db);
    const int added = db.execute(
            QStringLiteral(
                    "INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, [Date], [Transaction], "
                    "[Type], Amount, ForexAmount, Rep, AuditTrail, [User], [Desc], [Time], Period, AgeCurr, Age30Days, "
                    "Age60Days, Age90Days, Age120Days, PeriodCleared, SuppAmount, Paid, Allocate, BatchNo, DocKey) "
                    "SELECT c.ID, c.BranchCode, c.CompanyCode, c.Code, c.[Date], c.[Transaction], c.[Type], c.Amount, "
                    "c.ForexAmount, c.Rep, c.AuditTrail, ?, c.[Desc], c.[Time], c.Period, c.AgeCurr, c.Age30Days, "
                    "c.Age60Days, c.Age90Days, c.Age120Days, c.PeriodCleared, c.SuppAmount, c.Paid, "
                    "-money_add(c.SuppAmount, c.Paid), 'AutoPay', NULL FROM CrsTrans AS c "
                    "WHERE c.CompanyCode = ? AND c.PeriodReconciled = ? AND c.Period <= ? AND c.BranchCode = ? "
                    "AND c.Code = ? AND money_add(c.SuppAmount, c.Paid) <> 0 "
                    "AND NOT EXISTS (SELECT 1 FROM [CrsTrans Tmp] AS b WHERE b.CompanyCode = c.CompanyCode "
                    "AND b.CrsTransID = c.ID AND (b.BatchNo = 'AutoPay' OR ifnull(b.Allocate, 0) <> 0))"),
            {Variant(user), Variant(s.company), Variant(s.period), Variant(s.period), Variant(s.branch),
             Variant(s.code)});
    t.commit();
    return added;
}
