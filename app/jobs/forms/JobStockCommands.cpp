#include "jobs/forms/JobStockCommands.h"

#include "jobs/core/JobStockReturn.h"
#include "jobs/forms/JobCard.h"
#include "jobs/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "stock/forms/Issues.h"
#include "stock/messages.h"

#include "base/tav_error.h"
#include "errors/handle_error.h"
#include "ui/GridRowCommit.h"
#include "ui/msg.h"

namespace {

// Yes: the card saved (false when it was not); No: the card closed unsaved.
bool saveOrUnload(JobCard &card, int answer)
{
    if (answer == vbYes) return card.save() == SaveResult::Saved;
    card.unloadUnsaved();
    return true;
}

} // namespace

void IssueToJobCard(JobCard &card)
{
    const JobCardContext c = card.context();
    const int answer = Msg::show(StockMessages::confirmExitJobCard());
    if (answer == vbCancel) return;
    if (!HasAccess(28, true)) return;
    if (!saveOrUnload(card, answer)) return;
    Issues::openForJobCard(PrimaryDBPtr(), c.number, c.customer, c.branch);
}

void ReturnToStock(JobCard &card)
{
    const JobCardContext c = card.context();
    const std::vector<long long> chosen = card.chosenLineIds();
    const int answer = Msg::show(StockMessages::confirmExitJobCard());
    if (answer == vbCancel) return;
    const QString reference = Msg::input(QStringLiteral("Enter Goods Received Number"),
                                         QStringLiteral("Goods Receipt number to receive these goods back into stock"))
                                      .value_or(QString())
                                      .trimmed();
    // A reference longer than the receipts window's box would be cut there,
    // and the batch written under it never called up.
    if (reference.isEmpty() || reference.size() > Issues::kReferenceLength) {
        Msg::show(JobMessages::invalidGoodsReceivedReference());
        return;
    }
    if (!HasAccess(29, true)) return;
    // Saving the card keeps a line still being typed: it is written first, so
    // that the batch returns the chosen lines as the card will keep them (not
    // saving drops the typing, and the lines as stored are what the card keeps).
    if (answer == vbYes && !writeTypedRowNow(card.grid())) return;
    Database &db = PrimaryDB();
    const ReceiptsBatchKey key{programState().CurrentCompanyCode, reference, c.branch,
                               programState().CurrentUserName};
    // Each line goes back to the branch it was issued from; the window opens
    // where the lines go (the card's branch when some go there).
    QString receivingBranch = c.branch;
    try {
        const std::vector<JobReturnLine> lines = readJobReturnLines(db, key.company, chosen);
        for (const JobReturnLine &l : lines)
            if (!l.stockLinked) Msg::show(JobMessages::nonStockItemSelected());
        writeJobReturnBatch(db, key, lines);
        receivingBranch = jobReturnWindowBranch(lines, c.branch);
    } catch (const TavError &e) {
        HandleError(e.number(), e.description(), QStringLiteral("ReturnToStock"));
        return;
    }
    if (!saveOrUnload(card, answer)) return;
    Issues::openJobReturn(PrimaryDBPtr(), c.number, c.customer, receivingBranch, reference);
}
