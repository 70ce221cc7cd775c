#pragma once
// The pick lists' searches and the type-ahead completion of code boxes.
//
// locateFirstAtOrAfter finds, in a list ordered by company, branch and then a
// field, the first record whose field is at or after the text: company by
// company and branch by branch, the first record of each (company, branch)
// group at or after the text, so the code search of a list whose branch 000
// holds A1 and Z1 and whose branch 001 holds N1 finds Z1 for "N". It works
// group by group through the recordset's own finds (bound values, index seeks),
// so its cost does not grow with the list's length, and it sees only the rows
// of the recordset (a filtered stock list included). Texts holding ', " or ;
// are searched like any other.

#include "db/recordset.h"

#include <QString>
#include <optional>

// The bookmark of the first record in rs's order (CompanyCode, BranchCode,
// then orderField) whose searchField is >= text, or none. rs is not moved.
std::optional<Bookmark> locateFirstAtOrAfter(Recordset &rs, const QString &orderField, const QString &text);
// The first record in rs's own order whose field is >= text (lists in another
// order: the clothing styles, the supplier equivalents by name).
std::optional<Bookmark> locateInListOrder(Recordset &rs, const QString &field, const QString &text);

// The master kinds of the type-ahead.
enum class MasterKind { Debtors, Creditors, GeneralLedger, Stock };
std::optional<MasterKind> masterKindOf(const QString &kind); // "Debtors", "Creditors", "GeneralLedger", "Stock"

// The record of exactly this code (trimmed; letter case ignored, as the
// database compares) in the company: in the given branch when it holds one,
// else in the lowest of the company's other branches that does; none when no
// branch does. The branch is normalised.
struct MasterCodeHit {
    QString code;   // as stored
    QString branch; // the branch that holds it
};
std::optional<MasterCodeHit> exactMasterCode(Database &db, MasterKind kind, const QString &companyCode,
                                             const QString &branch, const QString &code);

// The completion of a typed code: the code itself when it exists exactly in
// the company (the branch first, then another branch: exactMasterCode);
// else the lowest code of the company and branch that starts with the trimmed
// text (letter case ignored, as the database compares), whatever order the
// pick lists are in; none when there is none (or the text is blank). The
// branch is normalised (blank gives "000", "1" gives "001").
std::optional<QString> completeMasterCode(Database &db, MasterKind kind, const QString &companyCode,
                                          const QString &branch, const QString &typed);

// The code search of a master list in code order: the record of exactly the
// typed code in the company when the list holds it (exactMasterCode: the
// branch first, then the lowest other branch), else locateFirstAtOrAfter on
// "Code". rs is not moved.
std::optional<Bookmark> locateCode(Recordset &rs, MasterKind kind, const QString &companyCode, const QString &branch,
                                   const QString &typed);

// What a completed box shows: the whole code, with the characters after the
// typed length selected (none when the code is no longer than that).
struct Completion {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};
std::optional<Completion> autoComplete(Database &db, MasterKind kind, const QString &companyCode, const QString &branch,
                                       const QString &boxText);
