#pragma once
// The work tables the production reports print from, in the session's own
// work-table database (rpt), each dropped and built afresh by every print:
//
//   rpt.BOMCosts                 the company's bill-of-materials lines whose
//                                finished good lies in the range (make-up sheets);
//   rpt.WorkInProgress           the company's open work-in-progress rows, or
//                                those of the production history, whose finished
//                                good (or work ticket) lies in the range;
//   rpt.WorkInProgressVariance   one finished good's production history of an
//                                issue-date range, per ticket and material: the
//                                quantity issued against the standard quantity of
//                                the current bill, the actual cost against the
//                                standard cost.
//
// Range bounds and the variance's finished good are bound as typed, outer
// spaces included, and compared in the database's text order (work tickets as
// text: "10" sorts before "9"; " 9" before both).

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class Database;

namespace manufacturing {

// The make-up sheets: BillOfMaterials rows, by finished good and material.
void stageMakeUpSheets(Database &db, const QString &company, const QString &from, const QString &to);

// Work in progress (history false) or the production history (true); the range
// is of finished goods, or of work tickets when byWorkTicket.
void stageWorkInProgress(Database &db, const QString &company, const QString &from, const QString &to, bool history,
                         bool byWorkTicket);

// A date typed into a date box: an ISO date or the regional short date.
std::optional<vb::Date> typedDate(const QString &text);

// The variance report's dates: the From date's refusal first, then the To date's.
std::optional<MsgRequest> readVarianceDates(const QString &fromText, const QString &toText, vb::Date &from,
                                            vb::Date &to);

// The variance of one finished good over the issue dates from..to (both days
// whole). Per ticket and material: QuantityIssued (the sum), StandardQuantity
// (QuantityRequired x FinishedGoodsRequired / QuantityProduced of the bill line
// of the same branch; the ticket's latest FinishedGoodsRequired; 0 without a
// line), QuantityVariance (issued less standard), ActualCost (the sum),
// StandardCost (standard quantity x the line's CostValue, to the cent) and
// CostVariance (actual less standard).
void stageVariance(Database &db, const QString &company, const QString &finishedGood, const vb::Date &from,
                   const vb::Date &to);

} // namespace manufacturing
