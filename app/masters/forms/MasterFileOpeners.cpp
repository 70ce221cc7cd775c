#include "masters/forms/MasterFileOpeners.h"

#include "masters/messages.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "shell/forms/HasAccess.h"

#include "base/tav_error.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"

#include <QLineEdit>
#include <QWidget>
#include <array>

namespace {

struct MasterFileInfo {
    MasterKind kind;
    int right;
    PickListKind list;
    const char *form;   // the form the hooks open
    const char *folder; // the area that supplies it
};

// clang-format off
const std::array<MasterFileInfo, 4> kFiles = {{
    {MasterKind::Debtors,       1,  PickListKind::Customers,     "DebtorsMasterFile",   "accounts"},
    {MasterKind::Creditors,     10, PickListKind::Suppliers,     "CreditorsMasterFile", "accounts"},
    {MasterKind::GeneralLedger, 18, PickListKind::GeneralLedger, "LedgerMasterFile",    "ledger"},
    {MasterKind::Stock,         26, PickListKind::StockItems,    "StockMasterFile",     "stock"},
}};
// clang-format on

const MasterFileInfo &infoOf(MasterKind kind) { return kFiles[size_t(kind)]; }

} // namespace

MasterFileFormHooks &masterFileFormHooks(MasterKind kind)
{
    static std::array<MasterFileFormHooks, 4> hooks;
    return hooks[size_t(kind)];
}

int masterFileRight(MasterKind kind) { return infoOf(kind).right; }

PickListKind masterFilePickList(MasterKind kind) { return infoOf(kind).list; }

bool OpenMasterFile(MasterKind kind)
{
    const MasterFileInfo &info = infoOf(kind);
    if (!HasAccess(info.right, true)) return false;
    MasterFileFormHooks &hooks = masterFileFormHooks(kind);
    if (!hooks.open) return false;
    QWidget *form = nullptr;
    if (!Msg::retryOnYes([&] { form = hooks.open(); }, MastersMessages::dataAccessContention)) {
        if (hooks.close) hooks.close();
        return false;
    }
    if (!form) return false;
    // The pick list beside the form, in the normal state.
    if (CustPickList *list = pickListInstance(info.list)) {
        list->showForm();
        QWidget *win = formWindow(list);
        win->setWindowState(win->windowState() & ~Qt::WindowMinimized);
        if (kind == MasterKind::Debtors) win->raise();
        keepMasterFileActive(form, kind == MasterKind::Debtors ? list : nullptr);
    }
    return true;
}

void keepMasterFileActive(QWidget *form, QWidget *pickList)
{
    if (!form) return;
    showForm(form, FormRegistry::global().mdiArea());
    if (pickList) formWindow(pickList)->raise();
    if (auto *code = form->findChild<QLineEdit *>(QStringLiteral("CodeSelect"))) {
        code->setFocus(Qt::OtherFocusReason);
        code->selectAll();
    }
}

bool OpenCustomerMasterFile() { return OpenMasterFile(MasterKind::Debtors); }
bool OpenSupplierMasterFile() { return OpenMasterFile(MasterKind::Creditors); }
bool OpenLedgerMasterFile() { return OpenMasterFile(MasterKind::GeneralLedger); }
bool OpenStockMasterFile() { return OpenMasterFile(MasterKind::Stock); }

void repointMasterFile(MasterKind kind)
{
    if (const auto &repoint = masterFileFormHooks(kind).repoint) repoint();
}

QStringList pendingMasterFiles()
{
    QStringList pending;
    for (const MasterFileInfo &info : kFiles)
        if (!masterFileFormHooks(info.kind).open)
            pending << QStringLiteral("%1 (app/%2)").arg(QLatin1String(info.form), QLatin1String(info.folder));
    return pending;
}
