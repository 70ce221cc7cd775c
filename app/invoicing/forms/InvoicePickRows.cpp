#include "invoicing/forms/InvoicePickRows.h"

#include "invoicing/forms/Invoice.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "picklists/core/AttributePicking.h"
#include "picklists/forms/StockSelection.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "stock/forms/AttributeSteps.h"

#include <QPointer>
#include <map>
#include <memory>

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
        // The item itself (supplier documents and items without attributes);
        // a summarised item, or in clothing mode a style, is the line's start.
        form->pickStockItem(s);
        const auto key = pickLineKeyOf(kindPickListKey(kind));
        if (!key || !opensAttributeLists(*key, s)) return;
        pickrow::write(target, u"StkCodeSelect", s.code);
        pickrow::write(target, u"StkNameSelect", s.name);
        pickrow::write(target, u"StkBranchCode", s.recordBranch);
    };
    // Once the list is put away: the attribute lists open and take the focus,
    // or the code box takes it.
    row.afterMinimise = [kind](QWidget *target, const PickSelection &s) {
        if (!asDocument(target)) return;
        if (const auto key = pickLineKeyOf(kindPickListKey(kind)))
            finishStockLinePick(target, *key, s);
        else
            pickrow::focus(target, u"StkCodeSelect");
    };
    addPickRow(keys::picklists::StockItemsCaption, std::move(row));
}

// The line of a customer document as the attribute lists write it.
class DocumentChainLine final : public AttributeChainTarget {
public:
    explicit DocumentChainLine(Invoice *form) : m_form(form) {}
    const Invoice *form() const { return m_form; }
    QString chainDescription() const override { return m_form ? m_form->chainDescription() : QString(); }
    void setChainStockCode(const QString &code) override
    {
        if (m_form) m_form->setChainStockCode(code);
    }
    void setChainDescription(const QString &text) override
    {
        if (m_form) m_form->setChainDescription(text);
    }
    void setChainSummariseMarker() override
    {
        if (m_form) m_form->setChainSummariseMarker();
    }

private:
    QPointer<Invoice> m_form;
};

// The line of the kind's open document form, none while it is not open.
AttributeChainTarget *documentChainLine(DocumentKind kind)
{
    static std::map<DocumentKind, std::unique_ptr<DocumentChainLine>> lines;
    Invoice *form = documentForm(kind);
    if (!form) return nullptr;
    std::unique_ptr<DocumentChainLine> &line = lines[kind];
    if (!line || line->form() != form) line = std::make_unique<DocumentChainLine>(form);
    return line.get();
}

void chainTarget(DocumentKind kind)
{
    registerAttributeChainTarget(kindPickListKey(kind), [kind] { return documentChainLine(kind); });
}

} // namespace

void registerInvoicePickRows()
{
    // The attribute lists write the line of the customer invoice ("Invoice")
    // and of the customer credit note ("CustCreditNote").
    chainTarget(DocumentKind::CustomerInvoice);
    chainTarget(DocumentKind::CustomerCreditNote);
    accountRow(keys::picklists::CustomersCaption, DocumentKind::CustomerInvoice);
    accountRow(keys::picklists::CustomersCaption, DocumentKind::CustomerCreditNote);
    accountRow(keys::picklists::SuppliersCaption, DocumentKind::SupplierInvoice);
    accountRow(keys::picklists::SuppliersCaption, DocumentKind::SupplierCreditNote);
    for (DocumentKind kind : kAllDocumentKinds) stockRow(kind);
}
