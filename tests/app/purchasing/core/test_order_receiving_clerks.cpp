// A clerk receiving 200-line indents killed at random points (this test
// executable started again as a child): every indent is received wholly or
// not at all, and the stock items carry exactly the receipts written.

#include "stock/movement_fixture.h"
#include "child_test.h"

#include "purchasing/core/OrderReceiving.h"

#include "db/statement.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <signal.h>

namespace {

constexpr int kIndents = 40;
constexpr int kLines = 200;

} // namespace

// Run only as a child of the test below: one clerk receiving every indent not
// yet received, in order. A file locked past the timeout is tried again.
TEST(OrderReceivingClerk, ReceivesIndents)
{
    const QString path = qEnvironmentVariable("TAV_RECEIVING_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run only as a child clerk of the receiving tests";
    auto db = Database::open(path);
    for (int indent = 0; indent < kIndents; ++indent) {
        ReceiveRequest r{QStringLiteral("00"), QStringLiteral("2024-03-15"), {}};
        Statement s(*db, QStringLiteral("SELECT rowid FROM PurchaseOrders WHERE IndentNo = ? AND Received = 0 ORDER BY "
                                        "rowid"),
                    EngineContext::Statement);
        s.bindAll({QStringLiteral("IND%1").arg(indent)});
        while (s.step()) r.lines.push_back(s.readInt64(0));
        if (r.lines.empty()) continue;
        for (;;) {
            const ReceiptOutcome out = postReceipt(*db, r, {});
            if (out.posted()) break;
            ASSERT_TRUE(out.refusal->text.contains(QStringLiteral("locked"), Qt::CaseInsensitive))
                    << out.refusal->text.toStdString();
        }
    }
}

namespace {

class ReceivingClerksTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->execute("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', '5000', "
                    "'Purchases')");
        db->execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) INSERT INTO StockMast "
                    "(CompanyCode, BranchCode, Code, StockName, PurchaseCode, QtyInStock, AvgCost) SELECT '00', '001', "
                    "printf('S%03d', i), 'Item', '5000', 1, 2 FROM k",
                    {kLines});
        db->execute("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ?) INSERT INTO "
                    "PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, Supplier, QtyToOrder, "
                    "QtyReceived, UnitLC, LandedCost, OrderPlaced) SELECT '00', '001', printf('S%03d', i % ? + 1), "
                    "printf('O%d', i / ?), printf('IND%d', i / ?), 'S1', 1, 1, 3, 3, 1 FROM k",
                    {kIndents * kLines - 1, kLines, kLines, kLines});
        snapshot();
    }
    // Each indent wholly received (every line closed, a receipt per line) or
    // not at all; the items moved by exactly the receipts written.
    void expectWholeIndents()
    {
        EXPECT_EQ(one("SELECT COUNT(*) FROM (SELECT IndentNo, SUM(Received) AS r, (SELECT COUNT(*) FROM Receipts t "
                      "WHERE t.Reference = p.IndentNo) AS t FROM PurchaseOrders p GROUP BY IndentNo) WHERE NOT ((r = "
                      "0 AND t = 0) OR (r = ? AND t = ?))",
                      {kLines, kLines}),
                  "0");
        EXPECT_TRUE(booksHold(*db, *books));
    }
};

TEST_F(ReceivingClerksTest, AClerkKilledWhileReceivingLeavesWholeIndents)
{
    QRandomGenerator rng(3131);
    constexpr int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        const std::string before = one("SELECT COUNT(*) FROM Receipts");
        auto clerk = tavtest::startChildTest(QStringLiteral("OrderReceivingClerk.ReceivesIndents"),
                                             {{QStringLiteral("TAV_RECEIVING_DB"), path}});
        QElapsedTimer started;
        started.start();
        while (one("SELECT COUNT(*) FROM Receipts") == before && started.elapsed() < 60000) QThread::msleep(5);
        QThread::msleep(rng.bounded(120));
        ::kill(pid_t(clerk->processId()), SIGKILL);
        ASSERT_TRUE(clerk->waitForFinished(10000));
        expectWholeIndents();
    }
    EXPECT_GT(std::stoi(one("SELECT COUNT(*) FROM Receipts")), rounds * kLines - 1);
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
}

} // namespace
