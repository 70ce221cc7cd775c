#pragma once
// The take-on of opening balances: one opening-balance row (Transaction
// "Opening Balance", Type "OB", period 0, dated on the take-on date) per
// customer, supplier or ledger account of the company that has none yet; the
// customer and supplier amounts set from their ageing columns; the ledger's
// opening balances checked for balance; and the final check of the take-on
// against the control accounts, followed by the recalculations that bring the
// balances into the master files and the company's leaving setup mode.
// Everything keeps to one company.

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;
class ProgressSink;

enum class TakeOnLedger { Debtors, Creditors, GeneralLedger };

// The question the take-on button asks (Yes: create the rows).
MsgRequest takeOnQuestion(TakeOnLedger ledger);
MsgRequest noCalendarMessage();
// "Invalid Date": the take-on date box holds text that is no date.
MsgRequest invalidTakeOnDate(const QString &typed);

// The take-on date: the date in boxText (read by readTakeOnDate), or, for a
// blank box, the end of the last period numbered below 1 of the company's
// calendar (else of its first period). No value when the company has no
// calendar, whatever the box holds. Text that is no date is refused (a TavError whose
// description is invalidTakeOnDate's text): it does not stand for another date.
std::optional<vb::Date> takeOnDate(Database &db, const QString &company, const QString &boxText);

// One opening-balance row for each master of the company without an "OB" row
// in the ledger's transaction table (one statement). Returns the rows added.
int createTakeOnRows(Database &db, TakeOnLedger ledger, const QString &company, const vb::Date &date);

// Customers or suppliers: Amount = the sum of the five ageing columns on each
// of the company's opening-balance rows; returns the success message.
MsgRequest setOpeningAmountsFromAgeing(Database &db, TakeOnLedger ledger, const QString &company);

// The ledger's "OB" rows of the company: the imbalance message when
// |100 x sum| > 0.009, else the message that they balance.
MsgRequest checkLedgerOpeningBalances(Database &db, const QString &company);

// The final check's outcome: the messages to show in order (M1..M8 of the
// failed checks), and whether the take-on may be posted (then M9 is last).
struct TakeOnCheck {
    std::vector<MsgRequest> messages;
    bool balanced = false;
};
// Control accounts from the company's first branch row (its lowest branch
// code, "000" where it has one), which must find them in that branch's
// ledger; each control account's opening balance is the sum of its "OB" rows in every branch of the company, and the
// customers' and suppliers' totals are the company's "OB" rows, compared exactly;
// where the totals agree, each branch's customers (suppliers) are compared with
// that branch's control account, and the branches that differ are named.
// Amounts on codes that are no account of their ledger in the row's branch
// (the ageing and the ledger's totals would leave them out) are named, and the
// take-on is not posted; so are customers and suppliers whose amounts are not
// the sum of their ageing columns (the accounts take the ageing).
TakeOnCheck checkTakeOnBalances(Database &db, const QString &company);

// The posting's steps (the recalculations), each true on success; a false
// step stops the posting with its message (M10..M13).
struct TakeOnStep {
    std::function<bool()> run;
    MsgRequest failure;
};
// The standard steps for the company: customers' and suppliers' ageing at
// period 0, copied to their balance columns (accounts with rows after period 0
// keep theirs), the periods of the cash-book and ledger rows, the ledger's
// period totals of every branch. The three general-ledger steps report their
// progress to the sink ledgerProgress gives when they begin (once both ageing
// steps have succeeded); without it they show nothing.
std::vector<TakeOnStep> takeOnPostingSteps(Database &db, const QString &company,
                                           const std::function<bool(const MsgRequest &)> &ask,
                                           std::function<ProgressSink &()> ledgerProgress = {});
// Clears InSetupMode on every row of the company, runs the steps and, when
// one fails, sets the flag back as it was on each row and returns its
// message (after the error's description when the step raised one); M14 on
// success.
std::vector<MsgRequest> postTakeOn(Database &db, const QString &company, const std::vector<TakeOnStep> &steps);
