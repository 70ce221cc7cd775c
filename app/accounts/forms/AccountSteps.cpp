#include "accounts/forms/AccountSteps.h"

#include "accounts/forms/AccountMasterFile.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/RtClick.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"

namespace {

void installMasterFileHooks(MasterKind master, AccountKind kind)
{
    MasterFileFormHooks &hooks = masterFileFormHooks(master);
    hooks.open = [kind]() -> QWidget * { return AccountMasterFile::openForm(kind); };
    hooks.positionOn = [kind](const QString &branch, const QString &code) {
        AccountMasterFile *form = AccountMasterFile::openInstance(kind);
        return form && form->positionOn(code, branch, true);
    };
    hooks.repoint = [kind] {
        if (AccountMasterFile *form = AccountMasterFile::openInstance(kind))
            form->reloadRows(form->currentAccount().id);
    };
    hooks.close = [kind] {
        if (AccountMasterFile *form = AccountMasterFile::openInstance(kind)) form->close();
    };
}

} // namespace

void installAccountSteps()
{
    installMasterFileHooks(MasterKind::Debtors, AccountKind::Customer);
    installMasterFileHooks(MasterKind::Creditors, AccountKind::Supplier);

    MasterFileHooks &hooks = masterFileHooks();
    hooks.showContextMenu = [](AccountMasterFile &form, QPoint globalPos, const QString &context) {
        RtClick::showFor(context, &form, globalPos);
    };
    // The menu's Delete on the form: the form's own Delete (the question, then the row shown).
    registerContextHandler(ContextKind::MasterFileForm, MenuItem::Delete, [](const ContextRequest &request) {
        if (auto *form = qobject_cast<AccountMasterFile *>(request.source.data())) form->btnDelete_Click();
    });
    // The addresses of the account shown: its own branch and code.
    hooks.showAlternativeAddresses = [](AccountKind kind, const AccountKey &account) {
        ShowAlternativeAddresses(kind == AccountKind::Customer ? QStringLiteral("DebtorsMaster")
                                                               : QStringLiteral("CreditorsMaster"),
                                 account.branch, account.code);
    };
    hooks.showCustomerQuotes = [](const AccountKey &customer, const QString &name) {
        JobCardFilter filter;
        filter.customerCode = customer.code;
        if (SalesAgents *list = ShowCustomerQuotePickList(filter))
            list->setCaption(QStringLiteral("Quotes For ") + (name.trimmed().isEmpty() ? QStringLiteral(" ") : name));
    };
}
