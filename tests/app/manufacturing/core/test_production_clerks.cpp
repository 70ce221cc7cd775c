// A clerk issuing tickets into production and receiving them, as a program of
// its own (this test executable started again as a child), killed at random
// points: no run is ever left half written (stock, Issues, Receipts, open and
// history rows agree).

#include "stock/movement_fixture.h"

#include "child_test.h"

#include "manufacturing/core/Production.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <signal.h>

using namespace production;

namespace {

constexpr int kRuns = 200;
constexpr int kMaterials = 3;

} // namespace

// Run only as a child of the test below: one clerk's issues and receipts of
// its tickets, one after the other.
TEST(ProductionClerk, IssuesAndReceives)
{
    const QString path = qEnvironmentVariable("TAV_PRODUCTION_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run only as a child clerk of the production tests";
    const QString round = qEnvironmentVariable("TAV_PRODUCTION_ROUND");
    auto db = Database::open(path);
    db->setBusyTimeout(10000);
    db->attach(path + QStringLiteral(".rpt") + round, QStringLiteral("rpt"), AttachMode::Create);
    const vb::Date date(QDate(2024, 3, 15));
    for (int n = 0; n < kRuns; ++n) {
        const QString ticket = QStringLiteral("R%1-%2").arg(round).arg(n);
        ASSERT_FALSE(retrieveShortItems(*db, {"00", ticket, "K1", "I", 2}).refusal);
        const RunResult issued = issueIntoProduction(*db, {"00", ticket, "K1", "I", date, 2, false});
        ASSERT_FALSE(issued.refusal);
        ASSERT_EQ(issued.rowsWritten, kMaterials);
        // Every other ticket is received at once; the rest stay open.
        if (n % 2 == 0) { ASSERT_FALSE(receiveIntoStock(*db, {"00", ticket, date, 2}).refusal); }
    }
}

namespace {

class ProductionClerksTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        for (int i = 1; i <= kMaterials; ++i) {
            const QString code = QStringLiteral("M%1").arg(i);
            addItem("00", "000", code, {{"QtyInStock", 1e6}});
            db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, MaterialCode, "
                        "QuantityProduced, QuantityRequired, CostValue) VALUES ('00', '000', 'K1', ?, 1, ?, 1.25)",
                        {code, double(i)});
        }
        addItem("00", "000", "K1", {{"AvgCost", 3.0}});
        snapshot();
    }
    long long count(const char *sql) { return db->scalar(QString::fromLatin1(sql)).toLongLong(); }

    // Every run whole: each ticket has one row per material, open or in the
    // history, each with its Issues row; each received ticket its one receipt
    // and no open row; the stock moved by exactly the rows written.
    void expectWholeRuns()
    {
        EXPECT_EQ(count("SELECT count(*) FROM (SELECT JobNo FROM WorkInProgress GROUP BY JobNo HAVING count(*) <> 3)"),
                  0);
        EXPECT_EQ(count("SELECT count(*) FROM (SELECT JobNo FROM WorkInProgressControl GROUP BY JobNo HAVING "
                        "count(*) <> 3)"),
                  0);
        EXPECT_EQ(count("SELECT count(*) FROM WorkInProgress w JOIN WorkInProgressControl c ON c.JobNo = w.JobNo"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM Issues"),
                  count("SELECT (SELECT count(*) FROM WorkInProgress) + (SELECT count(*) FROM WorkInProgressControl)"));
        EXPECT_EQ(count("SELECT count(*) FROM Receipts WHERE Destination = 'WIP'"),
                  count("SELECT count(DISTINCT JobNo) FROM WorkInProgressControl"));
        EXPECT_EQ(count("SELECT count(*) FROM Receipts r WHERE NOT EXISTS (SELECT 1 FROM WorkInProgressControl c "
                        "WHERE c.JobNo = r.Reference)"),
                  0);
        EXPECT_TRUE(booksHold(*db, *books));
    }
};

TEST_F(ProductionClerksTest, AClerkKilledAtRandomPointsNeverLeavesAPartialRun)
{
    QRandomGenerator rng(3939);
    constexpr int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        const long long before =
                count("SELECT count(*) FROM WorkInProgress") + count("SELECT count(*) FROM WorkInProgressControl");
        auto clerk = tavtest::startChildTest(QStringLiteral("ProductionClerk.IssuesAndReceives"),
                                             {{QStringLiteral("TAV_PRODUCTION_DB"), path},
                                              {QStringLiteral("TAV_PRODUCTION_ROUND"), QString::number(round)}});
        // The clerk has begun (a loaded machine may take a while to start it)
        // before the kill falls at a random point of its work.
        QElapsedTimer started;
        started.start();
        while (count("SELECT (SELECT count(*) FROM WorkInProgress) + (SELECT count(*) FROM WorkInProgressControl)") ==
                       before &&
               started.elapsed() < 60000 && clerk->state() != QProcess::NotRunning)
            QThread::msleep(5);
        QThread::msleep(rng.bounded(300));
        ::kill(pid_t(clerk->processId()), SIGKILL);
        ASSERT_TRUE(clerk->waitForFinished(10000));
        expectWholeRuns();
    }
    EXPECT_GT(count("SELECT count(*) FROM WorkInProgressControl"), 0);
    EXPECT_EQ(db->scalar("PRAGMA integrity_check"), Variant(QStringLiteral("ok")));
}

} // namespace
