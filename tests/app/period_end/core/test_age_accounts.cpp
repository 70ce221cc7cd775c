// The ageing as at a period: rows shift one bucket older per period, the
// oldest gather in 120 days, later periods are left out; one account alone is
// touched when one is named; the clearing and the rebuild are one transaction.

#include "accounts/accounts_fixture.h"

#include "period_end/core/AgeAccounts.h"

#include "base/tav_error.h"

namespace {

class AgeAccountsTest : public AccountsFixture {
protected:
    // A customer row with its own split (current, 30, 60, 90, 120).
    void row(const QString &code, int period, std::array<int, 5> split, const QString &branch = QStringLiteral("000"))
    {
        int amount = 0;
        for (int v : split) amount += v;
        db->execute(
                QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr, "
                               "Age30Days, Age60Days, Age90Days, Age120Days) VALUES ('00', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Variant(branch), Variant(code), Variant(amount), Variant(period), Variant(split[0]), Variant(split[1]),
                 Variant(split[2]), Variant(split[3]), Variant(split[4])});
    }
    QString buckets(const QString &code, const QString &branch = QStringLiteral("000"),
                    const QString &company = QStringLiteral("00"))
    {
        Statement st(*db, QStringLiteral("SELECT AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM Debtors "
                                         "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
        st.bindAll({Variant(company), Variant(branch), Variant(code)});
        if (!st.step()) return QStringLiteral("none");
        QStringList out;
        for (int i = 0; i < 5; ++i) out << st.value(i).toCurrency().toString();
        return out.join(u' ');
    }
};

TEST_F(AgeAccountsTest, RowsAgeOneBucketPerPeriodUpToThePeriod)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    row(QStringLiteral("C1"), 5, {1, 0, 0, 0, 0});    // the period itself
    row(QStringLiteral("C1"), 4, {10, 20, 0, 0, 0});  // one older: 30, 60
    row(QStringLiteral("C1"), 2, {100, 0, 0, 0, 0});  // three older: 90
    row(QStringLiteral("C1"), 1, {1000, 0, 0, 0, 0}); // four older: 120
    row(QStringLiteral("C1"), -3, {0, 0, 0, 0, 7});   // last year: 120
    row(QStringLiteral("C1"), 6, {5000, 0, 0, 0, 0}); // later: left out
    const AgeingRun run = AgeAccounts(*db, AgeingFilter::oneAccount(AgeingLedger::Debtors, QStringLiteral("00"),
                                                                    QStringLiteral("000"), QStringLiteral("C1"), 5));
    EXPECT_EQ(run.accountsCleared, 1);
    EXPECT_EQ(run.accountsWritten, 1);
    EXPECT_EQ(buckets(QStringLiteral("C1")), QStringLiteral("1 10 20 100 1007"));
}

TEST_F(AgeAccountsTest, OneAccountAloneIsTouched)
{
    for (const char *b : {"000", "001"}) addDebtor(QStringLiteral("00"), QString::fromLatin1(b), QStringLiteral("C1"));
    addDebtor(QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("C1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C2"));
    sql("UPDATE Debtors SET AgeCurr = 9, Age120Days = 9");
    row(QStringLiteral("C1"), 3, {50, 0, 0, 0, 0});
    row(QStringLiteral("C2"), 3, {70, 0, 0, 0, 0});
    row(QStringLiteral("C1"), 3, {40, 0, 0, 0, 0}, QStringLiteral("001"));
    AgeAccounts(*db, AgeingFilter::oneAccount(AgeingLedger::Debtors, QStringLiteral("00"), QStringLiteral("000"),
                                              QStringLiteral("C1"), 3));
    EXPECT_EQ(buckets(QStringLiteral("C1")), QStringLiteral("50 0 0 0 0"));
    EXPECT_EQ(buckets(QStringLiteral("C1"), QStringLiteral("001")), QStringLiteral("9 0 0 0 9"));
    EXPECT_EQ(buckets(QStringLiteral("C1"), QStringLiteral("000"), QStringLiteral("01")), QStringLiteral("9 0 0 0 9"));
    EXPECT_EQ(buckets(QStringLiteral("C2")), QStringLiteral("9 0 0 0 9"));
}

TEST_F(AgeAccountsTest, NilBucketsStayClearedAndFiltersSelect)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C2"));
    sql("UPDATE Debtors SET Area = 'North', BalCurr = 10 WHERE Code = 'C1'");
    sql("UPDATE Debtors SET AgeCurr = 3");
    row(QStringLiteral("C1"), 2, {5, 0, 0, 0, 0});
    row(QStringLiteral("C1"), 2, {-5, 0, 0, 0, 0}); // nets to nil
    row(QStringLiteral("C2"), 2, {8, 0, 0, 0, 0});

    AgeingFilter f;
    f.company = QStringLiteral("00");
    f.area = QStringLiteral("North");
    f.period = 2;
    EXPECT_EQ(AgeAccounts(*db, f).accountsWritten, 0);
    EXPECT_EQ(buckets(QStringLiteral("C1")), QStringLiteral("0 0 0 0 0"));
    EXPECT_EQ(buckets(QStringLiteral("C2")), QStringLiteral("3 0 0 0 0")); // another area

    // Without nil balances every account is still cleared, but a row whose own
    // five buckets are nil is not read, even when its buckets are not zero one
    // by one.
    sql("UPDATE Debtors SET AgeCurr = 3");
    row(QStringLiteral("C2"), 1, {50, -50, 0, 0, 0});
    f.area = QStringLiteral("*");
    f.includeNil = false;
    const AgeingRun run = AgeAccounts(*db, f);
    EXPECT_EQ(run.accountsCleared, 2);
    EXPECT_EQ(buckets(QStringLiteral("C1")), QStringLiteral("0 0 0 0 0")); // +5 and -5 are separate rows
    EXPECT_EQ(buckets(QStringLiteral("C2")), QStringLiteral("8 0 0 0 0"));  // the 50/-50 row left out

    // With nil rows included, that row counts: its -50 moves to 60 days, its 50 to 30 days.
    f.includeNil = true;
    AgeAccounts(*db, f);
    EXPECT_EQ(buckets(QStringLiteral("C2")), QStringLiteral("8 50 -50 0 0"));
}

// Codes compare without regard to letter case, as everywhere in the books: an
// account's rows written under "c1" and "C1" (and "b1" under branch "B1") are
// all its own, and every one of them is aged into its buckets, in the home
// currency and in the customer's own alike.
TEST_F(AgeAccountsTest, RowsOfOneAccountAgeTogetherWhateverTheLetterCaseOfTheirCode)
{
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 10)");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("00B"), QStringLiteral("F1"));
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'F1'");
    row(QStringLiteral("C1"), 2, {100, 0, 0, 0, 0});
    row(QStringLiteral("c1"), 3, {40, 0, 0, 0, 0});
    row(QStringLiteral("C1"), 3, {5, 0, 0, 0, 0});
    row(QStringLiteral("F1"), 2, {100, 0, 0, 0, 0}, QStringLiteral("00B"));
    row(QStringLiteral("f1"), 3, {40, 0, 0, 0, 0}, QStringLiteral("00b"));
    for (bool foreign : {false, true}) {
        AgeingFilter f;
        f.company = QStringLiteral("00");
        f.period = 3;
        f.foreignCurrency = foreign;
        const AgeingRun run = AgeAccounts(*db, f);
        EXPECT_EQ(run.accountsWritten, 2) << foreign;
        EXPECT_EQ(buckets(QStringLiteral("C1")), QStringLiteral("45 100 0 0 0")) << foreign;
        EXPECT_EQ(buckets(QStringLiteral("F1"), QStringLiteral("00B")),
                  foreign ? QStringLiteral("4 10 0 0 0") : QStringLiteral("40 100 0 0 0"));
    }
}

// Each account's rows as SQL value lists (Period, AgeCurr, Age30Days,
// Age60Days, Age90Days, Age120Days) and its buckets after the rebuild.
TEST_F(AgeAccountsTest, EdgesOfTheRebuild)
{
    struct Case {
        const char *what;
        int period;
        std::vector<const char *> rows;
        const char *after;
    };
    const Case cases[] = {
            {"take-on row, four periods on", 4, {"0, 10, 20, 0, 0, 5"}, "0 0 0 0 35"},
            {"take-on row, three periods on", 3, {"0, 10, 20, 0, 0, 5"}, "0 0 0 10 25"},
            {"take-on row as at the take-on", 0, {"0, 10, 20, 0, 0, 5"}, "10 20 0 0 5"},
            {"last year's row", 4, {"-2, 10, 0, 0, 0, 0"}, "0 0 0 0 10"},
            {"two periods back", 5, {"3, 10, 20, 30, 40, 50"}, "0 0 10 20 120"},
            {"two equal rows both count", 2, {"2, 7, 1, 0, 0, 0", "2, 7, 1, 0, 0, 0"}, "14 2 0 0 0"},
            {"rows that cancel stay cleared", 2, {"2, 100, 0, 0, 0, 0", "2, -100, 0, 0, 0, 0"}, "0 0 0 0 0"},
            {"opposite buckets are written", 2, {"2, 100, 0, 0, 0, -100"}, "100 0 0 0 -100"},
            {"a later period adds nothing", 2, {"3, 30, 0, 0, 0, 0"}, "0 0 0 0 0"},
    };
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    for (const Case &c : cases) {
        sql("DELETE FROM DrsTrans");
        sql("UPDATE Debtors SET AgeCurr = 9, Age30Days = 9, Age60Days = 9, Age90Days = 9, Age120Days = 9");
        for (const char *r : c.rows)
            db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, "
                                       "AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) VALUES ('00', '000', "
                                       "'C1', 0, %1)")
                                .arg(QString::fromLatin1(r)));
        AgeAccounts(*db, AgeingFilter::oneAccount(AgeingLedger::Debtors, QStringLiteral("00"), QStringLiteral("000"),
                                                  QStringLiteral("C1"), c.period));
        EXPECT_EQ(buckets(QStringLiteral("C1")), QString::fromLatin1(c.after)) << c.what;
    }
}

TEST_F(AgeAccountsTest, AFailingRebuildLeavesTheBucketsAsTheyWere)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    sql("UPDATE Debtors SET AgeCurr = 11, Age60Days = 22");
    row(QStringLiteral("C1"), 2, {0, 5, 0, 0, 0});
    // The rebuild's write (a non-zero 60-day bucket) fails after the clearing went through.
    sql("CREATE TRIGGER fail_rebuild BEFORE UPDATE OF Age60Days ON Debtors WHEN NEW.Age60Days = 5 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(AgeAccounts(*db, AgeingFilter::oneAccount(AgeingLedger::Debtors, QStringLiteral("00"),
                                                           QStringLiteral("000"), QStringLiteral("C1"), 3)),
                 TavError);
    EXPECT_EQ(buckets(QStringLiteral("C1")), QStringLiteral("11 0 22 0 0"));
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(AgeAccountsTest, SuppliersAgeTheirOwnRows)
{
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    db->execute(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr) VALUES "
                               "('00', '000', 'S1', -40, 1, -40)"));
    AgeAccounts(*db, AgeingFilter::oneAccount(AgeingLedger::Creditors, QStringLiteral("00"), QStringLiteral("000"),
                                              QStringLiteral("S1"), 2));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Age30Days FROM Creditors WHERE Code = 'S1'")).toCurrency(),
              Currency(-40));
}

// Suppliers are aged in the home currency whatever the run asks for foreign
// amounts: a supplier with a currency of its own keeps the home amounts of its
// rows.
TEST_F(AgeAccountsTest, SuppliersAgeInTheHomeCurrencyEvenWhenForeignAmountsAreAsked)
{
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 10)");
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("UPDATE Creditors SET Currency = 'USD', ExchangeRate = 10 WHERE Code = 'S1'");
    sql("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount, ForexAmount, Period, AgeCurr) "
        "VALUES ('00', '000', 'S1', 500, 50, 4, 500)");
    struct Case {
        int period;
        const char *after;
    };
    for (const Case c : {Case{5, "0 500 0 0 0"}, Case{8, "0 0 0 0 500"}}) {
        AgeingFilter f = AgeingFilter::oneAccount(AgeingLedger::Creditors, QStringLiteral("00"), QStringLiteral("000"),
                                                  QStringLiteral("S1"), c.period);
        f.foreignCurrency = true;
        AgeAccounts(*db, f);
        Statement st(*db, QStringLiteral("SELECT AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM "
                                         "Creditors WHERE Code = 'S1'"));
        ASSERT_TRUE(st.step());
        QStringList got;
        for (int i = 0; i < 5; ++i) got << st.value(i).toCurrency().toString();
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.after)) << c.period;
    }
}

} // namespace
