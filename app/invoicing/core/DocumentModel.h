#pragma once
// A document captured on the document form, as a value: its kind, the
// document key of its work rows, the header, the stock lines (the meanings of
// the line grid's columns), the service lines of the professional layout and
// the totals. The form fills it as the user types (every amount parsed once,
// when typed), every posting reads only it, and the loaders (sales orders, job
// cards, contract billing) build it without a window.
//
// Arithmetic (computeLine / computeTotals), one routine for every caller:
//   back order  = max(ordered - supplied, 0)
//   disc amount = price x disc% / 100            (per unit, not rounded)
//   net         = round((price - price x disc% / 100) x supplied), or for a
//                 supplier line split over the cost ledger (price and quantity
//                 as worked out from it) round(amount allocated x (1 - disc% / 100))
//   line total  = round(net x (1 + VAT% / 100))
//   goods G     = sum of the lines' nets (each already rounded to the cent)
//   discount    = round(G x overall% / 100)
//   VAT         = round(sum of net x (1 - overall% / 100) x VAT% / 100
//                       + carriage x account VAT rate / 100)
//   total       = G - discount + carriage + VAT
// "round" is to the cent, halves away from zero (after 15 significant digits).
// The professional layout: a line's value is hours x rate when both are
// non-zero, else the amount typed; sub total = sum of the values, VAT =
// round(sub total x the company's default tax rate / 100), total = sub + VAT.

#include "accounts/core/AllocationResult.h"
#include "errors/message_sink.h"
#include "invoicing/keys.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The four kinds, one form instance each.
enum class DocumentKind { CustomerInvoice, CustomerCreditNote, SupplierInvoice, SupplierCreditNote };

inline constexpr std::array<DocumentKind, 4> kAllDocumentKinds = {
        DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote, DocumentKind::SupplierInvoice,
        DocumentKind::SupplierCreditNote};

bool isCustomerKind(DocumentKind kind);
bool isCreditNoteKind(DocumentKind kind);
// "Invoice - Customer", "Credit Note - Customer", "Invoice - Supplier", "Credit Note - Supplier".
QString kindCaption(DocumentKind kind);
// The form instance: "Invoice", "CustomerCreditNoteForm", "SupplierInvoiceForm", "SupplierCreditNoteForm".
QString kindInstanceName(DocumentKind kind);
// The pick-list key: "Invoice", "CustCreditNote", "SuppInvoice", "SuppCreditNote".
QString kindPickListKey(DocumentKind kind);
// The right that opens the kind: 3, 4, 12, 13.
int kindRight(DocumentKind kind);
// The kind of a caption or pick-list key (exact compare); no value for any other text.
std::optional<DocumentKind> kindFromCaption(const QString &caption);
std::optional<DocumentKind> kindFromPickListKey(const QString &key);

// The line marker of grid column 12.
enum class LineMarker {
    None,      // "" or "False"
    Memo,      // "True": the description was written in the memo editor
    Summarise, // "Summarise": built from colour, size or attribute choices
};
QString lineMarkerText(LineMarker marker); // "False", "True", "Summarise"

// The sales order a line was taken from (grid column 15 "True"): the posting
// delivers against that order line instead of adding a new one. Two lines of
// one item on one order are told apart only by the order line's row, so a line
// taken from an order carries it; the posting delivers to that row while it is
// still the open order line of the line's item and customer.
struct SalesOrderSource {
    QString customerOrderNo;      // the order's customer order number
    QString internalOrderNo;      // the order's internal order number ("" when it has none)
    std::int64_t orderLineId = 0; // the SalesOrders row (rowid); 0: not known, found by the numbers
    // What was open on the order line (ordered - delivered) when the line was
    // put on the document; not known for a line that was not read from its
    // order line. The posting refuses a line whose order line has less open
    // by then than the line delivers, up to this figure (another invoice
    // delivered against it meanwhile).
    std::optional<double> offered;
};

// One stock line: the columns of the line grid.
struct DocumentLine {
    // Stable for the life of the document: work rows of the line (cost-ledger
    // allocations, serial-number captures) carry it, so deleting or moving a
    // line never hands its rows to another line.
    std::int64_t lineId = 0;

    QString code;                               // col 0: stock code (as typed)
    QString description;                        // col 1: description, memo text included
    QString unit;                               // col 2
    double ordered = 0;                         // col 3
    double supplied = 0;                        // col 4: supplied, received or returned: the quantity posted
    double backOrder = 0;                       // col 5: max(ordered - supplied, 0)
    Currency price;                             // col 6: unit price before discount (cost price on supplier kinds)
    double discPerc = 0;                        // col 7: line discount %
    double discAmount = 0;                      // col 8: discount per unit, price x disc% / 100
    Currency net;                               // col 9: net before VAT, rounded to the cent
    double vatPerc = 0;                         // col 10: VAT %
    Currency total;                             // col 11: net with VAT, rounded to the cent
    LineMarker marker = LineMarker::None;       // col 12
    QString stockBranch;                        // col 13: branch code of the stock item
    bool summarise = false;                     // col 14: the stock item's Summarise flag
    std::optional<SalesOrderSource> salesOrder; // col 15: taken from an open sales order
    bool nonStock = false;                      // col 16: "Non Stock"
    QString account; // col 17: ledger account of a non-stock line ("" = the default sales account)
    // The VAT % was given while the document had no account yet (and not typed
    // by the clerk): choosing the account gives the line the account's rate.
    bool vatAwaitsAccount = false;
    // A supplier line whose amount was split over the cost ledger: the amount
    // allocated is the line's amount before discount, for as long as the price
    // and the quantity are the ones worked out from it (a unit price of four
    // decimals times the quantity does not always come back to the amount:
    // 100 over 300 units is 0.3333 a unit).
    struct AllocatedAmount {
        Currency amount;
        Currency price;
        double supplied = 0;
    };
    std::optional<AllocatedAmount> allocated;

    bool isBlank() const { return code.trimmed().isEmpty() && description.trimmed().isEmpty(); }
};

// The work rows of a document line carry the document's key (DocKey) and the
// line: cost-ledger allocations (CostLedgerTransTmp) have LineItem = lineId,
// serial-number captures (SerialNumberCapture) Reference = lineWorkReference(lineId).
QString lineWorkReference(std::int64_t lineId);

// One service line of the professional layout.
struct ServiceLine {
    QString details; // description, lines separated by "\n"
    double hours = 0;
    double rate = 0;
    Currency typedTotal; // the line total typed by hand (used when hours or rate is 0)
    // The hours or the rate was typed blank or as no number (both then read
    // 0): the postings refuse such a line when it charges something.
    bool hoursOrRateUnreadable = false;

    // The line's value: round(hours x rate) when both are non-zero, else the typed total.
    Currency value() const;
};

// The header: the first tab's boxes and the totals block's inputs.
struct DocumentHeader {
    // The account (customer or supplier) and its branch.
    QString accountCode;            // CodeSelect
    QString accountName;            // NameSelect
    QString accountBranch;          // DrsBranchCode (three characters)
    QString supplierRef;            // SupplierRef (supplier kinds)
    std::array<QString, 4> postAdd; // PostAdd1..4
    QString postCode;
    std::array<QString, 4> delAdd; // DelAdd1..4
    double accountVatRate = 0;     // CustVatRate: the account's VAT rate, applied to carriage
    QString telephone;
    QString facsimile;
    QString rep;
    QString creditTerms;

    // Document details.
    vb::Date date; // InvDate
    QString wayBillNo;
    QString dispatchedVia;
    QString deliveryNote; // delivery note, job card or quotation number
    QString customerOrderNo;
    QString internalOrderNo;
    QString description; // "Description for Accounts"
    QString message;     // the invoice message printed on the document

    // Totals block inputs.
    double overallDiscPerc = 0; // OverAllDiscPerc
    Currency carriage;          // Carriage
    double printCopies = 1;     // PrintCopies, the number its text reads as
};

// The computed totals (GoodsVal, OverAllDiscAmount, VAT, OverAllTotal), or for
// the professional layout sub total (goods), VAT and total (discount 0).
struct DocumentTotals {
    Currency goods;
    Currency discount;
    Currency vat;
    Currency total;
    bool operator==(const DocumentTotals &) const = default;
};

enum class DocumentLayout { Stock, Professional };

struct DocumentModel {
    DocumentKind kind = DocumentKind::CustomerInvoice;
    DocumentLayout layout = DocumentLayout::Stock;
    // The key of the document's work rows ("S<session>:<kind>:<instance>").
    QString docKey;
    // Who captures it, for which company.
    QString companyCode;
    QString userName;

    DocumentHeader header;
    std::vector<DocumentLine> lines;
    std::vector<ServiceLine> serviceLines;
    // The company's default tax rate, for the professional layout's VAT.
    double serviceTaxRate = 0;

    // As last computed by computeTotals (the form refreshes it after every
    // change and before Accept); the postings compare their own sums with it.
    DocumentTotals totals;

    // Set once the document has been posted: a posted model is refused by
    // every poster.
    bool posted = false;
    QString postedNumber;

    // The next lineId of this document.
    std::int64_t nextLineId = 1;

    // Appends a line, giving it a fresh lineId (its own is ignored); returns it.
    DocumentLine &addLine(DocumentLine line);
    // The line of a lineId, or nullptr.
    DocumentLine *findLine(std::int64_t lineId);
    const DocumentLine *findLine(std::int64_t lineId) const;
    // Removes the line of a lineId; false when there is none.
    bool removeLine(std::int64_t lineId);
    // The lines that carry something (a code or a description).
    std::vector<const DocumentLine *> filledLines() const;
};

// --- Arithmetic --------------------------------------------------------------

struct LineFigures {
    double backOrder = 0;
    double discAmount = 0;
    Currency net;
    Currency total;
};

// The figures of a line from its quantities, price and rates.
LineFigures computeLine(double ordered, double supplied, Currency price, double discPerc, double vatPerc);
// A line's amount before discount: round(price x supplied), or the amount
// allocated over the cost ledger while its price and quantity stand.
Currency lineGross(const DocumentLine &line);
// A line's unit price before discount: its price, or the amount allocated over
// the cost ledger divided by the quantity while that amount stands.
double lineUnitPrice(const DocumentLine &line);
// The price and quantity for an amount allocated over the cost ledger: a
// quantity of 0 becomes 1, the price the amount over the quantity; the line's
// amount before discount is then the amount allocated.
void takeAllocatedAmount(DocumentLine &line, const Currency &amount);
// Recomputes a line's back order, discount amount, net and total in place.
void recalcLine(DocumentLine &line);

// A line whose VAT % awaited the document's account takes the account's rate
// and waits no more; true when the line was one (its figures then want
// recalcLine).
bool takeAccountVatRate(DocumentLine &line, double accountVatRate);

// What a document's account gives a line when the line is taken: its VAT %
// and, on a customer's stock line, the price of the account's price list (no
// value where the price does not come from a list).
struct AccountLineTerms {
    double vatRate = 0;
    std::optional<Currency> listPrice;
};
// A line taken while the document had another account: its VAT % and its
// price, where they are still what that account gave, become what the new
// account gives, so the document is not posted at the first account's rate or
// price; a rate or a price the clerk typed stays. A line delivered from a sales
// order keeps the order's figures. True when the line changed (its figures
// then want recalcLine).
bool followAccountTerms(DocumentLine &line, const AccountLineTerms &from, const AccountLineTerms &to);
// The price part of it, for any line priced from a customer's price list (an
// invoice's line, a sales order's quoted price): a price that is still the
// first account's list price becomes the new account's; a price typed, or a
// list price missing on either side, stays. True when the price changed.
bool followListPrice(Currency &price, const std::optional<Currency> &from, const std::optional<Currency> &to);
// Money rounded to the cent, halves away from zero (after 15 significant digits).
Currency roundToCent(double amount);

// The totals of the model's lines (or service lines) and header inputs. Lines
// are taken as they stand (their nets are not recomputed).
DocumentTotals computeTotals(const DocumentModel &model);
// Recomputes every line, then the totals, and stores them in model.totals.
void recalcDocument(DocumentModel &model);

// --- Posting -----------------------------------------------------------------

// A question a poster asks before it posts (read-only pass, no transaction open).
struct PostQuestion {
    // Identifies the question in the answers (for example "Q1:<stock code>").
    QString key;
    MsgRequest box;
    // An answer among these ends the Accept quietly: nothing is posted and no
    // further box is shown.
    std::vector<int> stopAnswers;
    // The document line (1-based, in the model's order) the question is about;
    // 0 for the document as a whole.
    int line = 0;
};

// A run-time error that ended a posting (a locked file past the timeout, a
// value a column refused ...): number, text and the location text of the
// posting. The transaction has been rolled back; the window hands it to
// HandleError (log line and the error's own box) and then shows the refusal,
// which names the step the posting was in.
struct PostError {
    long number = 0;
    QString description;
    QString location;
};

// What check() found: the questions to ask in order, or a refusal (the boxes
// to show, in order; nothing is posted).
struct PostCheck {
    std::vector<PostQuestion> questions;
    std::vector<MsgRequest> refusal;
    // A run-time error met in the look-ups: handed to HandleError before the
    // refusal (which names the step) is shown.
    std::optional<PostError> error;
    // The line (1-based) the posting had reached when it was refused: the
    // window's line grid is left standing on it. 0: refused before the lines.
    int line = 0;
    bool refused() const { return !refusal.empty(); }
};

// The answers to a check's questions, by question key.
struct PostAnswers {
    std::vector<std::pair<QString, int>> answers;
    void set(const QString &key, int answer);
    // The answer given to a question; no value when it was not asked.
    std::optional<int> answer(const QString &key) const;
};

// The contract billing entry a billing run posts: the poster refuses an entry
// whose LastBilledDate already equals its Date, else sets it, in its transaction.
struct ContractEntryRef {
    QString companyCode;
    QString branchCode;
    QString customerCode;
    QString schedule; // trimmed
    vb::Date date;    // the entry's Date
};

// The document a posting numbered: its number and the branch whose counter gave it.
struct PostOutcome {
    QString number;
    QString branch;
};

// The result of post(): the outcome, or the refusal boxes to show after the
// rollback (an empty list with no outcome: stopped quietly), preceded by
// HandleError for a run-time error.
struct PostResult {
    std::optional<PostOutcome> outcome;
    std::vector<MsgRequest> refusal;
    std::optional<PostError> error;
    // As PostCheck::line: the line reached when the posting stopped.
    int line = 0;
    bool posted() const { return outcome.has_value(); }
};

// The posting of one or more document kinds. Implementations take their
// database when they are made; they never show a box.
class DocumentPoster {
public:
    virtual ~DocumentPoster() = default;

    // Reads only: validates the model and returns the questions the posting
    // needs answered, or a refusal. Runs before any transaction opens.
    virtual PostCheck check(const DocumentModel &model) = 0;

    // Posts the model in one transaction, repeating every look-up inside it.
    // allocation: the credit note's allocation (credit notes only); entry: the
    // contract billing entry being billed (billing runs only). A case needing a
    // question that was not answered refuses.
    virtual PostResult post(const DocumentModel &model, const PostAnswers &answers,
                            const std::optional<AllocationResult> &allocation,
                            const std::optional<ContractEntryRef> &entry) = 0;

    // Reads only. The document's total in home currency as post() writes it
    // to an account billed in a foreign currency (positive for a plain
    // invoice or credit note): the amount a credit note's allocation spreads,
    // as the account's open items and ageing are kept in home currency. None
    // for an account in home currency (the document's own total is that
    // amount) and when the look-ups refuse (post() refuses then too).
    virtual std::optional<Currency> foreignHomeTotal(const DocumentModel &) { return std::nullopt; }
};
