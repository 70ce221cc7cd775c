// The purchase order window's commands on a loaded indent: receiving it into
// stock, its purchase journal, and the order and costing printouts. The
// window asks and shows; the procedures (core/OrderReceiving,
// core/PurchaseJournal, reports/purchase_order_prints) read and write.

#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"
#include "purchasing/keys.h"

#include "purchasing/core/HeaderDates.h"
#include "purchasing/core/OrderReceiving.h"
#include "purchasing/core/PurchaseJournal.h"
#include "purchasing/messages.h"
#include "purchasing/reports/purchase_order_prints.h"

#include "cashbook/forms/CashBook.h"
#include "shell/core/program_state.h"

#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"

#include <QLineEdit>
#include <QPushButton>

bool PurchOrdCapture::costBeforePosting()
{
    // The Cost button's own run, when the window offers it, so that every
    // line's landed cost is current; a refused or failed run writes nothing
    // and stops the posting.
    auto *cost = findChild<QPushButton *>(QStringLiteral("Cost"));
    return !cost || !cost->isEnabled() || costLines(true);
}

void PurchOrdCapture::Receive_Click()
{
    // The key the lines were called up by, not the selection window's option
    // as it stands now: lines of an order called up by its number (perhaps of
    // several indents) are not received because Indent Number was chosen since.
    if (m_selection.key != OrderKey::IndentNo) {
        Msg::show(PurchasingMessages::mustCallUpByIndent());
        return;
    }
    if (Msg::show(PurchasingMessages::confirmReceiveGoods()) != vbYes) return;
    if (!m_model->submitRow()) return;
    ReceiveRequest request;
    request.company = programState().CurrentCompanyCode;
    request.receivedDate = box(QStringLiteral("ReceivedDate"))->text();
    request.lines = loadedLineIds();
    request.type = m_selection.type;
    // A refusal names a column as the grid heads it.
    for (const GridColumn &c : m_model->columns())
        if (!c.field.isEmpty()) request.headings.emplace(c.field, c.heading.isEmpty() ? c.field : c.heading);
    if (request.lines.empty()) {
        Msg::show(PurchasingMessages::noOrderToReceive());
        return;
    }
    // The date first, so that a missing one stops before the costing.
    if (!headerDate(request.receivedDate)) {
        Msg::show(PurchasingMessages::noReceivedDate());
        return;
    }
    if (!costBeforePosting()) return;

    const ReceiptCheck check = checkReceipt(*m_db, request);
    if (check.refusal) {
        Msg::show(*check.refusal);
        return;
    }
    ReceiptAnswers answers;
    for (const ReceiptLineNote &line : check.alreadyReceived)
        if (Msg::show(PurchasingMessages::itemAlreadyReceived(line.stockCode, line.description)) != vbYes) return;
    if (!check.alreadyReceived.empty()) {
        if (Msg::show(PurchasingMessages::receiveAgain()) != vbYes) return;
        for (const ReceiptLineNote &line : check.alreadyReceived) answers.receiveAgain.insert(line.line);
    }
    for (const MsgRequest &warning : check.warnings) Msg::show(warning);
    for (const std::int64_t line : check.shortLines)
        if (Msg::show(PurchasingMessages::placeBalanceOnBackOrder()) == vbYes) answers.backOrderLines.insert(line);

    const ReceiptOutcome outcome = postReceipt(*m_db, request, answers);
    if (!outcome.posted()) {
        Msg::show(*outcome.refusal);
        return;
    }
    m_lines->requery();
    m_model->refresh();
    close();
    Msg::show(PurchasingMessages::receiptSuccessful());
}

void PurchOrdCapture::BuildAccountsScreen()
{
    if (!m_model->submitRow()) return;
    JournalRequest request;
    request.company = programState().CurrentCompanyCode;
    request.indentNo = box(QStringLiteral("IndentNo"))->text();
    request.receivedDate = box(QStringLiteral("ReceivedDate"))->text();
    request.supplierReference = box(QStringLiteral("SupplierReference"))->text();
    request.lines = loadedLineIds();
    if (const std::optional<MsgRequest> refusal = journalPreconditions(request)) {
        Msg::show(*refusal);
        return;
    }
    // The indent is costed first in every view, the create view included
    // (an order continued by its indent number builds its journal from Place
    // Order), so that the journal carries the landed costs of the boxes now.
    if (!costLines(true)) return;
    const JournalBuild build = ::BuildAccountsScreen(*m_db, request);
    for (const MsgRequest &question : build.alreadyUpdated)
        if (Msg::show(question) != vbYes) return;
    if (build.refusal) {
        Msg::show(*build.refusal);
        return;
    }
    const PurchaseJournal &j = build.journal;
    // Lines already updated were posted again only with the clerk's Yes above,
    // which covers those lines alone.
    CashBook::openPurchaseJournal(
            m_db, j.lines, j.entryDate,
            {{j.branch, QString(), j.orderLines, !build.alreadyUpdated.empty(), build.alreadyUpdatedLines}});
}

void PurchOrdCapture::ButtonPrint_Click()
{
    const QString orderNo = box(QStringLiteral("OrderNo"))->text().trimmed();
    // Without an order number, the supplier's list is the one the selection
    // window names now: its option and supplier as they stand at the click,
    // whatever the orders on this window were retrieved with.
    const auto *selectionWindow = FormRegistry::global().find<PurchOrderSelection>(
            keys::purchasing::InstanceSelection.toString());
    const std::optional<PurchaseSelection> current =
            selectionWindow ? std::optional(selectionWindow->selection()) : std::nullopt;
    const QString supplier = current ? current->forValue.trimmed() : QString();
    const bool supplierList = orderNo.isEmpty() && current && current->key == OrderKey::Supplier && !supplier.isEmpty();
    if (orderNo.isEmpty() && !supplierList) {
        Msg::show(PurchasingMessages::invalidOrderNumber());
        return;
    }
    if (!m_model->submitRow()) return;
    SavePurchOrderMemo();
    const QString company = programState().CurrentCompanyCode;
    if (supplierList) {
        PrintSupplierOrders(m_db, company, supplier, current->filter);
        return;
    }
    // The header's values reach every line of the order before it prints.
    const HeaderOrderLines order = linesOfHeaderOrder();
    for (const PurchaseOrderAllocation a : {PurchaseOrderAllocation::ExpectedDate, PurchaseOrderAllocation::SuppCode,
                                            PurchaseOrderAllocation::OrderDate, PurchaseOrderAllocation::OrderNo})
        allocateTo(a, order.lines, order.jobCard);
    PrintPurchaseOrder(m_db, company, box(QStringLiteral("OrderNo"))->text());
}

void PurchOrdCapture::PrintCosting_Click()
{
    PrintOrderCosting(m_db, programState().CurrentCompanyCode, box(QStringLiteral("IndentNo"))->text(),
                      m_selection.type);
}
