#pragma once
// Lists of transactions chosen by criteria rather than by account, read-only:
//
//  - the transaction search of the criteria form: eight criteria rows
//    (Branch, Code, Date, Reference, Type, Description, Amount, Period), each
//    counting when ticked with a From value; a To value makes it a range. The
//    values are checked first (a From or To that is no date or number refuses
//    the search with a box naming the row) and bound: nothing typed reaches
//    the SQL text. Branch compares BranchCode (normalised: "1" is "001"); a
//    description without To is a pattern where "*" stands for any text and "?"
//    for one character (other characters, "%" and "_" included, match
//    themselves, letter case ignored); an amount is equal within 0.005. The
//    search reads the current company's rows of DrsTrans, CrsTrans or LedTrans
//    in ID order, and its heading is "Search Results: " with the conditions
//    as typed.
//  - a document's ledger lines ("Show Transaction"): every LedTrans row of the
//    company with the date and reference of a listed transaction, in ID order.
//
// Both give the SQL of a single-table query with its values, which a window
// opens as a recordset and shows a page at a time; the columns are ID, Code,
// Ref, Date, Description, Amount, Period.

#include "accounts/core/AccountKey.h"

#include "db/statement.h"
#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <array>
#include <variant>

enum class SearchRow { Branch, Code, Date, Reference, Type, Description, Amount, Period };
inline constexpr int kSearchRows = 8;

// The caption of a criteria row ("Branch", "Code", ...).
QString searchRowCaption(SearchRow row);

struct SearchCriterion {
    bool ticked = false;
    QString from;
    QString to;
};

struct TransactionSearch {
    AccountKind kind = AccountKind::Customer;
    QString company;
    std::array<SearchCriterion, kSearchRows> rows;
};

struct TransactionListQuery {
    QString sql; // columns ID, Code, Ref, Date, Description, Amount, Period
    Binds binds;
    QString heading;
};

// The query, or the refusal to show: "No Criteria Selected" when no row
// counts, the "Search For <formCaption>" box for a value that is no date or number.
std::variant<TransactionListQuery, MsgRequest> buildTransactionSearch(const TransactionSearch &search,
                                                                      const QString &formCaption);

// The ledger lines of the company written with that date and reference; the
// heading "Transaction Ref=<reference> Date=<dateText>".
TransactionListQuery documentLedgerLines(const QString &company, const vb::Date &date, const QString &reference,
                                         const QString &dateText);
