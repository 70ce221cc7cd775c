#pragma once
// The login's procedures, without any window or box: the first-user check run
// when the login window loads, and the check of a typed user name and password.
//
// User names are matched without regard to case over the whole of Unicode
// ("émile" finds "Émile", composed or not): SQLite's NOCASE folds ASCII letters
// only, so the company's Users rows are read and compared here.
//
// A failure of the database (a damaged or missing Users table) is raised as the
// layer's TavError with the database file attached (TavError::file), for the
// window to hand to HandleError.

#include "errors/message_sink.h"

#include <QString>
#include <optional>

class Database;

// What a login attempt gives: the user, or the refusal to show.
struct LoginResult {
    // The refusal ("Invalid Login!"): no user of that name in the company, or a
    // wrong password. Empty when the login is accepted.
    std::optional<MsgRequest> refusal;
    // The run's user name: the name as typed, upper-cased.
    QString userName;
    // The matching row's name as stored and its branch.
    QString storedName;
    QString branchCode;
    // The rights string of the matching row ("-1" / " 0" per right).
    QString rights;

    bool accepted() const { return !refusal.has_value(); }
};

// Checks a login to companyCode (already normalised, "00"). The user is the
// company's first row, in branch order, whose name equals typedName without
// regard to case; the typed password (upper-cased) must match that row's stored
// hash (a Null password never matches).
LoginResult CheckLogin(Database &db, const QString &companyCode, const QString &typedName,
                       const QString &typedPassword);

// True when two user names are the same without regard to case (Unicode case
// folding of the composed forms).
bool SameUserName(const QString &a, const QString &b);

// The user's name as the company's Users rows hold it: the name of the first
// row, in the login's order (branch, then name), that is the same as `name`
// without regard to case (SameUserName). The session keeps the name the clerk
// typed, upper-cased; the database's own comparison folds ASCII letters only,
// so a row is looked up by this spelling. `name` itself when no row holds it.
// With a branch, the company's rows of that branch only.
QString StoredUserName(Database &db, const QString &companyCode, const QString &name,
                       const std::optional<QString> &branchCode = std::nullopt);

// The first-user check of the login window's load. An empty Users table gets the
// first user ("vole" with the password "vole", rights 1 to 44, in companyCode;
// the branch takes the table's default) and the "First Time Login" message is
// returned; so it is while the table's only row is the first user with its first
// password. No value otherwise.
std::optional<MsgRequest> FirstUserCheck(Database &db, const QString &companyCode);

// Creates the first user in companyCode (normalised), as FirstUserCheck does on an empty table.
void CreateFirstUser(Database &db, const QString &companyCode);
