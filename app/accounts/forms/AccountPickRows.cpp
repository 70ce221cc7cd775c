#include "accounts/forms/AccountPickRows.h"

#include "accounts/forms/AccountMasterFile.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

namespace {

void masterFileRow(QStringView caption, AccountKind kind)
{
    PickRow row;
    row.tag = keys::customers::MasterFile.toString();
    row.target = AccountMasterFile::instanceName(kind);
    row.clear = TagClear::First;
    row.steps = [](QWidget *target, const PickSelection &s) {
        auto *form = qobject_cast<AccountMasterFile *>(target);
        if (!form) return;
        pickrow::write(target, u"CodeSelect", s.code);
        pickrow::write(target, u"NameSelect", s.name);
        if (!form->positionOn(s.code, s.recordBranch)) form->showStandingAccount();
    };
    row.focus = QStringLiteral("CodeSelect");
    addPickRow(caption, std::move(row));
}

} // namespace

void registerAccountPickRows()
{
    masterFileRow(keys::picklists::CustomersCaption, AccountKind::Customer);
    masterFileRow(keys::picklists::SuppliersCaption, AccountKind::Supplier);
}
