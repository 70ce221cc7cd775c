// A pick in the branch list, with the rows of its callers' windows installed:
// for each caller key, whether the list forgets its caller (its Tag, so that a
// second pick in the restored list does nothing) or keeps it (a second pick
// writes again), and how the list is put away.

#include "tav_test.h"

#include "cashbook/forms/CashBookPickRows.h"
#include "jobs/forms/JobSteps.h"
#include "ledger/forms/LedgerSteps.h"
#include "picklists/forms/list_dispatch.h"
#include "purchasing/forms/PurchaseOrderRows.h"
#include "serials/forms/SerialNumbers.h"
#include "setup/forms/SetupSteps.h"

#include "ui/FormRegistry.h"

#include <QLineEdit>
#include <QPointer>

namespace {

using BranchListRowsTest = TavTest;

// A window standing in for a caller, with the branch boxes the rows write into.
QWidget *branchCallerStandIn(const char *instance)
{
    auto *w = new QWidget;
    for (const char *box : {"BranchCode", "Branchname", "BranchName", "DrsBranchCode", "DrsBranchName",
                            "StkBranchCode", "StkBranchName", "txt_BranchCode", "CodeSelect", "JobCardNo"}) {
        auto *e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(box));
    }
    FormRegistry::global().adopt(QString::fromLatin1(instance), w);
    return w;
}

TEST_F(BranchListRowsTest, EachCallerKeyClearsOrKeepsTheTagAndTheListIsMinimised)
{
    installSetupSteps();
    registerCashBookPickRows();
    registerPurchaseOrderRows();
    installJobSteps();
    installLedgerSteps();
    installSerialRegister();
    const struct {
        const char *key;
        const char *target;
        bool clearsTag;
    } cases[] = {
            {"UserAccess", "UserAccess", true},
            {"Cashbook", "CashBook", true},
            {"Journal", "JournalForm", true},
            {"CompanySetup", "CompanyDetails", false},
            {"Select Purchase Orders", "PurchOrderSelectIon", false},
            {"Select Job Card(s)", "JobCardSelect", false},
            {"Bank Reconciliation", "Reconcile", false},
            {"Creditors Reconciliation", "Reconcile", false},
            {"SerialNumbers", "SerialNumbers", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QPointer<QWidget> caller = branchCallerStandIn(c.target);
        bool cleared = false;
        std::optional<AfterPick> after;
        ListSide side;
        side.caption = QStringLiteral("Select Branch");
        side.tag = QString::fromLatin1(c.key);
        side.clearTag = [&cleared] { cleared = true; };
        side.after = [&after](AfterPick a) { after = a; };
        ListSelection selection;
        selection.caption = side.caption;
        selection.columnTexts = {QStringLiteral("001"), QStringLiteral("North")};
        EXPECT_EQ(dispatchListPick(side, selection), ListOutcome::Handled);
        EXPECT_EQ(cleared, c.clearsTag);
        EXPECT_EQ(after, AfterPick::Minimise);
        delete caller.data();
    }
}

} // namespace
