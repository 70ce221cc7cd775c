#include "serials/forms/UnitCommands.h"

#include "serials/core/CustomerUnits.h"
#include "serials/core/UnitJobCard.h"
#include "serials/forms/JobCostsApportion.h"
#include "serials/forms/SelectionLists.h"
#include "serials/forms/SerialNumbers.h"
#include "serials/keys.h"
#include "serials/messages.h"
#include "serials/reports/CustomerUnitsReport.h"

#include "jobs/core/JobCardNumbers.h"
#include "jobs/forms/JobCard.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace ks = keys::serials;

namespace {

// The customer the unit list captured when it opened.
AccountKey customerOf(const SalesAgents &list)
{
    AccountKey key;
    key.company = programState().CurrentCompanyCode;
    key.branch = list.context().branchCode;
    key.code = list.context().code;
    return key;
}

// The register set up for the customer's units: its combo lists the units
// that stand at the customer and the service summary shows. The customer's
// units are the customer master file's to show: the register's own right
// guards its other doors (set-up menu, stock master file, list picks), not
// this one.
SerialNumbers *openForCustomer(SalesAgents &list)
{
    const AccountKey customer = customerOf(list);
    SerialNumbers *form =
            SerialNumbers::open(PrimaryDBPtr(), customerUnitSerials(list.database(), customer.company, customer.code));
    form->setCustomer(customer.code);
    form->setSerialNumber(QString());
    form->showServiceSummary();
    return form;
}

} // namespace

void SerialNumberDetails_Click(SalesAgents &list)
{
    const std::optional<ListSelection> unit = list.currentRow();
    if (list.isEmptyList() || !unit) {
        Msg::show(SerialMessages::noUnitsForDetails());
        return;
    }
    SerialNumbers *form = openForCustomer(list);
    if (!form) return;
    form->setSerialNumber(unit->field(QStringLiteral("SerialNo")).toText().trimmed());
    form->setStockCode(unit->field(QStringLiteral("StockCode")).toText());
    form->cbo_SerialNumber_Click();
}

void SerialNumberNew_Click(SalesAgents &list) { openForCustomer(list); }

void SerialNumberJobCards_Click(SalesAgents &list)
{
    const std::optional<ListSelection> unit = list.currentRow();
    if (list.isEmptyList() || !unit) {
        Msg::show(SerialMessages::noUnitsForJobSummary());
        return;
    }
    const QString serial = unit->field(QStringLiteral("SerialNo")).toText().trimmed();
    const QString stockCode = unit->field(QStringLiteral("StockCode")).toText().trimmed();
    try {
        const UnitJobTable table = unitJobCards(list.database(), customerOf(list).company, serial);
        const UnitJobQuery query = unitJobCardsQuery(table);
        SalesAgents *summary = listWindow(ListKind::JobsForUnit);
        if (!summary->readyToRefill()) return;
        std::vector<GridColumn> columns{GridColumn::of(QStringLiteral("ServiceItem"), QStringLiteral("Service Item"),
                                                       2500)};
        QStringList numbers{QString()};
        for (const UnitJobColumn &c : table.columns) {
            columns.push_back(GridColumn::of(c.field, c.caption, 3500));
            numbers << c.number;
        }
        summary->model()->setColumns(std::move(columns));
        summary->setRecordset(std::make_unique<Recordset>(list.database(), query.sql, RecordsetType::Snapshot,
                                                          query.binds));
        summary->setProperty(ks::JobCardNumbersProperty, numbers);
        // The summary's commands act on this customer and unit, whatever the
        // master file or the unit list shows by then.
        summary->setContext(list.context());
        summary->setProperty(ks::UnitSerialProperty, serial);
        summary->setEditing(false, false, false);
        // As wide as its columns while the main window allows, in the middle of it.
        const int fields = int(numbers.size());
        const TavDIMain *main = TavDIMain::instance();
        const int mainWidth = main ? main->clientWidthTwips() : TavDIMain::kWidthTwips;
        const int width = mainWidth >= fields * 3500 ? fields * 3500 : mainWidth - 500;
        summary->setCaption(QStringLiteral("Jobs For Unit : ") + stockCode + QStringLiteral(" Serial Number : ") +
                            serial);
        summary->resize(twipsToPixels(width), summary->height());
        summary->setHelpContext(12110);
        summary->grid()->setToolTip(QStringLiteral("Click in the column of a job card (under the job card number), "
                                                   "then right click to see options for the job card."));
        summary->NoReSizeColumns();
        summary->showList();
        // The list's own resizing on showing leaves its grid 300 short of the
        // window; this grid is the window's width less 200, Exit at its left edge.
        summary->grid()->resize(twipsToPixels(int(pixelsToTwips(summary->width())) - 200), summary->grid()->height());
        summary->exitButton()->move(summary->grid()->x(), summary->exitButton()->y());
        moveFormTwips(summary, (mainWidth - width) / 2.0, formTopTwips(summary));
        // In the middle it may lie over the unit list it was opened from (on a
        // wide screen, where there is room beside it): then it goes beside it.
        if (coversControlsOf(summary, &list)) placeBeside(summary, &list);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Unit Job Card Summary"));
    }
}

void SerialNumberPrintUnits_Click(SalesAgents &list, const QString &pdfPath)
{
    if (list.kind() != ListKind::UnitsAtCustomer) return;
    PrintUnitsAtCustomer(PrimaryDBPtr(), customerOf(list), list.isEmptyList(), pdfPath);
}

QString jobCardNumberOfColumn(const SalesAgents &list, int column)
{
    if (list.kind() != ListKind::JobsForUnit) return QString();
    const QStringList numbers = list.property(ks::JobCardNumbersProperty).toStringList();
    return column > 0 && column < numbers.size() ? numbers[column] : QString();
}

namespace {

// The job card of the summary's current column; nothing, with "No Job
// Selected" shown, when the service-item column is current.
std::optional<QString> chosenJobCard(SalesAgents &summary)
{
    const QString number = jobCardNumberOfColumn(summary, summary.grid()->currentIndex().column());
    if (number.isEmpty()) {
        Msg::show(SerialMessages::noJobSelected());
        return std::nullopt;
    }
    return number;
}

void openJobCard(const std::shared_ptr<Database> &db, const QString &number,
                 ShownCardChanges changes = ShownCardChanges::Ask)
{
    if (LoadJobCard(db, number, changes)) JobCard::form(db)->showLoaded();
}

} // namespace

void UnitJobSummaryCreateNew_Click(SalesAgents &summary)
{
    if (summary.kind() != ListKind::JobsForUnit) return;
    const std::shared_ptr<Database> db = PrimaryDBPtr();
    const AccountKey customer = customerOf(summary);
    UnitJobCardResult result;
    try {
        UnitJobCardRequest request;
        request.company = customer.company;
        request.branch = customer.branch;
        request.customer = customer.code;
        request.serial = summary.property(ks::UnitSerialProperty).toString();
        request.today = vb::Date::today();
        request.typedNumber = Msg::input(QStringLiteral("New Job Card Number"), QStringLiteral("New JobCard Number is :"),
                                         GetNextJobCardNumber(*db, customer.company));
        // The number is refused first; then the job card window, which is to
        // show the new card, gives up the changes of a card it shows, or no
        // card is made.
        QString number;
        if (const std::optional<MsgRequest> refusal =
                    refuseNewJobCardNumber(*db, customer.company, request.typedNumber, number)) {
            Msg::show(*refusal);
            return;
        }
        if (!JobCardChangesMayBeLost()) return;
        result = createUnitJobCard(*db, request);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Create New Job Card"));
        return;
    }
    for (const MsgRequest &note : result.notes) Msg::show(note);
    if (result.refusal) {
        Msg::show(*result.refusal);
        return;
    }
    if (!LoadJobCard(db, result.number, ShownCardChanges::GivenUp)) return;
    JobCard *card = JobCard::form(db);
    card->refreshLines(JobCard::LinesLayout::NewUnitCard);
    // The new card offers the first cost centre (in code order); like the rest
    // of the header it is written when the clerk saves the card.
    if (auto *centres = card->findChild<QComboBox *>(QStringLiteral("cmbCostCentre")); centres && centres->count() > 0) {
        const QSignalBlocker quiet(centres);
        centres->setEditText(centres->itemText(0));
    }
    card->showLoaded();
    moveFormTwips(card, 200, formTopTwips(card));
}

void UnitJobSummaryCopy_Click(SalesAgents &summary)
{
    if (summary.kind() != ListKind::JobsForUnit) return;
    const std::optional<QString> from = chosenJobCard(summary);
    if (!from) return;
    const std::shared_ptr<Database> db = PrimaryDBPtr();
    // The edits of a card the job card window shows are given up (or kept, and
    // no copy made) before the copy is written, as for a new card.
    const QString number =
            CopyJobCard(db, *from, summary.property(ks::UnitSerialProperty).toString(), ShownCardChanges::Ask);
    if (number != QLatin1String("0")) openJobCard(db, number, ShownCardChanges::GivenUp);
}

void UnitJobSummaryEdit_Click(SalesAgents &summary)
{
    if (summary.kind() != ListKind::JobsForUnit) return;
    const std::optional<QString> number = chosenJobCard(summary);
    if (number) openJobCard(PrimaryDBPtr(), *number);
}

void installUnitCommands()
{
    auto &handlers = unitMenuHandlers();
    handlers[QStringLiteral("SerialNumberNew")] = SerialNumberNew_Click;
    handlers[QStringLiteral("SerialNumberDetails")] = SerialNumberDetails_Click;
    handlers[QStringLiteral("SerialNumberJobCards")] = SerialNumberJobCards_Click;
    handlers[QStringLiteral("SerialNumberPrintUnits")] = [](SalesAgents &list) { SerialNumberPrintUnits_Click(list); };
    handlers[QStringLiteral("UnitJobSummaryCreateNew")] = UnitJobSummaryCreateNew_Click;
    handlers[QStringLiteral("UnitJobSummaryCopy")] = UnitJobSummaryCopy_Click;
    handlers[QStringLiteral("UnitJobSummaryEdit")] = UnitJobSummaryEdit_Click;
    // The units of a job card, from the job card window's Job Menu.
    jobMenuHandlers()[QStringLiteral("JobMenuSerialNumbersAddToJob")] = [](const std::shared_ptr<Database> &db,
                                                              const JobCardContext &card) { AddUnitsToJob(db, card); };
    jobMenuHandlers()[QStringLiteral("JobMenuSerialNumbersApportionCosts")] =
            [](const std::shared_ptr<Database> &db, const JobCardContext &card) { OpenJobCostsApportion(db, card); };
}
