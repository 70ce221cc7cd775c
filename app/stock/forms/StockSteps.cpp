#include "stock/forms/StockSteps.h"

#include "stock/forms/AttributeSteps.h"
#include "stock/forms/ClothStockMasterFile.h"
#include "stock/forms/Issues.h"
#include "stock/forms/StockMarkUp.h"
#include "stock/forms/StockMasterFile.h"
#include "stock/keys.h"

#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

namespace kp = keys::picklists;
namespace ks = keys::stock;

namespace {

// The stock take selection's three lists: a pick goes into its box, the list
// is minimised and the selection window takes the focus.
void installStockTakeSelectRows()
{
    const QString target = ks::StockTakeSelectForm.toString();
    const QString key = ks::callers::StockTakeSelect.toString();
    const auto into = [](QStringView box) {
        return [box](QWidget *t, const ListSelection &s) { pickrow::write(t, box, s.column(0)); };
    };
    addListRow(ListKind::SelectBranch, {key, target, TagClear::None, into(u"BranchCode"), AfterPick::Minimise, target});
    addListRow(ListKind::ProductGroups,
               {key, target, TagClear::None, into(u"ProductGroup"), AfterPick::Minimise, target});
    addListRow(ListKind::StockTakeIDs,
               {kAnyTag, target, TagClear::None, into(u"StockTakeID"), AfterPick::Minimise, target});
}

// The movement windows' branch lists: the branch the stock leaves (or enters)
// and the receiving branch of a transfer, code and name; the list is minimised.
void installMovementBranchRows()
{
    const struct {
        QStringView key;
        const char *instance;
        bool receiving;
    } rows[] = {{u"Stock IssuesFromBranchCode", "Issues", false},
                {u"Stock ReceiptsFromBranchCode", "StockReceiptsForm", false},
                {u"Stock IssuesToBranchCode", "Issues", true}};
    for (const auto &r : rows) {
        const bool receiving = r.receiving;
        addListRow(ListKind::SelectBranch,
                   {r.key.toString(), QString::fromLatin1(r.instance), TagClear::None,
                    [receiving](QWidget *t, const ListSelection &s) {
                        static_cast<Issues *>(t)->pickBranch(receiving, s.column(0), s.column(1));
                    },
                    AfterPick::Minimise, receiving ? QStringLiteral("ToBranchCode") : QStringLiteral("BranchCode")});
    }
}

// The mark-up's branch and product group lists: the branch code and name, or
// the group, into its boxes; the list is minimised and keeps its Tag, so a
// second pick writes again.
void installStockMarkUpRows()
{
    const QString target = ks::StockMarkUpForm.toString();
    const QString key = ks::callers::StockMarkUp.toString();
    addListRow(ListKind::SelectBranch,
               {key, target, TagClear::None,
                [](QWidget *t, const ListSelection &s) {
                    static_cast<StockMarkUp *>(t)->setBranch(s.column(0), s.column(1));
                },
                AfterPick::Minimise, QStringLiteral("txtBranch")});
    addListRow(ListKind::ProductGroups,
               {key, target, TagClear::None,
                [](QWidget *t, const ListSelection &s) { static_cast<StockMarkUp *>(t)->setProductGroup(s.column(0)); },
                AfterPick::Minimise, QStringLiteral("txtProductGroup")});
}

} // namespace

void installStockSteps()
{
    installAttributeSteps();

    const QString master = ks::StockMasterFileForm.toString();
    addPickRow(kp::StockItemsCaption, {keys::stock::MasterFile.toString(),
                                       master,
                                       TagClear::Last,
                                       [](QWidget *t, const PickSelection &s) {
                                           static_cast<StockMasterFile *>(t)->pickItem(s.code, s.name, s.recordBranch);
                                       },
                                       {},
                                       QStringLiteral("CodeSelect")});
    addPickRow(kp::GeneralLedgerCaption,
               {keys::ledger::StockMasterFileSales.toString(),
                master,
                TagClear::Last,
                [](QWidget *t, const PickSelection &s) { static_cast<StockMasterFile *>(t)->setSalesCode(s.code); },
                {},
                QStringLiteral("SalesCode")});
    addPickRow(kp::GeneralLedgerCaption,
               {keys::ledger::StockMasterFilePurchase.toString(),
                master,
                TagClear::Last,
                [](QWidget *t, const PickSelection &s) { static_cast<StockMasterFile *>(t)->setPurchaseCode(s.code); },
                {},
                QStringLiteral("PurchaseCode")});
    addPickRow(kp::SuppliersCaption, {keys::suppliers::StockMasterFile.toString(),
                                      master,
                                      TagClear::Last,
                                      [](QWidget *t, const PickSelection &s) {
                                          static_cast<StockMasterFile *>(t)->setSupplier(s.code, s.name);
                                      },
                                      {},
                                      QStringLiteral("SupplierCode")});
    addListRow(ListKind::ProductGroups,
               {ks::callers::StockMasterFile.toString(), master, TagClear::None,
                [](QWidget *t, const ListSelection &s) {
                    static_cast<StockMasterFile *>(t)->setProductGroup(s.column(0));
                },
                AfterPick::Minimise, QStringLiteral("ProductGroup")});
    // The brand list is unloaded after its pick; the focus stays where it is.
    addListRow(ListKind::SelectBrand,
               {ks::callers::StockMasterFile.toString(), master, TagClear::First,
                [](QWidget *t, const ListSelection &s) { static_cast<StockMasterFile *>(t)->setBrand(s.column(0)); },
                AfterPick::Unload, QString()});

    // The movement windows: a stock item for the current line, an account for the other party.
    for (const auto &[key, instance] : {std::pair{keys::stock::StockIssues, QStringLiteral("Issues")},
                                        std::pair{keys::stock::StockReceipts, QStringLiteral("StockReceiptsForm")}}) {
        // The line is completed once the list is away, so a box it shows (an
        // item without a sales code) stands over the movement window.
        addPickRow(kp::StockItemsCaption,
                   {key.toString(),
                    instance,
                    TagClear::Last,
                    {},
                    [](QWidget *t, const PickSelection &s) { static_cast<Issues *>(t)->pickStockCode(s.code); },
                    QStringLiteral("MSFlexGrid1")});
        for (QStringView caption : {kp::CustomersCaption, kp::SuppliersCaption})
            addPickRow(caption,
                       {key.toString(),
                        instance,
                        TagClear::Last,
                        [](QWidget *t, const PickSelection &s) { static_cast<Issues *>(t)->setDestination(s.code); },
                        {},
                        QStringLiteral("Destination")});
    }

    const QString markUp = ks::StockMarkUpForm.toString();
    addPickRow(kp::StockItemsCaption,
               {keys::stock::StockMarkUpFromCode.toString(),
                markUp,
                TagClear::First,
                [](QWidget *t, const PickSelection &s) { static_cast<StockMarkUp *>(t)->setFromStock(s.code, s.name); },
                {},
                QString()});
    addPickRow(kp::StockItemsCaption,
               {keys::stock::StockMarkUpToCode.toString(),
                markUp,
                TagClear::First,
                [](QWidget *t, const PickSelection &s) { static_cast<StockMarkUp *>(t)->setToStock(s.code, s.name); },
                {},
                QString()});

    installStockMarkUpRows();
    installStockTakeSelectRows();
    installMovementBranchRows();
}

void installStyleMasterFileRow()
{
    addPickRow(kp::StockItemsCaption, {keys::stock::MasterFile.toString(),
                                       ks::ClothStockMasterFileForm.toString(),
                                       TagClear::First,
                                       [](QWidget *t, const PickSelection &s) {
                                           static_cast<ClothStockMasterFile *>(t)->pickStyle(s.code, s.name);
                                       },
                                       {},
                                       QStringLiteral("CodeSelect")});
}
