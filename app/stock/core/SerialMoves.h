#pragma once
// Serial-numbered units: the moves of the units captured for a document line
// (SerialCapture.h) in the register SerialNumbers, with one
// SerialNumberTransactions row per unit moved. A unit is its company, stock
// code and trimmed serial number.
//
// Every function runs inside the caller's transaction, shows nothing and
// raises the database's error; the caller rolls back.

#include "stock/core/SerialCapture.h"

#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <vector>

class Database;
class TavError;

// The run-time error of a serial-number step that did not run to its end.
constexpr long kSerialStepFailed = 31004;

// One move of a line's units.
struct SerialMove {
    QString company;
    QString branch; // the line's branch
    QString stockCode;
    QString stockName; // Desc of a unit the move registers
    QString salesCode; // SalesAccount of the movement rows (a single space when blank)
    vb::Date date;
    QString destination; // the other party; "000->001" for a transfer
    QString docType;     // IS, IB, IN, CN, CI, CC, RS
    QString reference;
    int period = 0;
    QString destinationType; // IssueTo..., Receipt..., InterBranch, or empty
    QString toBranch;        // a transfer: the branch the units move to
};

// How a move leaves the units.
enum class UnitArrival {
    // Out of stock; a transfer ("IB" with toBranch) moves them, in stock, to
    // the receiving branch.
    Issued,
    // In stock at the move's branch (a stock receipt, a supplier's invoice, a
    // purchase-order receipt, a customer's credit note).
    ReceivedIntoBranch,
};

// Applies the move to each unit with a serial number (blank ones are left
// out: the caller has warned about them) and returns the units moved.
// A registered unit no longer where the capture found it (out of stock for an
// issue or a transfer, in stock for a receipt) raises kSerialStepFailed naming
// it: another posting has moved it since, and the caller rolls back.
int moveUnits(Database &db, const SerialMove &move, UnitArrival arrival, const std::vector<CapturedUnit> &units);

// The caller's own serial-step error (its description and source); a unit
// moved meanwhile is named on a second line of the description.
TavError serialStepError(const TavError &cause, const QString &description, const QString &source);

// The customer of a job card of the company: NonBlankText of CustCode, or
// empty when the company has no such job card.
QString jobCardCustomer(Database &db, const QString &company, const QString &jobCardNo);
