// A program killed in the middle of a re-age, a match or a contract template
// replacement leaves the books as they were: each runs in one transaction, so
// the file holds all of it or none of it. A child process runs the procedure
// on its own connection and stops for good at a write late in it (a trigger
// calls a function that never returns); the parent kills it there and reads
// the file.

#include "accounts/accounts_fixture.h"

#include "accounts/core/ContractTemplate.h"
#include "accounts/core/MatchTransactions.h"
#include "period_end/core/AgeAccounts.h"

#include "db/statement.h"

#include <QFile>
#include <QThread>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class KilledHalfWayTest : public AccountsFixture {
protected:
    // Runs `procedure` in a child on its own connection, with `trigger` (a
    // temporary trigger that calls hang()) in place, and kills the child once
    // the trigger fired.
    void killDuring(const QString &trigger, const std::function<void(Database &)> &procedure)
    {
        const QByteArray ready = tempPath(QStringLiteral("ready")).toLocal8Bit();
        QFile::remove(QString::fromLocal8Bit(ready));
        const pid_t child = fork();
        if (child == 0) {
            auto own = Database::open(dbPath);
            sqlite3_create_function(
                    own->handle(), "hang", 0, SQLITE_UTF8, const_cast<char *>(ready.constData()),
                    [](sqlite3_context *ctx, int, sqlite3_value **) {
                        if (FILE *f = fopen(static_cast<const char *>(sqlite3_user_data(ctx)), "w")) fclose(f);
                        for (;;) pause();
                    },
                    nullptr, nullptr);
            own->executeScript(trigger);
            procedure(*own);
            _exit(3);
        }
        ASSERT_GT(child, 0);
        for (int i = 0; i < 1000 && !QFile::exists(QString::fromLocal8Bit(ready)); ++i) QThread::msleep(10);
        ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(ready)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(scalar("PRAGMA integrity_check").toText(), "ok");
    }
    QString rows(const char *query)
    {
        Statement st(*db, QString::fromUtf8(query));
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) cells << st.value(c).toText();
            out << cells.join(u'|');
        }
        return out.join(u';');
    }
};

TEST_F(KilledHalfWayTest, EachProcedureIsWholeOrUntouched)
{
    // The account: stale master buckets, an invoice partly matched by a payment,
    // an old contract template and a posted invoice to replace it with.
    addDebtor("00", "000", "C1");
    sql("UPDATE Debtors SET AgeCurr = 999, Age30Days = 1");
    const std::int64_t inv =
            addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 5, 1), "I1", "IN", Variant(100.0), 3);
    const std::int64_t pay =
            addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 5, 2), "P1", "CB", Variant(-60.0), 3);
    sql("UPDATE DrsTrans SET AgeCurr = Amount");
    sql("INSERT INTO ContractBillingDetails (CompanyCode, BranchCode, CustCode, InvNo) VALUES ('00', '000', 'C1', "
        "'OLD')");
    sql("INSERT INTO ContractBillingItems (CompanyCode, BranchCode, Customer, Code) VALUES ('00', '000', 'C1', "
        "'OLDLINE')");
    sql("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, DocType) VALUES ('00', '000', "
        "'C1', 'INV7', 'IN')");
    const Variant header = scalar("SELECT ID FROM InvoiceHistDetails WHERE InvNo = 'INV7'");
    sql("INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Customer, Code, HeaderID) VALUES ('00', '000', 'C1', "
        "'NEWLINE', ?)",
        {header});

    const QString buckets = "SELECT AgeCurr, Age30Days FROM Debtors";
    const QString paid = "SELECT ID, Paid, PeriodCleared FROM DrsTrans ORDER BY ID";
    const QString contract = "SELECT d.InvNo, i.Code FROM ContractBillingDetails AS d, ContractBillingItems AS i";
    const QString before[] = {rows(buckets.toUtf8()), rows(paid.toUtf8()), rows(contract.toUtf8())};

    struct Case {
        const char *name;
        QString trigger;
        std::function<void(Database &)> procedure;
    };
    const AccountKey account = key("C1");
    const Case cases[] = {
            {"re-age: killed at the rebuild, after the clear",
             "CREATE TEMP TRIGGER hang_age BEFORE UPDATE ON main.Debtors WHEN NEW.AgeCurr <> 0 BEGIN SELECT hang(); "
             "END;",
             [](Database &own) {
                 AgeAccounts(own, AgeingFilter::oneAccount(AgeingLedger::Debtors, "00", "000", "C1", 3));
             }},
            {"match: killed at the second row, after the first",
             QStringLiteral("CREATE TEMP TRIGGER hang_match BEFORE UPDATE ON main.DrsTrans WHEN OLD.ID = %1 BEGIN "
                            "SELECT hang(); END;")
                     .arg(pay),
             [&](Database &own) {
                 AllocationResult a;
                 a.rows = {{inv, Currency::fromDouble(-60)}, {pay, Currency::fromDouble(60)}};
                 applyMatch(own, AccountKind::Customer, account, 4, a);
             }},
            {"template: killed at the lines, after the deletes and the header",
             "CREATE TEMP TRIGGER hang_lines BEFORE INSERT ON main.ContractBillingItems BEGIN SELECT hang(); END;",
             [&](Database &own) { useInvoiceAsContractTemplate(own, account, "INV7"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        killDuring(c.trigger, c.procedure);
        EXPECT_EQ(rows(buckets.toUtf8()), before[0]);
        EXPECT_EQ(rows(paid.toUtf8()), before[1]);
        EXPECT_EQ(rows(contract.toUtf8()), before[2]);
    }
    EXPECT_EQ(before[2], "OLD|OLDLINE");

    // The file is free again: each runs through at once.
    AgeAccounts(*db, AgeingFilter::oneAccount(AgeingLedger::Debtors, "00", "000", "C1", 3));
    EXPECT_EQ(rows(buckets.toUtf8()), "40|0");
    EXPECT_TRUE(useInvoiceAsContractTemplate(*db, account, "INV7").refusal == std::nullopt);
    EXPECT_EQ(rows(contract.toUtf8()), "INV7|NEWLINE");
}

} // namespace
