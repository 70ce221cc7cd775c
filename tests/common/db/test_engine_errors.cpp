// The one table from SQLite's results to the program's error numbers.

#include "tav_test.h"

#include "db/engine_errors.h"
#include "errors/error_texts.h"

#include <sqlite3.h>

TEST(EngineErrors, MappingTable)
{
    struct Case {
        int rc;
        const char *message;
        EngineContext context;
        long number;
    };
    const Case cases[] = {
            {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: T.Code", EngineContext::Statement, 3022},
            {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: T.Code", EngineContext::Statement, 3022},
            {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: len_Code", EngineContext::Statement, 3163},
            {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: nz_Code", EngineContext::SavingRecord, 3315},
            {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: T.Code", EngineContext::Statement, 3315},
            {SQLITE_BUSY, "database is locked", EngineContext::Statement, 3260},
            {SQLITE_BUSY, "database is locked", EngineContext::SavingRecord, 3186},
            {SQLITE_LOCKED, "database table is locked", EngineContext::Statement, 3260},
            {SQLITE_ERROR, "no such table: Nothing", EngineContext::Statement, 3078},
            {SQLITE_ERROR, "no such column: abc", EngineContext::Statement, 3061},
            {SQLITE_ERROR, "near \"FROM\": syntax error", EngineContext::Statement, 3131},
            {SQLITE_ERROR, "near \"=\": syntax error", EngineContext::Statement, 3075},
            {SQLITE_ERROR, "table T already exists", EngineContext::Statement, 3010},
            {SQLITE_ERROR, "view Q already exists", EngineContext::Statement, 3012},
            {SQLITE_ERROR, "index TA already exists", EngineContext::Statement, 3012},
            {SQLITE_ERROR, "there is already another table or index with this name: T", EngineContext::Statement, 3012},
            {SQLITE_ERROR, "there is already an index named T", EngineContext::Statement, 3012},
            {SQLITE_ERROR, "table \"Debtors\" already exists", EngineContext::Statement, 3010},
            {SQLITE_ERROR, "there is already a table named Parts", EngineContext::Statement, 3012},
            {SQLITE_CANTOPEN, "unable to open database file", EngineContext::Opening, 3024},
            {SQLITE_CANTOPEN, "unable to open database file", EngineContext::Statement, 3051},
            {SQLITE_CORRUPT, "database disk image is malformed", EngineContext::Statement, 3043},
            {SQLITE_NOTADB, "file is not a database", EngineContext::Opening, 3043},
            {SQLITE_READONLY, "attempt to write a readonly database", EngineContext::Statement, 3051},
            {SQLITE_FULL, "database or disk is full", EngineContext::Statement, 3026},
            {SQLITE_FULL, "database or disk is full", EngineContext::SavingRecord, 3026},
            {SQLITE_IOERR_WRITE, "disk I/O error", EngineContext::Statement, 3043},
            // A run-time error raised by one of the layer's SQL functions keeps its number.
            {SQLITE_ERROR, "error 6: Overflow", EngineContext::Statement, 6},
            {SQLITE_ERROR, "error 13: Type mismatch", EngineContext::SavingRecord, 13},
            {SQLITE_ERROR, "no such column: error 6: x", EngineContext::Statement, 3061},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engineErrorNumber(c.rc, QString::fromLatin1(c.message), c.context), c.number) << c.message;
}

TEST(EngineErrors, ErrorCarriesTheTextOfItsNumber)
{
    const TavError e = engineError(SQLITE_CONSTRAINT_UNIQUE, QStringLiteral("UNIQUE constraint failed: T.C"),
                                   EngineContext::Statement, QStringLiteral("INSERT INTO T"));
    EXPECT_EQ(e.number(), 3022);
    EXPECT_EQ(e.description(), errorDescription(3022));
    EXPECT_TRUE(e.source().contains(QStringLiteral("INSERT INTO T")));
}
