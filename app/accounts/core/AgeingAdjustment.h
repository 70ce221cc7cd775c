#pragma once
// "Adjust Aging" of one customer or supplier transaction, as values.
//
// The window first re-ages the account alone as at the row's posting period
// (AgeAccounts with a one-account filter); then readAgeingAdjustment gathers
// what the ageing adjustment window shows: the account's five buckets as
// re-aged, the row's own split and its Amount, found by the row's ID in the
// account (no lookup by date, reference and amount). applyAgeingSplit is that
// window's Accept: the new split's total, to the cent, must be the row's
// Amount to the cent (or the split is the row's own, written back as it
// stands), else "Aging Amounts Incorrect"; it is written to the row of that ID
// in the account's company, branch and code; the account's own buckets are
// not written.

#include "accounts/core/AccountKey.h"

#include "errors/message_sink.h"
#include "value/currency.h"

#include <QString>
#include <array>
#include <optional>
#include <variant>

class Database;

using AgeingBuckets = std::array<Currency, 5>; // current, 30, 60, 90, 120 days

struct AgeingAdjustmentContext {
    AccountKind kind = AccountKind::Customer; // the ledger: customers or suppliers
    AccountKey account;
    QString name;
    std::int64_t rowId = 0;
    AgeingBuckets accountBuckets{};
    AgeingBuckets rowBuckets{};
    Currency amount; // the row's Amount

    static Currency total(const AgeingBuckets &b);
};

// True for the types whose ageing may be adjusted: "CB", "JN", "CN", "CC"
// (the trimmed text, letter case counting).
bool isAdjustableType(const QString &type);

// The context, or the refusal: "No Master File" when the account is gone,
// "Unable To Locate Transaction" when the row is not the account's.
std::variant<AgeingAdjustmentContext, MsgRequest> readAgeingAdjustment(Database &db, AccountKind kind,
                                                                       const AccountKey &account, const QString &name,
                                                                       std::int64_t rowId);

// The message when the split does not balance ("Aging Amounts Incorrect").
MsgRequest ageingAmountsIncorrect();
// Writes the split; the refusal when it does not balance or the row is gone.
std::optional<MsgRequest> applyAgeingSplit(Database &db, const AgeingAdjustmentContext &context,
                                           const AgeingBuckets &split);
