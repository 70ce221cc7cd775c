#include "invoicing/core/DocumentChecks.h"

#include "invoicing/messages.h"
#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"

PriceRules priceRulesOf(Database &db, const QString &companyCode, const QString &branchCode)
{
    PriceRules r;
    Statement &st = db.cached(QStringLiteral("SELECT LimitCustPriceToList, DisallowSalesBelowCost FROM [Company Setup] "
                                             "WHERE CompanyCode = ? AND BranchCode = ?"));
    st.bindAll({Variant(companyCode), Variant(NormaliseBranchCode(branchCode))});
    if (st.step()) {
        r.limitToList = st.readInt64(0) != 0;
        r.disallowBelowCost = st.readInt64(1) != 0;
    }
    st.reset();
    return r;
}

std::optional<MsgRequest> checkPrice(Currency price, const StockItemRecord &item, const PriceRules &rules)
{
    if (rules.limitToList) {
        bool listed = false;
        for (const Currency &p : item.prices) listed = listed || p == price;
        if (!listed) return InvoicingMessages::priceNotInList();
    }
    if (rules.disallowBelowCost && item.avgCost > price.toDouble()) return InvoicingMessages::priceBelowCost();
    return std::nullopt;
}

std::optional<LineRefusal> checkDocumentPrices(Database &db, const DocumentModel &model)
{
    if (!isCustomerKind(model.kind)) return std::nullopt;
    int number = 0;
    for (const DocumentLine &line : model.lines) {
        ++number;
        if (line.nonStock || line.isBlank()) continue;
        const QString branch = NormaliseBranchCode(line.stockBranch);
        const PriceRules rules = priceRulesOf(db, model.companyCode, branch);
        if (!rules.limitToList && !rules.disallowBelowCost) continue;
        const auto item = findStockItem(db, model.companyCode, branch, line.code);
        if (!item) continue; // the posting refuses a missing item itself
        if (auto refusal = checkPrice(line.price, *item, rules))
            return LineRefusal{line.lineId, InvoicingMessages::linePriceRefused(number, line.code, *refusal)};
    }
    return std::nullopt;
}

std::optional<MsgRequest> checkMasterFiles(Database &db, const DocumentModel &model)
{
    if (!companyHasStockItems(db, model.companyCode)) return InvoicingMessages::stockMasterFilesRequired();
    return std::nullopt;
}

std::optional<MsgRequest> checkDocumentAccount(Database &db, const DocumentModel &model)
{
    const bool customer = isCustomerKind(model.kind);
    const QString code = model.header.accountCode.trimmed();
    if (!code.isEmpty() &&
        findDocumentAccount(db, customer ? AccountMaster::Customers : AccountMaster::Suppliers, model.companyCode,
                            NormaliseBranchCode(model.header.accountBranch), code))
        return std::nullopt;
    return InvoicingMessages::accountNotFound(customer, code);
}

std::optional<LineRefusal> checkBeforePosting(Database &db, const DocumentModel &model)
{
    switch (model.kind) {
    case DocumentKind::CustomerInvoice: {
        const auto account = findDocumentAccount(db, AccountMaster::Customers, model.companyCode,
                                                 NormaliseBranchCode(model.header.accountBranch),
                                                 model.header.accountCode.trimmed());
        if (account && account->suspended) return LineRefusal{0, InvoicingMessages::accountSuspended()};
        break;
    }
    case DocumentKind::SupplierInvoice:
    case DocumentKind::SupplierCreditNote:
        if (model.header.supplierRef.trimmed().isEmpty())
            return LineRefusal{0, InvoicingMessages::noSupplierReference()};
        break;
    case DocumentKind::CustomerCreditNote:
        break;
    }
    if (model.layout == DocumentLayout::Stock) return checkDocumentPrices(db, model);
    return std::nullopt;
}
