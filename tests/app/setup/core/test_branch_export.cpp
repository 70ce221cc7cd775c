// The branch export: the rows of one branch and table above the last exported
// ID go to the branch's own company database as branch "000", numbered there
// in source order, bounded by the highest ID read in the same transaction; a
// failure before the commit leaves neither rows nor a new ID, so a repeat
// sends each row once.

#include "accounts/accounts_fixture.h"

#include "setup/core/BranchExport.h"
#include "setup/core/DataMaintenanceStore.h"

#include "base/tav_error.h"

#include <csignal>
#include <sys/resource.h>

namespace {

class BranchExportTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        branchPath = tempPath(QStringLiteral("Branch001.db"));
        createCompanyDatabase(branchPath);
    }
    void addDrs(const QString &company, const QString &branch, const QString &code, int amount)
    {
        addTrans("DrsTrans", company, branch, code, vb::DateSerial(2024, 5, 1), QStringLiteral("Invoice"),
                 QStringLiteral("IN"), Variant(amount), 3);
    }
    // The receiving DrsTrans rows as "ID:branch/company/code/amount".
    QString received()
    {
        auto dest = Database::open(branchPath);
        Statement st(*dest,
                     QStringLiteral("SELECT ID, BranchCode, CompanyCode, Code, Amount FROM DrsTrans ORDER BY ID"));
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1:%2/%3/%4/%5")
                            .arg(st.readText(0), st.readText(1), st.readText(2), st.readText(3),
                                 st.value(4).toCurrency().toString());
        return out.join(u' ');
    }
    BranchExportRequest request(std::int64_t from, int branch = 2)
    {
        BranchExportRequest r;
        r.table = ExportTable::Drs;
        r.branch = branch;
        r.receivingPath = branchPath;
        r.fromId = from;
        return r;
    }
    std::int64_t stored() { return DataMaintenanceStore::value(*db, u"Branch2DrsID").toLongLong(); }
    QString branchPath;
};

TEST_F(BranchExportTest, BranchRowsArriveAsBranch000WithNewIdsInSourceOrderAndTheHighestIdIsStored)
{
    // The receiving company's own row keeps its ID.
    Database::open(branchPath)
            ->execute(QStringLiteral(
                    "INSERT INTO DrsTrans (ID, CompanyCode, BranchCode, Code) VALUES (3, '00', '000', 'OWN')"));
    addDrs("00", "001", "C1", 10); // 1
    addDrs("00", "000", "C2", 20); // 2: the other branch
    addDrs("00", "001", "C4", 40); // 3
    const BranchExportResult r = exportBranchTransactions(*db, request(0));
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.rowsSent, 2);
    EXPECT_EQ(r.lastId, 3);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(received(), QStringLiteral("3:000/00/OWN/0 4:000/00/C1/10 5:000/00/C4/40"));
    // Nothing new: nothing sent; the ID still moves up to the table's highest.
    addDrs("00", "000", "C2", 5); // 4, the other branch
    const BranchExportResult again = exportBranchTransactions(*db, request(3));
    EXPECT_EQ(again.rowsSent, 0);
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(received(), QStringLiteral("3:000/00/OWN/0 4:000/00/C1/10 5:000/00/C4/40"));
    // A lower number typed into the box would send rows already sent: refused,
    // nothing sent, the stored ID kept.
    const BranchExportResult lower = exportBranchTransactions(*db, request(2));
    ASSERT_TRUE(lower.refusal);
    EXPECT_EQ(lower.refusal->text,
              QStringLiteral("The last exported ID is 4: the rows after ID 2 up to ID 4 were exported already and the "
                             "branch's company would hold them twice. Nothing was sent."));
    EXPECT_EQ(lower.refusal->icon, MsgIcon::Exclamation);
    EXPECT_EQ(lower.rowsSent, 0);
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(received(), QStringLiteral("3:000/00/OWN/0 4:000/00/C1/10 5:000/00/C4/40"));
}

// The last exported ID is kept once for the file, whichever company's clerk
// exports: the branch's rows of every company in the file go with it, their
// CompanyCode unchanged, so none is left behind under the stored ID.
TEST_F(BranchExportTest, EveryCompanysBranchRowsGoSoNoneIsLeftBehindUnderTheSharedLastId)
{
    addDrs("00", "001", "C1", 10); // 1
    addDrs("01", "001", "C3", 30); // 2: another company of the file
    addDrs("01", "000", "C5", 50); // 3: that company's other branch
    ASSERT_FALSE(exportBranchTransactions(*db, request(0)).refusal);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(received(), QStringLiteral("1:000/00/C1/10 2:000/01/C3/30"));
    // A later export, from the stored ID, finds nothing more to send.
    EXPECT_EQ(exportBranchTransactions(*db, request(stored())).rowsSent, 0);
    EXPECT_EQ(received(), QStringLiteral("1:000/00/C1/10 2:000/01/C3/30"));
}

TEST_F(BranchExportTest, AFailureBeforeTheCommitLeavesNoRowsAndTheIdSoARepeatSendsEachRowOnce)
{
    addDrs("00", "001", "C1", 10);
    addDrs("00", "001", "C4", 40);
    EXPECT_THROW(exportBranchTransactions(*db, request(0), [] { throwTavError(3051, QStringLiteral("injected")); }),
                 TavError);
    EXPECT_EQ(received(), QString());
    EXPECT_EQ(stored(), 0);
    addDrs("00", "001", "C5", 50);
    const BranchExportResult r = exportBranchTransactions(*db, request(0));
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.rowsSent, 3);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(received(), QStringLiteral("1:000/00/C1/10 2:000/00/C4/40 3:000/00/C5/50"));
}

// The receiving file fails as the one commit writes it (its disk is full):
// SQLite commits each file of a transaction over WAL files on its own, so the
// company file can keep the new last ID while the rows never arrive, and the
// next export would pass them over for good. Afterwards the stored ID agrees
// with what arrived, and the next export sends every row exactly once.
TEST_F(BranchExportTest, AReceivingFileThatFailsAtTheCommitKeepsTheStoredIdWithTheRowsThatArrived)
{
    constexpr int kRows = 3000;
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, [Desc]) "
                       "SELECT '00', '001', 'C' || i, i, hex(zeroblob(100)) FROM n")
                .arg(kRows)
                .toUtf8()
                .constData());
    // The company file's log starts afresh, so only the receiving file's
    // commit (some hundred kilobytes) goes beyond the file size allowed.
    scalar("PRAGMA wal_checkpoint(TRUNCATE)");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct Restore {
        rlimit limit;
        ~Restore()
        {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
        }
    } restore{before};
    const auto fullDisk = [&before] {
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead of ending the process
        const rlimit full{96 * 1024, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    };
    EXPECT_THROW(exportBranchTransactions(*db, request(0), fullDisk), TavError);
    setrlimit(RLIMIT_FSIZE, &before);
    const auto arrived = [this] {
        return Database::open(branchPath)->scalar(QStringLiteral("SELECT count(*) FROM DrsTrans")).toLongLong();
    };
    const std::int64_t got = arrived();
    EXPECT_TRUE((got == 0 && stored() == 0) || (got == kRows && stored() == kRows))
            << got << " rows arrived, stored ID " << stored();
    const BranchExportResult r = exportBranchTransactions(*db, request(stored()));
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(arrived(), kRows);
    EXPECT_EQ(stored(), kRows);
}

// Refused before anything is written: no path, a missing file, the company
// database itself, a file without the table.
TEST_F(BranchExportTest, RefusalsWriteNothing)
{
    addDrs("00", "001", "C1", 10);
    const QString notADb = tempPath(QStringLiteral("plain.db"));
    {
        auto plain = Database::open(notADb, [] {
            OpenOptions o;
            o.create = true;
            return o;
        }());
        plain->execute(QStringLiteral("CREATE TABLE Other (ID INTEGER)"));
    }
    struct Case {
        QString path;
        const char *title;
    };
    for (const Case &c : {Case{QStringLiteral("  "), "No Branch Database Specified"},
                          Case{tempPath(QStringLiteral("missing.db")), "Invalid Branch Database"},
                          Case{dbPath, "Invalid Branch Database"}, Case{notADb, "Invalid Branch Database"}}) {
        SCOPED_TRACE(c.path.toStdString());
        BranchExportRequest r = request(0);
        r.receivingPath = c.path;
        const BranchExportResult res = exportBranchTransactions(*db, r);
        ASSERT_TRUE(res.refusal);
        EXPECT_EQ(res.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(stored(), 0);
    }
    EXPECT_EQ(received(), QString());
    EXPECT_EQ(scalar("SELECT count(*) FROM pragma_database_list WHERE name = 'dest'").toLongLong(), 0);
}

TEST_F(BranchExportTest, EveryTableAndBranchHasItsColumnsAndField)
{
    sql("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount) VALUES ('00', '000', 'S1', -5)");
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Amount) VALUES ('00', '000', '1000', 5)");
    sql("INSERT INTO CostLedgerTrans (BranchCode, CostLedgCode, Amount) VALUES ('000', 'J1', 7)");
    for (ExportTable t : {ExportTable::Crs, ExportTable::Led, ExportTable::CostLed}) {
        BranchExportRequest r = request(0, 1);
        r.table = t;
        const BranchExportResult res = exportBranchTransactions(*db, r);
        ASSERT_FALSE(res.refusal) << res.refusal->text.toStdString();
        EXPECT_EQ(res.rowsSent, 1) << exportTableName(t).toStdString();
        EXPECT_EQ(DataMaintenanceStore::value(*db, exportSettingsField(t, 1)).toLongLong(), 1);
    }
    EXPECT_EQ(exportSettingsField(ExportTable::CostLed, 2), QStringLiteral("Branch2CostLedID"));
}

// A box above the stored ID leaves rows behind for good: asked, and Enter
// answers No. The same ID, or one below it (which the export refuses), is not
// asked about.
TEST_F(BranchExportTest, ABoxAboveTheStoredIdIsAskedWithWhatItCosts)
{
    EXPECT_FALSE(exportFromQuestion(7, 7));
    EXPECT_FALSE(exportFromQuestion(3, 7));
    struct Case {
        std::int64_t box, stored;
        const char *text;
    };
    const Case cases[] = {
            {9, 7,
             "Export from ID 9? The last exported ID is 7.\n\nThe rows after ID 7 up to ID 9 would never be "
             "exported."},
    };
    for (const Case &c : cases) {
        const auto q = exportFromQuestion(c.box, c.stored);
        ASSERT_TRUE(q) << c.box;
        EXPECT_EQ(q->title, QStringLiteral("Export"));
        EXPECT_EQ(q->text, QString::fromUtf8(c.text));
        EXPECT_EQ(q->icon, MsgIcon::Question);
        EXPECT_EQ(q->buttons, MsgButtons::YesNo);
        EXPECT_EQ(q->defaultAnswer, vbNo) << c.box;
    }
}

} // namespace
