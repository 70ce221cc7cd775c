#include "serials/forms/SerialNumbersList.h"

#include "serials/core/IssueUnitSelection.h"
#include "serials/forms/SelectionLists.h"
#include "serials/forms/SerialNumbers.h"
#include "serials/keys.h"
#include "stock/core/SerialCapture.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "shell/forms/TavDIMain.h"

#include "db/recordset.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"

#include <QPointer>
#include <QTableView>

namespace ks = keys::serials;

namespace {

constexpr int kListWidthTwips = 3604;
constexpr int kGridWidthTwips = 3295;
constexpr int kWarrantyWidthTwips = 1000;
constexpr const char *kWarrantyHeading = "Months Warranty";

// The line the capture list shows, and the database its rows come from.
struct CaptureShown {
    QPointer<SalesAgents> list;
    CaptureKey key;
    std::weak_ptr<Database> db;
};

CaptureShown &shown()
{
    static CaptureShown s;
    return s;
}

bool sameLine(const CaptureKey &a, const CaptureKey &b)
{
    return a.company == b.company && a.docKey == b.docKey && a.reference == b.reference && a.branch == b.branch &&
           a.stockCode.trimmed() == b.stockCode.trimmed();
}

// The capture list when it is open and still shows capture rows.
SalesAgents *openCaptureList()
{
    SalesAgents *list = shown().list.data();
    return list && list->kind() == ListKind::SerialNumbersCapture ? list : nullptr;
}

CaptureKey keyOf(const ListSelection &s)
{
    return {s.field(QStringLiteral("CompanyCode")).toText(), s.field(QStringLiteral("DocKey")).toText(),
            s.field(QStringLiteral("Reference")).toText(), s.field(QStringLiteral("BranchCode")).toText(),
            s.field(QStringLiteral("StockCode")).toText()};
}

GridColumn column(const char *field, const char *heading, int width, bool visible)
{
    return GridColumn::of(QString::fromLatin1(field), QString::fromLatin1(heading), width, visible, !visible);
}

// Once per window: committed cells are saved at once.
void wireCaptureList(SalesAgents *list)
{
    if (list->property("serialCapture").toBool()) return;
    list->setProperty("serialCapture", true);
    QPointer<SalesAgents> guard(list);
    QObject::connect(
            list->model(), &QAbstractItemModel::dataChanged, list,
            [guard] {
                if (guard && guard->kind() == ListKind::SerialNumbersCapture) guard->model()->submitRow();
            },
            Qt::QueuedConnection);
}

} // namespace

SalesAgents *CaptureReceiptSerialNumbers(const std::shared_ptr<Database> &db, const CaptureKey &key, double quantity)
{
    const CaptureTopUp topUp = topUpCaptureRows(*db, key, quantity);
    if (topUp.refusal) {
        Msg::show(*topUp.refusal);
        return nullptr;
    }
    SalesAgents *list = listWindow(ListKind::SerialNumbersCapture);
    wireCaptureList(list);
    // The rows of the line shown before, with an edit still open, are saved first.
    if (!list->readyToRefill()) return list;
    // The warranty column is widened to its heading, the grid and the window with it.
    const int wider = headingWidthTwips(list->grid(), QString::fromLatin1(kWarrantyHeading), kWarrantyWidthTwips) -
                      kWarrantyWidthTwips;
    list->resize(twipsToPixels(kListWidthTwips + wider), list->height());
    list->grid()->resize(twipsToPixels(kGridWidthTwips + wider), list->grid()->height());
    list->setCaption(ks::CaptureCaptionPrefix.toString() + key.stockCode.trimmed());
    list->model()->setColumns({column("SerialNumber", "Serial #", 2000, true),
                               column("WarrantyDurationMonths", kWarrantyHeading, kWarrantyWidthTwips + wider, true),
                               column("CompanyCode", "CompanyCode", 0, false),
                               column("BranchCode", "BranchCode", 0, false),
                               column("StockCode", "StockCode", 0, false),
                               column("Reference", "Reference", 0, false), column("ID", "ID", 0, false),
                               column("DocKey", "DocKey", 0, false)});
    list->setRecordset(openCaptureRows(*db, key));
    list->setEditing(false, true, false);
    shown() = {list, key, db};
    if (topUp.warning) Msg::show(*topUp.warning);
    list->showList();
    list->grid()->setFocus(Qt::OtherFocusReason);
    return list;
}

SelectionLists *SelectIssueSerialNumbers(const std::shared_ptr<Database> &db, const CaptureKey &key)
{
    const UnitOffer offer = offerUnitsForIssue(*db, key);
    if (offer.refusal) {
        Msg::show(*offer.refusal);
        return nullptr;
    }
    FormRegistry &registry = FormRegistry::global();
    const QString name = ks::SelectionListsForm.toString();
    auto *window = registry.instance<SelectionLists>(name, db);
    window->setCapture(key);
    window->setUnits(*offer.units);
    window->setTag(ks::IssuesTag.toString());
    window->setCaption(ks::SelectUnitsCaption.toString());
    window->showDialog();
    return window;
}

void saveCaptureListEdits()
{
    if (SalesAgents *list = openCaptureList()) list->model()->submitRow();
}

void reloadCaptureList(const CaptureKey &key)
{
    SalesAgents *list = openCaptureList();
    const std::shared_ptr<Database> db = shown().db.lock();
    if (!list || !db || !sameLine(shown().key, key)) return;
    list->setRecordset(openCaptureRows(*db, key));
}

void closeCaptureWindows(const QString &docKey, const QString &lineReference)
{
    auto showsLine = [&](const CaptureKey &key) {
        return key.docKey == docKey && (lineReference.isEmpty() || key.reference == lineReference);
    };
    if (SalesAgents *list = openCaptureList(); list && showsLine(shown().key)) {
        list->model()->revertRow();
        formWindow(list)->close();
    }
    if (auto *selection = FormRegistry::global().find<SelectionLists>(ks::SelectionListsForm.toString());
        selection && showsLine(selection->capture()))
        formWindow(selection)->close();
}

void installSerialSteps()
{
    ListRow row;
    row.tag = kAnyTag;
    row.target = listKindInfo(ListKind::SerialNumbersCapture).instance.toString();
    row.steps = [](QWidget *, const ListSelection &s) {
        const CaptureKey key = keyOf(s);
        if (const std::shared_ptr<Database> db = shown().db.lock()) SelectIssueSerialNumbers(db, key);
    };
    row.after = AfterPick::Stays;
    addListRow(ListKind::SerialNumbersCapture, std::move(row));
    installSerialRegister();
}
