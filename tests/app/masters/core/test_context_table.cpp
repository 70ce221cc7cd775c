// The context menu's items per context: what each Tag offers, with which
// captions, and which Tags show no menu at all.

#include "tav_test.h"

#include "masters/core/ContextTable.h"

#include <QStringList>

namespace {

// The items with an effect, by their controls' names, in menu order.
QStringList effective(const ContextMenuLayout &layout)
{
    QStringList out;
    for (const MenuItemState &s : layout.items)
        if (s.hasEffect && s.item != MenuItem::Cancel) out << menuItemDesign(s.item).control.toString();
    return out;
}

struct Case {
    const char *tag;
    const char *items; // items with an effect besides Cancel, '|'-separated; "" = no menu
};

// clang-format off
const Case kCases[] = {
    {"Customers",                          "nMemo|NDelete|NInsert|NMaster"},
    {"Suppliers",                          "nMemo|NDelete|NInsert|NMaster"},
    {"General Ledger",                     "nMemo|NDelete|NInsert|NMaster"},
    {"Stock Items",                        "nMemo|NDelete|NInsert|NMaster|nAlternatives"},
    {"CustomersMaster File",               "NDelete|NInsert"},
    {"Stock ItemsMaster File",             "NDelete|NInsert"},
    {"GLBudget",                           "nMemo"},
    {"DrsSalesCurrent",                    "nMemo"},
    {"StkPurchHist2",                      "nMemo"},
    {"StkNameSelect",                      "NMaster"},
    {"Grid1Credit Note - Supplier",        "NDelete"},
    {"Invoice - CustomerStkNameSelect",    "nMemo"},
    {"Credit Note - CustomerStkNameSelect","nMemo"},
    {"PurchOrdCaptureOrderDate",           "NCopy|NPaste|nChangeOrder"},
    {"PurchOrdCaptureExchangeRate",        "NCopy|NPaste|nChangeOrder"},
    {"PurchaseOrders",                     "NPaste|nMemo|nChangeOrder|NDelete"},
    {"LocalPurchaseOrders",                "NPaste|nMemo|nChangeOrder|NDelete"},
    {"PurchOrderFormLayout",               "nChangeOrder"},
    {"CompanySetup",                       "nMemo|NInsert"},
    {"MainMenuProduct Groups",             "NDelete"},
    {"MainMenuCustomer Areas",             "NCopy|NDelete"},
    {"MainMenuDepartments",                "NCopy|NDelete"},
    {"CompanySetupSelect Branch",          "NCopy|nMemo|NDelete|NInsert"},
    {"UserAccessSelect User",              "NInsert"},
    {"BillOfMaterialsBills Of Material",   "nMemo|NInsert"},
    // No item has an effect: no menu.
    {"",                                   ""},
    {"Users",                              ""},
    {"ClothStockMaster",                   ""},
    {"Supplier Equivalents",               ""},
    {"Invoice - SupplierStkNameSelect",    ""},
    {"SalesOrdSelectProduct Groups",       ""},
    {"customers",                          ""},
    {"Customers ",                         ""},
    {"Grid1",                              ""},
    {"PurchOrdCaptureNotes",               ""},
};
// clang-format on

} // namespace

TEST(ContextTable, ItemsWithAnEffectPerContext)
{
    for (const Case &c : kCases) {
        const ContextMenuLayout layout = contextMenuLayout(QString::fromUtf8(c.tag));
        const QString expected = QString::fromUtf8(c.items);
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(effective(layout).join(u'|').toStdString(), expected.toStdString());
        EXPECT_EQ(layout.shown, !expected.isEmpty());
        EXPECT_EQ(layout.item(MenuItem::Cancel).hasEffect, layout.shown);
        EXPECT_FALSE(layout.item(MenuItem::Cut).hasEffect);
    }
}

TEST(ContextTable, ItemsKeepTheirOrderCaptionsAndLines)
{
    QStringList captions, lines;
    for (const MenuItemDesign &d : menuItemDesigns()) {
        captions << d.caption.toString();
        if (d.lineAbove) lines << d.control.toString();
    }
    EXPECT_EQ(captions.join(u'|'), QStringLiteral("Cancel (esc)|Cut|Copy|Paste|Memo Edit|Change &Order|&Delete|"
                                                  "&Insert / Add|&Master File|"));
    EXPECT_EQ(lines, QStringList({QStringLiteral("nChangeOrder"), QStringLiteral("nAlternatives")}));
}

TEST(ContextTable, CaptionsFollowTheContext)
{
    auto caption = [](const char *tag, MenuItem item, const MenuOptions &o = {}) {
        return contextMenuLayout(QString::fromUtf8(tag), o).item(item).caption;
    };
    EXPECT_EQ(caption("Customers", MenuItem::MemoEdit), QStringLiteral("Change Name"));
    EXPECT_EQ(caption("CustomersMaster File", MenuItem::MemoEdit), QStringLiteral("Memo Edit"));
    EXPECT_EQ(caption("CompanySetupSelect Branch", MenuItem::MemoEdit), QStringLiteral("Change Name"));
    EXPECT_EQ(caption("GLHist1", MenuItem::MemoEdit), QStringLiteral("Cumulative"));
    EXPECT_EQ(caption("Invoice - CustomerStkNameSelect", MenuItem::MemoEdit), QStringLiteral("Memo Edit"));
    EXPECT_EQ(caption("PurchaseOrders", MenuItem::MemoEdit), QStringLiteral("Hide Column"));
    EXPECT_EQ(caption("PurchaseOrders", MenuItem::ChangeOrder), QStringLiteral("Show Columns"));
    EXPECT_EQ(caption("PurchaseOrders", MenuItem::Paste), QStringLiteral("Enable Arrange Cols"));
    EXPECT_EQ(caption("PurchaseOrders", MenuItem::Paste, {false, true}), QStringLiteral("Disable Arrange Cols"));
    EXPECT_EQ(caption("PurchOrdCaptureIndentNo", MenuItem::ChangeOrder), QStringLiteral("Allocate"));
    EXPECT_EQ(caption("PurchOrdCaptureExchangeRate", MenuItem::ChangeOrder),
              QStringLiteral("Allocate && Calculate Local Amount"));
    EXPECT_EQ(caption("PurchOrdCaptureLocalFOB", MenuItem::ChangeOrder),
              QStringLiteral("Calculate && Allocate Exch Rate"));
    EXPECT_EQ(caption("PurchOrderFormLayout", MenuItem::ChangeOrder), QStringLiteral("Reset Layout"));
    EXPECT_EQ(caption("Customers", MenuItem::ChangeOrder), QStringLiteral("Change &Order"));

    // The Alternatives item shows only as "Stock Alternatives" on the stock list.
    const ContextMenuLayout stock = contextMenuLayout(QStringLiteral("Stock Items"));
    EXPECT_EQ(stock.item(MenuItem::Alternatives).caption, QStringLiteral("Stock Alternatives"));
    EXPECT_TRUE(stock.item(MenuItem::Alternatives).visible);
    EXPECT_FALSE(contextMenuLayout(QStringLiteral("Customers")).item(MenuItem::Alternatives).visible);
}

TEST(ContextTable, ShortcutsAreHiddenOnlyInTheWidenedPurchaseOrderContexts)
{
    EXPECT_TRUE(contextMenuLayout(QStringLiteral("PurchOrdCaptureExchangeRate")).shortcutsHidden);
    EXPECT_TRUE(contextMenuLayout(QStringLiteral("PurchOrdCaptureLocalFOB")).shortcutsHidden);
    EXPECT_FALSE(contextMenuLayout(QStringLiteral("PurchOrdCaptureOrderNo")).shortcutsHidden);
    EXPECT_FALSE(contextMenuLayout(QStringLiteral("Customers")).shortcutsHidden);
}

TEST(ContextTable, ClothingModeOffersNoDeleteOrRenameOfStyles)
{
    const ContextMenuLayout styles = contextMenuLayout(QStringLiteral("Stock Items"), {true, false});
    EXPECT_EQ(effective(styles).join(u'|'), QStringLiteral("NInsert|NMaster|nAlternatives"));
    // The other lists are not affected.
    EXPECT_EQ(effective(contextMenuLayout(QStringLiteral("Customers"), {true, false})).size(), 4);
}

TEST(ContextTable, ClassifiesWhatTheTagNames)
{
    MenuContext c = classifyContext(QStringLiteral("General LedgerMaster File"));
    EXPECT_EQ(c.kind, ContextKind::MasterFileForm);
    EXPECT_EQ(c.master, MasterKind::GeneralLedger);

    c = classifyContext(QStringLiteral("CrsSalesHist1"));
    EXPECT_EQ(c.kind, ContextKind::PeriodFrame);
    EXPECT_EQ(c.periodWindow, PeriodWindow::SupplierStatistics);
    EXPECT_EQ(c.periodFrame, PeriodFrame::PreviousYear1);

    c = classifyContext(QStringLiteral("Grid1Invoice - Supplier"));
    EXPECT_EQ(c.kind, ContextKind::DocumentGrid);
    EXPECT_EQ(c.document, DocumentKindCaption::SupplierInvoice);

    c = classifyContext(QStringLiteral("Credit Note - CustomerStkNameSelect"));
    EXPECT_EQ(c.kind, ContextKind::DocumentDescription);
    EXPECT_EQ(c.document, DocumentKindCaption::CustomerCreditNote);

    c = classifyContext(QStringLiteral("PurchOrdCaptureSuppCode"));
    EXPECT_EQ(c.kind, ContextKind::PurchaseOrderHeader);
    EXPECT_EQ(c.headerBox, QStringLiteral("SuppCode"));

    c = classifyContext(QStringLiteral("MainMenuCustomer Categories"));
    EXPECT_EQ(c.kind, ContextKind::LookupList);
    EXPECT_EQ(c.lookupList, LookupListContext::CustomerCategories);

    // Round trips of the builders.
    for (MasterKind k : {MasterKind::Debtors, MasterKind::Creditors, MasterKind::GeneralLedger, MasterKind::Stock}) {
        EXPECT_EQ(classifyContext(masterPickListContext(k)).master, k);
        EXPECT_EQ(classifyContext(masterFileFormContext(k)).kind, ContextKind::MasterFileForm);
    }
    EXPECT_EQ(periodContext(PeriodWindow::StockSales, PeriodFrame::CurrentYearBudget),
              QStringLiteral("StkSalesBudget"));
}
