#pragma once
// The bulk price mark-up: the default selling price and any of the six price
// lists of the current company's items, selected by a code range, a product
// group and a branch, each optional, become a base plus a fixed amount or a
// base times (100 + percentage) / 100. The base is each price itself or one
// cost column. All selected rows change in one BEGIN IMMEDIATE transaction or
// none does.

#include "errors/message_sink.h"

#include <QString>
#include <array>
#include <optional>

class Database;

// What a price is worked out from.
enum class MarkUpBase { Itself = 0, AverageCost = 1, LastPaid = 2, ProjectedCost = 3 };
// How it is marked up.
enum class MarkUpBy { FixedAmount = 0, Percentage = 1 };

// The prices in the order the window lists them: SellPrice, ListA .. ListF.
inline constexpr int kMarkUpPrices = 7;

struct MarkUpSpec {
    // The selection, as typed (trimmed here); empty means no condition.
    QString fromCode;
    QString toCode;
    QString productGroup;
    QString branch; // normalised: "1" selects branch "001"
    std::array<bool, kMarkUpPrices> prices{true, false, false, false, false, false, false};
    MarkUpBase base = MarkUpBase::Itself;
    MarkUpBy by = MarkUpBy::FixedAmount;
    double fixedAmount = 0; // the amount added (FixedAmount)
    double percentage = 0;  // the percentage (Percentage)
};

// The checks made before anything runs, in the window's order: the code
// range, then a fixed amount of 0. A percentage of 0 is not refused but needs
// the user's Yes (zeroPercentageQuestion) before applyMarkUp runs.
struct MarkUpPrecheck {
    std::optional<MsgRequest> refusal;
    bool askZeroPercentage = false;
};
MarkUpPrecheck precheckMarkUp(const MarkUpSpec &spec);

// The factor of a percentage: (P + 100) / 100.
double markUpFactor(double percentage);

// The outcome: the rows changed, or the refusal ("You must specify what to
// update!", the checks above, or "Unable To Update Prices" after a rollback).
struct MarkUpResult {
    int rowsChanged = 0;
    std::optional<MsgRequest> refusal;
};
// Runs the mark-up for the company (the zero-percentage question must have
// been answered Yes). Each new price is the Currency (four decimals) of the
// base read inside the transaction plus the amount, or times the factor.
MarkUpResult applyMarkUp(Database &db, const QString &company, const MarkUpSpec &spec);
