#include "picklists/forms/StockSelection.h"

#include "picklists/core/AttributePicking.h"
#include "picklists/forms/ColorPickList.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "picklists/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "db/recordset.h"
#include "ui/msg.h"

#include <QApplication>
#include <QTableView>

namespace kp = keys::picklists;

namespace {

struct LineBoxes {
    QStringView code;
    QStringView name;
    QStringView data;
};
LineBoxes boxesOf(PickLineKey key)
{
    if (key == PickLineKey::SalesOrder) return {u"StockCode", u"StockName", u"Data2"};
    return {u"StkCodeSelect", u"StkNameSelect", u"Stock"};
}

QString keyText(PickLineKey key)
{
    switch (key) {
    case PickLineKey::Invoice:
        return keys::stock::Invoice.toString();
    case PickLineKey::CustCreditNote:
        return keys::stock::CustCreditNote.toString();
    case PickLineKey::SalesOrder:
        return keys::stock::SalesOrder.toString();
    }
    return QString();
}

} // namespace

void stockLineFollowUp(QWidget *target, PickLineKey key, const PickSelection &s)
{
    const ProgramState &state = programState();
    const LineBoxes boxes = boxesOf(key);
    switch (stockLineStep(key, state.ClothingMode, state.SemiColSizeMode, s.summarise)) {
    case StockLineStep::NothingFurther:
        return;
    case StockLineStep::PositionAndFocus:
        pickrow::position(target, boxes.data, boxes.code, s);
        pickrow::focus(target, boxes.code);
        return;
    case StockLineStep::ClothingPath:
        startClothingPicking(key, s);
        return;
    case StockLineStep::SummaryPath:
        startSummaryPicking(target, key, s);
        return;
    }
}

bool opensAttributeLists(PickLineKey key, const PickSelection &s)
{
    const ProgramState &state = programState();
    const StockLineStep step = stockLineStep(key, state.ClothingMode, state.SemiColSizeMode, s.summarise);
    return step == StockLineStep::ClothingPath || step == StockLineStep::SummaryPath;
}

void finishStockLinePick(QWidget *target, PickLineKey key, const PickSelection &s)
{
    if (opensAttributeLists(key, s)) {
        stockLineFollowUp(target, key, s);
        // The list opened with the focus keeps it (the "Properties" list opens without).
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (qobject_cast<ColorPickList *>(w)) return;
    }
    pickrow::focus(target, boxesOf(key).code);
}

void startClothingPicking(PickLineKey key, const PickSelection &s)
{
    attributePicking().start(keyText(key), s.code, Variant::null());
    ColorPickList *list = colorPickList();
    list->setGridTag(keyText(key));
    list->model()->setColumns({});
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), colourListSql(), RecordsetType::Snapshot,
                                                   Binds{Variant(programState().CurrentCompanyCode), Variant(s.code)}));
    list->grid()->setColumnHidden(0, true);
    list->grid()->setColumnHidden(2, true);
    list->setTag(s.code);
    list->showList(true);
}

void startSummaryPicking(QWidget *target, PickLineKey key, const PickSelection &s)
{
    AttributePicking &picking = attributePicking();
    picking.start(keyText(key), s.code, s.summaryOrder);
    const LineBoxes boxes = boxesOf(key);
    ColorPickList *list = colorPickList();
    switch (summaryStart(s.summaryOrder)) {
    case SummaryStart::NoList:
        return;
    case SummaryStart::Incomplete:
        Msg::show(PickListMessages::incompleteSummarySetup());
        return;
    case SummaryStart::Sphere: {
        list->setGridTag(keyText(key));
        pickrow::write(target, boxes.code, s.code);
        pickrow::write(target, boxes.name, s.name);
        pickrow::position(target, boxes.data, boxes.code, s);
        GridColumn code;
        code.field = QStringLiteral("ColorCode");
        code.heading = QStringLiteral("Sphere Code");
        code.visible = false;
        GridColumn desc;
        desc.field = QStringLiteral("ColorDesc");
        desc.heading = QStringLiteral("Sphere");
        desc.widthTwips = 2500;
        list->setCaption(kp::SphereCaption.toString());
        list->model()->setColumns({code, desc});
        list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), sphereListSql(), RecordsetType::Dynaset));
        list->setTag(s.code);
        list->showList(true);
        return;
    }
    case SummaryStart::Properties: {
        list->setTag(s.code);
        list->setGridTag(keyText(key));
        pickrow::write(target, boxes.code, s.code);
        pickrow::write(target, boxes.name, s.name);
        pickrow::position(target, boxes.data, boxes.code, s);
        list->setCaption(kp::PropertiesCaption.toString());
        list->model()->setColumns({});
        list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), propertiesListSql(), RecordsetType::Dynaset));
        list->grid()->setColumnHidden(0, true);
        list->grid()->setColumnHidden(1, true);
        list->grid()->setColumnWidth(2, twipsToPixels(4500));
        list->showList(false);
        return;
    }
    }
}
