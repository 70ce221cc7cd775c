#pragma once
// Quotations: a customer quote or a supplier quote request, one header row in
// Quotes (its kind in the StockCode column) with its lines in QuoteItems (each
// line's RemoteTableID the header's ID). A quote number alone does not name a
// quotation: both kinds share the numbers.

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

enum class QuoteKind { Customer, Supplier };

// The kind as stored: "Customer" or "Supplier".
QString quoteKindText(QuoteKind kind);

struct QuoteHeader {
    std::int64_t id = 0;
    QuoteKind kind = QuoteKind::Customer;
    QString quoteNo;
    QString companyCode;
    QString branchCode;
    QString accountCode; // the customer, or the supplier of a request
    QString accountName;
    vb::Date date;
    QString technician;
    QString contact;     // Details1
    QString description; // Details2
    QString notes;       // Details3 (the company's Advert4 when blank)
    QString jobCardNo;
    bool complete = false;
    bool accepted = false;
    double cost = 0;
    double sellPrice = 0;
    QString jobCostCentre;
    QString customerOrderNo;
    QString internalOrderNo;
};

// The quotation of the company with that number and kind (the lowest ID when
// several match), with its account's name and the notes defaulted; none when
// no header matches.
std::optional<QuoteHeader> loadQuoteHeader(Database &db, const QString &companyCode, const QString &quoteNo,
                                           QuoteKind kind);

// Saves the editable header fields on the row of header.id, in one short
// transaction. The refusal ("Unable To Update Quote") when the write fails,
// or when the row is gone (another clerk deleted the quotation meanwhile).
std::optional<MsgRequest> saveQuoteHeader(Database &db, const QuoteHeader &header);

// The sum of quantity x sell price of the header's own lines; none when the
// header has no lines.
std::optional<double> quoteLinesTotal(Database &db, const QString &companyCode, std::int64_t headerId);

// One line of a quotation, in the grid's order of fields.
struct QuoteLine {
    std::int64_t id = 0;
    QString description; // a stock code or free text
    QString comments;    // the stock item's name
    double quantity = 0;
    double cost = 0;
    double sellPrice = 0;
    QString jobCategory;
    bool hide = false;    // Invoiced
    bool exStock = false; // StockLinked
    QString branchCode;   // the item's branch when picked at another; empty: the quotation's
};

// The header's lines, lowest ID first.
std::vector<QuoteLine> quoteLines(Database &db, const QString &companyCode, std::int64_t headerId);

// Writes one line of the quotation in a short transaction: a new line (id 0)
// is inserted stamped with the header's company, branch, number and ID (its
// new id set); an existing line of the header is updated. The refusal when
// the write fails; a line another clerk has deleted since it was read is not
// written again: "Record is deleted." is the refusal and its id becomes 0.
std::optional<MsgRequest> saveQuoteLine(Database &db, const QuoteHeader &header, QuoteLine &line);
// Deletes one line of the header.
void deleteQuoteLine(Database &db, const QuoteHeader &header, std::int64_t lineId);

// The company's job cost centres, by name, for the service department list.
QStringList jobCostCentres(Database &db);

// The stock item of a typed code in the quotation's branch (case ignored).
struct QuoteStockItem {
    QString code;
    QString name;
    double avgCost = 0;
    double sellPrice = 0;
};
std::optional<QuoteStockItem> findQuoteStockItem(Database &db, const QString &companyCode, const QString &branchCode,
                                                 const QString &code);

// Messages of the quotation form.
namespace QuoteMessages {
MsgRequest invalidDate();
MsgRequest invalidDateOnExit();
MsgRequest saved();
MsgRequest unableToUpdate(const QString &description);
// "Specified Quote Does Not Exist": no quotation of the kind has the number
// asked for (typed, or picked from a list after it was deleted).
MsgRequest doesNotExist();
// A quotation that could not be read: the database's text alone, OK only,
// under the program's own title.
MsgRequest loadFailed(const QString &description);
} // namespace QuoteMessages
