#include "invoicing/core/JobCardInvoice.h"

#include "invoicing/messages.h"
#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

namespace {
const QString kEach = QStringLiteral("Each");
} // namespace

void fillHeaderFromAccount(DocumentHeader &header, const DocumentAccount &account, bool keepRep)
{
    header.accountCode = account.code;
    header.accountName = account.name;
    header.accountBranch = account.branchCode;
    header.postAdd = account.postAdd;
    header.postCode = account.postCode;
    header.delAdd = account.delAdd;
    header.accountVatRate = account.vatRate;
    header.telephone = account.telephone;
    header.facsimile = account.facsimile;
    header.creditTerms = account.creditTerms;
    if (!keepRep) header.rep = account.rep;
}

JobCardInvoicePlan planJobCardInvoice(Database &db, const QString &companyCode, const JobCardValues &card,
                                      const InvoiceSource &source)
{
    JobCardInvoicePlan plan;
    plan.source = source;
    Statement settings(db, QStringLiteral("SELECT DefaultSalesAccount, UserChoosesInvoiceFormat, "
                                          "JobCostingInvoiceItemised, InvoiceRepNotSpecific, "
                                          "JobCostingInvoiceUseJobNotes FROM [Company Setup] "
                                          "WHERE CompanyCode = ? AND BranchCode = ?"));
    settings.bindAll({Variant(companyCode), Variant(NormaliseBranchCode(card.branchCode))});
    bool userChooses = false;
    bool itemised = false;
    if (settings.step()) {
        plan.defaultSalesAccount = settings.value(0).toText();
        userChooses = settings.readInt64(1) != 0;
        itemised = settings.readInt64(2) != 0;
        plan.repNotSpecific = settings.readInt64(3) != 0;
        plan.useJobNotes = settings.readInt64(4) != 0;
    }

    // 1. Sales account.
    const QString centre = card.costCentre.trimmed();
    if (centre.isEmpty()) {
        plan.salesAccountQuestion = InvoicingMessages::useDefaultSalesAccountNoCostCentre(source.costCentre);
    } else {
        const Variant code =
                db.scalar(QStringLiteral("SELECT SalesAccountCode FROM JobCostCentres WHERE JobCostCentre = ?"),
                          {Variant(centre)});
        if (code.isNull() || code.toText().trimmed().isEmpty())
            plan.salesAccountQuestion = InvoicingMessages::useDefaultSalesAccountNoCode(source.other);
        else
            plan.salesAccount = code.toText();
    }

    // 2. Layout.
    if (userChooses)
        plan.layoutQuestion = InvoicingMessages::summariseJobCard(source.other);
    else
        plan.summarise = !itemised;

    // 3. Customer, or its group.
    const QString branch = NormaliseBranchCode(card.branchCode);
    auto own = findDocumentAccount(db, AccountMaster::Customers, companyCode, branch, card.customerCode.trimmed());
    if (!own) {
        plan.refusal = InvoicingMessages::jobCardCustomerMissing(source.other);
        return plan;
    }
    plan.customer = own;
    if (own->invoiceGroup) {
        const QString group = own->groupOfCompanies.trimmed();
        auto groupAccount = group.isEmpty()
                                    ? std::nullopt
                                    : findDocumentAccount(db, AccountMaster::Customers, companyCode, branch, group);
        if (groupAccount)
            plan.customer = groupAccount;
        else
            plan.groupQuestion = InvoicingMessages::invoiceSelectedCustomer(source.other);
    }
    return plan;
}

JobCardInvoice buildJobCardInvoice(const JobCardValues &card, const DocumentAccount &customer,
                                   const JobCardDecisions &decisions, const JobCardInvoicePlan &plan,
                                   const DocumentHeader &base)
{
    JobCardInvoice out;
    if (!decisions.summarise && plan.source.refuseEmpty && card.items.empty()) {
        out.refusal = InvoicingMessages::jobCardHasNoItems();
        return out;
    }
    DocumentHeader &h = out.header;
    h = base;
    fillHeaderFromAccount(h, customer, plan.repNotSpecific);
    h.accountBranch = NormaliseBranchCode(card.branchCode);
    h.deliveryNote = card.jobCardNumber;
    h.description = plan.source.descriptionPrefix + card.jobCardNumber.trimmed();
    // Trimmed, a single blank when the card or quotation has none.
    h.customerOrderNo = NonBlankText(Variant(card.customerOrderNo));
    h.internalOrderNo = NonBlankText(Variant(card.internalOrderNo));
    if (plan.repNotSpecific)
        h.rep = card.salesRep.trimmed().isEmpty() ? card.technician.trimmed() : card.salesRep.trimmed();

    auto line = [&](const QString &code, const QString &description, double supplied, Currency price,
                    const QString &branch) {
        DocumentLine l;
        l.code = code;
        l.description = description;
        l.unit = kEach;
        l.supplied = supplied;
        l.price = price;
        l.vatPerc = customer.vatRate;
        recalcLine(l);
        l.marker = LineMarker::Memo;
        l.stockBranch = NormaliseBranchCode(branch);
        l.nonStock = true;
        l.account = decisions.salesAccount;
        out.lines.push_back(std::move(l));
    };
    if (decisions.summarise) {
        const QString branch = !card.summaryBranch.trimmed().isEmpty() ? card.summaryBranch
                               : card.items.empty()                     ? card.branchCode
                                                                        : card.items.front().branchCode;
        line(card.jobCardNumber.trimmed(), (plan.useJobNotes ? card.notes : card.description).trimmed(), 1, card.sell,
             branch);
    } else {
        for (const JobCardItemValues &item : card.items)
            line(item.description.trimmed(), item.comments.trimmed(), item.used ? item.quantity : 0, item.sellPrice,
                 item.branchCode);
    }
    return out;
}
