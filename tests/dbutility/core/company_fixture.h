#pragma once
// A new company database for the utility's procedures, with small helpers
// that add the rows a test needs and read columns back.

#include "tav_test.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "schema/schema_builder.h"

#include <QStringList>
#include <memory>
#include <ostream>

// Failures show texts as texts.

class CompanyFileTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
    }
    void TearDown() override
    {
        db.reset();
        TavTest::TearDown();
    }

    void addCustomer(const QString &code, const QVariant &group = QVariant(), const QString &company = QStringLiteral("00"))
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, GroupOfCompanies) "
                                   "VALUES (?, '000', ?, ?, ?)"),
                    {Variant(company), Variant(code), Variant(QStringLiteral("Customer ") + code),
                     group.isValid() ? Variant(group.toString()) : Variant::null()});
    }
    void addLedgerRow(const QString &code, const QString &desc)
    {
        db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Desc]) VALUES ('00', '000', ?, ?)"),
                    {Variant(code), Variant(desc)});
    }
    // The column's values in rowid order, Null shown as "<null>".
    QStringList column(const QString &table, const QString &col, const QString &order = QStringLiteral("rowid"))
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(sqlName(col), sqlName(table), order));
        while (st.step()) out << (st.isNull(0) ? QStringLiteral("<null>") : st.value(0).toString());
        return out;
    }
    // "LedgName=Code" of every customer, by LedgName.
    QStringList customers()
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT LedgName, Code FROM Debtors ORDER BY LedgName"));
        while (st.step()) out << st.value(0).toText() + QLatin1Char('=') + st.value(1).toText();
        return out;
    }

    QString path;
    std::shared_ptr<Database> db;
};
