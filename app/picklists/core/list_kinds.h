#pragma once
// The list kinds of the list window (SalesAgents): every small list the
// program shows in it, as data. A kind is named by the Caption its opener
// gives the window, whole ("Customer Areas") or as a fixed text followed by a
// name or number ("Quotes For " + a customer). For each kind: its window
// instance, what the grid may do (add, change, delete rows), its search, its
// help context, and which dispatch family answers a pick from it.
//
// Caption to kind, as the pick dispatch reads it: an exact Caption first, then
// the first of these texts that the Caption contains, in this order: "Suppliers
// Orders For Job Card", "Add Suppliers Orders To Job Card", "Issue Suppliers
// Order For Job Card", "Quotes For", "Sales Agent Commission", "Serial Numbers - ".
// Captions are compared case-sensitively. Kinds whose Caption carries a name
// but take no pick ("Jobs For Unit : ...", "Appointments List For ...") are
// known by their fixed start.

#include "db/criteria.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

enum class ListKind {
    SalesAgents,
    CommissionStructure,
    ProductGroups,
    CustomerAreas,
    CustomerCategories,
    CustomersOrderNumbers,
    InternalOrderNumbers,
    Select,
    AccountTypes,
    Departments,
    ParentAccounts,
    SelectCashbook,
    FinancialCalendar,
    SelectBrand,
    ForeignExchangeRates,
    Contracts,
    CostLedgerAccounts,
    CostLedgerSubAccounts,
    JobCostCentres,
    StockEquivalents,
    AlternativeAddresses,
    DebtorsTakeOnBalances,
    CreditorsTakeOnBalances,
    LedgerTakeOnBalances,
    BillsOfMaterial,
    WorkTickets,
    SelectBranch,
    SelectUser,
    JobCards,
    Quotes,
    QuotesFor,
    StockTakeIDs,
    SerialNumbersCapture,
    SerialNumbersForStockItem,
    DuplicateSerialNumbers,
    UnitsAtCustomer,
    UnitsAtSupplier,
    JobsForUnit,
    AppointmentsList,
    SelectContractBillingSchedule,
    SuppliersOrdersForJobCard,
    AddSuppliersOrdersToJobCard,
    IssueSuppliersOrderForJobCard,
    JobItemsTemplate,
    AddSelectedItemsToJob,
};

// How the search box finds a row: the first (or, with findLast, the last) row
// whose field meets `field >= text` (castInt: the field's whole number against
// the text's, CAST(... AS INTEGER)).
struct ListSearch {
    QString field;
    bool castInt = false;
    bool findLast = false;
};

struct ListKindInfo {
    ListKind kind;
    QStringView caption;      // the exact Caption, or the fixed text a variable Caption starts with
    bool captionHasName;      // the Caption is this text followed by a name or number
    QStringView instance;     // the window instance in the form registry ("" : a fresh window per opening)
    bool add, change, remove; // what the grid allows
    std::optional<ListSearch> search;
    int helpContext;
};

const std::vector<ListKindInfo> &listKinds();
const ListKindInfo &listKindInfo(ListKind kind);

// The kind a Caption names for the pick dispatch (exact, then the six texts in order).
std::optional<ListKind> dispatchKindOf(const QString &caption);
// The kind of any list Caption: the dispatch's answer, else a kind whose fixed
// text starts the Caption.
std::optional<ListKind> listKindOf(const QString &caption);

// The criterion of a search box: field >= text; none when the text gives no
// search (a blank text, or for a castInt search a text that is no whole number).
std::optional<Criteria> listSearchCriteria(const ListSearch &search, const QString &text);
