// Clerks posting professional and stock invoices at once, each a program of
// its own (this test executable started again as a child): the invoice
// counter the two kinds share hands every number out once, without gaps, and
// the control account moves by exactly what the customers' balances do.

#include "professional_fixture.h"
#include "child_test.h"

#include "customer_posting/core/CustomerDocumentPoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <set>
#include <signal.h>

using namespace posting;

namespace {

QString childEnv(const char *name) { return qEnvironmentVariable(name); }

// A clerk's n-th invoice: professional clerks bill hours to C1 and F1 (rate
// 2); stock clerks sell A1.
DocumentModel clerkInvoice(bool professional, int clerk, int n)
{
    const QString customer = n % 2 ? QStringLiteral("F1") : QStringLiteral("C1");
    if (professional)
        return proDocument(DocumentKind::CustomerInvoice,
                           {{"Advice", 1.5 + n % 3, 100.07 + clerk}, {"Travel", 0, 0, "12.35"}}, 15, customer);
    return document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 10.01 + clerk)}, customer);
}

std::unique_ptr<QProcess> startClerk(const QString &folder, bool professional, int clerk, int count)
{
    return tavtest::startChildTest(
            QStringLiteral("ProfessionalClerk.PostsInvoices"),
            {{QStringLiteral("TAV_PRO_CLERK_FOLDER"), folder},
             {QStringLiteral("TAV_PRO_CLERK_KIND"), professional ? QStringLiteral("pro") : QStringLiteral("stock")},
             {QStringLiteral("TAV_PRO_CLERK_NUMBER"), QString::number(clerk)},
             {QStringLiteral("TAV_PRO_CLERK_COUNT"), QString::number(count)}});
}

} // namespace

// Run only as a child of the test below. A posting that meets the file locked
// past the timeout (3260) is tried again, as the clerk would.
TEST(ProfessionalClerk, PostsInvoices)
{
    const QString folder = childEnv("TAV_PRO_CLERK_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run only as a child clerk of the professional posting tests";
    const bool professional = childEnv("TAV_PRO_CLERK_KIND") == QLatin1String("pro");
    const int clerk = childEnv("TAV_PRO_CLERK_NUMBER").toInt();
    const int count = childEnv("TAV_PRO_CLERK_COUNT").toInt();
    auto db = openCompany(folder);
    std::unique_ptr<DocumentPoster> poster;
    if (professional)
        poster = std::make_unique<ProfessionalDocumentPoster>(db);
    else
        poster = std::make_unique<CustomerDocumentPoster>(db);
    for (int n = 0; n < count; ++n) {
        const DocumentModel m = clerkInvoice(professional, clerk, n);
        for (;;) {
            const PostResult r = poster->post(m, {}, std::nullopt, std::nullopt);
            if (r.posted()) break;
            ASSERT_TRUE(r.error) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
            ASSERT_EQ(r.error->number, 3260) << r.error->description.toStdString();
        }
    }
}

TEST_F(ProfessionalTest, EightProfessionalClerksAndTwoStockClerksShareOneGaplessSequence)
{
    constexpr int proClerks = 8, stockClerks = 2, each = 500;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < proClerks; ++i) children.push_back(startClerk(tempDir(), true, i, each));
    for (int i = 0; i < stockClerks; ++i) children.push_back(startClerk(tempDir(), false, i, each));
    for (auto &c : children) {
        ASSERT_TRUE(c->waitForFinished(1'200'000));
        EXPECT_EQ(c->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardOutput().right(2000).toStdString();
    }
    constexpr int total = (proClerks + stockClerks) * each;
    std::set<std::int64_t> numbers;
    Statement s(*db, QStringLiteral("SELECT InvNo FROM InvoiceHistDetails"));
    while (s.step()) numbers.insert(s.readText(0).mid(3).toLongLong());
    ASSERT_EQ(numbers.size(), std::size_t(total));
    EXPECT_EQ(*numbers.begin(), 42);
    EXPECT_EQ(*numbers.rbegin(), 41 + total);
    EXPECT_EQ(scalar("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'").toLongLong(), 41 + total);
    // Every document whole: one customer transaction, its ledger rows adding up to zero.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM InvoiceHistDetails h WHERE (SELECT COUNT(*) FROM DrsTrans d WHERE "
                     "d.[Transaction] = h.InvNo) <> 1 OR (SELECT money_sum(Amount) FROM LedTrans l WHERE "
                     "l.[Transaction] = h.InvNo) <> 0")
                      .toLongLong(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM InvoiceHistItems i WHERE NOT EXISTS (SELECT 1 FROM InvoiceHistDetails h "
                     "WHERE h.ID = i.HeaderID)")
                      .toLongLong(),
              0);
    expectBooks();
}

TEST_F(ProfessionalTest, AClerkKilledInMidPostingNeverLeavesAPartialDocument)
{
    QRandomGenerator rng(3232);
    for (int round = 0; round < 6; ++round) {
        const qint64 before = scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong();
        auto clerk = startClerk(tempDir(), true, round, 1000);
        QElapsedTimer started;
        started.start();
        while (scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong() == before && started.elapsed() < 60000)
            QThread::msleep(10);
        QThread::msleep(rng.bounded(400));
        ::kill(pid_t(clerk->processId()), SIGKILL);
        ASSERT_TRUE(clerk->waitForFinished(10000));
        const qint64 headers = scalar("SELECT COUNT(*) FROM InvoiceHistDetails").toLongLong();
        EXPECT_EQ(scalar("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'").toLongLong(), 41 + headers);
        // Two charged lines under every header, none without one.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM InvoiceHistDetails h WHERE (SELECT COUNT(*) FROM InvoiceHistItems i "
                         "WHERE i.HeaderID = h.ID) <> 2 OR (SELECT COUNT(*) FROM LedTrans l WHERE l.[Transaction] = "
                         "h.InvNo) <> 3")
                          .toLongLong(),
                  0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM LedTrans l WHERE NOT EXISTS (SELECT 1 FROM InvoiceHistDetails h WHERE "
                         "h.InvNo = l.[Transaction])")
                          .toLongLong(),
                  0);
        expectBooks();
    }
    EXPECT_EQ(scalar("PRAGMA integrity_check"), Variant(QStringLiteral("ok")));
}
