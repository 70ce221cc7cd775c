#pragma once
// Branch codes and names, and the entries of the lookup combos.
//
// A branch code is normalised as everywhere (NormaliseBranchCode: blanks
// trimmed, blank gives "000", shorter codes left-padded with "0"; here "All"
// also gives "000"), and its name read from the company's [Company Setup] row
// of that branch. Nothing is moved: no shared cursor stands on the branch.

#include <QString>
#include <QStringList>
#include <memory>

class Database;

struct BranchLookup {
    QString code;       // the normalised code
    QString name;       // Branchname ("" for Null, or when not found)
    bool found = false; // the company has the branch
};
BranchLookup lookupBranch(std::shared_ptr<Database> db, const QString &companyCode, const QString &code);

// The lookup combos: "*" and then every entry (NonBlankText: a Null or blank
// entry is " ") of customer areas, customer categories, departments and sales
// agents, in their order.
enum class LookupCombo { Areas, Categories, Departments, SalesAgents };
QStringList lookupComboEntries(Database &db, LookupCombo which);
