#pragma once
// Job card and quotation numbers. A number is text holding a whole number:
// typed, it is trimmed and must be 1 to 15 digits of a value of at least 1
// ("0012" and "12" are two numbers). Cards are numbered per company.

#include "errors/message_sink.h"

#include <QString>
#include <optional>

class Database;

// The typed number, trimmed, when it is one; nothing for Cancel, blanks,
// letters, decimals, signs, 0 or more than 15 characters.
std::optional<QString> parseTypedNumber(const std::optional<QString> &typed);

// The largest number of the company's cards, as a whole number, plus one
// ("1" with none).
QString GetNextJobCardNumber(Database &db, const QString &company);

// A card of the company carries exactly this number (compared as text).
bool JobCardExists(Database &db, const QString &company, const QString &number);

// The number typed for a new card of the company: set into `number` when it is
// one that no card carries, else the refusal ("Invalid JobCard Number", or the
// number already in use).
std::optional<MsgRequest> refuseNewJobCardNumber(Database &db, const QString &company,
                                                 const std::optional<QString> &typed, QString &number);

// The prefix of a customer quotation's number from the branch's QuotePrefix:
// blank gives none; "<text>$m" gives the text as stored and the month as two
// digits; any other code after the "$" is the whole prefix; otherwise the
// prefix is the text trimmed.
QString quotePrefix(const QString &stored, int month);
