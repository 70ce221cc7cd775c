#include "picklists/forms/PickLists.h"

#include "picklists/core/PickSearch.h"
#include "picklists/forms/ColorPickList.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/list_rows.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"
#include "shell/forms/MainMenuCommands.h"

#include "base/tav_error.h"
#include "db/engine_errors.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "ui/FormRegistry.h"
#include "ui/TypeAhead.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QChildEvent>
#include <QPointer>
#include <QTableView>

namespace kp = keys::picklists;

// The instance of a list, created (hidden, without records) when it is not there yet.
void searchStockItemsList(const QString &typed, const QString &company, const QString &code, QString branch)
{
    CustPickList *list = pickList(PickListKind::StockItems);
    if (!list || !list->recordset()) return;
    list->codeSearchBox()->setText(typed);
    if (::FindMasterRecord(*list->recordset(), company, QStringLiteral("Code"), code, branch))
        list->setCurrentBookmark(list->recordset()->bookmark());
}

static CustPickList *createdInstance(PickListKind kind);

namespace {

GridColumn column(const char *field, const QString &heading, int widthTwips, bool visible = true)
{
    return GridColumn::of(QString::fromLatin1(field), heading, widthTwips, visible);
}

int gridWidth(CustPickList *list, int margin)
{
    return int(pixelsToTwips(list->width())) - int(pixelsToTwips(list->grid()->x())) - margin;
}

void fitGridHeight(CustPickList *list)
{
    const int h = int(pixelsToTwips(list->height())) - 1450;
    list->grid()->resize(list->grid()->width(), twipsToPixels(std::max(h, 600)));
}

bool buildMasterList(PickListKind kind, const QString &nameHeading)
{
    WaitCursor hourglass;
    CustPickList *list = createdInstance(kind);
    list->setCaption(pickListCaption(kind));
    Database &db = PrimaryDB();
    const int width = gridWidth(list, 200);
    list->grid()->resize(twipsToPixels(width), list->grid()->height());
    list->model()->setColumns({column("Code", QStringLiteral("Code"), 1000),
                               column("LedgName", nameHeading, width - 1000 - 550),
                               column("CompanyCode", QString(), 0, false), column("BranchCode", QString(), 0, false)});
    list->setRecordset(std::make_unique<Recordset>(db, buildStatement(kind), RecordsetType::Dynaset));
    fitGridHeight(list);
    list->setProperty("HelpContextID", pickListHelpContext(kind));
    list->minimise();
    return true;
}

void placeSearchBoxes(CustPickList *list, int nameWidthTwips, bool moveLabel)
{
    QLineEdit *code = list->codeSearchBox();
    QLineEdit *name = list->nameSearchBox();
    code->resize(twipsToPixels(2000), code->height());
    const int nameLeft = int(pixelsToTwips(code->x())) + 2000 + 100;
    name->move(twipsToPixels(nameLeft), name->y());
    name->resize(twipsToPixels(nameWidthTwips), name->height());
    if (moveLabel)
        if (auto *l = list->findChild<QLabel *>(QStringLiteral("Label1_1"))) l->move(twipsToPixels(nameLeft), l->y());
}

bool buildStockOrdinary(CustPickList *list)
{
    Database &db = PrimaryDB();
    list->setStockCombosVisible(true);
    QComboBox *types = list->filterCombo();
    types->clear();
    types->addItems(productTypeEntries(db));
    list->branchCombo()->setEditText(kp::StartBranch.toString());
    types->setCurrentIndex(0);
    resizeForm(list, QSize(twipsToPixels(7000), list->height()));
    const int width = gridWidth(list, 200);
    list->grid()->resize(twipsToPixels(width), list->grid()->height());
    list->model()->setColumns({column("Code", QStringLiteral("Code"), 2000),
                               column("StockName", QStringLiteral("Description"), width - 2000 - 1380),
                               column("BranchCode", QStringLiteral("Branch"), 0)});
    list->cmbFilter_Click();
    const int nameWidth = 7000 - int(pixelsToTwips(list->codeSearchBox()->x())) - 2000 - 550;
    placeSearchBoxes(list, nameWidth, true);
    fitGridHeight(list);
    list->setProperty("HelpContextID", kp::StockItemsHelpContext);
    return true;
}

bool buildStockClothing(CustPickList *list)
{
    Database &db = PrimaryDB();
    const int width = gridWidth(list, 100);
    list->grid()->resize(twipsToPixels(width), list->grid()->height());
    list->model()->setColumns({column("NewCode", QString(), 2000), column("StockName", QString(), width - 2000 - 550),
                               column("CompanyCode", QString(), 0, false), column("BranchCode", QString(), 0, false)});
    list->setRecordset(std::make_unique<Recordset>(db, kp::ClothingSource.toString(), RecordsetType::Dynaset));
    placeSearchBoxes(list, 3692, false);
    fitGridHeight(list);
    prepareClothingLists();
    return true;
}

bool trapped(const char *location, bool (*build)())
{
    try {
        return build();
    } catch (const TavError &e) {
        HandleError(e, QString::fromLatin1(location));
        return false;
    }
}

} // namespace

CustPickList *pickList(PickListKind kind)
{
    return FormRegistry::global().find<CustPickList>(pickListInstanceName(kind));
}

static CustPickList *createdInstance(PickListKind kind)
{
    FormRegistry &registry = FormRegistry::global();
    const QString name = pickListInstanceName(kind);
    if (auto *list = registry.find<CustPickList>(name)) return list;
    auto *list = new CustPickList(kind, PrimaryDBPtr());
    registry.adopt(name, list, FormFlag::PickList);
    list->setObjectName(kp::CustPickListForm.toString());
    return list;
}

CustPickList *pickListInstance(PickListKind kind)
{
    CustPickList *list = createdInstance(kind);
    if (list->recordset() || kind == PickListKind::SupplierEquivalents) return list;
    // Asked for before its build (the login builds the lists as its boxes get the
    // focus): built now, so a list is never shown without its records.
    switch (kind) {
    case PickListKind::Customers:
        BuildCustomerPickGrid();
        break;
    case PickListKind::Suppliers:
        BuildSupplierPickGrid();
        break;
    case PickListKind::GeneralLedger:
        BuildLedgerPickGrid();
        break;
    case PickListKind::StockItems:
        BuildStockPickGrid();
        break;
    case PickListKind::SupplierEquivalents:
        break;
    }
    return list;
}

bool BuildCustomerPickGrid() { return buildMasterList(PickListKind::Customers, QStringLiteral("Name")); }

bool BuildSupplierPickGrid()
{
    buildMasterList(PickListKind::Suppliers, QStringLiteral("Name"));
    programState().SupplierPickListReady = true;
    return true;
}

bool BuildLedgerPickGrid() { return buildMasterList(PickListKind::GeneralLedger, QStringLiteral("LedgName")); }

bool BuildStockPickGrid()
{
    WaitCursor hourglass;
    CustPickList *list = createdInstance(PickListKind::StockItems);
    list->setCaption(kp::StockItemsCaption.toString());
    if (programState().ClothingMode)
        buildStockClothing(list);
    else
        buildStockOrdinary(list);
    list->minimise();
    programState().StockPickListReady = true;
    return true;
}

bool BuildSupplierEquivalentsGrid()
{
    WaitCursor hourglass;
    ProgramState &state = programState();
    CustPickList *list = createdInstance(PickListKind::SupplierEquivalents);
    if (!state.SupplierEquivalentsPickListReady || !list->recordset()) {
        list->setCaption(kp::SupplierEquivalentsCaption.toString());
        const int width = gridWidth(list, 200);
        list->grid()->resize(twipsToPixels(width), list->grid()->height());
        list->model()->setColumns({column("StockCode", QStringLiteral("Stock Code"), 1800),
                                   column("SupplierCode", QStringLiteral("Supplier"), width - 1800 - 1450),
                                   column("SupplierStockCode", QStringLiteral("Supplier StockCode"), 1200)});
        auto rs = std::make_unique<Recordset>(PrimaryDB(), QStringLiteral("StockEquivalents"), RecordsetType::Table);
        rs->setIndex(QStringLiteral("StockEquivalents_SupplierStockCode"));
        list->setRecordset(std::move(rs));
        placeSearchBoxes(list, 3692, false);
        fitGridHeight(list);
        list->setBranchBoxesVisible(false);
        state.SupplierEquivalentsPickListReady = true;
    } else {
        list->requeryRecords();
    }
    list->showFor(list->tag());
    list->nameSearchBox()->setFocus(Qt::OtherFocusReason);
    return true;
}

void SetPickListOrder(const QString &request)
{
    for (const PickListOrderRequest &r : parsePickListOrder(request)) {
        CustPickList *list = pickList(r.kind);
        if (!list || !list->recordset()) throwTavError(91, QStringLiteral("SetPickListOrder"));
        const bool inCodeOrder = isCodeOrder(list->recordset()->name());
        if (r.byCode == inCodeOrder) continue;
        const QString sql = r.byCode ? codeOrderStatement(r.kind) : nameOrderStatement(r.kind);
        list->setRecordset(std::make_unique<Recordset>(list->database(), sql, RecordsetType::Dynaset));
    }
}

namespace {

std::optional<QString> masterCodeCompletion(const QString &kind, const QString &branch, const QString &typed)
{
    const std::optional<MasterKind> k = masterKindOf(kind);
    if (!k) return std::nullopt;
    if (*k == MasterKind::Stock && programState().ClothingMode) return std::nullopt;
    return completeMasterCode(PrimaryDB(), *k, programState().CurrentCompanyCode, branch, typed);
}

} // namespace

void AutoCompleteMasterCode(const QString &kind, QLineEdit *box, const QString &branch)
{
    if (!box) return;
    const QString typed = box->text();
    if (const std::optional<QString> code = masterCodeCompletion(kind, branch, typed))
        TypeAhead::show(box, typed, *code);
}

TypeAhead *installMasterCodeTypeAhead(QLineEdit *box, const QString &kind, std::function<QString()> branch,
                                      std::function<bool()> enabled)
{
    return installVaryingMasterCodeTypeAhead(
            box, [kind, enabled = std::move(enabled)] { return !enabled || enabled() ? kind : QString(); },
            std::move(branch));
}

TypeAhead *installVaryingMasterCodeTypeAhead(QLineEdit *box, std::function<QString()> kind,
                                             std::function<QString()> branch)
{
    return TypeAhead::install(
            box, [kind = std::move(kind), branch = std::move(branch)](const QString &typed) -> std::optional<QString> {
                const QString list = kind();
                if (list.isEmpty()) return std::nullopt;
                return masterCodeCompletion(list, branch ? branch() : QString(), typed);
            });
}

namespace {
// The cell editors of a view's code column get the type-ahead as the view
// makes them (an editor is a child of the view's viewport); the view keeps
// its own delegate.
class MasterCodeColumnEditors : public QObject {
public:
    MasterCodeColumnEditors(QAbstractItemView *view, int column, QString kind, std::function<QString()> branch)
            : QObject(view), m_view(view), m_column(column), m_kind(std::move(kind)), m_branch(std::move(branch))
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto *box = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child()))
                installMasterCodeTypeAhead(box, m_kind, m_branch,
                                           [view = m_view, column = m_column] {
                                               return view && view->currentIndex().column() == column;
                                           });
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractItemView> m_view;
    int m_column;
    QString m_kind;
    std::function<QString()> m_branch;
};
} // namespace

void installMasterCodeColumnTypeAhead(QAbstractItemView *view, int column, const QString &kind,
                                      std::function<QString()> branch)
{
    new MasterCodeColumnEditors(view, column, kind, std::move(branch));
}

void installPickListSteps()
{
    ProgramSteps &steps = programSteps();
    steps.BuildCustomerPickGrid = [] { return trapped("BuildCustomerPickGrid", &BuildCustomerPickGrid); };
    steps.BuildSupplierPickGrid = [] { return trapped("BuildSupplierPickGrid", &BuildSupplierPickGrid); };
    steps.BuildLedgerPickGrid = [] { return trapped("BuildLedgerPickGrid", &BuildLedgerPickGrid); };
    steps.BuildStockPickGrid = [] { return trapped("BuildStockPickGrid", &BuildStockPickGrid); };
    newRecordOfferHook() = [](const NewRecordOffer &offer) { showCreateNewRecord(offer); };
    registerListRows();
}
