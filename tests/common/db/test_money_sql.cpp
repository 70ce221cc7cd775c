// Money in SQL: money_add and money_sum add exactly in ten-thousandths, where
// REAL arithmetic on a CURRENCY column leaves binary residue.

#include "db_fixture.h"

using MoneySqlTest = DbTest;

namespace {

Variant balanceOf(Database &db, const char *code)
{
    return db.scalar(QStringLiteral("SELECT Balance FROM Accounts WHERE Code = ?"), {QString::fromLatin1(code)});
}

} // namespace

TEST_F(MoneySqlTest, ThreeRelativeUpdatesLeaveExactlyZero)
{
    auto db = createDb();
    db->execute(QStringLiteral("UPDATE Accounts SET Balance = 0 WHERE Code IN ('A', 'B')"));
    for (const double step : {0.1, 0.2, -0.3}) {
        db->execute(QStringLiteral("UPDATE Accounts SET Balance = money_add(Balance, ?) WHERE Code = 'A'"), {step});
        db->execute(QStringLiteral("UPDATE Accounts SET Balance = Balance + ? WHERE Code = 'B'"), {step});
    }
    // Exactly zero as stored, so "= 0" finds it and "<> 0" does not.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Balance = 0 FROM Accounts WHERE Code = 'A'")), Variant(1));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Accounts WHERE Code = 'A' AND Balance <> 0")),
              Variant(0));
    EXPECT_EQ(balanceOf(*db, "A"), Variant(Currency(0)));
    // The plain REAL update keeps the residue the functions exist to avoid.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Balance <> 0 FROM Accounts WHERE Code = 'B'")), Variant(1));
}

TEST_F(MoneySqlTest, MoneySumIsExactWhereSumLeavesResidue)
{
    auto db = createDb();
    db->execute(QStringLiteral("DELETE FROM Accounts"));
    // 1,000 rows of 0.1 and one of -100: the exact total is 0.
    db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1000) "
                               "INSERT INTO Accounts (Code, Balance) SELECT 'R' || i, 0.1 FROM k"));
    db->execute(QStringLiteral("INSERT INTO Accounts (Code, Balance) VALUES ('NEG', -100)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT money_sum(Balance) = 0 FROM Accounts")), Variant(1));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(Balance) = 0 FROM Accounts")), Variant(0));
    Statement st(*db, QStringLiteral("SELECT money_sum(Balance) FROM Accounts WHERE Code <> 'NEG'"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.readCurrency(0), Variant(Currency(100)));
    // As SUM: Null over no rows and over only Nulls; Nulls are skipped.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT money_sum(Balance) FROM Accounts WHERE Code = 'none'")).isNull());
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT money_sum(NULL) FROM Accounts")).isNull());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT money_sum(x) FROM (SELECT 1.5 AS x UNION ALL SELECT NULL "
                                        "UNION ALL SELECT 2.25)")),
              Variant(3.75));
}

TEST_F(MoneySqlTest, MoneyAddReadsEachArgumentAsCurrency)
{
    auto db = createDb();
    struct Case {
        const char *sql;
        Binds binds;
        Variant expected; // as read by scalar(): a REAL reads as Double
    };
    const Case cases[] = {
            {"SELECT money_add(0.1, 0.2)", {}, Variant(0.3)},
            {"SELECT money_add(0.1, 0.2, -0.3)", {}, Variant(0.0)},
            {"SELECT money_add(?, ?)", {Currency::fromRaw(1), Currency::fromRaw(2)}, Variant(0.0003)},
            // Rounded half-even to four decimals first, as every CURRENCY value is read.
            {"SELECT money_add(1.00005, 0)", {}, Variant(1.0)},
            {"SELECT money_add(1.00015, 0)", {}, Variant(1.0002)},
            {"SELECT money_add(-1.00015, 0)", {}, Variant(-1.0002)},
            {"SELECT money_add(5, 2)", {}, Variant(7.0)},           // integers as whole units
            {"SELECT money_add('12.5', 0.25)", {}, Variant(12.75)}, // numeric text as its number
            {"SELECT money_add(NULL, 1)", {}, Variant::null()},     // Null in, Null out
            {"SELECT money_add(1, ?)", {Variant::null()}, Variant::null()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db->scalar(QString::fromLatin1(c.sql), c.binds), c.expected);
    }
}

TEST_F(MoneySqlTest, OutOfRangeAndNonNumbersFailTheStatementWithTheirNumbers)
{
    auto db = createDb();
    const QString before = dump(*db);
    struct Case {
        const char *sql;
        long error;
    };
    const Case cases[] = {
            {"UPDATE Accounts SET Balance = money_add(Balance, 922337203685477)", 6},
            {"UPDATE Accounts SET Balance = money_add(Balance, 1e300)", 6},
            {"UPDATE Accounts SET Balance = money_add(Balance, 922337203685478)", 6}, // whole units out of range
            {"UPDATE Accounts SET Balance = money_add(Balance, 'ten')", 13},
            {"SELECT money_sum(x) FROM (SELECT 922337203685477 AS x UNION ALL SELECT 922337203685477)", 6},
            {"SELECT money_sum(x) FROM (SELECT 'abc' AS x)", 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorNumberOf([&] { db->execute(QString::fromLatin1(c.sql)); }), c.error);
    }
    EXPECT_EQ(dump(*db), before); // a failed update changed no row
}
