#include "accounts/core/ContractTemplate.h"

#include "accounts/messages.h"

#include "db/database.h"
#include "db/transaction.h"

namespace {

// The columns a template shares with a posted invoice besides CompanyCode
// (row IDs and the template's own LastBilledDate left out).
const char *const kHeaderColumns =
        "BranchCode, CustCode, InvNo, [Date], CustName, PostAdd1, PostAdd2, PostAdd3, PostAdd4, "
        "PostCode, DelAdd1, DelAdd2, DelAdd3, DelAdd4, Description, [User], Rep, InvType, Fax, Telephone, Carriage, "
        "DiscPerc, OverAllDiscAmt, VATAmt, OverAllTotal, TotalExVAT, CustVatRate, IntOrderNo, CustOrdNo, "
        "CompanyName, CompanyNameLine2, CompanyAddress1, CompanyAddress2, CompanyAddress3, CompanyPostCode, "
        "CompanyTelephone, CompanyFacsimile, Advert1, Advert2, Advert3, CompanyRegNo, VATReg, DocType, "
        "InvoiceMessage, WayBillNo, DispatchedVia, DeliveryNote, CurrencySymbol, Terms, CustVATReg, [Time], "
        "AuditTrail";
const char *const kLineColumns =
        "BranchCode, Code, Description, Unit, Quantity, SellPrice, LineDiscount, DiscountAmount, "
        "TotalSell, CostPrice, TotalCost, Reference, Customer, Ledger, [Date], VAT, [Time], AuditTrail";

} // namespace

ContractTemplateOutcome useInvoiceAsContractTemplate(Database &db, const AccountKey &customer,
                                                     const QString &invoiceNumber)
{
    ContractTemplateOutcome out;
    const QString number = invoiceNumber.trimmed();
    const QString headers = QString::fromLatin1(kHeaderColumns);
    const QString lines = QString::fromLatin1(kLineColumns);
    Transaction t(db);
    const Variant headerId =
            db.scalar(QStringLiteral("SELECT ID FROM InvoiceHistDetails WHERE CompanyCode = ? AND "
                                     "BranchCode = ? AND CustCode = ? AND InvNo = ? AND DocType = 'IN'"),
                      {Variant(customer.company), Variant(customer.branch), Variant(customer.code), Variant(number)});
    const Binds lineSource{Variant(customer.company), headerId};
    if (headerId.isNull() ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistItems WHERE CompanyCode = ? AND HeaderID = ?"),
                  lineSource)
                        .toLongLong() == 0) {
        out.refusal = AccountMessages::invoiceNotFound(number);
        return out; // rolled back: the old template stays
    }
    const Binds account{Variant(customer.company), Variant(customer.branch), Variant(customer.code)};
    db.execute(QStringLiteral("DELETE FROM ContractBillingDetails WHERE CompanyCode = ? AND BranchCode = ? AND "
                              "CustCode = ?"),
               account);
    db.execute(QStringLiteral("DELETE FROM ContractBillingItems WHERE CompanyCode = ? AND BranchCode = ? AND "
                              "Customer = ?"),
               account);
    db.execute(QStringLiteral("INSERT INTO ContractBillingDetails (CompanyCode, %1) SELECT CompanyCode, %1 FROM "
                              "InvoiceHistDetails WHERE ID = ? AND CompanyCode = ?")
                       .arg(headers),
               {headerId, Variant(customer.company)});
    out.lines = db.execute(QStringLiteral("INSERT INTO ContractBillingItems (CompanyCode, %1) SELECT CompanyCode, %1 "
                                          "FROM InvoiceHistItems WHERE CompanyCode = ? AND HeaderID = ? "
                                          "ORDER BY rowid")
                                   .arg(lines),
                           lineSource);
    t.commit();
    return out;
}
