#pragma once

// What the sales agent, buyer, product sales and unit history reports read
// from the report criteria before anything runs (the dates, the commission
// rate) and the work tables the agent and buyer reports print from.
//
// The work tables live in the session's own rpt database; each run drops and
// rebuilds its table, so a report never prints another run's rows.

#include "ledger_reports/core/ReportCriteria.h"

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

class Database;

namespace ledger_reports {

// A date box as the clerk typed it: trimmed, in the regional short form or ISO.
// None when the text is no date.
std::optional<vb::Date> criteriaDate(const QString &text);

// The From and To dates of the window, both days included.
struct DateRange {
    vb::Date from, to;
    // The day after To: rows are taken with from <= Date < dayAfterTo, so a
    // date stored with a time of day on the To date still counts.
    vb::Date dayAfterTo() const;
};

// Reads the From (reportingDate) and To (finYearEnd) boxes; a box that holds no
// date gives its refusal ("You must specify a From Date to print for!" /
// "No From Date Specified", then the To date's), the From date first.
std::optional<MsgRequest> readDateRange(const ReportCriteria &criteria, DateRange &range);

// The commission rate typed in "Rate Of Commission" (trimmed), as a number;
// none when the text is no number.
std::optional<double> commissionRate(const QString &text);
MsgRequest invalidCommissionRate();

// rpt.SalesRepsCommission for the sales agent report: the company's invoice
// and credit note headers (InvoiceHistDetails) of the branch (as typed,
// trimmed) and agent ("*": every agent, an empty Rep included) dated in the
// range, with BranchCode, CompanyCode, CustCode, CustName, Description, InvNo,
// Rep, OverAllTotal, VATAmt, Date and DocType. Returns the rows staged.
long long StageSalesRepsCommission(Database &db, const QString &company, const QString &branch, const QString &agent,
                                   const DateRange &range);

// A supplier document (CrsTrans AS `document`) finds its ledger lines
// (LedTrans AS `line`) by company, date, reference and type; a line names no
// supplier. This condition (with those four) keeps it to its own lines:
// - those of its own branch. The reference is the supplier's own number, so
//   two suppliers' documents may share the key: then each keeps to the lines
//   that carry its own description (as the non-stock entry and the cash book
//   write it) or its supplier's code followed by it (as a stock invoice or
//   return writes it), and neither takes the other's;
// - those of another branch that carry its description so, where no document
//   of that branch shares the key: under strict branch control a stock
//   document posts its VAT, carriage and discount lines in its last line's
//   branch.
QString ownLedgerLinesCondition(const QString &line, const QString &document);

// The statement that fills rpt.BuyersReports for the buyer report: each
// supplier transaction of the company paired with its ledger line on the
// input-VAT account (same date, reference and type, its own lines by
// ownLedgerLinesCondition), the supplier's name beside it; the buyer ("*":
// every buyer) is the transaction's Rep.
// Columns LedTrans_CODE, CrsTrans_CODE, DATE, Transaction, CrsTrans_Amount,
// Rep, DESC, LedTrans_Amount, LedgName.
struct BuyersStatement {
    QString sql;
    std::vector<Variant> values;
    // The statement as it runs, its values written in as SQL literals.
    QString finishedText() const;
};
BuyersStatement buyersReportsStatement(const QString &company, const QString &vatInputAccount, const QString &buyer);
// Drops and builds rpt.BuyersReports with the statement; returns the rows staged.
long long StageBuyersReports(Database &db, const BuyersStatement &statement);

// The commission of each agent of the staged rpt.SalesRepsCommission: the sum
// of the agent's NetExVAT times the rate in per cent, rounded to the cent.
// Keyed by agentKey() of the Rep (no agent: "").
std::map<QString, ::Currency> StagedAgentCommissions(Database &db, double ratePercent);
// The key of an agent's text: agents compare without regard to letter case.
QString agentKey(const QString &rep);

// A document header's amount without VAT: OverAllTotal - VATAmt, a credit note
// ("CN") always as a reduction whichever sign its header was stored with.
::Currency netExVAT(::Currency overAllTotal, ::Currency vatAmt, const QString &docType);
// The commission on a net amount at a rate in per cent, rounded to the cent.
::Currency commissionOn(::Currency net, double ratePercent);

} // namespace ledger_reports
