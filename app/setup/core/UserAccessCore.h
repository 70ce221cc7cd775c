#pragma once
// Users and their rights, as the user access window keeps them.
//
// A Users row is one user at one branch of one company (key CompanyCode,
// UserName, BranchCode); its 45 right columns follow the rights catalogue
// (shell/core/UserRights.h). The window shows 42 of them as check boxes in six
// frames: UserAccessCatalogue gives each shown right its box, caption and
// frame (the box order is not the right order: every operation goes through
// the catalogue). Rights 16, 30 and 31 have no box and are never written here.
//
// Every statement is scoped to the current company: a user of the same name
// in another company is a different user. Passwords are stored as hashes
// (PasswordHash): apply-to-all writes the typed password's hash, or keeps the
// current hash when the password box is empty.

#include "shell/core/UserRights.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

enum class RightsFrame { Customers, Suppliers, GeneralLedger, Stock, Setup, JobCosting };

struct UserAccessBox {
    int box;            // the check box's index (0..42, no 32)
    Right right;        // the right it shows
    const char16_t *caption;
    RightsFrame frame;
};

inline constexpr int kUserAccessBoxCount = 42;

// The 42 boxes in box order.
const std::array<UserAccessBox, kUserAccessBoxCount> &UserAccessCatalogue();
// The entry of a box index; nullptr for 32 or an index outside 0..42.
const UserAccessBox *userAccessBox(int box);
// The frame's object name and caption ("DebtorsFrame", "&Customers", ...).
QString rightsFrameName(RightsFrame frame);
QString rightsFrameCaption(RightsFrame frame);

struct UserKey {
    QString company;
    QString user;
    QString branch;
};

// The rights of a user's row, by box index (true: granted); none when the row does not exist.
struct UserRow {
    std::int64_t rowId = 0;
    QString userName;             // the name as stored (the key may spell it in another case)
    std::array<bool, 43> boxes{}; // indexed by box; 32 always false
};
// The user name is matched as the login matches it, case aside over all of
// Unicode; so are the rows apply-to-all and the all-branches delete act on.
std::optional<UserRow> findUser(Database &db, const UserKey &key);

// Writes one right of the user's row; false when the row does not exist or the box has no right.
bool markSelected(Database &db, const UserKey &key, int box, bool granted);

// Writes the password (its hash; the row's current hash when typedPassword is
// empty) and the 42 shown rights of the boxes to every row of the user name in
// the company, in one transaction. The rows written. Throws TavError, writing
// nothing, when no password is typed and the shown row is gone, or when no row
// of the user name is left in the company.
int applyAccessToAllBranches(Database &db, const UserKey &shown, const QString &typedPassword,
                             const std::array<bool, 43> &boxes);

// Deletes the user's row at the branch, or (allBranches) every row of the user
// name in the company. The rows deleted.
int deleteUser(Database &db, const UserKey &key, bool allBranches);

// The company's users, by name and branch (for the window after a delete).
std::vector<UserKey> companyUsers(Database &db, const QString &company);

// The number of the company's rows that hold the user-access right (40).
int userAccessHolders(Database &db, const QString &company);
