#pragma once
// The customer and supplier journals: which journal the window's four journal
// boxes choose, the date range of its From and To boxes, and the work table it
// prints from, in the session's rpt database.
//
// Journals (the first ticked box in the order sales/purchases, credits/returns,
// receipts/payments, journal entries decides):
//   customers  sales            InvoiceHistDetails headers  -> SalesRepsCommission  DrsSales
//              credit notes     DrsTrans "CN"               -> DebtorsJournals      DrsJourn
//              cash receipts    DrsTrans "CB"               -> DebtorsJournals      DrsReceiptsJourn
//              journal entries  DrsTrans "JN"               -> DebtorsJournals      DrsJourn
//   suppliers  purchases        CrsTrans "CI","CC","PO" with their VAT-input line -> CreditorsJournals CrsPurch
//              returns          CrsTrans "CC" with their VAT-input line            -> CreditorsJournals CrsPurch
//              payments         CrsTrans "CB" with the supplier's name             -> CreditorsJournals CrsPayJ
//              journal entries  CrsTrans "JN"                                      -> CreditorsJournals CrsJourn
//
// Every journal takes the rows of the criteria's company only, dated from the
// From date to the To date, both days whole. The sales journal also keeps to
// the branch in the window's box as it stands, blanks trimmed: no text of the
// box ("*" included) stands for every branch. A purchase or return is listed
// once, with the sum of its own ledger lines on the VAT-input account (same
// company, date, reference and type; ownLedgerLinesCondition says which are
// its own), nil when it has none;
// purchases, returns and payments need their supplier in Creditors.

#ifndef Q_MOC_RUN
#include "ledger_reports/core/AnalysisStaging.h"
#include "ledger_reports/core/ReportCriteria.h"
#endif

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class Database;

namespace ledger_reports {

enum class Journal { Sales, CreditNotes, Receipts, JournalEntries, Purchases, Returns, Payments, SupplierJournalEntries };

struct JournalPlan {
    Journal journal = Journal::Receipts;
    QString workTable;     // in rpt
    QString layout;        // the layout file
    QString reportCaption; // the layout's heading ("" for the sales journal)
};

// The journal the boxes choose; none when no box is ticked.
std::optional<JournalPlan> journalPlan(const ReportCriteria &criteria);

// DateRange and readDateRange (the From and To boxes): AnalysisStaging.h.

// The journal's ReportInfo: "From Date <from> To Date <to>", the texts as typed.
QString journalReportInfo(const ReportCriteria &criteria);

// Drops and builds the journal's work table. vatInputAccount is the company's
// default VAT-input ledger account (purchases and returns only).
void stageJournal(Database &db, const ReportCriteria &criteria, const JournalPlan &plan, const DateRange &range,
                  const QString &vatInputAccount);

} // namespace ledger_reports
