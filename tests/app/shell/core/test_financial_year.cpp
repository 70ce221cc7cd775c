#include "tav_test.h"

#include "shell/core/financial_year.h"

#include "db/database.h"
#include "db/statement.h"
#include "schema/schema_builder.h"

#include <QFile>
#include <QThread>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FinancialYearTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        exec("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '000'), ('01', '000')");
    }
    void exec(const char *sql, const Binds &b = {}) { db->execute(QString::fromUtf8(sql), b); }
    // Periods 1 to 12 ending on the last days of March 2004 to February 2005.
    void workedExample()
    {
        for (int p = 1; p <= 12; ++p) {
            const QDate m = QDate(2004, 3, 1).addMonths(p - 1);
            exec("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                 {Variant(p), Variant(vb::Date(QDate(m.year(), m.month(), m.daysInMonth())))});
        }
    }
    QStringList calendar()
    {
        QStringList out;
        Statement st(*db, "SELECT Period, PeriodEndDate FROM FinancialCalendar ORDER BY Period");
        while (st.step()) out << QString::number(st.readInt64(0)) + u'=' + st.value(1).toText();
        return out;
    }
    std::shared_ptr<Database> db;
};

TEST_F(FinancialYearTest, TheWorkedExample)
{
    workedExample();
    exec("INSERT INTO CashBookTrans (CompanyCode, BranchCode, Cleared, PeriodCleared) VALUES ('00', '000', 1, 3), "
         "('00', '000', 0, 5)");
    exec("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Clear, PeriodCleared, PeriodReconciled) VALUES "
         "('00', '000', 'S1', 1, 100, 3), ('01', '000', 'S1', 1, 4, 4), ('00', '000', 'S2', 0, 7, 7)");
    exec("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Period, PeriodCleared) VALUES ('00', '000', 'C1', 0, "
         "3), ('00', '000', 'C2', 0, 100), ('00', '000', 'C3', 2, 3)");
    EXPECT_FALSE(rollOverRefusal(*db, vb::Date(2005, 2, 1)).has_value());
    const RollOverResult r = createNewFinancialYear(*db, "00", vb::Date(2005, 2, 10));
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.calendarWasEmpty);
    const QStringList c = calendar();
    ASSERT_EQ(c.size(), 24);
    EXPECT_EQ(c.first(), "-11=2004-03-31");
    EXPECT_EQ(c[11], "0=2005-02-28");
    EXPECT_EQ(c[12], "1=2005-03-31");
    EXPECT_EQ(c[13], "2=2005-04-30");
    EXPECT_EQ(c.last(), "12=2006-02-28");
    // Every company's year end moves: one calendar per database.
    EXPECT_EQ(db->scalar("SELECT group_concat(EndOfFinPeriod) FROM [Company Setup]").toText(), "2006-02-28,2006-02-28");
    EXPECT_EQ(db->scalar("SELECT group_concat(PeriodCleared) FROM (SELECT PeriodCleared FROM CashBookTrans ORDER BY "
                         "ID)")
                      .toText(),
              "-9,5");
    EXPECT_EQ(db->scalar("SELECT group_concat(PeriodCleared || '/' || PeriodReconciled) FROM (SELECT * FROM CrsTrans "
                         "ORDER BY Code, CompanyCode)")
                      .toText(),
              "100/-9,-8/-8,-5/7"); // S2, settled in 7 but not reconciled: its settlement moves back
    EXPECT_EQ(db->scalar("SELECT group_concat(PeriodCleared) FROM (SELECT PeriodCleared FROM DrsTrans ORDER BY Code)")
                      .toText(),
              "-9,100,-9"); // C3, filed in period 2 and cleared in 3, moves back too
    // A second roll-over of the same year is refused until its period 12 begins.
    const auto refusal = rollOverRefusal(*db, vb::Date(2005, 3, 1));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, "Create New Financial Year");
    EXPECT_EQ(refusal->text, "A new financial year can only be created from 2/1/2006.");
}

// Two clerks asked at once whether to create the new year both answer Yes:
// each was asked about the year that had begun its last period. The first
// roll-over creates the new year; the second, written after it, finds that
// year's last period not yet begun and is refused as a roll-over asked for
// then would be, writing nothing: the calendar moves one year, not two.
TEST_F(FinancialYearTest, ARollOverWrittenAfterAnotherClerksIsRefused)
{
    workedExample();
    exec("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Period, PeriodCleared) VALUES ('00', '000', 'C1', 0, "
         "3)");
    const vb::Date today(2005, 2, 10);
    ASSERT_FALSE(rollOverRefusal(*db, today).has_value()); // both clerks' checks, before their questions
    {
        auto other = Database::open(tempPath(QStringLiteral("Tav.db")));
        ASSERT_TRUE(createNewFinancialYear(*other, "00", today).done);
    }
    const QStringList once = calendar();
    const RollOverResult r = createNewFinancialYear(*db, "00", today);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.error.has_value());
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(r.refusal->title, "Create New Financial Year");
    EXPECT_EQ(r.refusal->text, "A new financial year can only be created from 2/1/2006.");
    EXPECT_EQ(calendar(), once);
    EXPECT_EQ(db->scalar("SELECT group_concat(EndOfFinPeriod) FROM [Company Setup]").toText(), "2006-02-28,2006-02-28");
    EXPECT_EQ(db->scalar("SELECT PeriodCleared FROM DrsTrans").toText(), "-9");
}

TEST_F(FinancialYearTest, AnEmptyCalendarGetsThisAndTheNextElevenMonthEnds)
{
    EXPECT_FALSE(rollOverRefusal(*db, vb::Date(2024, 3, 15)).has_value());
    const RollOverResult r = createNewFinancialYear(*db, "01", vb::Date(2024, 3, 15));
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.calendarWasEmpty);
    const QStringList c = calendar();
    ASSERT_EQ(c.size(), 12);
    EXPECT_EQ(c.first(), "1=2024-03-31");
    EXPECT_EQ(c[1], "2=2024-04-30");
    EXPECT_EQ(c.last(), "12=2025-02-28");
    EXPECT_EQ(db->scalar("SELECT CompanyCode FROM FinancialCalendar LIMIT 1").toText(), "01");
}

TEST_F(FinancialYearTest, AFailureHalfWayLeavesEverythingAsItWas)
{
    workedExample();
    exec("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Period, PeriodCleared) VALUES ('00', '000', 'C1', 0, "
         "3)");
    db->executeScript("CREATE TRIGGER fail_drs BEFORE UPDATE ON DrsTrans BEGIN SELECT RAISE(ABORT, 'injected'); END;");
    const QStringList before = calendar();
    const RollOverResult r = createNewFinancialYear(*db, "00", vb::Date(2005, 2, 10));
    EXPECT_FALSE(r.done);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(calendar(), before);
    EXPECT_TRUE(db->scalar("SELECT EndOfFinPeriod FROM [Company Setup] WHERE CompanyCode = '00'").isNull());
}

TEST_F(FinancialYearTest, AProcessKilledHalfWayLeavesTheOldCalendar)
{
    workedExample();
    exec("INSERT INTO CashBookTrans (CompanyCode, BranchCode, Cleared, PeriodCleared) VALUES ('00', '000', 1, 3)");
    exec("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Period, PeriodCleared) VALUES ('00', '000', 'C1', 0, "
         "3)");
    const QStringList before = calendar();
    const QByteArray ready = tempPath(QStringLiteral("ready")).toLocal8Bit();
    const QString path = db->path();

    // The child runs the roll-over and stops for good at its last update, with
    // every other write of the year already made inside the transaction.
    const pid_t child = fork();
    if (child == 0) {
        auto own = Database::open(path);
        sqlite3_create_function(
                own->handle(), "hang", 0, SQLITE_UTF8, const_cast<char *>(ready.constData()),
                [](sqlite3_context *ctx, int, sqlite3_value **) {
                    if (FILE *f = fopen(static_cast<const char *>(sqlite3_user_data(ctx)), "w")) fclose(f);
                    for (;;) pause();
                },
                nullptr, nullptr);
        own->executeScript("CREATE TEMP TRIGGER hang_drs BEFORE UPDATE ON main.DrsTrans BEGIN SELECT hang(); END;");
        createNewFinancialYear(*own, "00", vb::Date(2005, 2, 10));
        _exit(3);
    }
    ASSERT_GT(child, 0);
    for (int i = 0; i < 1000 && !QFile::exists(QString::fromLocal8Bit(ready)); ++i) QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(ready)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(calendar(), before);
    EXPECT_TRUE(db->scalar("SELECT EndOfFinPeriod FROM [Company Setup] WHERE CompanyCode = '00'").isNull());
    EXPECT_EQ(db->scalar("SELECT PeriodCleared FROM CashBookTrans").toLongLong(), 3);
    EXPECT_EQ(db->scalar("PRAGMA integrity_check").toText(), "ok");
    // The file is free: the roll-over runs at once.
    const RollOverResult r = createNewFinancialYear(*db, "00", vb::Date(2005, 2, 10));
    EXPECT_TRUE(r.done);
    EXPECT_EQ(calendar().size(), 24);
}

} // namespace
