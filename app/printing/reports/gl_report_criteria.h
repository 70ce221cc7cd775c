#pragma once
// The checks the "General Ledger Reports" window runs before it starts a
// report, on the criteria it gathered (ledger/core/GLReportCriteria.h): each
// returns the refusal to show (title, text, icon), or nothing when the
// criteria pass; and the messages of the ledger reports.

#include "ledger/core/GLReportCriteria.h"

#include "errors/message_sink.h"

#include <QString>
#include <optional>

class Database;

// A period box read as a whole number of -11..12 (blanks around it ignored);
// nothing for a blank, non-numeric or fractional text or one out of range.
std::optional<int> reportPeriod(const QString &text);
// A period box read as any whole number (blanks around it ignored): the ledger
// transactions list whatever periods the ledger's rows carry, the year before
// last included. Nothing for a blank, non-numeric or fractional text.
std::optional<int> wholePeriod(const QString &text);

// The trial balances' and financial statements' period check ("Invalid Period
// Selection"): the From box, then the To box, then From after To, then a range
// spanning two financial years.
std::optional<MsgRequest> checkReportPeriods(const QString &fromText, const QString &toText);

// The twelve-month trial balance is chosen by the texts: exactly "1" and "12"
// once trimmed ("01" and "12" give the one-month report over periods 1 to 12).
bool isTwelveMonthRequest(const GLReportCriteria &c);

// The general ledger report's checks: branch, accounts, periods; in period
// mode two whole numbers (the period messages), in date mode two dates.
std::optional<MsgRequest> checkLedgerTransactionsCriteria(const GLReportCriteria &c);

// The audit trail's range: without "Print From Last Printed" two whole numbers
// (period mode) or two dates (date mode); with it, both boxes blank or as above.
std::optional<MsgRequest> checkAuditTrailRange(const GLReportCriteria &c);

namespace GLReportMessages {
MsgRequest periodFrom();
MsgRequest periodTo();
MsgRequest fromAfterTo();
MsgRequest spansTwoYears();
MsgRequest invalidAuditRange();
MsgRequest noArchiveDatabase(int archive);
MsgRequest archiveNotSupported();
MsgRequest problemGeneratingTrialBalance(const QString &description);
MsgRequest statementFailure(const QString &description);
} // namespace GLReportMessages
