#pragma once
// The fixture of the master-record tests: the pick lists' company database
// (companies "00" with branches 000 and 001, "01" with 000; user ANNA of
// company 00) and a few helpers for the rows the cases need.

#include "app/picklists/picklists_fixture.h"

#include <QStringList>

class MastersFixture : public PickListsFixture {
protected:
    qint64 idOf(const char *table, const QString &company, const QString &branch, const QString &code,
                const char *codeField = "Code")
    {
        return db
                ->scalar(QStringLiteral("SELECT ID FROM [%1] WHERE CompanyCode = ? AND BranchCode = ? AND [%2] = ?")
                                 .arg(QString::fromUtf8(table), QString::fromUtf8(codeField)),
                         {Variant(company), Variant(branch), Variant(code)})
                .toLongLong();
    }
    int count(const char *sqlText, const Binds &binds = {}) { return int(scalar(sqlText, binds).toLongLong()); }
};
