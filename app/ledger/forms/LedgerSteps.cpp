#include "ledger/forms/LedgerSteps.h"

#include "ledger/forms/LedgerMasterFile.h"
#include "ledger/forms/Reconcile.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/keys.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

namespace {

void installMasterFileHooks()
{
    MasterFileFormHooks &hooks = masterFileFormHooks(MasterKind::GeneralLedger);
    hooks.open = []() -> QWidget * { return LedgerMasterFile::openForm(); };
    hooks.positionOn = [](const QString &branch, const QString &code) {
        LedgerMasterFile *form = LedgerMasterFile::openInstance();
        return form && form->positionOn(code, branch, true);
    };
    hooks.repoint = [] {
        if (LedgerMasterFile *form = LedgerMasterFile::openInstance()) form->reloadRows(form->currentAccount().id);
    };
    hooks.close = [] {
        if (LedgerMasterFile *form = LedgerMasterFile::openInstance()) form->close();
    };
    hooks.created = [] {
        if (LedgerMasterFile *form = LedgerMasterFile::openInstance()) form->offerAccountType();
    };
}

// The General Ledger pick list's pick positions the master file; the
// Suppliers pick list's fills the creditors reconciliation.
void pickRows()
{
    PickRow master;
    master.tag = keys::ledger::MasterFile.toString();
    master.target = LedgerMasterFile::instanceName();
    master.clear = TagClear::First;
    master.steps = [](QWidget *target, const PickSelection &s) {
        auto *form = qobject_cast<LedgerMasterFile *>(target);
        if (!form) return;
        pickrow::write(target, u"CodeSelect", s.code);
        pickrow::write(target, u"NameSelect", s.name);
        form->positionOn(s.code, s.recordBranch);
    };
    master.focus = QStringLiteral("CodeSelect");
    addPickRow(keys::picklists::GeneralLedgerCaption, std::move(master));

    PickRow supplier;
    supplier.tag = keys::suppliers::CreditorsReconciliation.toString();
    supplier.target = Reconcile::instanceName();
    supplier.clear = TagClear::First;
    supplier.steps = [](QWidget *target, const PickSelection &s) {
        pickrow::write(target, u"CodeSelect", s.code);
        pickrow::write(target, u"NameSelect", s.name);
        pickrow::write(target, u"BranchCode", s.recordBranch);
        QString branch = s.recordBranch;
        pickrow::write(target, u"Branchname", GetBranchName(branch));
    };
    supplier.focus = QStringLiteral("CodeSelect");
    addPickRow(keys::picklists::SuppliersCaption, std::move(supplier));
}

void listRows()
{
    // The branch of a reconciliation, in either mode; the list keeps its caller.
    for (const QStringView key :
         {keys::reconciliation::BankReconciliation, keys::reconciliation::CreditorsReconciliation})
        addListRow(ListKind::SelectBranch, {key.toString(), Reconcile::instanceName(), TagClear::None,
                                            [](QWidget *t, const ListSelection &s) {
                                                pickrow::write(t, u"BranchCode", s.column(0));
                                                pickrow::write(t, u"Branchname", s.column(1));
                                            },
                                            AfterPick::Minimise, QStringLiteral("CodeSelect")});
    // The ledger master file's branch, parent account and department.
    const QString ledger = keys::masters::LedgerMasterKey.toString();
    addListRow(ListKind::SelectBranch, {ledger, LedgerMasterFile::instanceName(), TagClear::First,
                                        [](QWidget *t, const ListSelection &s) {
                                            if (auto *form = qobject_cast<LedgerMasterFile *>(t))
                                                form->takeBranch(s.column(0));
                                        },
                                        AfterPick::Unload, QStringLiteral("CodeSelect")});
    addListRow(ListKind::ParentAccounts, {ledger, LedgerMasterFile::instanceName(), TagClear::None,
                                          [](QWidget *t, const ListSelection &s) {
                                              if (auto *form = qobject_cast<LedgerMasterFile *>(t))
                                                  form->takeParentAccount(s.column(0), s.column(1));
                                          },
                                          AfterPick::Minimise, QStringLiteral("Category")});
    addListRow(ListKind::Departments, {ledger, LedgerMasterFile::instanceName(), TagClear::None,
                                       [](QWidget *t, const ListSelection &s) {
                                           if (auto *form = qobject_cast<LedgerMasterFile *>(t))
                                               form->takeDepartment(s.column(0));
                                       },
                                       AfterPick::Minimise, QStringLiteral("Department")});
}

} // namespace

void installLedgerSteps()
{
    installMasterFileHooks();
    // The menu's Delete on a master file's form: the menu's question first,
    // then the form's own Delete of the record shown, for the ledger, stock,
    // customer and supplier master files alike (one handler serves them all).
    registerContextHandler(ContextKind::MasterFileForm, MenuItem::Delete, [](const ContextRequest &request) {
        if (QWidget *form = request.source.data())
            QMetaObject::invokeMethod(form, "deleteFromMenu", Qt::DirectConnection);
    });
    pickRows();
    listRows();
}
