#include "invoicing/forms/InvoiceSetup.h"

#include "invoicing/core/ContractBilling.h"
#include "invoicing/forms/ContractBilling.h"
#include "invoicing/forms/Invoice.h"
#include "invoicing/keys.h"
#include "invoicing/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/TavDIMain.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"

#include "base/tav_error.h"
#include "ui/FormRegistry.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

using namespace keys::invoicing;

namespace {

// The instance of a kind, loaded when needed; a failure while it is prepared
// asks "Data Access Contention" (Yes tries again; No unloads the instance).
// `loaded` tells whether this call loaded it.
Invoice *prepare(DocumentKind kind, bool clearOpen, bool contractCaller, bool *loaded = nullptr)
{
    const QString name = kindInstanceName(kind);
    if (loaded) *loaded = documentForm(kind) == nullptr;
    Invoice *prepared = nullptr;
    if (Msg::retryOnYes(
                [&] {
                    if (Invoice *open = documentForm(kind); open && clearOpen) open->clearLines();
                    auto *form = FormRegistry::global().instance<Invoice>(name, kind, PrimaryDBPtr());
                    form->setUpFirstLoad();
                    form->setUpEveryTime(contractCaller);
                    prepared = form;
                },
                InvoicingMessages::dataAccessContention))
        return prepared;
    if (Invoice *form = documentForm(kind)) {
        form->setTag(QString());
        FormRegistry::global().close(name);
    }
    return nullptr;
}

// Shows the document. A newly loaded form stands in the middle of the main
// window, the Stock Items list restored beside it (its Tag kept: the list is
// not yet asked for a line). The kind's account list is shown beside it,
// restored, and given the kind's key, so that a row picked there fills this
// document. A customer document then comes back in front with the cursor in
// its account code; a supplier document leaves its Suppliers list in front.
void showDocument(Invoice *form, bool loaded)
{
    // The form's load shows the Stock Items list before the form itself.
    const auto shownList = [](PickListKind kind) -> CustPickList * {
        try {
            return pickListInstance(kind);
        } catch (const TavError &e) {
            if (e.number() != 91) throw; // lists not built (no login) are left alone
            return nullptr;
        }
    };
    if (loaded)
        if (CustPickList *stock = shownList(PickListKind::StockItems)) stock->showForm();
    form->showForm();
    if (loaded) centreInMainWindow(form);
    CustPickList *list = shownList(isCustomerKind(form->kind()) ? PickListKind::Customers : PickListKind::Suppliers);
    if (list) list->showFor(kindPickListKey(form->kind()));
    if (!isCustomerKind(form->kind())) {
        // The Suppliers list in front has the keyboard: Enter picks the row it shows.
        if (list) list->grid()->setFocus(Qt::OtherFocusReason);
        return;
    }
    form->showForm();
    if (auto *code = form->findChild<QLineEdit *>(QStringLiteral("CodeSelect"))) code->setFocus(Qt::OtherFocusReason);
}

} // namespace

Invoice *documentForm(DocumentKind kind) { return FormRegistry::global().find<Invoice>(kindInstanceName(kind)); }

bool SetUpCustomerInvoiceForm(const QString &callerKey)
{
    if (!HasAccess(kindRight(DocumentKind::CustomerInvoice), true)) return false;
    const bool contract = callerKey == CallerContractBilling;
    Invoice *existing = documentForm(DocumentKind::CustomerInvoice);
    const bool open = existing && existing->isOpenDocument();
    if (open && !contract && Msg::show(InvoicingMessages::invoiceAlreadyExists()) != vbYes) {
        showDocument(existing, false);
        return false;
    }
    bool loaded = false;
    Invoice *form = prepare(DocumentKind::CustomerInvoice, open, contract, &loaded);
    if (!form) return false;
    if (!contract) showDocument(form, loaded);
    return true;
}

bool SetUpDocumentForm(DocumentKind kind, const QString &callerKey)
{
    if (kind == DocumentKind::CustomerInvoice) return SetUpCustomerInvoiceForm(callerKey);
    if (!HasAccess(kindRight(kind), true)) return false;
    bool loaded = false;
    Invoice *form = prepare(kind, documentForm(kind) != nullptr, false, &loaded);
    if (!form) return false;
    showDocument(form, loaded);
    return true;
}

void openCustomerInvoice(TaMainMenu &) { SetUpCustomerInvoiceForm(CallerMainMenu.toString()); }
void openCustomerCreditNote(TaMainMenu &) { SetUpDocumentForm(DocumentKind::CustomerCreditNote); }
void openSupplierInvoice(TaMainMenu &) { SetUpDocumentForm(DocumentKind::SupplierInvoice); }
void openSupplierCreditNote(TaMainMenu &) { SetUpDocumentForm(DocumentKind::SupplierCreditNote); }

bool InvoiceSelectedSalesOrders(const std::vector<OrderDisplayRow> &rows, const QString &internalOrderNo)
{
    const auto customer = orderDisplayCustomer(rows);
    if (const auto *refusal = std::get_if<MsgRequest>(&customer)) {
        Msg::show(*refusal);
        return false;
    }
    if (!SetUpCustomerInvoiceForm(CallerSalesOrders.toString())) return false;
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    // The customer first: the lines take its VAT rate.
    form->selectAccount(std::get<QString>(customer), QString());
    DocumentHeader h = form->model().header;
    h.internalOrderNo = internalOrderNo.trimmed();
    h.customerOrderNo = rows.front().customerOrderNo.trimmed();
    form->applyHeader(h);
    form->markOrderLoaded();
    form->replaceLines(linesFromOrderDisplay(rows, form->model().header.accountVatRate));
    return true;
}

bool InvoiceJobCard(const JobCardValues &card, const InvoiceSource &source, const std::function<void()> &onceSetUp)
{
    Database &db = PrimaryDB();
    const QString company = programState().CurrentCompanyCode;
    const JobCardInvoicePlan plan = planJobCardInvoice(db, company, card, source);
    JobCardDecisions decisions;
    decisions.salesAccount = plan.salesAccount;
    if (plan.salesAccountQuestion) {
        if (Msg::show(*plan.salesAccountQuestion) != vbYes) return false;
        // No default to take: the lines would name no account. Nothing is
        // touched yet, the invoice form included.
        if (plan.defaultSalesAccount.trimmed().isEmpty()) {
            Msg::show(InvoicingMessages::noDefaultSalesAccountToTake());
            return false;
        }
        decisions.salesAccount = plan.defaultSalesAccount;
    }
    decisions.summarise = plan.summarise;
    if (plan.layoutQuestion) decisions.summarise = Msg::show(*plan.layoutQuestion) == vbYes;
    if (!SetUpCustomerInvoiceForm(CallerJobCard.toString())) return false;
    if (onceSetUp) onceSetUp();
    if (plan.refusal) {
        Msg::show(*plan.refusal);
        return false;
    }
    if (plan.groupQuestion && Msg::show(*plan.groupQuestion) != vbYes) return false;
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    // The invoiced customer fills the header before any line is written.
    form->setAccount(*plan.customer);
    const JobCardInvoice invoice = buildJobCardInvoice(card, *plan.customer, decisions, plan, form->model().header);
    if (invoice.refusal) {
        Msg::show(*invoice.refusal);
        return false;
    }
    form->applyHeader(invoice.header);
    form->setDeliveryNoteCaption(source.deliveryNoteCaption);
    form->markOrderLoaded();
    form->replaceLines(invoice.lines);
    return true;
}

bool LoadContractBillingInvoice(const QString &branchCode, const QString &customerCode, const QString &schedule)
{
    DocumentModel base;
    base.companyCode = programState().CurrentCompanyCode;
    base.userName = programState().CurrentUserName;
    const auto loaded = loadContractEntry(PrimaryDB(), {base.companyCode, branchCode, customerCode, schedule}, base);
    if (const auto *refusal = std::get_if<MsgRequest>(&loaded)) {
        Msg::show(*refusal);
        return false;
    }
    if (!SetUpCustomerInvoiceForm(CallerContractBilling.toString())) {
        Msg::show(InvoicingMessages::unableToLoadInvoice(QString()));
        return false;
    }
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    form->setDocument(std::get<DocumentModel>(loaded));
    form->markOrderLoaded();
    form->setMonthlyBillingTag(schedule.trimmed());
    return true;
}

void openContractBilling()
{
    const bool wasOpen = FormRegistry::global().isOpen(ContractBillingForm.toString());
    auto *form = FormRegistry::global().instance<ContractBilling>(ContractBillingForm.toString(), PrimaryDBPtr());
    // Each press gives the workbench 9324 by 2880 twips, an open one included,
    // and never less than its controls need.
    form->showForm();
    resizeForm(form, QSize(twipsToPixels(9324), twipsToPixels(2880)));
    growFrameToLayout(form);
    // A new window opens in the middle of the main window, wholly inside it.
    if (!wasOpen) centreInMainWindow(form);
}
