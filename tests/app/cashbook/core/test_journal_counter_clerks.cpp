// Several programs posting journals at once: the company-wide journal counter
// is reserved inside each posting's transaction, so every journal gets a
// number of its own, without gaps, and each journal's rows all carry it.

#include "cashbook/cashbook_fixture.h"

#include "db/statement.h"

#include <set>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using cashbook::line;

namespace {

// One clerk: its own connection, `count` journals of two lines each.
int postJournals(const QString &folder, int clerk, int count)
{
    try {
        auto db = cashbook::openCompany(folder);
        db->setBusyTimeout(30000);
        CashBookPostRequest r;
        r.company = QStringLiteral("00");
        r.user = QStringLiteral("CLERK%1").arg(clerk);
        r.period = 3;
        r.systemReference = true;
        for (int posted = 0; posted < count;) {
            CashBookEntry entry(CashBookMode::Journal);
            entry.store(line(QStringLiteral("5000"), "10"));
            entry.store(line(QStringLiteral("8400"), "-10"));
            if (postCashBookEntry(*db, entry, r).posted) ++posted;
        }
        return 0;
    } catch (...) {
        return 1;
    }
}

} // namespace

TEST_F(CashBookTest, EightClerksPostingJournalsGetDistinctReferencesWithoutGaps)
{
    constexpr int clerks = 8, each = 500;
    db->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    std::vector<pid_t> children;
    for (int c = 0; c < clerks; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(postJournals(tempDir(), c, each));
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")).toLongLong(),
              12 + clerks * each);
    // Each reference names exactly one journal: its two rows, debit and credit.
    Statement s(*db, QStringLiteral("SELECT [Transaction], COUNT(*), money_sum(Amount), COUNT(DISTINCT [User]) FROM "
                                    "LedTrans GROUP BY [Transaction]"));
    std::set<long long> numbers;
    while (s.step()) {
        const QString ref = s.readText(0);
        ASSERT_TRUE(ref.startsWith(u'J')) << ref.toStdString();
        numbers.insert(ref.mid(1).toLongLong());
        EXPECT_EQ(s.readInt64(1), 2) << ref.toStdString();
        EXPECT_EQ(s.value(2).toText(), QStringLiteral("0")) << ref.toStdString();
        EXPECT_EQ(s.readInt64(3), 1) << ref.toStdString();
    }
    ASSERT_EQ(numbers.size(), std::size_t(clerks * each));
    EXPECT_EQ(*numbers.begin(), 13);
    EXPECT_EQ(*numbers.rbegin(), 12 + clerks * each);
    expectBooks();
}

// A program killed at any point of its postings leaves whole journals only:
// every reference has its two rows summing to 0, the counter equals the
// journals written, and the books hold.
TEST_F(CashBookTest, KilledInTheMiddleOfPostingLeavesNoPartialEntry)
{
    db->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    const auto counter = [&] {
        return scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'"))
                .toLongLong();
    };
    for (int round = 0; round < 6; ++round) {
        const long long before = counter();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(postJournals(tempDir(), round, 1000));
        // Killed once it is posting, at a different point of a posting each round.
        for (int wait = 0; wait < 5000 && counter() == before; ++wait) ::usleep(2000);
        ::usleep(useconds_t(700 * round));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    Statement s(*db, QStringLiteral("SELECT [Transaction], COUNT(*), money_sum(Amount) FROM LedTrans GROUP BY "
                                    "[Transaction]"));
    long long journals = 0;
    while (s.step()) {
        ++journals;
        EXPECT_EQ(s.readInt64(1), 2) << s.readText(0).toStdString();
        EXPECT_EQ(s.value(2).toText(), QStringLiteral("0")) << s.readText(0).toStdString();
    }
    EXPECT_GT(journals, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")).toLongLong(),
              12 + journals);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CashBookTrans")).toLongLong(), journals);
    expectBooks();
}
