#include "stock/forms/AttributeSteps.h"

#include "stock/core/AttributeChain.h"
#include "stock/keys.h"

#include "picklists/core/AttributePicking.h"
#include "picklists/forms/ColorPickList.h"
#include "picklists/keys.h"

#include "db/recordset.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"
#include "value/format.h"

#include <QHash>
#include <QTableView>

namespace {

QHash<QString, std::function<AttributeChainTarget *()>> &targets()
{
    static QHash<QString, std::function<AttributeChainTarget *()>> t;
    return t;
}

// The list as the step sees it: caption, Tags and the current row's fields.
AttributeList stateOf(ColorPickList &list)
{
    AttributeList l{list.caption(), list.tag(), list.gridTag(), std::nullopt};
    Recordset *rs = list.recordset();
    if (rs && rs->isOpen() && !rs->eof() && !rs->bof() && rs->absolutePosition() >= 0) {
        AttributeRow row;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            row.names << rs->field(i).name();
            row.values << vb::Format(rs->field(i).value());
        }
        l.current = row;
    }
    return l;
}

// The columns a list source shows.
std::vector<GridColumn> columnsOf(AttributeListKind kind, const QString &secondHeading = QString())
{
    std::vector<GridColumn> cols;
    if (kind != AttributeListKind::Cyl) return cols; // every field, as the source gives them
    const char *fields[] = {"ID", "SizeACode", "SizeBCode", "SizeCCode", "SizeDCode", "SizeECode", "Unique"};
    for (int i = 0; i < 7; ++i) {
        GridColumn c;
        c.field = QLatin1String(fields[i]);
        c.visible = i == 1;
        if (i == 1) c.heading = secondHeading.isEmpty() ? keys::stock::CylCaption.toString() : secondHeading;
        cols.push_back(c);
    }
    return cols;
}

void fill(ColorPickList &list, AttributeListKind kind)
{
    list.model()->setColumns(columnsOf(kind));
    list.setRecordset(std::make_unique<Recordset>(PrimaryDB(), attributeListSql(kind), RecordsetType::Dynaset));
    if (kind == AttributeListKind::Properties) {
        list.grid()->setColumnHidden(0, true);
        list.grid()->setColumnHidden(1, true);
        list.grid()->setColumnWidth(2, twipsToPixels(4500));
    }
    list.setCaption(attributeListCaption(kind));
}

void apply(ColorPickList &list, const AttributeListChange &c)
{
    if (c.fill) fill(list, *c.fill);
    if (c.caption) list.setCaption(*c.caption);
    if (c.secondColumnCaption) list.model()->setColumns(columnsOf(AttributeListKind::Cyl, *c.secondColumnCaption));
    if (c.tag) list.setTag(*c.tag);
    if (c.gridTag) list.setGridTag(*c.gridTag);
    if (c.show) list.showList(true);
    if (c.minimise) list.minimise();
}

} // namespace

void registerAttributeChainTarget(const QString &callerKey, std::function<AttributeChainTarget *()> resolve)
{
    if (resolve)
        targets().insert(callerKey, std::move(resolve));
    else
        targets().remove(callerKey);
}

AttributeChainTarget *attributeChainTarget(const QString &callerKey)
{
    const auto it = targets().constFind(callerKey);
    return it != targets().constEnd() ? (*it)() : nullptr;
}

void runAttributeStep(ColorPickList &list)
{
    // The set-up mode edits the attribute tables; Enter takes no step there.
    if (list.tag() == keys::picklists::SetupConfigTag) return;
    ColorPickList &color = *colorPickList();
    ColorPickList &size = *sizePickList();
    const AttributeListId self = &list == &size ? AttributeListId::Size : AttributeListId::Color;
    const AttributeChainTarget *reader = attributeChainTarget(list.gridTag());
    const AttributeStepResult r = programState().ClothingMode
                                          ? clothingStep(self, stateOf(color), stateOf(size))
                                          : attributeChainStep(attributePicking(), self, stateOf(color), stateOf(size),
                                                               reader ? reader->chainDescription() : QString());
    if (AttributeChainTarget *target = attributeChainTarget(r.key)) {
        if (r.description) target->setChainDescription(*r.description);
        if (r.stockCode) target->setChainStockCode(*r.stockCode);
        if (r.setSummariseMarker) target->setChainSummariseMarker();
    }
    apply(color, r.color);
    apply(size, r.size);
    if (r.message) Msg::show(*r.message);
}

void installAttributeSteps() { attributeStepHook() = runAttributeStep; }
