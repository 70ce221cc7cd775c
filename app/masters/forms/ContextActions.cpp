#include "masters/forms/ContextActions.h"

#include "masters/core/BranchRecords.h"
#include "masters/core/LookupLists.h"
#include "masters/core/MasterRecordChanges.h"
#include "masters/core/MasterRecords.h"
#include "masters/core/PurchaseOrderDragMode.h"
#include "masters/core/RunningTotals.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/keys.h"
#include "masters/messages.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Cumulative.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/keys.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/field_info.h"
#include "db/recordset.h"
#include "errors/trap.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineEdit>
#include <QTableView>
#include <map>

namespace km = keys::masters;

namespace {

std::map<std::pair<ContextKind, MenuItem>, ContextHandler> &registry()
{
    static std::map<std::pair<ContextKind, MenuItem>, ContextHandler> handlers;
    return handlers;
}

const QString &company() { return programState().CurrentCompanyCode; }

MasterRecordKind recordKindOf(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Debtors:
        return MasterRecordKind::Customer;
    case MasterKind::Creditors:
        return MasterRecordKind::Supplier;
    case MasterKind::GeneralLedger:
        return MasterRecordKind::LedgerAccount;
    case MasterKind::Stock:
        break;
    }
    return MasterRecordKind::StockItem;
}

// The window the menu acts on, as the kind it must be (nullptr otherwise).
template <class T> T *sourceAs(const ContextRequest &r) { return qobject_cast<T *>(r.source.data()); }

// The pick list of a master context: the window that showed the menu, else the kind's open list.
CustPickList *masterList(const ContextRequest &r, MasterKind kind)
{
    if (auto *list = sourceAs<CustPickList>(r)) return list;
    return pickList(masterFilePickList(kind));
}

bool hasCurrentRow(const CustPickList &list)
{
    const Recordset *rs = list.recordset();
    return rs && rs->isOpen() && !list.isEmptyList() && !rs->eof() && !rs->bof();
}

QString fieldOf(const ListSelection &row, const char *field)
{
    const auto it = row.fields.find(QString::fromLatin1(field).toLower());
    return it == row.fields.end() ? QString() : it->second.toText();
}

bool confirmed() { return Msg::show(MastersMessages::confirmDeletion()) == 6; }

// ---- Insert / Add --------------------------------------------------------------

void insertMaster(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    if (!c.master) return;
    CreateNewRecord *dialog = showCreateNewRecord(recordKindOf(*c.master));
    // The customer master file keeps the name at the design length of 35.
    if (c.kind == ContextKind::MasterFileForm && *c.master == MasterKind::Debtors) {
        dialog->setUp(MasterRecordKind::Customer, true);
        dialog->codeBox()->setFocus(Qt::OtherFocusReason);
    }
}

void insertFromList(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    if (c.kind == ContextKind::CompanySetup) {
        showCreateNewRecord(MasterRecordKind::Company)->companyBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!c.lookupList) return;
    switch (*c.lookupList) {
    case LookupListContext::Users:
        showCreateNewRecord(MasterRecordKind::User);
        break;
    case LookupListContext::BillsOfMaterial: {
        CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::FinishedProduct);
        dialog->branchBox()->setText(QStringLiteral("000"));
        dialog->codeBox()->setFocus(Qt::OtherFocusReason);
        break;
    }
    case LookupListContext::CompanyBranches:
        showCreateNewRecord(MasterRecordKind::Branch)->companyBox()->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

// ---- Delete --------------------------------------------------------------------

void afterMasterChange(CustPickList &list, MasterKind kind)
{
    list.requeryRecords();
    repointMasterFile(kind);
}

void deleteMaster(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    if (!c.master) return;
    // Every delete starts with the question; what there is to delete is
    // looked at once the clerk has said Yes.
    if (!confirmed()) return;
    CustPickList *list = masterList(r, *c.master);
    if (!list || !hasCurrentRow(*list)) {
        Msg::show(MastersMessages::noRecordToDelete());
        return;
    }
    const PickSelection row = list->currentSelection();
    const MasterChange change =
            deleteMasterRecord(PrimaryDB(), company(), *c.master, row.id, Sessions::currentSessionId());
    if (change.refusal) Msg::show(*change.refusal);
    // Gone or deleted: the list is read again either way.
    afterMasterChange(*list, *c.master);
}

void deleteListRow(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    auto *list = sourceAs<SalesAgents>(r);
    if (!list || !c.lookupList) return;
    if (!confirmed()) return;
    const std::optional<ListSelection> row = list->currentRow();
    const bool branches = *c.lookupList == LookupListContext::CompanyBranches;
    if (!row) {
        // The company set-up's branch list stops without a word; the other
        // lists say there is no record.
        if (!branches) Msg::show(MastersMessages::noRecordToDelete());
        return;
    }
    if (branches) {
        const BranchChange change = deleteBranch(PrimaryDB(), company(), fieldOf(*row, "ID").toLongLong());
        if (change.refusal) Msg::show(*change.refusal);
        // The company details window reads its rows again: it shows no
        // branch that is gone.
        if (change.changed) reloadCompanyDetails();
        ShowBranchPickList(QStringLiteral("SystemSetup"));
        return;
    }
    // A row another clerk removed meanwhile is simply gone after the re-read.
    list->recordset()->setBookmark(row->bookmark);
    deleteLookupRow(*list->recordset());
    list->model()->refresh();
}

// ---- Master File ---------------------------------------------------------------

void openMasterOfList(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    if (!c.master) return;
    CustPickList *list = masterList(r, *c.master);
    if (!list) return;
    const bool current = hasCurrentRow(*list);
    const PickSelection row = current ? list->currentSelection() : PickSelection{};
    if (!OpenMasterFile(*c.master)) return;
    if (!current) return;
    // The whole code and the record's own branch.
    if (const auto &position = masterFileFormHooks(*c.master).positionOn) position(row.recordBranch, row.code);
    list->minimise();
}

void openStockOfDescription(const ContextRequest &r)
{
    auto *box = r.source ? r.source->findChild<QLineEdit *>(QStringLiteral("StkNameSelect")) : nullptr;
    const QString description = box ? box->text() : QString();
    if (description.trimmed().isEmpty()) {
        Msg::show(MastersMessages::invalidDescription());
        return;
    }
    CustPickList *stock = pickList(PickListKind::StockItems);
    const QString branch = stock && hasCurrentRow(*stock) ? stock->currentSelection().recordBranch : QString();
    if (!OpenStockMasterFile()) return;
    if (const auto &position = masterFileFormHooks(MasterKind::Stock).positionOnName) position(branch, description);
    if (stock) stock->minimise();
}

// ---- Memo Edit -----------------------------------------------------------------

void renameMaster(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    if (!c.master) return;
    CustPickList *list = masterList(r, *c.master);
    if (!list || !hasCurrentRow(*list)) return;
    const PickSelection row = list->currentSelection();
    // The new name takes no more than the record's name holds.
    const std::optional<QString> answer =
            Msg::input(QStringLiteral("Change Name"), QStringLiteral("New Name : "), NonBlankText(Variant(row.name)), 0,
                       textFieldSize(PrimaryDB(), masterTable(*c.master), masterNameField(*c.master)));
    if (!answer || answer->trimmed().isEmpty()) return;
    const MasterChange change = renameMasterRecord(PrimaryDB(), company(), *c.master, row.id, *answer);
    if (change.refusal) {
        Msg::show(*change.refusal);
        return; // the list stays on the row
    }
    const Bookmark at = list->recordset()->bookmark();
    afterMasterChange(*list, *c.master);
    list->setCurrentBookmark(at);
}

void renameListRow(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    auto *list = sourceAs<SalesAgents>(r);
    if (!list || !c.lookupList) return;
    const std::optional<ListSelection> row = list->currentRow();
    if (!row) return;
    if (*c.lookupList == LookupListContext::BillsOfMaterial) {
        const std::optional<QString> answer = Msg::input(
                QStringLiteral("Change Finished Goods Name"), QStringLiteral("Enter new Description / Name"),
                fieldOf(*row, "Description"), 0,
                textFieldSize(PrimaryDB(), QStringLiteral("BillOfMaterials"), QStringLiteral("Description")));
        if (!answer) return;
        const NameChange change = renameFinishedGood(PrimaryDB(), company(), fieldOf(*row, "FinishedGoods"), *answer);
        if (change.refusal) Msg::show(*change.refusal);
        if (change.changed) ShowBOMPickList(QStringLiteral("BillOfMaterials"));
        return;
    }
    if (*c.lookupList == LookupListContext::CompanyBranches) {
        const std::optional<QString> answer =
                Msg::input(QStringLiteral("Change Branch Name"), QStringLiteral("Enter new Branch Name"),
                           fieldOf(*row, "BranchName"), 0,
                           textFieldSize(PrimaryDB(), QStringLiteral("Company Setup"), QStringLiteral("Branchname")));
        if (!answer) return;
        const BranchChange change = renameBranch(PrimaryDB(), company(), fieldOf(*row, "ID").toLongLong(), *answer);
        if (change.refusal) Msg::show(*change.refusal);
        if (change.changed) ShowBranchPickList(QStringLiteral("SystemSetup"));
    }
}

// The company details window's "Change Name": the company's own name, which every printout heads with (the
// window's name box is not typed in).
void renameCompanyOfSetup(const ContextRequest &r)
{
    QWidget *details = r.source.data();
    QString current;
    if (details)
        if (auto *name = details->findChild<QLineEdit *>(QStringLiteral("Text1"))) current = name->text();
    const std::optional<QString> answer =
            Msg::input(QStringLiteral("Change Company Name"), QStringLiteral("Enter new Company Name"), current, 0,
                       textFieldSize(PrimaryDB(), QStringLiteral("Company Setup"), QStringLiteral("CompanyName")));
    if (!answer) return;
    const BranchChange change = renameCompany(PrimaryDB(), company(), *answer);
    if (change.refusal) Msg::show(*change.refusal);
    if (!change.changed) return;
    if (details) QMetaObject::invokeMethod(details, "reloadRows", Qt::DirectConnection);
    // The main window's caption and the main menu show the new name at once.
    showRenamedCompany();
}

void cumulativeTotals(const ContextRequest &r)
{
    const MenuContext c = classifyContext(r.tag);
    showRunningTotals(r.tag, periodFigures(r.source, c.periodFrame));
}

// ---- Copy, Paste, Alternatives -------------------------------------------------

void copyFirstColumn(const ContextRequest &r)
{
    auto *list = sourceAs<SalesAgents>(r);
    if (!list) return;
    const std::optional<ListSelection> row = list->currentRow();
    if (!row) return;
    for (int col = 0; col < int(row->columnTexts.size()); ++col)
        if (!list->grid()->isColumnHidden(col)) {
            QGuiApplication::clipboard()->setText(row->columnTexts[col]);
            return;
        }
}

// The purchase-order header: the box the clerk is in, of the window that showed the menu.
QLineEdit *activeBox(const ContextRequest &r)
{
    return r.source ? qobject_cast<QLineEdit *>(r.source->focusWidget()) : nullptr;
}

void copyActiveBox(const ContextRequest &r)
{
    if (QLineEdit *box = activeBox(r)) QGuiApplication::clipboard()->setText(box->text());
}

void pasteIntoActiveBox(const ContextRequest &r)
{
    if (QLineEdit *box = activeBox(r); box && !box->isReadOnly()) box->setText(QGuiApplication::clipboard()->text());
}

void toggleArrangeColumns(const ContextRequest &) { togglePurchaseOrderDragMode(); }

void allocateHeader(const ContextRequest &r)
{
    const std::optional<AllocationStep> step = allocationOf(r.tag);
    if (!step || Msg::show(step->question) != 6) return;
    purchaseOrderHooks().allocate(r.source, step->allocation);
}

void showColumns(const ContextRequest &r) { purchaseOrderHooks().showLayout(r.source); }

void hideColumn(const ContextRequest &r) { purchaseOrderHooks().hideColumn(r.source); }

void resetLayout(const ContextRequest &r)
{
    if (Msg::show(resetLayoutQuestion()) != 6) return;
    purchaseOrderHooks().resetLayout(r.source);
}

void showAlternatives(const ContextRequest &) { BuildSupplierEquivalentsGrid(); }

// The handlers this area supplies itself.
ContextHandler builtIn(const MenuContext &c, MenuItem item)
{
    using I = MenuItem;
    switch (c.kind) {
    case ContextKind::MasterPickList:
        if (item == I::Insert) return insertMaster;
        if (item == I::Delete) return deleteMaster;
        if (item == I::MasterFile) return openMasterOfList;
        if (item == I::MemoEdit) return renameMaster;
        if (item == I::Alternatives) return showAlternatives;
        break;
    case ContextKind::MasterFileForm:
        if (item == I::Insert) return insertMaster;
        break;
    case ContextKind::PeriodFrame:
        if (item == I::MemoEdit) return cumulativeTotals;
        break;
    case ContextKind::InvoiceBackground:
        if (item == I::MasterFile) return openStockOfDescription;
        break;
    case ContextKind::PurchaseOrderHeader:
        if (item == I::Copy) return copyActiveBox;
        if (item == I::Paste) return pasteIntoActiveBox;
        if (item == I::ChangeOrder && purchaseOrderHooks().allocate) return allocateHeader;
        break;
    case ContextKind::PurchaseOrderGrid:
        if (item == I::Paste) return toggleArrangeColumns;
        if (item == I::ChangeOrder && purchaseOrderHooks().showLayout) return showColumns;
        if (item == I::MemoEdit && purchaseOrderHooks().hideColumn) return hideColumn;
        break;
    case ContextKind::PurchaseOrderLayout:
        if (item == I::ChangeOrder && purchaseOrderHooks().resetLayout) return resetLayout;
        break;
    case ContextKind::CompanySetup:
        if (item == I::Insert) return insertFromList;
        if (item == I::MemoEdit) return renameCompanyOfSetup;
        break;
    case ContextKind::LookupList:
        if (item == I::Copy) return copyFirstColumn;
        if (item == I::Delete) return deleteListRow;
        if (item == I::Insert) return insertFromList;
        if (item == I::MemoEdit) return renameListRow;
        break;
    default:
        break;
    }
    return {};
}

ContextHandler handlerOf(const MenuContext &c, MenuItem item)
{
    const auto it = registry().find({c.kind, item});
    if (it != registry().end() && it->second) return it->second;
    return builtIn(c, item);
}

} // namespace

PurchaseOrderHooks &purchaseOrderHooks()
{
    static PurchaseOrderHooks hooks;
    return hooks;
}

void registerContextHandler(ContextKind kind, MenuItem item, ContextHandler handler)
{
    registry()[{kind, item}] = std::move(handler);
}

void reloadCompanyDetails()
{
    if (QWidget *details = FormRegistry::global().find(keys::mainmenu::CompanyDetailsForm.toString()))
        QMetaObject::invokeMethod(details, "reloadRows", Qt::DirectConnection);
}

MenuOptions currentMenuOptions()
{
    MenuOptions options;
    options.clothingMode = programState().ClothingMode;
    options.purchaseOrderDragMode = PurchaseOrderDragMode();
    return options;
}

bool contextItemAvailable(const MenuContext &context, MenuItem item, const MenuOptions &options)
{
    if (!itemHasEffect(context, item, options)) return false;
    return bool(handlerOf(context, item));
}

void runContextItem(MenuItem item, const ContextRequest &request)
{
    const MenuContext context = classifyContext(request.tag);
    if (!contextItemAvailable(context, item, currentMenuOptions())) return;
    const ContextHandler handler = handlerOf(context, item);
    TrapPolicy policy;
    // A failed item is reported; it never ends the program.
    policy.action = [](int code) {
        const TrapAction a = standardTrapAction(code);
        return a == TrapAction::End ? TrapAction::Leave : a;
    };
    trap(
            km::ContextMenuLocation.toString(), [&] { handler(request); }, policy);
}

QStringList pendingContextHandlers()
{
    // One tag of every kind of context that names items of other areas.
    const QString samples[] = {masterFileFormContext(MasterKind::Debtors),
                               QStringLiteral("Grid1Invoice - Customer"),
                               QStringLiteral("Invoice - CustomerStkNameSelect"),
                               QStringLiteral("PurchOrdCaptureOrderNo"),
                               km::PurchaseOrdersContext.toString(),
                               km::PurchOrderFormLayoutContext.toString()};
    QStringList pending;
    for (const QString &tag : samples) {
        const MenuContext c = classifyContext(tag);
        for (const MenuItemDesign &d : menuItemDesigns())
            if (d.item != MenuItem::Cancel && itemHasEffect(c, d.item) && !handlerOf(c, d.item))
                pending << QStringLiteral("%1: %2").arg(tag, d.control.toString());
    }
    return pending;
}

QStringList periodFigures(QWidget *window, PeriodFrame frame)
{
    static const char *const kArrays[] = {"SalesCurr_%1", "Budget_%1", "SalesHist1_%1", "SalesHist2_%1"};
    QStringList figures;
    for (int i = 0; i < kRunningTotalPeriods; ++i) {
        const QString name = QString::fromLatin1(kArrays[int(frame)]).arg(i);
        QString text;
        if (window) {
            if (auto *label = window->findChild<QLabel *>(name))
                text = label->text();
            else if (auto *box = window->findChild<QLineEdit *>(name))
                text = box->text();
        }
        figures << text;
    }
    return figures;
}

void showRunningTotals(const QString &context, const QStringList &figures)
{
    Cumulative *window =
            usesSharedCumulativeWindow(context)
                    ? FormRegistry::global().instance<Cumulative>(keys::mainmenu::CumulativeForm.toString())
                    : Cumulative::create();
    const QStringList totals = runningTotals(figures);
    for (int i = 0; i < Cumulative::kBoxes; ++i) window->Cum(i)->setText(totals[i]);
    window->showCumulative();
}
