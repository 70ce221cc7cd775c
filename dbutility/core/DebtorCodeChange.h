#pragma once
// Customer code change: gives customers new codes throughout a company
// database, as listed in the table DebtorsUpdate (FromCode -> ToCode, one row
// per customer).
//
// Every customer-keyed column of the main program's tables is rewritten from
// the old code to the new one (the contact status by both codes trimmed, the
// form the contact log files and reads it under), on the customers' rows only:
// a supplier's quotation requests and alternative addresses, and movements
// that name a job card or a supplier, keep their codes. When the new code is still held by another
// customer, that customer is first moved aside onto a placeholder code (the
// next placeholder, the counter with y in front to six characters
// (yyyyy0, yyyy10), that no customer holds), and the DebtorsUpdate row that
// renames the held code is pointed at the placeholder, so chains (A->B, B->C)
// and swaps (A->B, B->A) come out as one simultaneous change. A customer that
// held a code taken by another and has no rename of its own stays on its
// placeholder (two customers are never merged); the run says nothing of it.
//
// The whole run is one transaction: a failure renames nothing. Values are
// bound, never pasted into SQL. A table or column the file lacks is skipped.

#include "base/tav_error.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

struct DebtorCodeChangeResult {
    bool ok = true;
    // On failure: the message box text (the error's description, then the codes
    // of the pass that failed) and the error itself.
    QString message;
    std::optional<TavError> error;
};

// Runs the renames of DebtorsUpdate. Never throws for a failure of the run:
// the result says what happened, and nothing was changed then.
DebtorCodeChangeResult changeDebtorCodes(Database &db);

// Renames one customer code in every customer-keyed column (the step shared
// by the code change and the group codes repair command): in every company,
// or only in `company` when one is given (with the rows of no company, such
// as the diary editor's appointments, when no other company has a customer of
// that code). Runs inside the caller's transaction; raises on failure.
void renameCustomerCode(Database &db, const QString &oldCode, const QString &newCode,
                        const std::optional<QString> &company = std::nullopt);

// True when a customer (of any company or branch, or of `company` when one is
// given) holds the code.
bool customerCodeHeld(Database &db, const QString &code, const std::optional<QString> &company = std::nullopt);
