#include "ledger_reports/core/JournalStaging.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/transaction.h"
#include "value/locale.h"
#include "value/day_bounds.h"

namespace ledger_reports {

namespace {

JournalPlan plan(Journal journal, const char *table, const char *layout, const char *caption)
{
    return {journal, QString::fromLatin1(table), QString::fromLatin1(layout), QString::fromLatin1(caption)};
}

// Both days whole: from the From date's midnight to before the day after the To date.
Binds dateBinds(const DateRange &range)
{
    const DayBounds days = dayBounds(range.from, range.to);
    return {days.from, days.before};
}

void stageSales(Database &db, const ReportCriteria &c, const DateRange &range)
{
    db.execute(QStringLiteral("CREATE TABLE rpt.SalesRepsCommission (ID LONG, BranchCode TEXT(3), CompanyCode TEXT(2), "
                              "CustCode TEXT(10), CustName TEXT(50), Description TEXT(50), InvNo TEXT(20), Rep "
                              "TEXT(50), OverAllTotal CURRENCY, VATAmt CURRENCY, [Date] DATETIME, DocType TEXT(5))"));
    // The branch as typed, blanks trimmed: no text of the box stands for every
    // branch and a short code is not filled out, as the sales agents report.
    Binds binds{Variant(c.company), Variant(c.branch.trimmed())};
    for (const Variant &d : dateBinds(range)) binds.push_back(d);
    db.execute(QStringLiteral("INSERT INTO rpt.SalesRepsCommission SELECT h.ID, h.BranchCode, h.CompanyCode, "
                              "h.CustCode, h.CustName, h.Description, h.InvNo, h.Rep, h.OverAllTotal, h.VATAmt, "
                              "h.[Date], h.DocType FROM InvoiceHistDetails AS h WHERE h.CompanyCode = ? AND "
                              "h.BranchCode = ? AND h.[Date] >= ? AND h.[Date] < ? ORDER BY h.[Date], h.InvNo, "
                              "h.ID"),
               binds);
}

void stageDebtorsRows(Database &db, const ReportCriteria &c, const DateRange &range, const char *type)
{
    const QString columns = workTableColumns(db, QStringLiteral("main.DrsTrans"));
    db.execute(QStringLiteral("CREATE TABLE rpt.DebtorsJournals (") + columns + QLatin1Char(')'));
    Binds binds{Variant(c.company), Variant(type)};
    for (const Variant &d : dateBinds(range)) binds.push_back(d);
    db.execute(QStringLiteral("INSERT INTO rpt.DebtorsJournals SELECT * FROM DrsTrans WHERE CompanyCode = ? AND "
                              "[Type] = ? AND [Date] >= ? AND [Date] < ? ORDER BY [Date], [Transaction], ID"),
               binds);
}

// Purchases (every type of the list) or returns: each supplier document once,
// with the sum of its VAT-input ledger lines (none for a zero-rated document,
// whose VAT is then nil; two lines are added up). A join on the VAT-input line
// alone would leave a document without one out of the journal and list a
// document with two twice.
// The lines are the document's own by ownLedgerLinesCondition: of its branch
// (only those that carry its description where another document shares its
// key), or of the branch its posting sent them to.
void stagePurchases(Database &db, const ReportCriteria &c, const DateRange &range, bool returnsOnly,
                    const QString &vatInputAccount)
{
    db.execute(QStringLiteral("CREATE TABLE rpt.CreditorsJournals (LedTrans_CODE TEXT(10), CrsTrans_CODE TEXT(10), "
                              "[DATE] DATETIME, [Transaction] TEXT(50), CrsTrans_Amount CURRENCY, Rep TEXT(50), "
                              "[DESC] TEXT(255), LedTrans_Amount CURRENCY, LedgName TEXT(50))"));
    Binds binds{Variant(vatInputAccount), Variant(vatInputAccount), Variant(c.company), Variant(returnsOnly)};
    for (const Variant &d : dateBinds(range)) binds.push_back(d);
    db.execute(
            QStringLiteral(
                    "INSERT INTO rpt.CreditorsJournals SELECT ?, t.Code, t.[Date], t.[Transaction], "
                    "t.Amount, t.Rep, t.[Desc], coalesce((SELECT money_sum(l.Amount) FROM LedTrans AS l "
                    "WHERE l.CompanyCode = t.CompanyCode AND l.[Date] = "
                    "t.[Date] AND l.[Transaction] = t.[Transaction] AND l.[Type] = t.[Type] AND l.Code = ? AND ") +
                    ownLedgerLinesCondition(QStringLiteral("l"), QStringLiteral("t")) +
                    QStringLiteral(
                            "), 0), s.LedgName FROM CrsTrans AS t INNER JOIN Creditors AS s ON s.CompanyCode = "
                            "t.CompanyCode AND s.BranchCode = t.BranchCode AND s.Code = t.Code WHERE t.CompanyCode "
                            "= ? AND (CASE WHEN ? <> 0 THEN t.[Type] = 'CC' ELSE t.[Type] IN ('CI', 'CC', 'PO') END) "
                            "AND t.[Date] >= ? AND t.[Date] < ? ORDER BY t.[Date], t.[Transaction], t.ID"),
            binds);
}

void stagePayments(Database &db, const ReportCriteria &c, const DateRange &range)
{
    db.execute(QStringLiteral("CREATE TABLE rpt.CreditorsJournals (CODE TEXT(10), [DATE] DATETIME, [Transaction] "
                              "TEXT(50), Rep TEXT(50), [DESC] TEXT(255), Amount CURRENCY, LedgName TEXT(50))"));
    Binds binds{Variant(c.company)};
    for (const Variant &d : dateBinds(range)) binds.push_back(d);
    db.execute(QStringLiteral("INSERT INTO rpt.CreditorsJournals SELECT t.Code, t.[Date], t.[Transaction], t.Rep, "
                              "t.[Desc], t.Amount, s.LedgName FROM CrsTrans AS t INNER JOIN Creditors AS s ON "
                              "s.CompanyCode = t.CompanyCode AND s.BranchCode = t.BranchCode AND s.Code = t.Code "
                              "WHERE t.CompanyCode = ? AND t.[Type] = 'CB' AND t.[Date] >= ? AND t.[Date] < ? "
                              "ORDER BY t.[Date], t.[Transaction], t.ID"),
               binds);
}

void stageSupplierEntries(Database &db, const ReportCriteria &c, const DateRange &range)
{
    const QString columns = workTableColumns(db, QStringLiteral("main.CrsTrans"));
    db.execute(QStringLiteral("CREATE TABLE rpt.CreditorsJournals (") + columns + QLatin1Char(')'));
    Binds binds{Variant(c.company)};
    for (const Variant &d : dateBinds(range)) binds.push_back(d);
    db.execute(QStringLiteral("INSERT INTO rpt.CreditorsJournals SELECT * FROM CrsTrans WHERE CompanyCode = ? AND "
                              "[Type] = 'JN' AND [Date] >= ? AND [Date] < ? ORDER BY [Date], [Transaction], ID"),
               binds);
}

} // namespace

std::optional<JournalPlan> journalPlan(const ReportCriteria &c)
{
    if (c.suppliers()) {
        if (c.allCustomers)
            return plan(Journal::Purchases, "CreditorsJournals", "CrsPurch.rpt", "Creditors Purchases Journal");
        if (c.balancesOnly)
            return plan(Journal::Returns, "CreditorsJournals", "CrsPurch.rpt", "Creditors Returns Journal");
        if (c.activeOrBalance)
            return plan(Journal::Payments, "CreditorsJournals", "CrsPayJ.rpt", "Creditors Payments Journal");
        if (c.singleCustomer)
            return plan(Journal::SupplierJournalEntries, "CreditorsJournals", "CrsJourn.rpt",
                        "Creditors Journal Entries");
        return std::nullopt;
    }
    if (c.allCustomers) return plan(Journal::Sales, "SalesRepsCommission", "DrsSales.rpt", "");
    if (c.balancesOnly)
        return plan(Journal::CreditNotes, "DebtorsJournals", "DrsJourn.rpt", "Debtors Credit Notes Journal");
    if (c.activeOrBalance)
        return plan(Journal::Receipts, "DebtorsJournals", "DrsReceiptsJourn.rpt", "Debtors Cash Receipts Journal");
    if (c.singleCustomer)
        return plan(Journal::JournalEntries, "DebtorsJournals", "DrsJourn.rpt", "Debtors Journal Entries");
    return std::nullopt;
}

QString journalReportInfo(const ReportCriteria &c)
{
    return QStringLiteral("From Date ") + c.reportingDate + QStringLiteral(" To Date ") + c.finYearEnd;
}

void stageJournal(Database &db, const ReportCriteria &c, const JournalPlan &p, const DateRange &range,
                  const QString &vatInputAccount)
{
    Transaction t(db);
    // The table of the last run, whichever journal built it.
    if (p.workTable == u"SalesRepsCommission")
        db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.SalesRepsCommission"));
    else if (p.workTable == u"DebtorsJournals")
        db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.DebtorsJournals"));
    else
        db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.CreditorsJournals"));
    switch (p.journal) {
    case Journal::Sales:
        stageSales(db, c, range);
        break;
    case Journal::CreditNotes:
        stageDebtorsRows(db, c, range, "CN");
        break;
    case Journal::Receipts:
        stageDebtorsRows(db, c, range, "CB");
        break;
    case Journal::JournalEntries:
        stageDebtorsRows(db, c, range, "JN");
        break;
    case Journal::Purchases:
        stagePurchases(db, c, range, false, vatInputAccount);
        break;
    case Journal::Returns:
        stagePurchases(db, c, range, true, vatInputAccount);
        break;
    case Journal::Payments:
        stagePayments(db, c, range);
        break;
    case Journal::SupplierJournalEntries:
        stageSupplierEntries(db, c, range);
        break;
    }
    t.commit();
}

} // namespace ledger_reports
