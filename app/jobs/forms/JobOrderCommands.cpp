#include "jobs/forms/JobOrderCommands.h"

#include "jobs/core/JobSupplierOrders.h"
#include "jobs/forms/JobCard.h"
#include "jobs/keys.h"
#include "jobs/messages.h"
#include "jobs/reports/JobCardPrints.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "purchasing/core/OrderNumbers.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"
#include "purchasing/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "stock/forms/Issues.h"

#include "db/recordset.h"
#include "ui/msg.h"
#include "value/format.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace {

// The card the order list window was last opened for: its picks act on it.
JobCardContext &orderListCard()
{
    static JobCardContext card;
    return card;
}

GridColumn orderColumn(const char *field, int width)
{
    return GridColumn::of(QString::fromLatin1(field), QString::fromLatin1(field), width);
}

// Captions the one order list window, fills it with the list's orders of the
// card and shows it; the Tag is set only when given.
SalesAgents *openOrderList(const JobCardContext &card, ListKind kind, JobOrderList rows,
                           const std::optional<QString> &tag)
{
    SalesAgents *list = listWindow(kind);
    if (!list->readyToRefill()) return list;
    orderListCard() = card;
    list->setCaption(listKindInfo(kind).caption.toString() + QLatin1Char(' ') + card.number);
    const JobOrderRows q = jobOrderListRows(rows, card.company, card.number);
    list->model()->setColumns({orderColumn("OrderNo", 1800), orderColumn("Supplier", 2200)});
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), q.sql, RecordsetType::Snapshot, q.binds));
    list->setEditing(false, false, false);
    list->resize(twipsToPixels(5000), list->height());
    list->grid()->resize(twipsToPixels(4700), list->grid()->height());
    list->NoReSizeColumns();
    if (tag) list->setTag(*tag);
    list->showList();
    return list;
}

void closeList(QWidget *target)
{
    if (target) target->close();
}

// The answers of the reservation after which a fresh number is proposed.
bool asksAgain(const MsgRequest &refusal)
{
    return refusal.title == PurchasingMessages::orderNumberUsed(QString()).title ||
           refusal.title == PurchasingMessages::unableToVerifyNumber(QString()).title;
}

} // namespace

void CreateSupplierOrder(JobCard &form)
{
    const JobCardContext card = form.context();
    const std::shared_ptr<Database> db = PrimaryDBPtr();
    QString number;
    for (;;) {
        const auto proposal = GetNextPurchaseOrderNumber(db, card.company, card.branch);
        if (const MsgRequest *refusal = std::get_if<MsgRequest>(&proposal)) {
            Msg::show(*refusal);
            return;
        }
        const OrderNumberProposal &p = std::get<OrderNumberProposal>(proposal);
        const InputRequest box = JobMessages::newSuppliersOrderNumber(p.number);
        const std::optional<QString> answer = Msg::input(box.title, box.prompt, box.defaultText);
        if (!answer || answer->trimmed().isEmpty()) {
            if (Msg::show(JobMessages::confirmAbortNewOrder()) == vbYes) return;
            continue;
        }
        if (const auto refusal = ReservePurchaseOrderNumber(db, card.company, card.branch, *answer, p.counter)) {
            Msg::show(*refusal);
            if (asksAgain(*refusal)) continue;
            return;
        }
        number = answer->trimmed();
        break;
    }
    PurchOrdCapture *capture =
            PurchOrderSelection::retrieveForJobCard(db, OrderView::CreateNew, number, card.number, card.branch);
    if (!capture) return;
    capture->box(QStringLiteral("IndentNo"))->setText(number);
    capture->box(QStringLiteral("OrderDate"))
            ->setText(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    capture->box(QStringLiteral("ExchangeRate"))->setText(QStringLiteral("1"));
    capture->SuppCode_DblClick();
}

SalesAgents *AddExistingSupplierOrder(JobCard &card)
{
    return openOrderList(card.context(), ListKind::AddSuppliersOrdersToJobCard, JobOrderList::Unassigned,
                         std::nullopt);
}

SalesAgents *RemoveSupplierOrder(JobCard &card)
{
    return openOrderList(card.context(), ListKind::SuppliersOrdersForJobCard, JobOrderList::OfCard,
                         keys::jobs::RemoveSuppliersOrderTag.toString());
}

SalesAgents *EditSupplierOrders(JobCard &card)
{
    return openOrderList(card.context(), ListKind::SuppliersOrdersForJobCard, JobOrderList::OfCard, QString());
}

SalesAgents *IssueSupplierOrder(JobCard &card)
{
    return openOrderList(card.context(), ListKind::IssueSuppliersOrderForJobCard, JobOrderList::NotIssued,
                         std::nullopt);
}

void PrintSupplierOrderList(JobCard &form)
{
    const JobCardContext card = form.context();
    PrintJobSupplierOrdersList(PrimaryDBPtr(), card.company, card.number);
}

void registerJobOrderRows()
{
    const QString instance = listKindInfo(ListKind::SuppliersOrdersForJobCard).instance.toString();
    const auto row = [&](ListKind kind, const QString &tag, AfterPick after,
                         std::function<void(QWidget *, const QString &orderNo)> steps) {
        addListRow(kind, {tag, instance, TagClear::None,
                          [steps = std::move(steps)](QWidget *t, const ListSelection &s) { steps(t, s.column(0)); },
                          after, QString()});
    };
    row(ListKind::AddSuppliersOrdersToJobCard, kAnyTag, AfterPick::Stays, [](QWidget *list, const QString &order) {
        if (Msg::show(JobMessages::confirmReassignOrder(order)) != vbYes) return;
        const JobCardContext &card = orderListCard();
        // A failed step says why (its own message), then that the order was not assigned.
        if (const std::optional<MsgRequest> failed = AssignOrderToJobCard(PrimaryDB(), card.company, card.number, order)) {
            Msg::show(*failed);
            Msg::show(JobMessages::unableToAssignOrder());
            return;
        }
        Msg::show(JobMessages::orderAssigned());
        closeList(list);
    });
    row(ListKind::SuppliersOrdersForJobCard, keys::jobs::RemoveSuppliersOrderTag.toString(), AfterPick::Stays,
        [](QWidget *list, const QString &order) {
            const JobCardContext &card = orderListCard();
            const RemoveOrderResult result = RemoveOrderFromJobCard(PrimaryDB(), card.company, card.number, order);
            Msg::show(result.message);
            if (result.removed) closeList(list);
        });
    row(ListKind::SuppliersOrdersForJobCard, kAnyTag, AfterPick::Hide, [](QWidget *, const QString &order) {
        const JobCardContext card = orderListCard();
        const std::shared_ptr<Database> db = PrimaryDBPtr();
        PurchOrderSelection::retrieveForJobCard(db, OrderView::ContinueCreate, order, card.number,
                                                jobOrderBranch(*db, card.company, order, card.branch));
    });
    row(ListKind::IssueSuppliersOrderForJobCard, kAnyTag, AfterPick::Stays, [](QWidget *list, const QString &order) {
        if (Msg::show(JobMessages::confirmIssueGoods(order)) != vbYes) return;
        const JobCardContext card = orderListCard();
        // The card's window, when it still shows the card, is saved or left
        // first; a card no longer on screen has nothing to save.
        JobCardOrder issue;
        JobCard *form = JobCard::openForm();
        if (form && form->context().number == card.number) {
            issue = form->orderToIssue(order);
        } else {
            issue = {card.number, card.customer, card.branch, order, [] { return true; }, [] {}};
        }
        QPointer<QWidget> guard(list);
        // Shown on the order's batch, or refused for want of the right to
        // issue stock (whose refusal has been shown): the list has done its part.
        const IssueOrderResult result = Issues::IssueOrderToJobCard(PrimaryDBPtr(), issue);
        if (result == IssueOrderResult::Shown || result == IssueOrderResult::Refused) {
            closeList(guard);
            return;
        }
        Msg::show(JobMessages::unableToIssueOrder());
    });
}
