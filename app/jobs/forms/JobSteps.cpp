#include "jobs/forms/JobSteps.h"

#include "jobs/forms/JobCard.h"
#include "jobs/forms/JobCardSelect.h"
#include "jobs/forms/JobCostLedgerCapture.h"
#include "jobs/forms/JobOrderCommands.h"
#include "jobs/keys.h"

#include "accounts/forms/AccountMasterFile.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"

namespace {

JobCardSelect *selectOf(QWidget *target) { return qobject_cast<JobCardSelect *>(target); }

void codeRow(QStringView caption, QStringView key, JobCardSelectMode mode, bool stock)
{
    PickRow row;
    row.tag = key.toString();
    row.target = JobCardSelect::instanceName(mode);
    row.steps = [stock](QWidget *t, const PickSelection &s) {
        JobCardSelect *f = selectOf(t);
        if (!f) return;
        if (stock) f->setStockCode(s.code);
        else f->setPickedCustomer(s.code, s.recordBranch.isEmpty() ? s.branch : s.recordBranch);
    };
    row.focus = stock ? QStringLiteral("StockCode") : QStringLiteral("CustCode");
    addPickRow(caption, std::move(row));
}

void listRow(ListKind kind, const QString &tag, JobCardSelectMode mode, bool branch)
{
    ListRow row;
    row.tag = tag;
    row.target = JobCardSelect::instanceName(mode);
    // The lists keep their caller: a second pick writes again (the quote
    // list's Tag also tells the supplier quotes from the customer's).
    row.clear = TagClear::None;
    row.steps = [branch](QWidget *t, const ListSelection &s) {
        JobCardSelect *f = selectOf(t);
        if (!f) return;
        if (branch) f->setBranch(s.column(0));
        else f->setNumber(s.column(0));
    };
    row.focus = QStringLiteral("JobCardNo");
    addListRow(kind, std::move(row));
}

} // namespace

void installJobSteps()
{
    using M = JobCardSelectMode;
    codeRow(keys::picklists::CustomersCaption, keys::customers::JobCardSelect, M::JobCard, false);
    codeRow(keys::picklists::CustomersCaption, keys::customers::QuoteSelect, M::CustomerQuote, false);
    codeRow(keys::picklists::StockItemsCaption, keys::stock::JobCardSelect, M::JobCard, true);
    codeRow(keys::picklists::StockItemsCaption, keys::stock::QuoteSelect, M::CustomerQuote, true);
    codeRow(keys::picklists::SuppliersCaption, keys::suppliers::SupplierQuoteRequest, M::SupplierQuote, false);
    listRow(ListKind::SelectBranch, keys::branches::SelectJobCards.toString(), M::JobCard, true);
    listRow(ListKind::SelectBranch, keys::branches::SelectQuote.toString(), M::CustomerQuote, true);
    listRow(ListKind::SelectBranch, keys::branches::SelectSuppliersQuote.toString(), M::SupplierQuote, true);
    listRow(ListKind::JobCards, kAnyTag, M::JobCard, false);
    // The supplier quote list ("Suppliers") serves the supplier quote selection; any other, the customer's.
    listRow(ListKind::Quotes, QStringLiteral("Suppliers"), M::SupplierQuote, false);
    listRow(ListKind::Quotes, kAnyTag, M::CustomerQuote, false);

    // The job card window's sales agent and the brand of its current line.
    addListRow(ListKind::SalesAgents,
               {QStringLiteral("JobCard"), keys::jobs::JobCardForm.toString(), TagClear::None,
                [](QWidget *t, const ListSelection &s) {
                    if (auto *card = qobject_cast<JobCard *>(t)) card->setSalesAgent(s.column(3));
                },
                AfterPick::Minimise, QStringLiteral("SalesRep")});
    // The brand list is unloaded after every pick; the focus stays where it is.
    addListRow(ListKind::SelectBrand,
               {QStringLiteral("JobCard"), keys::jobs::JobCardForm.toString(), TagClear::First,
                [](QWidget *t, const ListSelection &s) {
                    if (auto *card = qobject_cast<JobCard *>(t)) card->setLineBrand(s.column(0));
                },
                AfterPick::Unload, QString()});

    masterFileHooks().showSupplierQuoteRequests = [](const AccountKey &supplier) {
        JobCardSelect::open(PrimaryDBPtr(), JobCardSelectMode::SupplierQuote, supplier.code);
    };
    registerJobOrderRows();
    installJobCostLedgerCapture();
}
