#pragma once
// The work tables of the customer and supplier ledger reports, built from a
// ReportCriteria in the session's own work-table database (rpt), so that two
// clerks printing at once never see each other's rows.
//
// Every run first re-ages the accounts it reports for the criteria's period
// (AgeAccounts: clearing and rebuild in one transaction, with the customers'
// netting when the branch's settings ask for it); the work tables are built
// after that transaction has committed, statement by statement, outside the
// company's write lock. Every statement is limited to the criteria's company
// and binds every value it compares.
//
//  - Age analyses: rpt.DrsAgeAnalysis / rpt.CrsAgeAnalysis, one row per
//    selected account (branch, area, category, agent, department unless "*";
//    suppliers also the single supplier), without the accounts whose aged
//    buckets add up to 0.005 or less unless nil balances are included.
//  - Customer statements and the detailed customer age analysis: rpt.DrsBFWD,
//    DrsMastFilt, DrsTransFilt, DrsCompanySetup and the joined Statements.
//    A group of companies: the group's account, its members' buckets, lines
//    and brought-forward amounts of every branch.
//  - Supplier remittance advices and the detailed supplier age analysis:
//    rpt.CrsBFWD, CrsMastFilt, CrsTransFilt, CrsCompanySetup and Remittance.
//
// Each account prints under its own branch's letterhead, or the main branch's
// when its branch has no set-up row of its own (the row the run's options and
// heading come from).
//
// The department keeps to the age analyses: statements and remittance advices
// go to the accounts of the other filters, whatever their department. The
// accounts printed are always among the accounts re-aged.
// A single account or a group of companies asked for without a code is refused
// before anything is aged or built.

#include "ledger_reports/core/ReportCriteria.h"

#include "errors/message_sink.h"
#include "period_end/core/AgeAccounts.h"

#include <QString>
#include <functional>
#include <optional>

class CalendarService;
class Database;

namespace ledger_reports {

// The work tables, as the layouts read them (rpt.<name>).
inline const QString DrsAgeAnalysisTable = QStringLiteral("DrsAgeAnalysis");
inline const QString CrsAgeAnalysisTable = QStringLiteral("CrsAgeAnalysis");
inline const QString StatementsTable = QStringLiteral("Statements");
inline const QString RemittanceTable = QStringLiteral("Remittance");

// The reporting period: the whole-number part of the period text's number.
int reportPeriod(const ReportCriteria &c);

// "&Age Analysis" with "Detailed": the statement (remittance) run's detailed age analysis.
inline bool detailedAgeAnalysis(const ReportCriteria &c) { return c.option == 0 && c.detailed; }

// A group of companies: the statement panel's "Print For Group Of Companies".
inline bool groupOfCompanies(const ReportCriteria &c)
{
    return !c.suppliers() && c.panel == ReportPanel::StatementSettings && c.balancesOnly && !c.singleCustomer;
}

// Which accounts a run re-ages: an age analysis the accounts it lists (the
// department too); a statement or remittance run the accounts it prints, of
// any department; a group of companies every account of the company, so that
// each member's buckets, whatever its branch, stand at the period.
enum class AgeingScope { AgeAnalysis, Printed, Group };

// The accounts a run re-ages: the company, branch, area, category and agent
// ("*" any), the department as the scope says, nil balances as asked, the
// period; narrowed to the single account when one is typed (suppliers in
// every run, customers in a statement run).
AgeingFilter ageingFilter(const ReportCriteria &c, AgeingScope scope);

// The headings: "Branch = <code> <name>  Area=<a>  Category=<c>  Agent=<r>",
// and the period text, four blanks and the period's end date (short).
QString selectionCriteriaText(const ReportCriteria &c);
QString forPeriodEndedText(const ReportCriteria &c, CalendarService &calendar);

struct StagedRun {
    std::optional<MsgRequest> refusal; // set: nothing was aged or built
    AgeingRun ageing;
    // The work table could not be cleared (its clearing has told the user):
    // the accounts were aged, the table not built.
    bool uncleared = false;
    bool staged() const { return !refusal && !uncleared; }
};

// Clears a work table before it is built again; false when it could not be.
using ClearWorkTable = std::function<bool(const QString &table)>;

// Each run refuses, before anything is aged or built, a period that is no
// number ("Invalid Period Specified"); the statement and remittance runs also
// a single account or group asked for without a code.

// Re-ages (netting customers when `netting`) and rebuilds the age analysis
// table, cleared by `clear` (none: dropped here, an error raised).
StagedRun stageAgeAnalysis(Database &db, const ReportCriteria &c, bool netting, const ClearWorkTable &clear = {});

// Re-ages the customers and builds the statement tables.
StagedRun stageStatements(Database &db, const ReportCriteria &c, bool netting);

// Re-ages the suppliers and builds the remittance tables.
StagedRun stageRemittance(Database &db, const ReportCriteria &c);

} // namespace ledger_reports
