#include "sales_orders/core/QuoteInvoice.h"

JobCardValues quoteInvoiceValues(const QuoteHeader &header, const std::vector<QuoteLine> &lines,
                                 const QString &userName)
{
    JobCardValues card;
    card.jobCardNumber = header.quoteNo;
    card.branchCode = header.branchCode;
    card.customerCode = header.accountCode;
    card.costCentre = header.jobCostCentre;
    card.customerOrderNo = header.customerOrderNo;
    card.internalOrderNo = header.internalOrderNo;
    // The job-card rule takes the sales rep, else the technician.
    card.salesRep = header.technician.trimmed();
    card.technician = userName.trimmed();
    card.description = header.description;
    card.notes = header.notes;
    Currency sell;
    for (const QuoteLine &l : lines) {
        // The summary is the total of every item, hidden or not: each item's
        // value to the ten-thousandth, added exactly, as the window's total
        // is summed in the database.
        sell += Currency::fromDouble(l.quantity * l.sellPrice);
        if (l.hide) continue;
        JobCardItemValues item;
        // An item picked at another branch is that branch's line (its sales
        // are posted there); a line without a branch is the quotation's.
        item.branchCode = l.branchCode.trimmed().isEmpty() ? header.branchCode : l.branchCode;
        item.description = l.description;
        item.comments = l.comments;
        item.sellPrice = Currency::fromDouble(l.sellPrice);
        item.quantity = l.quantity;
        item.used = true;
        card.items.push_back(std::move(item));
    }
    // The summary line stands on the branch of the item under the item
    // grid's row 1 as the conversion leaves it (the second item, marked
    // "Hide" or not); a quotation of one item on that item's, and an item
    // without a branch on the quotation's.
    if (!lines.empty()) {
        const QString branch = lines[lines.size() > 1 ? 1 : 0].branchCode.trimmed();
        card.summaryBranch = branch.isEmpty() ? header.branchCode : branch;
    }
    // The quotation's total sell is that of its lines; one without lines
    // keeps the total its header holds, as its window shows it.
    card.sell = lines.empty() ? Currency::fromDouble(header.sellPrice) : sell;
    return card;
}

InvoiceSource quotationInvoiceSource()
{
    InvoiceSource source;
    source.costCentre = QStringLiteral("Quote");
    source.other = QStringLiteral("Quotation");
    source.descriptionPrefix = QStringLiteral("Quotation : ");
    source.deliveryNoteCaption = QStringLiteral("Quotation");
    source.refuseEmpty = false;
    return source;
}
