#include "picklists/core/list_kinds.h"

namespace {

using K = ListKind;
const ListSearch kJobCardSearch{QStringLiteral("JobCardNo"), true, true};
const ListSearch kQuoteSearch{QStringLiteral("QuoteNo"), false, false};
const ListSearch kAgentSearch{QStringLiteral("Sales Agent"), false, false};

// clang-format off
const std::vector<ListKindInfo> kKinds = {
    {K::SalesAgents, u"Sales Agents", false, u"SalesAgents", true, true, false, kAgentSearch, 0},
    {K::CommissionStructure, u"Sales Agent Commission Structure For ", true, u"CommissionStructureList", true, true, true, {}, 0},
    {K::ProductGroups, u"Product Groups", false, u"ProductGroupsList", true, true, true, {}, 0},
    {K::CustomerAreas, u"Customer Areas", false, u"CustomerAreasList", true, true, false, {}, 0},
    {K::CustomerCategories, u"Customer Categories", false, u"CustomerCategoriesList", true, true, false, {}, 0},
    {K::CustomersOrderNumbers, u"Customers Order Numbers", false, u"", false, false, false, {}, 0},
    {K::InternalOrderNumbers, u"Internal Order Numbers", false, u"", false, false, false, {}, 0},
    {K::Select, u"Select", false, u"PurchaseOrderSelectionList", false, false, false, {}, 0},
    {K::AccountTypes, u"Account Types", false, u"AccountTypesList", true, true, false, {}, 0},
    {K::Departments, u"Departments", false, u"DepartmentsList", true, true, false, {}, 0},
    {K::ParentAccounts, u"Parent Accounts", false, u"ParentAccountsList", true, true, false, {}, 0},
    {K::SelectCashbook, u"Select Cashbook", false, u"CashBookList", false, false, false, {}, 0},
    {K::FinancialCalendar, u"Financial Calendar", false, u"FinancialCalendarList", true, true, true, {}, 0},
    {K::SelectBrand, u"Select Brand", false, u"StockBrandsList", true, true, true, {}, 0},
    {K::ForeignExchangeRates, u"Foreign Exchange Rates", false, u"", true, true, true, {}, 0},
    {K::Contracts, u"Contracts", false, u"ContractsList", true, true, false, {}, 0},
    {K::CostLedgerAccounts, u"Cost Ledger Accounts", false, u"", true, true, false, {}, 0},
    {K::CostLedgerSubAccounts, u"Cost Ledger Sub Accounts", false, u"", true, true, false, {}, 0},
    {K::JobCostCentres, u"Job Cost Centres", false, u"JobCostCentresList", true, true, false, {}, 0},
    {K::StockEquivalents, u"Stock Equivalents", false, u"StockEquivalentsList", true, true, true, {}, 0},
    {K::AlternativeAddresses, u"Alternative Addresses", false, u"AlternativeAddressesList", true, true, true, {}, 13020},
    {K::DebtorsTakeOnBalances, u"Debtors Take On Balances", false, u"", true, true, true, {}, 0},
    {K::CreditorsTakeOnBalances, u"Creditors Take On Balances", false, u"", true, true, true, {}, 0},
    {K::LedgerTakeOnBalances, u"General Ledger Take On Balances", false, u"", true, true, true, {}, 0},
    {K::BillsOfMaterial, u"Bills Of Material", false, u"BOMPickList", false, false, false, {}, 0},
    {K::WorkTickets, u"Work Tickets", false, u"WorkTicketsPickList", false, false, false, {}, 0},
    {K::SelectBranch, u"Select Branch", false, u"BranchPickList", false, false, false, {}, 0},
    {K::SelectUser, u"Select User", false, u"UserPickList", false, false, false, {}, 0},
    {K::JobCards, u"Job Cards", false, u"JobCardPickList", false, false, false, kJobCardSearch, 0},
    {K::Quotes, u"Quotes", false, u"QuotePickList", false, false, false, kQuoteSearch, 0},
    {K::QuotesFor, u"Quotes For", true, u"QuotePickList", false, false, false, kQuoteSearch, 0},
    {K::StockTakeIDs, u"Stock Take ID's", false, u"StockTakeIDList", false, false, false, {}, 0},
    {K::SerialNumbersCapture, u"Serial Numbers - ", true, u"SerialNumbersList", false, true, false, {}, 0},
    {K::SerialNumbersForStockItem, u"Serial Numbers For Stock Item", false, u"SerialNumbersList", false, false, false, {}, 0},
    {K::DuplicateSerialNumbers, u"Duplicate Serial Numbers", false, u"", false, false, false, {}, 0},
    {K::UnitsAtCustomer, u"Units And Serial Numbers At This Customer", false, u"AccountUnitsList", false, false, false, {}, 0},
    {K::UnitsAtSupplier, u"Units And Serial Numbers At This Supplier", false, u"AccountUnitsList", false, false, false, {}, 0},
    {K::JobsForUnit, u"Jobs For Unit", true, u"UnitJobSummaryList", false, false, false, {}, 0},
    {K::AppointmentsList, u"Appointments List For ", true, u"AppointmentsList", false, false, false, {}, 0},
    {K::SelectContractBillingSchedule, u"Select Contract Billing Schedule", false, u"", false, false, false, {}, 0},
    {K::SuppliersOrdersForJobCard, u"Suppliers Orders For Job Card", true, u"JobSupplierOrdersList", false, false, false, {}, 0},
    {K::AddSuppliersOrdersToJobCard, u"Add Suppliers Orders To Job Card", true, u"JobSupplierOrdersList", false, false, false, {}, 0},
    {K::IssueSuppliersOrderForJobCard, u"Issue Suppliers Order For Job Card", true, u"JobSupplierOrdersList", false, false, false, {}, 0},
    {K::JobItemsTemplate, u"Job Items Template", false, u"", true, true, true, {}, 0},
    {K::AddSelectedItemsToJob, u"Add Selcted Items To Job", false, u"", true, true, true, {}, 0},
};
// clang-format on

// The dispatch's substring tests, in order.
const ListKind kContainsOrder[] = {K::SuppliersOrdersForJobCard,     K::AddSuppliersOrdersToJobCard,
                                   K::IssueSuppliersOrderForJobCard, K::QuotesFor,
                                   K::CommissionStructure,           K::SerialNumbersCapture};

// The text the dispatch looks for in a Caption of a variable kind.
QStringView containedText(ListKind kind)
{
    if (kind == K::CommissionStructure) return u"Sales Agent Commission";
    return listKindInfo(kind).caption;
}

} // namespace

const std::vector<ListKindInfo> &listKinds() { return kKinds; }

const ListKindInfo &listKindInfo(ListKind kind)
{
    for (const ListKindInfo &k : kKinds)
        if (k.kind == kind) return k;
    return kKinds.front();
}

std::optional<ListKind> dispatchKindOf(const QString &caption)
{
    for (const ListKindInfo &k : kKinds)
        if (!k.captionHasName && k.caption == caption) return k.kind;
    for (ListKind kind : kContainsOrder)
        if (caption.contains(containedText(kind))) return kind;
    return std::nullopt;
}

std::optional<ListKind> listKindOf(const QString &caption)
{
    if (auto k = dispatchKindOf(caption)) return k;
    for (const ListKindInfo &k : kKinds)
        if (k.captionHasName && caption.startsWith(k.caption)) return k.kind;
    return std::nullopt;
}

std::optional<Criteria> listSearchCriteria(const ListSearch &search, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (search.castInt) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok) return std::nullopt;
        return ge(castInt(search.field), Variant(n));
    }
    return ge(search.field, Variant(t));
}
