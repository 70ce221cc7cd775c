#pragma once
// The window side of the branch codes and lookup combos.
//
// GetBranchName(code): normalises the code in place (see picklists/core/
// Branches.h) and returns the branch's name in the current company; a branch
// the company lacks shows "Invalid Branch Code" ("Branch - 009 - not found!")
// and gives "". Callers that pass a copy of a box keep the box as typed.
// The second form does the same in the database and company given (a window
// that holds its own database).
//
// InitDrsArea / InitDrsCategory / InitDrsDepartment / InitDrsRep empty the
// combo first, then fill it with "*" and the entries of their table.

#include <QString>

#include <memory>

class Database;
class QComboBox;

QString GetBranchName(QString &code);
QString GetBranchName(const std::shared_ptr<Database> &db, const QString &companyCode, QString &code);

void InitDrsArea(QComboBox *combo);
void InitDrsCategory(QComboBox *combo);
void InitDrsDepartment(QComboBox *combo);
void InitDrsRep(QComboBox *combo);
