#pragma once
// The context menu's items per context: which items the menu offers, in which
// order and with which captions, for the context text (the Tag) that the
// window showing the menu writes into it.
//
//  - The items, top to bottom: Cancel, Cut, Copy, Paste, Memo Edit, Change
//    Order, Delete, Insert / Add, Master File and the Alternatives item, with a
//    line between Memo Edit and Change Order and one above Alternatives.
//  - classifyContext(tag) reads a Tag (compared whole and case-sensitively)
//    into what it names: a master-file pick list, a master-file form's
//    background, a period frame, a document grid or description, a
//    purchase-order box or grid, the company set-up, one of the list windows
//    the menu acts on. Anything else is ContextKind::None.
//  - contextMenuLayout(context) gives each item its caption and whether it has
//    an effect in that context; an item without effect is disabled, and a
//    context in which no item has an effect shows no menu at all (an empty or
//    unknown Tag, "Users", "ClothStockMaster", "Supplier Equivalents", the
//    supplier documents' descriptions). Cancel is enabled whenever there is a
//    menu; Cut never has an effect.
//  - Clothing mode: the "Stock Items" rows are styles, so Delete and Change
//    Name are not offered there.
//  - The two widened purchase-order contexts (exchange rate, local amount)
//    have no keyboard shortcuts: Tab, Shift+Tab and Alt+O run nothing there.

#ifndef Q_MOC_RUN
#include "picklists/core/PickSearch.h"
#endif

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

enum class MenuItem { Cancel, Cut, Copy, Paste, MemoEdit, ChangeOrder, Delete, Insert, MasterFile, Alternatives };
inline constexpr int kMenuItemCount = 10;

struct MenuItemDesign {
    MenuItem item;
    QStringView control; // the item's name ("nCancel", "NCut", ...)
    QStringView caption; // its design caption ("&" marks the access key)
    QStringView toolTip;
    bool lineAbove; // a separator line above the item
};
// The ten items in menu order.
const std::array<MenuItemDesign, kMenuItemCount> &menuItemDesigns();
const MenuItemDesign &menuItemDesign(MenuItem item);

enum class ContextKind {
    None,                // an empty or unknown Tag: no item has an effect
    MasterPickList,      // "Customers", "Suppliers", "General Ledger", "Stock Items"
    SupplierEquivalents, // the fifth pick list: no item has an effect
    MasterFileForm,      // "CustomersMaster File", ... "Stock ItemsMaster File"
    PeriodFrame,         // the twenty running-total contexts
    InvoiceBackground,   // "StkNameSelect": the document form's background
    DocumentGrid,        // "Grid1" followed by a document kind
    DocumentDescription, // a document kind followed by "StkNameSelect"
    PurchaseOrderHeader, // "PurchOrdCapture" followed by a header box
    PurchaseOrderGrid,   // "PurchaseOrders", "LocalPurchaseOrders"
    PurchaseOrderLayout, // "PurchOrderFormLayout"
    CompanySetup,        // the company details form's background
    LookupList,          // one of the list windows of LookupListContext
};

// The windows with the four period frames, and the frames.
enum class PeriodWindow { CustomerStatistics, SupplierStatistics, LedgerMasterFile, StockSales, StockPurchases };
enum class PeriodFrame { CurrentYearActual, CurrentYearBudget, PreviousYear1, PreviousYear2 };

// The list windows the menu acts on (their Tag followed by their Caption).
enum class LookupListContext {
    ProductGroups,      // "MainMenuProduct Groups"
    CustomerAreas,      // "MainMenuCustomer Areas"
    CustomerCategories, // "MainMenuCustomer Categories"
    Departments,        // "MainMenuDepartments"
    CompanyBranches,    // "CompanySetupSelect Branch"
    Users,              // "UserAccessSelect User"
    BillsOfMaterial,    // "BillOfMaterialsBills Of Material"
};

// The document kinds of the document form, by Caption.
enum class DocumentKindCaption { CustomerInvoice, CustomerCreditNote, SupplierInvoice, SupplierCreditNote };

struct MenuContext {
    ContextKind kind = ContextKind::None;
    QString tag;
    std::optional<MasterKind> master;            // MasterPickList, MasterFileForm
    PeriodWindow periodWindow{};                 // PeriodFrame
    PeriodFrame periodFrame{};                   // PeriodFrame
    DocumentKindCaption document{};              // DocumentGrid, DocumentDescription
    QString headerBox;                           // PurchaseOrderHeader: "IndentNo", ... "LocalFOB"
    std::optional<LookupListContext> lookupList; // LookupList
};

MenuContext classifyContext(const QString &tag);

// The Tag of a pick list's context ("Customers", ...) and of a master-file
// form's background ("CustomersMaster File", ...).
QString masterPickListContext(MasterKind kind);
QString masterFileFormContext(MasterKind kind);
// The running-total context of a window's frame ("DrsSalesCurrent", ...).
QString periodContext(PeriodWindow window, PeriodFrame frame);
// The document form's Caption of a kind ("Invoice - Customer", ...).
QString documentCaption(DocumentKindCaption kind);
std::optional<DocumentKindCaption> documentKindOfCaption(const QString &caption);

struct MenuOptions {
    bool clothingMode = false;
    bool purchaseOrderDragMode = false; // PurchaseOrderDragMode, for the Paste caption
};

struct MenuItemState {
    MenuItem item = MenuItem::Cancel;
    QString caption;
    bool hasEffect = false; // the item does something in this context
    bool visible = true;    // the Alternatives item shows only with a caption
};

struct ContextMenuLayout {
    bool shown = false;           // false: no item has an effect, no menu is shown
    bool shortcutsHidden = false; // Tab, Shift+Tab and Alt+O run nothing
    std::array<MenuItemState, kMenuItemCount> items{};
    const MenuItemState &item(MenuItem which) const { return items[size_t(which)]; }
};

// True when the item does something in the context.
bool itemHasEffect(const MenuContext &context, MenuItem item, const MenuOptions &options = {});
ContextMenuLayout contextMenuLayout(const MenuContext &context, const MenuOptions &options = {});
inline ContextMenuLayout contextMenuLayout(const QString &tag, const MenuOptions &options = {})
{
    return contextMenuLayout(classifyContext(tag), options);
}
