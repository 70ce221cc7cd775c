#include "setup/forms/SetupSteps.h"

#include "setup/forms/AccSetup.h"
#include "setup/forms/CompanyDetails.h"
#include "setup/forms/TakeOnMenu.h"
#include "setup/forms/UserAccess.h"

#include "masters/core/MasterRecords.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/keys.h"

#include "db/database.h"

namespace {

void accountRows()
{
    for (const keys::ledger::DefaultAccountKey &k : keys::ledger::DefaultAccountKeys) {
        PickRow row;
        row.tag = k.key.toString();
        row.target = keys::mainmenu::AccSetupForm.toString();
        const QString key = row.tag;
        row.steps = [key](QWidget *t, const PickSelection &s) {
            if (auto *form = qobject_cast<AccSetup *>(t)) form->pickAccount(key, s.code);
        };
        row.focus = k.textBox.toString();
        addPickRow(keys::picklists::GeneralLedgerCaption, std::move(row));
    }
}

// The set-up list holds the company's rows with their ID first: the row is found by that key.
QString setupBranchOf(const ListSelection &s)
{
    bool ok = false;
    const qint64 id = s.column(0).toLongLong(&ok);
    if (ok) {
        const Variant b = PrimaryDB().scalar(
                QStringLiteral("SELECT BranchCode FROM [Company Setup] WHERE ID = ? AND CompanyCode = ?"),
                {Variant(id), Variant(programState().CurrentCompanyCode)});
        if (!b.isNull()) return b.toText();
    }
    return s.column(2);
}

void branchRows()
{
    ListRow setup;
    setup.tag = keys::branches::CompanySetupTag.toString();
    setup.target = keys::mainmenu::CompanyDetailsForm.toString();
    // The list keeps its caller: a second pick shows another branch.
    setup.clear = TagClear::None;
    setup.steps = [](QWidget *t, const ListSelection &s) {
        if (auto *form = qobject_cast<CompanyDetails *>(t)) form->showBranch(setupBranchOf(s));
    };
    setup.after = AfterPick::Minimise;
    // The clerk goes on from the branch box of the branch now shown.
    setup.focus = QStringLiteral("BranchCode");
    addListRow(ListKind::SelectBranch, std::move(setup));

    ListRow access;
    access.tag = QStringLiteral("UserAccess");
    access.target = QStringLiteral("UserAccess");
    access.clear = TagClear::First;
    access.steps = [](QWidget *t, const ListSelection &s) {
        auto *form = qobject_cast<UserAccess *>(t);
        if (!form) return;
        form->setBranch(s.column(0));
        pickrow::write(form, u"Branchname", s.column(1));
        if (!form->userName().trimmed().isEmpty()) form->FindUser(form->userName(), s.column(0));
    };
    access.after = AfterPick::Minimise;
    access.focus = QStringLiteral("UserAccess");
    addListRow(ListKind::SelectBranch, std::move(access));

    ListRow user;
    user.tag = kAnyTag;
    user.target = QStringLiteral("UserAccess");
    user.steps = [](QWidget *t, const ListSelection &s) {
        auto *form = qobject_cast<UserAccess *>(t);
        if (!form) return;
        form->setUser(s.column(0));
        // A user chosen from the list is shown at the main branch, whatever
        // branch the window showed; its other branches by their rows.
        form->setBranch(MainBranchCode);
        form->FindUser(s.column(0), MainBranchCode);
    };
    user.after = AfterPick::Minimise;
    addListRow(ListKind::SelectUser, std::move(user));
}

} // namespace

void installSetupSteps()
{
    accountRows();
    branchRows();
    // The company details and accounts set-up windows' "&Take On".
    takeOnMenuOpener() = [] { TakeOnMenu::instance(PrimaryDBPtr(), true); };
    // A user just made is shown in the user access window when it is open.
    auto previous = afterCreateHook();
    afterCreateHook() = [previous](const NewRecordRequest &request, const NewRecordResult &result) {
        const bool goOn = previous ? previous(request, result) : true;
        if (request.kind == MasterRecordKind::User && result.created)
            if (UserAccess *form = UserAccess::instance()) {
                const QString branch = NormaliseBranchCode(request.branchCode);
                form->setUser(request.code);
                form->setBranch(branch);
                form->FindUser(request.code, branch);
            }
        return goOn;
    };
}
