// Several clerks posting at once, each a program of its own (this test
// executable started again as a child), and clerks killed in mid-posting:
// every number is handed out once, without gaps, and no document is ever
// left half written.

#include "customer_posting/posting_fixture.h"
#include "child_test.h"

#include "customer_posting/core/CustomerDocumentPoster.h"

#include "base/tav_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <set>
#include <signal.h>

using namespace posting;

namespace {

// One clerk's invoice: lines of A1 and B1, alternately to C1 and F1 (at rate 2).
DocumentModel clerkInvoice(int clerk, int n, int lines)
{
    std::vector<DocumentLine> ls;
    for (int i = 0; i < lines; ++i)
        ls.push_back(line(i % 2 ? QStringLiteral("B1") : QStringLiteral("A1"), 1 + (n + i) % 3,
                          10.01 + double((clerk * 7 + i) % 50), double(i % 3) * 5));
    DocumentModel m = document(DocumentKind::CustomerInvoice, ls, n % 2 ? QStringLiteral("F1") : QStringLiteral("C1"),
                               QStringLiteral("000"), period4Date());
    m.header.overallDiscPerc = 2.5;
    m.header.carriage = Currency::fromRaw(12345);
    recalc(m);
    return m;
}

QString childEnv(const char *name) { return qEnvironmentVariable(name); }

std::unique_ptr<QProcess> startClerk(const QString &folder, int clerk, int count, int lines)
{
    return tavtest::startChildTest(QStringLiteral("CustomerPostingClerk.PostsInvoices"),
                                   {{QStringLiteral("TAV_CLERK_FOLDER"), folder},
                                    {QStringLiteral("TAV_CLERK_NUMBER"), QString::number(clerk)},
                                    {QStringLiteral("TAV_CLERK_COUNT"), QString::number(count)},
                                    {QStringLiteral("TAV_CLERK_LINES"), QString::number(lines)}});
}

} // namespace

// Run only as a child of the tests below: one clerk posting its invoices. A
// posting that meets the file locked past the timeout (3260) is tried again,
// as the clerk would; anything else fails the clerk.
TEST(CustomerPostingClerk, PostsInvoices)
{
    const QString folder = childEnv("TAV_CLERK_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run only as a child clerk of the customer posting tests";
    const int clerk = childEnv("TAV_CLERK_NUMBER").toInt();
    const int count = childEnv("TAV_CLERK_COUNT").toInt();
    const int lines = childEnv("TAV_CLERK_LINES").toInt();
    auto db = openCompany(folder);
    CustomerDocumentPoster poster(db);
    for (int n = 0; n < count; ++n) {
        const DocumentModel m = clerkInvoice(clerk, n, lines);
        for (;;) {
            const PostCheck c = poster.check(m);
            ASSERT_FALSE(c.refused()) << c.refusal.front().text.toStdString();
            const PostResult r = poster.post(m, {}, std::nullopt, std::nullopt);
            if (r.posted()) break;
            ASSERT_TRUE(r.error) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
            ASSERT_EQ(r.error->number, 3260) << r.error->description.toStdString();
        }
    }
}

class ClerksTest : public PostingTest {
protected:
    // Every document is whole: its header, its lines under its ID, one issue
    // per line, one customer transaction and ledger rows adding up to zero; no
    // row of any of them without its header; the counter at the last number.
    void expectWholeDocuments(int lines)
    {
        const std::int64_t headers = scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong();
        EXPECT_EQ(scalar("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'").toLongLong(), 41 + headers);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM InvoiceHistDetails h WHERE (SELECT COUNT(*) FROM InvoiceHistItems i "
                         "WHERE i.HeaderID = h.ID) <> ? OR (SELECT COUNT(*) FROM Issues s WHERE s.Reference = h.InvNo) "
                         "<> ? OR (SELECT COUNT(*) FROM DrsTrans d WHERE d.[Transaction] = h.InvNo) <> 1 OR (SELECT "
                         "COUNT(*) FROM LedTrans l WHERE l.[Transaction] = h.InvNo) < 4",
                         {lines, lines})
                          .toLongLong(),
                  0);
        for (const char *orphans :
             {"SELECT COUNT(*) FROM InvoiceHistItems i WHERE NOT EXISTS (SELECT 1 FROM InvoiceHistDetails h WHERE h.ID "
              "= "
              "i.HeaderID)",
              "SELECT COUNT(*) FROM Issues s WHERE NOT EXISTS (SELECT 1 FROM InvoiceHistDetails h WHERE h.InvNo = "
              "s.Reference)",
              "SELECT COUNT(*) FROM DrsTrans d WHERE NOT EXISTS (SELECT 1 FROM InvoiceHistDetails h WHERE h.InvNo = "
              "d.[Transaction])",
              "SELECT COUNT(*) FROM LedTrans l WHERE NOT EXISTS (SELECT 1 FROM InvoiceHistDetails h WHERE h.InvNo = "
              "l.[Transaction])"})
            EXPECT_EQ(scalar(QString::fromLatin1(orphans)).toLongLong(), 0) << orphans;
        expectBooks();
    }
};

TEST_F(ClerksTest, EightClerksPostingAThousandInvoicesEachGetEightThousandNumbersWithoutGaps)
{
    constexpr int clerks = 8, each = 1000;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < clerks; ++i) children.push_back(startClerk(tempDir(), i, each, 2));
    for (auto &c : children) {
        ASSERT_TRUE(c->waitForFinished(1'200'000));
        EXPECT_EQ(c->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardOutput().right(2000).toStdString();
    }
    std::set<std::int64_t> numbers;
    Statement s(*db, QStringLiteral("SELECT InvNo FROM InvoiceHistDetails"));
    while (s.step()) {
        const QString no = s.readText(0);
        ASSERT_TRUE(no.startsWith(QStringLiteral("INV")));
        numbers.insert(no.mid(3).toLongLong());
    }
    ASSERT_EQ(numbers.size(), std::size_t(clerks * each));
    EXPECT_EQ(*numbers.begin(), 42);
    EXPECT_EQ(*numbers.rbegin(), 41 + clerks * each);
    expectWholeDocuments(2);
}

TEST_F(ClerksTest, AClerkKilledAtRandomPointsNeverLeavesAPartialDocument)
{
    QRandomGenerator rng(4242);
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        const qint64 before = scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong();
        auto clerk = startClerk(tempDir(), round, 1000, 20);
        // The clerk has started posting (a loaded machine may take a while to
        // start it) before the kill falls at a random point of its work.
        QElapsedTimer started;
        started.start();
        while (scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong() == before && started.elapsed() < 60000)
            QThread::msleep(10);
        QThread::msleep(rng.bounded(600));
        ::kill(pid_t(clerk->processId()), SIGKILL);
        ASSERT_TRUE(clerk->waitForFinished(10000));
        // Each kill leaves only whole documents, and the file is free for the next clerk.
        expectWholeDocuments(20);
    }
    // And the postings before each kill did happen.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong(), rounds);
    EXPECT_EQ(scalar("PRAGMA integrity_check"), Variant(QStringLiteral("ok")));
}
