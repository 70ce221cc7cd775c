// Several clerks posting supplier invoices at once, each a program of its own
// (this test executable started again as a child), and clerks killed in
// mid-posting: quantities, supplier balances and the creditors control add
// up exactly, and no document is ever left half written.

#include "supplier_posting/supplier_fixture.h"
#include "child_test.h"

#include "supplier_posting/core/SupplierDocumentPoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <signal.h>

using namespace posting;

namespace {

const char *const kItems[] = {"A1", "B1", "N1", "S1", "D1"};
const char *const kSuppliers[] = {"V1", "V3", "V4"};

// One clerk's invoice n: `lines` lines over the five items, to one of three suppliers.
DocumentModel clerkInvoice(int clerk, int n, int lines)
{
    std::vector<DocumentLine> ls;
    for (int i = 0; i < lines; ++i)
        ls.push_back(line(QString::fromLatin1(kItems[(clerk + n + i) % 5]), 1 + (n + i) % 4,
                          3.07 + double((clerk * 7 + i) % 40), double(i % 3) * 5, 15));
    DocumentModel m = supplier::document(DocumentKind::SupplierInvoice, ls, QStringLiteral("K%1-%2").arg(clerk).arg(n),
                                         QString::fromLatin1(kSuppliers[(clerk + n) % 3]));
    m.header.overallDiscPerc = 2.5;
    m.header.carriage = Currency::fromRaw(12345);
    recalc(m);
    return m;
}

std::unique_ptr<QProcess> startClerk(const QString &folder, int clerk, int count, int lines)
{
    return tavtest::startChildTest(QStringLiteral("SupplierPostingClerk.PostsInvoices"),
                                   {{QStringLiteral("TAV_CLERK_FOLDER"), folder},
                                    {QStringLiteral("TAV_CLERK_NUMBER"), QString::number(clerk)},
                                    {QStringLiteral("TAV_CLERK_COUNT"), QString::number(count)},
                                    {QStringLiteral("TAV_CLERK_LINES"), QString::number(lines)}});
}

} // namespace

// Run only as a child of the tests below: one clerk posting its invoices,
// answering Yes to every question; a posting that meets the file locked past
// the timeout (3260) is tried again, as the clerk would.
TEST(SupplierPostingClerk, PostsInvoices)
{
    const QString folder = qEnvironmentVariable("TAV_CLERK_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run only as a child clerk of the supplier posting tests";
    const int clerk = qEnvironmentVariable("TAV_CLERK_NUMBER").toInt();
    const int count = qEnvironmentVariable("TAV_CLERK_COUNT").toInt();
    const int lines = qEnvironmentVariable("TAV_CLERK_LINES").toInt();
    auto db = openCompany(folder);
    SupplierDocumentPoster poster(db);
    for (int n = 0; n < count; ++n) {
        const DocumentModel m = clerkInvoice(clerk, n, lines);
        for (;;) {
            const PostCheck c = poster.check(m);
            ASSERT_FALSE(c.refused()) << c.refusal.front().text.toStdString();
            PostAnswers yes;
            for (const PostQuestion &q : c.questions) yes.set(q.key, vbYes);
            const PostResult r = poster.post(m, yes, std::nullopt, std::nullopt);
            if (r.posted()) break;
            ASSERT_TRUE(r.error) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
            ASSERT_EQ(r.error->number, 3260) << r.error->description.toStdString();
        }
    }
}

class SupplierClerksTest : public SupplierPostingTest {
protected:
    void SetUp() override
    {
        SupplierPostingTest::SetUp();
        exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, PurchaseCode, QtyInStock) "
             "VALUES ('00', '000', 'D1', 'Item D', 4, '5100', 0)");
        exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'V3', 'Third'), "
             "('00', '000', 'V4', 'Fourth')");
        takeBooks();
    }
    // Every document is whole: one receipt per line, one supplier transaction
    // and its five or more ledger rows; no receipt or ledger row without its
    // supplier transaction; and the books hold.
    void expectWholeDocuments(int lines)
    {
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM CrsTrans c WHERE (SELECT COUNT(*) FROM Receipts r WHERE r.Reference = "
                         "c.[Transaction]) <> ? OR (SELECT COUNT(*) FROM LedTrans l WHERE l.[Transaction] = "
                         "c.[Transaction]) < 5",
                         {lines})
                          .toLongLong(),
                  0);
        for (const char *orphans : {"SELECT COUNT(*) FROM Receipts r WHERE NOT EXISTS (SELECT 1 FROM CrsTrans c WHERE "
                                    "c.[Transaction] = r.Reference)",
                                    "SELECT COUNT(*) FROM LedTrans l WHERE NOT EXISTS (SELECT 1 FROM CrsTrans c WHERE "
                                    "c.[Transaction] = l.[Transaction])"})
            EXPECT_EQ(scalar(QString::fromLatin1(orphans)).toLongLong(), 0) << orphans;
        expectBooks();
    }
};

TEST_F(SupplierClerksTest, EightClerksPostingFiveHundredInvoicesEachAddUpExactly)
{
    constexpr int clerks = 8, each = 500;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < clerks; ++i) children.push_back(startClerk(tempDir(), i, each, 2));
    for (auto &c : children) {
        ASSERT_TRUE(c->waitForFinished(1'200'000));
        EXPECT_EQ(c->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardOutput().right(2000).toStdString();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CrsTrans").toLongLong(), clerks * each);
    // The quantities received are the documents' lines, item by item.
    double expected[5] = {};
    for (int c = 0; c < clerks; ++c)
        for (int n = 0; n < each; ++n)
            for (const DocumentLine &l : clerkInvoice(c, n, 2).lines)
                for (int k = 0; k < 5; ++k)
                    if (l.code == QLatin1String(kItems[k])) expected[k] += l.supplied;
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(number("SELECT SUM(QtyReceived) FROM Receipts WHERE StockCode = ?",
                                {QString::fromLatin1(kItems[k])}),
                         expected[k])
                << kItems[k];
    expectWholeDocuments(2);
}

TEST_F(SupplierClerksTest, AClerkKilledAtRandomPointsNeverLeavesAPartialDocument)
{
    QRandomGenerator rng(4242);
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        const qint64 before = scalar("SELECT COUNT(*) FROM CrsTrans").toLongLong();
        auto clerk = startClerk(tempDir(), 100 + round, 1000, 20);
        QElapsedTimer started;
        started.start();
        while (scalar("SELECT COUNT(*) FROM CrsTrans").toLongLong() == before && started.elapsed() < 60000)
            QThread::msleep(10);
        QThread::msleep(rng.bounded(600));
        ::kill(pid_t(clerk->processId()), SIGKILL);
        ASSERT_TRUE(clerk->waitForFinished(10000));
        expectWholeDocuments(20);
    }
    EXPECT_GT(scalar("SELECT COUNT(*) FROM CrsTrans").toLongLong(), rounds);
    EXPECT_EQ(scalar("PRAGMA integrity_check"), Variant(QStringLiteral("ok")));
}
