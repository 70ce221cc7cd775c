#include "cashbook/forms/CashBookPickRows.h"

#include "cashbook/forms/CashBook.h"

#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

namespace kp = keys::picklists;

void registerCashBookPickRows()
{
    const std::pair<const char *, const char *> windows[] = {{"Cashbook", "CashBook"}, {"Journal", "JournalForm"}};
    for (const auto &[caller, instance] : windows) {
        PickRow ledger;
        ledger.tag = QString::fromLatin1(caller);
        ledger.target = QString::fromLatin1(instance);
        ledger.steps = [](QWidget *t, const PickSelection &s) {
            if (auto *form = qobject_cast<CashBook *>(t)) form->pickLedger(s.code, s.name);
        };
        ledger.focus = QStringLiteral("LedgerCode");
        addPickRow(kp::GeneralLedgerCaption, std::move(ledger));

        for (QStringView caption : {kp::CustomersCaption, kp::SuppliersCaption}) {
            PickRow account;
            account.tag = QString::fromLatin1(caller);
            account.target = QString::fromLatin1(instance);
            account.steps = [](QWidget *t, const PickSelection &s) {
                if (auto *form = qobject_cast<CashBook *>(t)) form->pickSubAccount(s.code, s.name);
            };
            account.focus = QStringLiteral("SubAccCode");
            addPickRow(caption, std::move(account));
        }

        // The branch pick is taken once: the list forgets its caller.
        addListRow(ListKind::SelectBranch,
                   {QString::fromLatin1(caller), QString::fromLatin1(instance), TagClear::First,
                    [](QWidget *t, const ListSelection &s) {
                        if (auto *form = qobject_cast<CashBook *>(t)) form->pickBranch(s.column(0), s.column(1));
                    },
                    AfterPick::Minimise, QStringLiteral("BranchCode")});
    }

    // The VAT window's two keys ("CashBookVatBank", "CashBookVatDiscount") have
    // no row: a choice in the General Ledger list with either does nothing and
    // the list stays; that window takes an account dropped from the list.
}
