#include "picklists/forms/Branches.h"

#include "picklists/core/Branches.h"
#include "picklists/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "errors/trap.h"
#include "ui/msg.h"

#include <QComboBox>

QString GetBranchName(QString &code) { return GetBranchName(PrimaryDBPtr(), programState().CurrentCompanyCode, code); }

QString GetBranchName(const std::shared_ptr<Database> &db, const QString &companyCode, QString &code)
{
    const BranchLookup found = lookupBranch(db, companyCode, code);
    code = found.code;
    if (!found.found) {
        Msg::show(PickListMessages::invalidBranchCode(found.code));
        return QString();
    }
    return found.name;
}

namespace {

void fillCombo(QComboBox *combo, LookupCombo which, const QString &location)
{
    if (!combo) return;
    trap(location, [&] {
        const QStringList entries = lookupComboEntries(PrimaryDB(), which);
        combo->clear();
        combo->addItems(entries);
    });
}

} // namespace

void InitDrsArea(QComboBox *combo) { fillCombo(combo, LookupCombo::Areas, QStringLiteral("InitDrsArea")); }
void InitDrsCategory(QComboBox *combo) { fillCombo(combo, LookupCombo::Categories, QStringLiteral("InitDrsCategory")); }
void InitDrsDepartment(QComboBox *combo)
{
    fillCombo(combo, LookupCombo::Departments, QStringLiteral("InitDrsDepartment"));
}
void InitDrsRep(QComboBox *combo) { fillCombo(combo, LookupCombo::SalesAgents, QStringLiteral("InitDrsRep")); }
