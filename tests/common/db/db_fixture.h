#pragma once
// A small company-like database for the layer's tests, declared with the
// schema's type vocabulary and named constraints.

#include "tav_test.h"

#include "db/database.h"
#include "db/transaction.h"
#include "db/workspace.h"

#include <memory>

inline const char *kDbTestSchema = R"SQL(
CREATE TABLE Customers (
  CompanyCode TEXT(2) NOT NULL COLLATE NOCASE,
  Code TEXT(10) NOT NULL COLLATE NOCASE CONSTRAINT len_Code CHECK (length([Code]) <= 10) CONSTRAINT nz_Code CHECK ([Code] <> ''),
  Name TEXT(30) COLLATE NOCASE,
  Balance CURRENCY NOT NULL DEFAULT 0,
  Active BOOLEAN NOT NULL DEFAULT 1,
  Opened DATETIME,
  Discount DOUBLE NOT NULL DEFAULT 0,
  Visits LONG NOT NULL DEFAULT 0,
  Notes LONGTEXT,
  Small SMALLINT NOT NULL DEFAULT 0,
  Flag BYTE NOT NULL DEFAULT 0,
  Rate SINGLE NOT NULL DEFAULT 0,
  Town TEXT(20) NOT NULL DEFAULT 'Nowhere' COLLATE NOCASE,
  CONSTRAINT len_Name CHECK (length([Name]) <= 30),
  CONSTRAINT [len_Town] CHECK (length([Town]) <= 20),
  PRIMARY KEY (CompanyCode, Code)
);
CREATE TABLE Counters (Name TEXT(20) NOT NULL PRIMARY KEY COLLATE NOCASE, Value LONG NOT NULL DEFAULT 0);
INSERT INTO Counters (Name, Value) VALUES ('Doc', 0);
CREATE TABLE Reserved (Number LONG NOT NULL UNIQUE, Pid LONG NOT NULL);
CREATE TABLE Accounts (Code TEXT(10) NOT NULL PRIMARY KEY COLLATE NOCASE, Balance CURRENCY NOT NULL DEFAULT 0);
INSERT INTO Accounts (Code, Balance) VALUES ('A', 100), ('B', 200), ('C', 300.5);
)SQL";

class DbTest : public TavTest {
protected:
    // A new database file with the test schema.
    std::shared_ptr<Database> createDb(const QString &name = QStringLiteral("company.db"))
    {
        OpenOptions o;
        o.create = true;
        auto db = ws.openDatabase(tempPath(name), o);
        db->executeScript(QString::fromUtf8(kDbTestSchema));
        return db;
    }

    // Every row of every table, in a fixed order, as text: "the file as it was".
    static QString dump(Database &db)
    {
        QString out;
        Statement tables(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (tables.step()) {
            const QString table = tables.readText(0);
            out += QStringLiteral("[%1]\n").arg(table);
            Statement rows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2").arg(table));
            while (rows.step()) {
                for (int i = 0; i < rows.columnCount(); ++i) out += rows.readText(i) + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }

    Workspace ws;
};

// Runs fn and returns the number of the TavError it raised, 0 when none.
template <class F> long errorNumberOf(F &&fn)
{
    try {
        fn();
    } catch (const TavError &e) {
        return e.number();
    }
    return 0;
}
