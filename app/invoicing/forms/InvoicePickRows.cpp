#include "invoicing/forms/InvoicePickRows.h"

#include "invoicing/forms/Invoice.h"
#include "picklists/core/AttributePicking.h"
#include "picklists/forms/StockSelection.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/program_state.h"

namespace {

Invoice *asDocument(QWidget *target) { return qobject_cast<Invoice *>(target); }

void accountRow(QStringView caption, DocumentKind kind)
{
    PickRow row;
    row.tag = kindPickListKey(kind);
    row.target = kindInstanceName(kind);
    row.clear = TagClear::First;
    row.steps = [](QWidget *target, const PickSelection &s) {
        if (Invoice *form = asDocument(target)) form->pickAccount(s);
    };
    row.focus = QStringLiteral("CodeSelect");
    addPickRow(caption, std::move(row));
}

void stockRow(DocumentKind kind)
{
    PickRow row;
    row.tag = kindPickListKey(kind);
    row.target = kindInstanceName(kind);
    row.clear = TagClear::First;
    row.steps = [kind](QWidget *target, const PickSelection &s) {
        Invoice *form = asDocument(target);
        if (!form) return;
        const auto key = pickLineKeyOf(kindPickListKey(kind));
        if (!key) {
            form->pickStockItem(s); // supplier documents: the item itself
            return;
        }
        const ProgramState &state = programState();
        switch (stockLineStep(*key, state.ClothingMode, state.SemiColSizeMode, s.summarise)) {
        case StockLineStep::NothingFurther:
        case StockLineStep::PositionAndFocus:
            form->pickStockItem(s);
            return;
        case StockLineStep::ClothingPath:
        case StockLineStep::SummaryPath:
            pickrow::write(target, u"StkCodeSelect", s.code);
            pickrow::write(target, u"StkNameSelect", s.name);
            pickrow::write(target, u"StkBranchCode", s.recordBranch);
            stockLineFollowUp(target, *key, s);
            return;
        }
    };
    row.focus = QStringLiteral("StkCodeSelect");
    addPickRow(keys::picklists::StockItemsCaption, std::move(row));
}

} // namespace

void registerInvoicePickRows()
{
    accountRow(keys::picklists::CustomersCaption, DocumentKind::CustomerInvoice);
    accountRow(keys::picklists::CustomersCaption, DocumentKind::CustomerCreditNote);
    accountRow(keys::picklists::SuppliersCaption, DocumentKind::SupplierInvoice);
    accountRow(keys::picklists::SuppliersCaption, DocumentKind::SupplierCreditNote);
    for (DocumentKind kind : kAllDocumentKinds) stockRow(kind);
}
