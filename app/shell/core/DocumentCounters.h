#pragma once
// The document counters of a [Company Setup] row (LastInvNo, LastCreditNoteNo,
// LastSalesOrdNo, LastIssueNo, LastJournalNo ...), raised by the postings that
// number their documents from them.

#include <QString>
#include <cstdint>
#include <optional>

class Database;

// The greatest number a counter (a Long column) holds.
inline constexpr std::int64_t kGreatestDocumentCounter = 2147483647;

// The counters raised by one per document posted.
enum class DocumentCounter {
    Invoice,    // LastInvNo
    CreditNote, // LastCreditNoteNo
    SalesOrder, // LastSalesOrdNo
    Issue,      // LastIssueNo: stock issues and receipts
    Journal,    // LastJournalNo
};

// Raises the counter of the company's branch row by one and returns the
// new number; no value when there is no such row. Run it inside the posting's
// transaction. The stored counter is read as every window reads it to propose
// the next number (TextToNumber: "1,234" is 1234, a text that holds no number
// counts as 0), so the posting takes the number the window showed; the new
// number is stored as a whole number. A number past what the Long column holds
// raises error 6 (Overflow): the posting rolls back rather than store a number
// the counter cannot hold or take one twice.
std::optional<std::int64_t> raiseDocumentCounter(Database &db, DocumentCounter counter, const QString &company,
                                                 const QString &branch);

// Raises the counter of the company's branch row to number when it stands
// below it (read as above), never lowers it; nothing when there is no such
// row. A number past what the Long column holds raises error 6 (Overflow).
void raiseDocumentCounterTo(Database &db, DocumentCounter counter, const QString &company, const QString &branch,
                            double number);
