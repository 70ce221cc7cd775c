#pragma once
// The branches of a company: its rows of [Company Setup], one per branch.
// Values in, a result or a refusal out; nothing here shows a box.
//
//  - createBranch: the code trimmed and normalised ("2" is "002"); a code the
//    company has is refused ("This item already exists in this company!",
//    "Attempted Duplication Of Item"), also when another clerk adds it at the
//    same moment (the unique key's 3022). The new row takes the company's
//    details, default accounts and settings from the company's main branch
//    "000" (else its lowest branch), the name typed, and starts with its
//    invoice, credit-note, sales-order and purchase-order counters at 0; every
//    other column takes its default. One BEGIN IMMEDIATE transaction.
//  - deleteBranch: in one BEGIN IMMEDIATE transaction, the row by ID and
//    company (gone: the no-record message), the main branch refused ("Cannot
//    delete the main branch of a company!"), a branch with any row of the
//    company in a table that has CompanyCode and BranchCode (customers,
//    transactions, stock, users, ...) refused ("Cannot delete this branch as
//    it is still in use!"), then the delete of that one row.
//  - renameBranch: the answer trimmed; a blank answer changes nothing and
//    refuses nothing; only the company's row of that ID is renamed; a name the
//    field cannot hold (3163) gives "Unable To Update Name".
//  - renameCompany: the same rules for the company's name, written on every
//    set-up row of the company (its branches print the one name).

#include "errors/message_sink.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class Database;

struct BranchChange {
    bool changed = false;
    std::optional<MsgRequest> refusal; // why nothing changed, when there is a reason to say
    QString branchCode;                // the normalised code of the branch concerned
};

BranchChange createBranch(Database &db, const QString &companyCode, const QString &branchCode, const QString &name);
BranchChange deleteBranch(Database &db, const QString &companyCode, std::int64_t id);
BranchChange renameBranch(Database &db, const QString &companyCode, std::int64_t id, const QString &newName);
BranchChange renameCompany(Database &db, const QString &companyCode, const QString &newName);

// The tables of the database that have both a CompanyCode and a BranchCode
// column, [Company Setup] itself left out, in name order.
QStringList branchScopedTables(Database &db);
// The first of those tables holding a row of the company's branch ("" when none).
QString tableUsingBranch(Database &db, const QString &companyCode, const QString &branchCode);
