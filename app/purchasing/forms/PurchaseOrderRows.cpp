#include "purchasing/forms/PurchaseOrderRows.h"

#include "purchasing/forms/BillOfMaterialsForm.h"
#include "purchasing/forms/FormLayout.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"
#include "purchasing/keys.h"

#include "masters/forms/ContextActions.h"
#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

namespace kp = keys::purchasing;

namespace {

PurchOrdCapture *captureOf(QWidget *w)
{
    if (auto *form = qobject_cast<PurchOrdCapture *>(w)) return form;
    // The layout editor acts on the order window it was opened from.
    if (qobject_cast<FormLayout *>(w)) return PurchOrdCapture::current();
    return PurchOrdCapture::current();
}

} // namespace

void registerPurchaseOrderRows()
{
    static bool done = false;
    if (done) return;
    done = true;
    const QString selection = kp::InstanceSelection.toString();
    const QString capture = kp::InstanceCapture.toString();

    // The criterion list keeps its caller: a second pick writes again.
    addListRow(ListKind::Select, {kp::PickForValue.toString(), selection, TagClear::None,
                                  [](QWidget *t, const ListSelection &s) {
                                      if (auto *f = qobject_cast<PurchOrderSelection *>(t)) f->setForValue(s.column(0));
                                  },
                                  AfterPick::Minimise, selection});
    // The branch list keeps its caller: a second pick writes again.
    addListRow(ListKind::SelectBranch, {kp::CaptionSelection.toString(), selection, TagClear::None,
                                        [](QWidget *t, const ListSelection &s) {
                                            if (auto *f = qobject_cast<PurchOrderSelection *>(t))
                                                f->setBranch(s.column(0), s.column(1));
                                        },
                                        AfterPick::Minimise, selection});

    PickRow supplier;
    supplier.tag = kp::PickCapture.toString();
    supplier.target = capture;
    supplier.steps = [](QWidget *t, const PickSelection &s) {
        if (auto *f = qobject_cast<PurchOrdCapture *>(t)) f->pickSupplier(s);
    };
    addPickRow(keys::picklists::SuppliersCaption, std::move(supplier));
    PickRow stock;
    stock.tag = kp::PickCapture.toString();
    stock.target = capture;
    stock.steps = [](QWidget *t, const PickSelection &s) {
        if (auto *f = qobject_cast<PurchOrdCapture *>(t)) f->pickStockItem(s);
    };
    // Picked for the grid's row (Page Down in its stock code): the clerk goes on in the grid.
    stock.focus = QStringLiteral("TDBGridS1");
    addPickRow(keys::picklists::StockItemsCaption, std::move(stock));

    // The bill-of-materials editor: the finished good from the "Bills Of Material"
    // list (which keeps its Tag: a second pick writes again), a material from
    // the Stock Items list into the grid's current row.
    const QString bom = kp::InstanceBillOfMaterials.toString();
    addListRow(ListKind::BillsOfMaterial, {kp::PickBillOfMaterials.toString(), bom, TagClear::None,
                                           [](QWidget *t, const ListSelection &s) {
                                               if (auto *f = qobject_cast<BillOfMaterialsForm *>(t))
                                                   f->pickFinishedGood(s.column(0), s.column(1));
                                           },
                                           AfterPick::Minimise, bom});
    PickRow material;
    material.tag = kp::PickBillOfMaterials.toString();
    material.target = bom;
    material.steps = [](QWidget *t, const PickSelection &s) {
        if (auto *f = qobject_cast<BillOfMaterialsForm *>(t)) f->pickMaterial(s);
    };
    material.focus = QStringLiteral("TDBGridS1");
    addPickRow(keys::picklists::StockItemsCaption, std::move(material));

    PurchaseOrderHooks &hooks = purchaseOrderHooks();
    hooks.allocate = [](QWidget *form, PurchaseOrderAllocation a) {
        if (PurchOrdCapture *f = captureOf(form)) f->allocate(a);
    };
    hooks.showLayout = [](QWidget *form) {
        if (PurchOrdCapture *f = captureOf(form)) FormLayout::showFor(f);
    };
    hooks.hideColumn = [](QWidget *form) {
        if (PurchOrdCapture *f = captureOf(form)) f->hideCurrentColumn();
    };
    hooks.resetLayout = [](QWidget *editor) {
        if (auto *e = qobject_cast<FormLayout *>(editor)) e->reset();
    };
    registerContextHandler(ContextKind::PurchaseOrderGrid, MenuItem::Delete, [](const ContextRequest &r) {
        if (PurchOrdCapture *f = captureOf(r.source)) f->deleteCurrentLine();
    });
}
