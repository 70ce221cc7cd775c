#include "masters/core/ContextTable.h"

#include "masters/core/PurchaseOrderDragMode.h"
#include "masters/keys.h"

namespace km = keys::masters;

namespace {

// clang-format off
const std::array<MenuItemDesign, kMenuItemCount> kItems = {{
    {MenuItem::Cancel,       u"nCancel",       u"Cancel (esc)",   {},                                                          false},
    {MenuItem::Cut,          u"NCut",          u"Cut",            {},                                                          false},
    {MenuItem::Copy,         u"NCopy",         u"Copy",           {},                                                          false},
    {MenuItem::Paste,        u"NPaste",        u"Paste",          {},                                                          false},
    {MenuItem::MemoEdit,     u"nMemo",         u"Memo Edit",      {},                                                          false},
    {MenuItem::ChangeOrder,  u"nChangeOrder",  u"Change &Order",  {},                                                          true},
    {MenuItem::Delete,       u"NDelete",       u"&Delete",        u"Click this option to delete this item.",                   false},
    {MenuItem::Insert,       u"NInsert",       u"&Insert / Add",  u"Click this option to create new items.",                   false},
    {MenuItem::MasterFile,   u"NMaster",       u"&Master File",   u"Click this option to go to the master file for this item.", false},
    {MenuItem::Alternatives, u"nAlternatives", {},                {},                                                          true},
}};
// clang-format on

struct MasterContext {
    MasterKind kind;
    QStringView caption;
};
const MasterContext kMasters[] = {
        {MasterKind::Debtors, km::CustomersContext},
        {MasterKind::Creditors, km::SuppliersContext},
        {MasterKind::GeneralLedger, km::GeneralLedgerContext},
        {MasterKind::Stock, km::StockItemsContext},
};

struct PeriodSet {
    PeriodWindow window;
    const QStringView *tags; // four, in frame order
};
const PeriodSet kPeriods[] = {
        {PeriodWindow::CustomerStatistics, km::CustomerStatsContexts},
        {PeriodWindow::SupplierStatistics, km::SupplierStatsContexts},
        {PeriodWindow::LedgerMasterFile, km::LedgerMasterContexts},
        {PeriodWindow::StockSales, km::StockSalesContexts},
        {PeriodWindow::StockPurchases, km::StockPurchaseContexts},
};

struct ListContextKey {
    LookupListContext list;
    QStringView tag;
};
const ListContextKey kLists[] = {
        {LookupListContext::ProductGroups, km::MainMenuProductGroups},
        {LookupListContext::CustomerAreas, km::MainMenuCustomerAreas},
        {LookupListContext::CustomerCategories, km::MainMenuCustomerCategories},
        {LookupListContext::Departments, km::MainMenuDepartments},
        {LookupListContext::CompanyBranches, km::CompanySetupSelectBranch},
        {LookupListContext::Users, km::UserAccessSelectUser},
        {LookupListContext::BillsOfMaterial, km::BillOfMaterialsBillsOfMaterial},
};

bool isCustomerDocument(DocumentKindCaption kind)
{
    return kind == DocumentKindCaption::CustomerInvoice || kind == DocumentKindCaption::CustomerCreditNote;
}

// The caption of the Change Order item on a purchase-order header box.
QString allocateCaption(const QString &box)
{
    if (box == u"ExchangeRate") return QStringLiteral("Allocate && Calculate Local Amount");
    if (box == u"LocalFOB") return QStringLiteral("Calculate && Allocate Exch Rate");
    return QStringLiteral("Allocate");
}

} // namespace

const std::array<MenuItemDesign, kMenuItemCount> &menuItemDesigns() { return kItems; }

const MenuItemDesign &menuItemDesign(MenuItem item) { return kItems[size_t(item)]; }

QString masterPickListContext(MasterKind kind)
{
    for (const MasterContext &m : kMasters)
        if (m.kind == kind) return m.caption.toString();
    return QString();
}

QString masterFileFormContext(MasterKind kind) { return masterPickListContext(kind) + km::MasterFileSuffix.toString(); }

QString periodContext(PeriodWindow window, PeriodFrame frame)
{
    for (const PeriodSet &p : kPeriods)
        if (p.window == window) return p.tags[int(frame)].toString();
    return QString();
}

QString documentCaption(DocumentKindCaption kind) { return km::DocumentCaptions[int(kind)].toString(); }

std::optional<DocumentKindCaption> documentKindOfCaption(const QString &caption)
{
    for (int i = 0; i < 4; ++i)
        if (caption == km::DocumentCaptions[i]) return DocumentKindCaption(i);
    return std::nullopt;
}

MenuContext classifyContext(const QString &tag)
{
    MenuContext c;
    c.tag = tag;
    if (tag.isEmpty()) return c;
    for (const MasterContext &m : kMasters) {
        if (tag == m.caption) {
            c.kind = ContextKind::MasterPickList;
            c.master = m.kind;
            return c;
        }
        if (tag == masterFileFormContext(m.kind)) {
            c.kind = ContextKind::MasterFileForm;
            c.master = m.kind;
            return c;
        }
    }
    if (tag == km::SupplierEquivalentsContext) {
        c.kind = ContextKind::SupplierEquivalents;
        return c;
    }
    for (const PeriodSet &p : kPeriods)
        for (int f = 0; f < 4; ++f)
            if (tag == p.tags[f]) {
                c.kind = ContextKind::PeriodFrame;
                c.periodWindow = p.window;
                c.periodFrame = PeriodFrame(f);
                return c;
            }
    if (tag == km::StkNameSelectContext) {
        c.kind = ContextKind::InvoiceBackground;
        return c;
    }
    if (tag.startsWith(km::DocumentGridPrefix)) {
        if (auto kind = documentKindOfCaption(tag.mid(km::DocumentGridPrefix.size()))) {
            c.kind = ContextKind::DocumentGrid;
            c.document = *kind;
        }
        return c;
    }
    if (tag.endsWith(km::StkNameSelectContext)) {
        if (auto kind = documentKindOfCaption(tag.left(tag.size() - km::StkNameSelectContext.size()))) {
            c.kind = ContextKind::DocumentDescription;
            c.document = *kind;
        }
        return c;
    }
    if (tag.startsWith(km::PurchOrdCapturePrefix)) {
        const QString box = tag.mid(km::PurchOrdCapturePrefix.size());
        for (QStringView b : km::PurchOrdHeaderBoxes)
            if (box == b) {
                c.kind = ContextKind::PurchaseOrderHeader;
                c.headerBox = box;
            }
        return c;
    }
    if (tag == km::PurchaseOrdersContext || tag == km::LocalPurchaseOrdersContext) {
        c.kind = ContextKind::PurchaseOrderGrid;
        return c;
    }
    if (tag == km::PurchOrderFormLayoutContext) {
        c.kind = ContextKind::PurchaseOrderLayout;
        return c;
    }
    if (tag == km::CompanySetupContext) {
        c.kind = ContextKind::CompanySetup;
        return c;
    }
    for (const ListContextKey &l : kLists)
        if (tag == l.tag) {
            c.kind = ContextKind::LookupList;
            c.lookupList = l.list;
            return c;
        }
    return c;
}

bool itemHasEffect(const MenuContext &context, MenuItem item, const MenuOptions &options)
{
    using I = MenuItem;
    switch (context.kind) {
    case ContextKind::None:
    case ContextKind::SupplierEquivalents:
        return false;
    case ContextKind::MasterPickList: {
        const bool stock = context.master == MasterKind::Stock;
        const bool styles = stock && options.clothingMode;
        if (item == I::Insert || item == I::MasterFile) return true;
        if (item == I::Delete || item == I::MemoEdit) return !styles;
        return item == I::Alternatives && stock;
    }
    case ContextKind::MasterFileForm:
        return item == I::Insert || item == I::Delete;
    case ContextKind::PeriodFrame:
        return item == I::MemoEdit;
    case ContextKind::InvoiceBackground:
        return item == I::MasterFile;
    case ContextKind::DocumentGrid:
        return item == I::Delete;
    case ContextKind::DocumentDescription:
        return item == I::MemoEdit && isCustomerDocument(context.document);
    case ContextKind::PurchaseOrderHeader:
        return item == I::Copy || item == I::Paste || item == I::ChangeOrder;
    case ContextKind::PurchaseOrderGrid:
        return item == I::Paste || item == I::Delete || item == I::MemoEdit || item == I::ChangeOrder;
    case ContextKind::PurchaseOrderLayout:
        return item == I::ChangeOrder;
    case ContextKind::CompanySetup:
        return item == I::Insert || item == I::MemoEdit;
    case ContextKind::LookupList:
        switch (*context.lookupList) {
        case LookupListContext::ProductGroups:
            return item == I::Delete;
        case LookupListContext::CustomerAreas:
        case LookupListContext::CustomerCategories:
        case LookupListContext::Departments:
            return item == I::Copy || item == I::Delete;
        case LookupListContext::CompanyBranches:
            return item == I::Copy || item == I::Delete || item == I::Insert || item == I::MemoEdit;
        case LookupListContext::Users:
            return item == I::Insert;
        case LookupListContext::BillsOfMaterial:
            return item == I::Insert || item == I::MemoEdit;
        }
    }
    return false;
}

ContextMenuLayout contextMenuLayout(const MenuContext &context, const MenuOptions &options)
{
    ContextMenuLayout layout;
    bool any = false;
    for (const MenuItemDesign &d : kItems) {
        MenuItemState &s = layout.items[size_t(d.item)];
        s.item = d.item;
        s.caption = d.caption.toString();
        s.hasEffect = d.item != MenuItem::Cancel && itemHasEffect(context, d.item, options);
        any = any || s.hasEffect;
    }
    layout.shown = any;
    layout.items[size_t(MenuItem::Cancel)].hasEffect = any;

    auto caption = [&](MenuItem item, const QString &text) { layout.items[size_t(item)].caption = text; };
    switch (context.kind) {
    case ContextKind::MasterPickList:
    case ContextKind::SupplierEquivalents:
        caption(MenuItem::MemoEdit, QStringLiteral("Change Name"));
        if (context.master == MasterKind::Stock) caption(MenuItem::Alternatives, QStringLiteral("Stock Alternatives"));
        break;
    case ContextKind::PeriodFrame:
        caption(MenuItem::MemoEdit, QStringLiteral("Cumulative"));
        break;
    case ContextKind::PurchaseOrderHeader:
        caption(MenuItem::ChangeOrder, allocateCaption(context.headerBox));
        layout.shortcutsHidden = context.headerBox == u"ExchangeRate" || context.headerBox == u"LocalFOB";
        break;
    case ContextKind::PurchaseOrderGrid:
        caption(MenuItem::Paste, arrangeColumnsCaption(options.purchaseOrderDragMode));
        caption(MenuItem::MemoEdit, QStringLiteral("Hide Column"));
        caption(MenuItem::ChangeOrder, QStringLiteral("Show Columns"));
        break;
    case ContextKind::PurchaseOrderLayout:
        caption(MenuItem::ChangeOrder, QStringLiteral("Reset Layout"));
        break;
    case ContextKind::CompanySetup:
        caption(MenuItem::MemoEdit, QStringLiteral("Change Name"));
        break;
    case ContextKind::LookupList:
        if (context.lookupList == LookupListContext::CompanyBranches ||
            context.lookupList == LookupListContext::BillsOfMaterial)
            caption(MenuItem::MemoEdit, QStringLiteral("Change Name"));
        break;
    default:
        break;
    }
    MenuItemState &alternatives = layout.items[size_t(MenuItem::Alternatives)];
    alternatives.visible = !alternatives.caption.isEmpty();
    return layout;
}
