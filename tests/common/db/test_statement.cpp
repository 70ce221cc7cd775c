// Binding values and reading them back typed by the declared column types.

#include "db_fixture.h"

using StatementTest = DbTest;

TEST_F(StatementTest, ValuesReadAsTheirDeclaredTypes)
{
    auto db = createDb();
    db->execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Name, Balance, Active, Opened, Discount, "
                               "Visits, Small, Flag, Rate) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("Smith"), Currency::fromRaw(1234567), true,
                 vb::Date(2024, 2, 29), 12.5, 7, 3, 1, 0.25});
    Statement s(
            *db,
            QStringLiteral(
                    "SELECT Name, Balance, Active, Opened, Discount, Visits, Small, Flag, Rate, Notes FROM Customers"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.value(0), Variant(QStringLiteral("Smith")));
    EXPECT_EQ(s.value(1), Variant(Currency::fromRaw(1234567)));
    ASSERT_EQ(s.value(2).type(), Variant::Type::Boolean);
    EXPECT_EQ(s.value(2).toLongLong(), -1); // True reads as -1
    EXPECT_EQ(s.value(3), Variant(vb::Date(2024, 2, 29)));
    EXPECT_EQ(s.value(4), Variant(12.5));
    EXPECT_EQ(s.value(5), Variant(7));
    EXPECT_EQ(s.value(6).type(), Variant::Type::Long);
    EXPECT_EQ(s.value(7).type(), Variant::Type::Long);
    EXPECT_EQ(s.value(8), Variant(0.25));
    EXPECT_TRUE(s.value(9).isNull());
    EXPECT_EQ(s.columnType(1), FieldType::Currency);
    EXPECT_EQ(s.columnType(0), FieldType::Text);
    EXPECT_EQ(s.columnSize(0), 30);
    EXPECT_EQ(s.tableName(0), QStringLiteral("Customers"));
    EXPECT_EQ(s.columnIndex(QStringLiteral("BALANCE")), 1);
    EXPECT_EQ(s.columnIndex(QStringLiteral("nothing")), -1);
    EXPECT_EQ(errorNumberOf([&] { s.value(10); }), 3265);
}

TEST_F(StatementTest, StoredFormsFollowTheHouseRules)
{
    auto db = createDb();
    db->execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Active, Opened) VALUES (?,?,?,?)"),
                {QStringLiteral("00"), QStringLiteral("D1"), true, vb::Date(2024, 3, 1)});
    db->execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Active, Opened) VALUES (?,?,?,?)"),
                {QStringLiteral("00"), QStringLiteral("D2"), false, vb::Date(2024, 3, 1, 14, 5, 9)});
    Statement s(*db, QStringLiteral("SELECT Active, typeof(Active), Opened FROM Customers ORDER BY Code"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.readInt64(0), 1); // Booleans are stored 0/1
    EXPECT_EQ(s.readText(1), QStringLiteral("integer"));
    EXPECT_EQ(s.readText(2), QStringLiteral("2024-03-01"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.readInt64(0), 0);
    EXPECT_EQ(s.readText(2), QStringLiteral("2024-03-01 14:05:09"));
    // A date-only value equals midnight of a datetime parameter.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM Customers WHERE Opened = ?"), {vb::Date(2024, 3, 1)}),
              Variant(QStringLiteral("D1")));
}

TEST_F(StatementTest, CurrencyIsRoundedHalfEvenToFourDecimalsAggregatesIncluded)
{
    auto db = createDb();
    // Written behind the layer's back with more decimals than Currency holds.
    db->executeScript(QStringLiteral("UPDATE Accounts SET Balance = 0.1 WHERE Code = 'A';"
                                     "UPDATE Accounts SET Balance = 0.2 WHERE Code = 'B';"
                                     "UPDATE Accounts SET Balance = 1.00005 WHERE Code = 'C';"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Balance FROM Accounts WHERE Code = 'C'")).toCurrency(),
              Currency::fromRaw(10000));
    Statement sum(*db, QStringLiteral("SELECT SUM(Balance) FROM Accounts WHERE Code IN ('A', 'B')"));
    ASSERT_TRUE(sum.step());
    EXPECT_EQ(sum.value(0).type(), Variant::Type::Double);            // no declared type: by storage class
    EXPECT_EQ(sum.readCurrency(0), Variant(Currency::fromRaw(3000))); // 0.30000000000000004 -> 0.3
    Statement none(*db, QStringLiteral("SELECT SUM(Balance) FROM Accounts WHERE Code = 'zz'"));
    ASSERT_TRUE(none.step());
    EXPECT_TRUE(none.readCurrency(0).isNull());
}

TEST_F(StatementTest, TextWithQuotesAndSqlPunctuationRoundTrips)
{
    auto db = createDb();
    const QString codes[] = {QStringLiteral("AB'C\"]"), QStringLiteral("x;--y"), QStringLiteral("'OR 1=1--"),
                             QStringLiteral("[a]]b"), QStringLiteral("é€ü")};
    for (const QString &code : codes)
        db->execute(QStringLiteral("INSERT INTO Customers (CompanyCode, Code, Notes) VALUES (?, ?, ?)"),
                    {QStringLiteral("00"), code, code + QStringLiteral("; DROP TABLE Customers; --")});
    for (const QString &code : codes) {
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM Customers WHERE Code = ?"), {code}), Variant(code));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Notes FROM Customers WHERE Code = ?"), {code}),
                  Variant(code + QStringLiteral("; DROP TABLE Customers; --")));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(), 5);
    // Text compares without regard to case, as the schema declares.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM Customers WHERE Code = ?"), {QStringLiteral("ab'c\"]")}),
              Variant(QStringLiteral("AB'C\"]")));
}

TEST_F(StatementTest, SqlMistakesGiveJetNumbers)
{
    auto db = createDb();
    struct Case {
        const char *sql;
        long number;
    };
    const Case cases[] = {
            {"SELECT * FROM NoSuchTable", 3078},
            {"SELECT NoSuchColumn FROM Customers", 3061},
            {"SELECT * FROM WHERE Code = 1", 3131},
            {"SELECT * FROM Customers WHERE Code = = 1", 3075},
            {"SELECT * FROM Customers INNER JOIN WHERE Code = 1", 3131},
            {"", 3075},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorNumberOf([&] { Statement s(*db, QString::fromLatin1(c.sql)); }), c.number) << c.sql;
}

TEST_F(StatementTest, CachedStatementsAreReusedAndReset)
{
    auto db = createDb();
    Statement &a = db->cached(QStringLiteral("SELECT Balance FROM Accounts WHERE Code = ?"));
    a.bind(1, QStringLiteral("A"));
    ASSERT_TRUE(a.step());
    a.reset();
    Statement &b = db->cached(QStringLiteral("SELECT Balance FROM Accounts WHERE Code = ?"));
    EXPECT_EQ(&a, &b);
    b.bind(1, QStringLiteral("B"));
    ASSERT_TRUE(b.step());
    EXPECT_EQ(b.value(0).toCurrency(), Currency(200));
    b.reset();
}

TEST_F(StatementTest, DatesRoundTripAcrossCenturiesAndLeapDays)
{
    auto db = createDb();
    db->execute(QStringLiteral("CREATE TABLE Dates (D DATETIME)"));
    std::vector<vb::Date> dates = {vb::Date(),
                                   vb::Date(1899, 12, 31),
                                   vb::Date(1900, 2, 28),
                                   vb::Date(1900, 3, 1),
                                   vb::Date(1752, 9, 14),
                                   vb::Date(2000, 2, 29),
                                   vb::Date(2100, 12, 31, 23, 59, 59),
                                   vb::Date(1600, 1, 1, 0, 0, 1)};
    for (int i = 0; i < 3000; i += 7)
        dates.push_back(vb::Date::fromSeconds(vb::Date(1996, 1, 1).seconds() + i * 86400LL + i));
    {
        Transaction t(*db);
        for (const vb::Date &d : dates) db->execute(QStringLiteral("INSERT INTO Dates (D) VALUES (?)"), {d});
        t.commit();
    }
    Statement s(*db, QStringLiteral("SELECT D FROM Dates ORDER BY rowid"));
    for (const vb::Date &d : dates) {
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.value(0), Variant(d)) << d.toIso().toStdString();
    }
    // Text that is not a stored date stays text rather than becoming a wrong date.
    db->execute(QStringLiteral("INSERT INTO Dates (D) VALUES ('2023-02-30')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT D FROM Dates WHERE D = '2023-02-30'")),
              Variant(QStringLiteral("2023-02-30")));
}
