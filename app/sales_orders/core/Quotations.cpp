#include "sales_orders/core/Quotations.h"

#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/currency.h"
#include "value/variant.h"

namespace {
vb::Date dateOf(const Variant &v) { return v.isNull() || v.isEmpty() ? vb::Date() : v.toDate(); }
} // namespace

QString quoteKindText(QuoteKind kind)
{
    return kind == QuoteKind::Supplier ? QStringLiteral("Supplier") : QStringLiteral("Customer");
}

std::optional<QuoteHeader> loadQuoteHeader(Database &db, const QString &companyCode, const QString &quoteNo,
                                           QuoteKind kind)
{
    Statement s(db, QStringLiteral(
                            "SELECT ID, QuoteNo, CompanyCode, BranchCode, CustCode, [Date], Technicians, Details1, "
                            "Details2, Details3, JobCardNo, Complete, QuoteAccepted, Cost, SellPrice, JobCostCentre, "
                            "CustomerOrderNo, InternalOrderNo FROM Quotes WHERE CompanyCode = ? AND QuoteNo = ? AND "
                            "StockCode = ? ORDER BY ID LIMIT 1"));
    s.bindAll({companyCode, quoteNo, quoteKindText(kind)});
    if (!s.step()) return std::nullopt;
    QuoteHeader h;
    int c = 0;
    h.id = s.readInt64(c++);
    h.kind = kind;
    h.quoteNo = s.readText(c++);
    h.companyCode = s.readText(c++);
    h.branchCode = s.readText(c++);
    h.accountCode = s.readText(c++);
    h.date = dateOf(s.value(c++));
    h.technician = s.readText(c++);
    h.contact = s.readText(c++);
    h.description = s.readText(c++);
    h.notes = s.readText(c++);
    h.jobCardNo = s.readText(c++);
    h.complete = s.value(c++).toBool();
    h.accepted = s.value(c++).toBool();
    h.cost = s.readDouble(c++);
    h.sellPrice = s.readDouble(c++);
    h.jobCostCentre = s.readText(c++);
    h.customerOrderNo = s.readText(c++);
    h.internalOrderNo = s.readText(c++);

    // An account with no master row at the quotation's branch leaves the name
    // blank: the quotation is still shown, not lost to the clerk.
    const char *accountSql = kind == QuoteKind::Supplier
                                     ? "SELECT LedgName FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND "
                                       "Code = ?"
                                     : "SELECT LedgName FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND "
                                       "Code = ?";
    h.accountName = db.scalar(QString::fromLatin1(accountSql), {h.companyCode, h.branchCode, h.accountCode}).toText();
    if (h.notes.trimmed().isEmpty())
        h.notes = CompanySettings(db.shared_from_this(), h.companyCode, h.branchCode).text(QStringLiteral("Advert4"));
    return h;
}

std::optional<MsgRequest> saveQuoteHeader(Database &db, const QuoteHeader &h)
{
    try {
        Transaction transaction(db);
        db.execute(QStringLiteral("UPDATE Quotes SET [Date] = ?, Details1 = ?, Details2 = ?, Details3 = ?, "
                                  "Technicians = ?, QuoteAccepted = ?, Complete = ?, JobCostCentre = ?, "
                                  "CustomerOrderNo = ?, InternalOrderNo = ?, JobCardNo = ? WHERE ID = ? AND CompanyCode = ?"),
                   {Variant(h.date), h.contact, h.description, h.notes, h.technician, h.accepted, h.complete,
                    h.jobCostCentre, h.customerOrderNo, h.internalOrderNo, h.jobCardNo, Variant(static_cast<double>(h.id)),
                    h.companyCode});
        // Another clerk deleted the quotation since it was loaded: nothing was saved.
        if (db.changes() == 0) throwTavError(3167);
        transaction.commit();
    } catch (const TavError &e) {
        return QuoteMessages::unableToUpdate(e.description());
    }
    return std::nullopt;
}

std::optional<double> quoteLinesTotal(Database &db, const QString &companyCode, std::int64_t headerId)
{
    Statement s(db, QStringLiteral("SELECT COUNT(*), money_sum(Quantity * SellPrice) FROM QuoteItems "
                                   "WHERE CompanyCode = ? AND RemoteTableID = ?"));
    s.bindAll({companyCode, Variant(static_cast<double>(headerId))});
    s.step();
    if (s.readInt64(0) == 0) return std::nullopt;
    return s.readDouble(1);
}

std::vector<QuoteLine> quoteLines(Database &db, const QString &companyCode, std::int64_t headerId)
{
    std::vector<QuoteLine> out;
    Statement s(db, QStringLiteral("SELECT ID, Description, Comments, Quantity, Cost, SellPrice, JobCategory, "
                                   "Invoiced, StockLinked, BranchCode FROM QuoteItems WHERE CompanyCode = ? AND "
                                   "RemoteTableID = ? ORDER BY ID"));
    s.bindAll({companyCode, Variant(static_cast<double>(headerId))});
    while (s.step()) {
        QuoteLine l;
        l.id = s.readInt64(0);
        l.description = s.readText(1);
        l.comments = s.readText(2);
        l.quantity = s.readDouble(3);
        l.cost = s.readDouble(4);
        l.sellPrice = s.readDouble(5);
        l.jobCategory = s.readText(6);
        l.hide = s.value(7).toBool();
        l.exStock = s.value(8).toBool();
        l.branchCode = s.readText(9);
        out.push_back(std::move(l));
    }
    return out;
}

std::optional<MsgRequest> saveQuoteLine(Database &db, const QuoteHeader &header, QuoteLine &line)
{
    const Variant headerId(static_cast<double>(header.id));
    const QString branch = line.branchCode.isEmpty() ? header.branchCode : line.branchCode;
    try {
        Transaction transaction(db);
        if (line.id == 0) {
            db.execute(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, "
                                      "Comments, Quantity, Cost, SellPrice, JobCategory, Invoiced, StockLinked, "
                                      "RemoteTableID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {header.companyCode, branch, header.quoteNo, line.description, line.comments, line.quantity,
                        line.cost, Currency::fromDouble(line.sellPrice), line.jobCategory, line.hide, line.exStock,
                        headerId});
            line.id = db.lastInsertRowId();
        } else {
            db.execute(QStringLiteral("UPDATE QuoteItems SET BranchCode = ?, Description = ?, Comments = ?, "
                                      "Quantity = ?, Cost = ?, SellPrice = ?, JobCategory = ?, Invoiced = ?, "
                                      "StockLinked = ? WHERE ID = ? AND CompanyCode = ? AND RemoteTableID = ?"),
                       {branch, line.description, line.comments, line.quantity, line.cost,
                        Currency::fromDouble(line.sellPrice), line.jobCategory, line.hide, line.exStock,
                        Variant(static_cast<double>(line.id)), header.companyCode, headerId});
            if (db.changes() == 0) {
                // Another clerk deleted the line since it was read.
                line.id = 0;
                throwTavError(3167);
            }
        }
        transaction.commit();
    } catch (const TavError &e) {
        return QuoteMessages::unableToUpdate(e.description());
    }
    return std::nullopt;
}

void deleteQuoteLine(Database &db, const QuoteHeader &header, std::int64_t lineId)
{
    db.execute(QStringLiteral("DELETE FROM QuoteItems WHERE ID = ? AND CompanyCode = ? AND RemoteTableID = ?"),
               {Variant(static_cast<double>(lineId)), header.companyCode, Variant(static_cast<double>(header.id))});
}

QStringList jobCostCentres(Database &db)
{
    QStringList out;
    Statement s(db, QStringLiteral("SELECT JobCostCentre FROM JobCostCentres ORDER BY JobCostCentre"));
    while (s.step()) out << s.readText(0);
    return out;
}

std::optional<QuoteStockItem> findQuoteStockItem(Database &db, const QString &companyCode, const QString &branchCode,
                                                 const QString &code)
{
    Statement s(db, QStringLiteral("SELECT Code, StockName, AvgCost, SellPrice FROM StockMast WHERE CompanyCode = ? "
                                   "AND BranchCode = ? AND Code = ? COLLATE NOCASE"));
    s.bindAll({companyCode, NormaliseBranchCode(branchCode), code});
    if (!s.step()) return std::nullopt;
    return QuoteStockItem{s.readText(0), s.readText(1), s.readDouble(2), s.readDouble(3)};
}

namespace QuoteMessages {

MsgRequest invalidDate()
{
    return {QStringLiteral("Invalid Quote Date"),
            QStringLiteral("The specified date is invalid\n\nSelect a valid date and try again."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest invalidDateOnExit()
{
    return {QStringLiteral("Invalid Quote Date"),
            QStringLiteral("The specified date is invalid\n\nDo you want to select a valid date and try "
                           "again?\n\nIf you say No here your changes will be LOST!"),
            MsgIcon::Information, MsgButtons::YesNo, 0, vbNo};
}

MsgRequest saved()
{
    return {QStringLiteral("Quotation Saved"), QStringLiteral("Quotation Saved"), MsgIcon::Information,
            MsgButtons::OK, 0};
}

MsgRequest unableToUpdate(const QString &description)
{
    return {QStringLiteral("Unable To Update Quote"), description, MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest doesNotExist()
{
    return {QStringLiteral("Specified Quote Does Not Exist"), QStringLiteral("The specified Quote does not exist"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest loadFailed(const QString &description)
{
    return {QStringLiteral("Tavora"), description, MsgIcon::None, MsgButtons::OK, 0};
}

} // namespace QuoteMessages
