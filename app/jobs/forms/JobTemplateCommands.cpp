#include "jobs/forms/JobTemplateCommands.h"

#include "jobs/core/JobTemplate.h"
#include "jobs/forms/ChosenRows.h"
#include "jobs/forms/JobCard.h"
#include "jobs/messages.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/core/PostingPeriods.h"
#include "shell/forms/GetPostingPeriod.h"

#include "base/tav_error.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace {

GridColumn templateColumn(const char *field, const char *heading, int width, bool visible = true, const char *format = "")
{
    GridColumn c = GridColumn::of(QString::fromLatin1(field), QString::fromLatin1(heading), width, visible, !visible);
    c.displayFormat = QString::fromLatin1(format);
    return c;
}

// The template list in either mode: the company's template items by
// description, every column of JobCardItems in the table's order.
// The Description column of the template list (after the four hidden keys).
constexpr int kDescriptionColumn = 4;

// The job card's one template list window, created on first use: a new
// opening in either mode takes it over, with its rows and layout read again.
constexpr auto kTemplateListInstance = "JobItemsTemplateList";

SalesAgents *openTemplateList(ListKind kind)
{
    FormRegistry &registry = FormRegistry::global();
    const QString instance = QString::fromLatin1(kTemplateListInstance);
    SalesAgents *list = registry.find<SalesAgents>(instance);
    if (!list) {
        list = new SalesAgents(PrimaryDBPtr());
        registry.adopt(instance, list);
        list->setObjectName(QStringLiteral("SalesAgents"));
        list->setProperty("designedSelectionBehavior", int(list->grid()->selectionBehavior()));
        list->setProperty("designedSelectionMode", int(list->grid()->selectionMode()));
    } else if (!list->readyToRefill()) {
        // A row being typed in the open list is written before it is read
        // again; refused, the list stays as it is, for the clerk to mend it.
        return nullptr;
    }
    // What the choosing mode set is undone; it sets it again.
    list->setExitHandler({});
    list->exitButton()->setText(QStringLiteral("E&xit"));
    list->grid()->setSelectionBehavior(
            QAbstractItemView::SelectionBehavior(list->property("designedSelectionBehavior").toInt()));
    list->grid()->setSelectionMode(QAbstractItemView::SelectionMode(list->property("designedSelectionMode").toInt()));
    delete list->findChild<QObject *>(QStringLiteral("ChosenTemplateRows"), Qt::FindDirectChildrenOnly);
    list->setCaption(listKindInfo(kind).caption.toString());
    list->resize(twipsToPixels(9800), list->height());
    list->grid()->resize(twipsToPixels(9500), list->grid()->height());
    auto items = std::make_unique<Recordset>(
            PrimaryDB(),
            QStringLiteral("SELECT * FROM JobCardItems WHERE JobCardNo = ? AND CompanyCode = ? ORDER BY Description"),
            RecordsetType::Dynaset, Binds{kTemplateJobCardNo.toString(), programState().CurrentCompanyCode});
    std::vector<GridColumn> columns = {
            templateColumn("ID", "ID", 0, false), templateColumn("BranchCode", "BranchCode", 0, false),
            templateColumn("CompanyCode", "CompanyCode", 0, false), templateColumn("JobCardNo", "JobCardNo", 0, false),
            templateColumn("Description", "Description", 2500), templateColumn("UsedYesNo", "Used", 500, true, "Yes/No"),
            templateColumn("Comments", "Comments", 2500), templateColumn("Quantity", "Quantity", 700, true, "Fixed"),
            templateColumn("Cost", "Cost", 900, true, "Fixed"), templateColumn("SellPrice", "SellPrice", 900, true, "Fixed"),
            templateColumn("JobCategory", "Category", 1000)};
    // The item's other columns follow in the table's order under their own
    // names, at the grid's default width (wide enough for the name).
    const int defaultTwips = int(pixelsToTwips(list->grid()->horizontalHeader()->defaultSectionSize()));
    for (int i = 0; i < items->fieldCount(); ++i) {
        const QString name = items->field(i).name();
        const bool laidOut = std::any_of(columns.begin(), columns.end(),
                                         [&](const GridColumn &c) { return c.field.compare(name, Qt::CaseInsensitive) == 0; });
        if (laidOut) continue;
        GridColumn c = GridColumn::of(name, name, headingWidthTwips(list->grid(), name, defaultTwips), true, false);
        columns.push_back(c);
    }
    list->model()->setColumns(std::move(columns));
    list->setRecordset(std::move(items));
    // Nothing chosen in an earlier opening stays chosen.
    list->grid()->clearSelection();
    list->setEditing(true, true, true);
    list->NoReSizeColumns();
    return list;
}

// Shows the template list in front, 500 twips from the main window's left and
// top edges (not beside the job card, where a pick list goes), at every
// opening.
void showTemplateList(SalesAgents *list)
{
    // Its own place, not the pick lists' place beside the window that opened
    // them (which would also move the job card aside to make room).
    list->setProperty("placed", true);
    list->showList();
    moveFormTwips(list, 500, 500);
}

// Shows the card's new lines and totals when the window still shows that
// card, its Description column widened for the copied lines.
void refreshCard(const JobCardContext &card)
{
    if (JobCard *form = JobCard::openForm(); form && form->context().number == card.number)
        form->refreshLines(JobCard::LinesLayout::AfterTemplateCopy);
}

} // namespace

std::optional<TemplateIssueDate> askTemplateIssueDate()
{
    for (;;) {
        const std::optional<QString> answer =
                Msg::input(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("Enter Issue Date : "),
                           vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
        if (!answer || answer->trimmed().isEmpty()) {
            if (Msg::show(JobMessages::abortTemplateIssue()) == vbYes) return std::nullopt;
            continue;
        }
        vb::Date date;
        if (!Locale::parseShortDate(answer->trimmed(), date)) continue;
        // A refused period has shown its message: the date is asked again.
        const int period = GetPostingPeriod(date, QStringLiteral("Stock"), false);
        if (Periods::isRefused(period)) continue;
        return TemplateIssueDate{date, period};
    }
}

void AddAllItemsFromTemplate(JobCard &form)
{
    const JobCardContext card = form.context();
    const std::optional<TemplateIssueDate> issue = askTemplateIssueDate();
    if (!issue) return;
    try {
        copyAllTemplateItems(PrimaryDB(), card, issue->date, issue->period);
    } catch (const TavError &e) {
        HandleError(e.number(), e.description(), QStringLiteral("AddAllItemsFromTemplate"));
        return;
    }
    refreshCard(card);
}

SalesAgents *EditTemplateItems(JobCard &)
{
    SalesAgents *list = openTemplateList(ListKind::JobItemsTemplate);
    if (!list) return nullptr;
    // A description typed makes the item a template item of the company's
    // main branch, also when it was one of another branch. A stock code typed
    // as the description fills the item from the stock item of the main
    // branch: its code as stored, name, average cost and selling price.
    RecordsetModel *model = list->model();
    RecordsetModel::EditHooks hooks = model->editHooks();
    hooks.beforeColUpdate = [model](int, int column, Variant &value) {
        RecordBinder *row = model->rowBinder();
        if (column != kDescriptionColumn || !row) return;
        row->setValue(QStringLiteral("BranchCode"), Variant(MainBranchCode));
        row->setValue(QStringLiteral("CompanyCode"), Variant(programState().CurrentCompanyCode));
        row->setValue(QStringLiteral("JobCardNo"), Variant(kTemplateJobCardNo.toString()));
        if (value.isNull()) return;
        std::optional<TemplateStockItem> item;
        try {
            item = templateStockItem(PrimaryDB(), programState().CurrentCompanyCode, value.toText());
        } catch (const TavError &e) {
            HandleError(e, QStringLiteral("Job Items Template"));
            return;
        }
        if (!item) return;
        value = Variant(item->code);
        row->setValue(QStringLiteral("Comments"), Variant(item->name));
        row->setValue(QStringLiteral("Cost"), Variant(item->avgCost));
        row->setValue(QStringLiteral("SellPrice"), item->sellPrice);
    };
    model->setEditHooks(hooks);
    showTemplateList(list);
    return list;
}

SalesAgents *AddSelectedItemsFromTemplate(JobCard &form)
{
    const JobCardContext card = form.context();
    SalesAgents *list = openTemplateList(ListKind::AddSelectedItemsToJob);
    if (!list) return nullptr;
    list->exitButton()->setText(QStringLiteral("Add Items"));
    QTableView *grid = list->grid();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows in the order the clerk chose them, in this opening.
    auto *tracking = new QObject(list);
    tracking->setObjectName(QStringLiteral("ChosenTemplateRows"));
    const ChosenRows chosen = trackChosenRows(grid, list->model(), QStringLiteral("ID"), tracking);
    // "Add Items" copies onto the card the job card window shows when it is
    // pressed (another card may have been loaded into it meanwhile); with the
    // window closed, onto the card the list was opened for.
    list->setExitHandler([card, chosen](SalesAgents &l) {
        const JobCard *form = JobCard::openForm();
        return addChosenTemplateItems(l, form ? form->context() : card, *chosen);
    });
    showTemplateList(list);
    return list;
}

bool addChosenTemplateItems(SalesAgents &, const JobCardContext &card, const std::vector<long long> &ids)
{
    const std::optional<TemplateIssueDate> issue = askTemplateIssueDate();
    if (!issue) return false;
    try {
        copyTemplateItems(PrimaryDB(), card, ids, issue->date, issue->period);
    } catch (const TavError &e) {
        HandleError(e.number(), e.description(), QStringLiteral("AddItems"));
        return false;
    }
    refreshCard(card);
    return true;
}
