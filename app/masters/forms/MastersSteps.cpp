#include "masters/forms/MastersSteps.h"

#include "masters/forms/ContextActions.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/RtClick.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "stock/forms/ClothStockMasterFile.h"
#include "stock/forms/StockMasterFile.h"

#include "ui/FormRegistry.h"

#include <QLineEdit>

namespace {

struct CreatedKind {
    MasterRecordKind record;
    MasterKind master;
    PickListKind list;
    const char *order; // the pick list's code order
};
const CreatedKind kCreated[] = {
        {MasterRecordKind::Customer, MasterKind::Debtors, PickListKind::Customers, "Customers By Code"},
        {MasterRecordKind::Supplier, MasterKind::Creditors, PickListKind::Suppliers, "Suppliers By Code"},
        {MasterRecordKind::LedgerAccount, MasterKind::GeneralLedger, PickListKind::GeneralLedger, "Ledger By Code"},
        {MasterRecordKind::StockItem, MasterKind::Stock, PickListKind::StockItems, "Stock By Code"},
};

// The list window of a kind when it is open (never opens one).
SalesAgents *openList(ListKind kind)
{
    return FormRegistry::global().find<SalesAgents>(listKindInfo(kind).instance.toString());
}

// False when the kind's master file would not open (its opener said why): the
// dialog then stays open on the created record's entries.
bool afterCreate(const NewRecordRequest &request, const NewRecordResult &result)
{
    const QString code = request.code.trimmed();
    for (const CreatedKind &k : kCreated) {
        if (k.record != request.kind) continue;
        // The branch to show: the typed one, else the first of the current company added.
        QString branch = request.branchCode;
        for (const auto &[c, b] : result.added)
            if (c == programState().CurrentCompanyCode) {
                if (!request.acrossBranches && !request.acrossCompanies) break;
                branch = b;
                break;
            }
        CustPickList *list = pickList(k.list);
        // In clothing mode the Stock Items list is the style list: an item made
        // for a size cell of a style only reads it again, and the stock master
        // file the cell opened moves to the new item.
        if (k.record == MasterRecordKind::StockItem && programState().ClothingMode) {
            if (list) list->requeryRecords();
            if (StockMasterFile *items = StockMasterFile::openInstance()) {
                items->rereadRecords();
                items->findItem(branch, code);
            }
            return true;
        }
        if (list) {
            list->requeryRecords();
            SetPickListOrder(QString::fromLatin1(k.order));
            list->codeSearchBox()->setText(code);
        }
        const MasterFileFormHooks &form = masterFileFormHooks(k.master);
        const bool opened = OpenMasterFile(k.master);
        if (opened) {
            if (form.positionOn) form.positionOn(branch, code);
        } else if (form.open || !HasAccess(masterFileRight(k.master), false)) {
            // Refused (the opener said why). A master file whose form has not
            // come yet refuses nothing: the creation goes on without it.
            return false;
        }
        if (list && list->tag().isEmpty()) {
            list->setTag(QStringLiteral("Master File"));
            list->CodeSearch_KeyUp();
        }
        if (opened && form.created) form.created();
        return true;
    }
    switch (request.kind) {
    case MasterRecordKind::User:
        if (SalesAgents *users = openList(ListKind::SelectUser)) ShowUserPickList(users->tag());
        break;
    case MasterRecordKind::FinishedProduct:
        if (SalesAgents *boms = openList(ListKind::BillsOfMaterial)) ShowBOMPickList(boms->tag());
        break;
    case MasterRecordKind::Branch:
        // The company details' rows take the new branch; the branch list is shown anew.
        reloadCompanyDetails();
        ShowBranchPickList(QStringLiteral("SystemSetup"));
        break;
    default:
        break;
    }
    return true;
}

// The stock dialog for an item that is not there, with what is known of it.
void offerStockItem(const QString &branch, const QString &code, const QString &name)
{
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::StockItem);
    dialog->branchBox()->setText(branch);
    dialog->codeBox()->setText(code);
    dialog->nameBox()->setText(name);
}

void installStockMasterFileHooks()
{
    MasterFileFormHooks &stock = masterFileFormHooks(MasterKind::Stock);
    stock.open = []() -> QWidget * {
        if (programState().ClothingMode) return ClothStockMasterFile::open(PrimaryDBPtr());
        return StockMasterFile::open(PrimaryDBPtr());
    };
    stock.positionOn = [](const QString &branch, const QString &code) {
        if (programState().ClothingMode) {
            auto *styles = FormRegistry::global().find<ClothStockMasterFile>(QStringLiteral("ClothStockMasterFile"));
            return styles && styles->findStyle(code);
        }
        StockMasterFile *form = StockMasterFile::openInstance();
        if (!form) return false;
        // A new item (or one another clerk added) is found only in records read again.
        if (form->findItem(branch, code)) return true;
        form->rereadRecords();
        if (form->findItem(branch, code)) return true;
        offerStockItem(branch, code, QString());
        return false;
    };
    stock.positionOnName = [](const QString &branch, const QString &name) {
        StockMasterFile *form = StockMasterFile::openInstance();
        if (!form) return false;
        if (form->findItemByName(branch, name)) return true;
        offerStockItem(branch, QString(), name);
        return false;
    };
    stock.repoint = [] {
        if (StockMasterFile *form = StockMasterFile::openInstance()) form->rereadRecords();
    };
    stock.close = [] {
        if (StockMasterFile *form = StockMasterFile::openInstance()) form->close();
    };
}

} // namespace

void installMastersSteps()
{
    installContextMenuHooks();
    afterCreateHook() = afterCreate;
    installStockMasterFileHooks();
}
