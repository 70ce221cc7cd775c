// Upgrades of files made from older templates: every kept older template plus
// the steps equals the current templates (a template change without its step
// fails here), rows survive, and a refused or failed upgrade changes nothing
// but what it completed.

#include "schema/schema_upgrade.h"

#include "db/database.h"
#include "db/maintenance.h"
#include "db/sessions.h"
#include "base/tav_error.h"
#include "schema_fixtures.h"
#include "tav_test.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace schema_fixtures;

namespace {

class SchemaUpgradeTest : public TavTest {
protected:
    // A company file of template `version` in a folder of its own, with the
    // rows `script` writes, upgraded; its path.
    QString upgradedCompanyFile(int version, const QString &script)
    {
        const QString folder = QStringLiteral("v%1").arg(version);
        QDir().mkpath(tempPath(folder));
        const QString path = tempPath(folder + QStringLiteral("/Tav.MDB"));
        schema_fixtures::createDatabase(version, TemplateKind::Company, path);
        Database::open(path)->executeScript(script);
        const UpgradeOutcome out = upgradeDatabaseFile(path, TemplateKind::Company,
                                                       upgradeBackupPath(path, version, QDateTime::currentDateTime()));
        EXPECT_TRUE(out.ok()) << (out.error ? out.error->description().toStdString() : std::string());
        return path;
    }
};

int versionOf(const QString &path) { return fileTemplateVersion(path); }

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

const char *kindName(TemplateKind kind)
{
    switch (kind) {
    case TemplateKind::Company:
        return "company";
    case TemplateKind::Reports:
        return "reports";
    case TemplateKind::History:
        return "history";
    }
    return "";
}

// Rows in the tables the steps touch, written as a clerk of that version would.
void addRows(const QString &path, TemplateKind kind)
{
    auto db = Database::open(path);
    if (kind == TemplateKind::Reports) return; // no step has touched the reports template yet
    // Job cards of two companies (7: the number is unique across the file).
    db->executeScript(QStringLiteral(
            "INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, Cost, SellPrice, Quantity) VALUES "
            "('00', '000', 'J1', 'C1', 12.5, 20, 1.5), ('01', '000', 'J2', 'C9', 0, 0, 0);"
            "INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description) VALUES ('00', '000', 'J1', "
            "'Labour');"
            "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C1', 'Acme');"));
}

QString backupIn(const QString &folder, const QString &file)
{
    const QStringList found =
            QDir(folder).entryList({QFileInfo(file).fileName() + QStringLiteral(".v*.bak")}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.front()) : QString();
}

} // namespace

TEST(TemplateStatusTest, WhatEachVersionMeans)
{
    const struct {
        int version;
        TemplateStatus status;
    } cases[] = {
            {0, TemplateStatus::NotFromTemplates},
            {1, TemplateStatus::TooOld},
            {kOldestUpgradableVersion - 1, TemplateStatus::TooOld},
            {kOldestUpgradableVersion, TemplateStatus::Upgradable},
            {kSchemaVersion - 1, TemplateStatus::Upgradable},
            {kSchemaVersion, TemplateStatus::Current},
            {kSchemaVersion + 1, TemplateStatus::TooNew},
    };
    for (const auto &c : cases) EXPECT_EQ(templateStatus(c.version), c.status) << c.version;
    EXPECT_EQ(upgradeBackupPath(QStringLiteral("/srv/a b/Tav.MDB"), 7, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("/srv/a b/Tav.MDB.v7.2026-03-04-050607.bak"));
}

// Each older version this program upgrades keeps its templates: a raise of
// kSchemaVersion copies the templates it replaces to fixtures/v<old>/.
TEST(SchemaUpgradeFixtures, EveryUpgradableVersionKeepsItsTemplates)
{
    for (int v = kOldestUpgradableVersion; v < kSchemaVersion; ++v)
        for (const char *sub : {"company", "reports"}) {
            const QDir dir(schema_fixtures::folder(v) + QLatin1Char('/') + QLatin1String(sub));
            EXPECT_FALSE(dir.entryList({QStringLiteral("*.sql")}, QDir::Files).isEmpty()) << dir.path().toStdString();
        }
}

// The kept templates are built through today's generator. Its output for them
// is pinned: a generator that writes another column, check or collation
// changes every user's file of the current version too, which is a template
// change (a raise of kSchemaVersion, with its step), and new pins.
TEST(SchemaUpgradeFixtures, TheGeneratorStillBuildsTheKeptTemplatesAsBefore)
{
    const struct {
        int version;
        TemplateKind kind;
        const char *sha256;
    } pinned[] = {
            {7, TemplateKind::Company, "bccf9c702aeb0567c81cfcebecd02bae298abf6bc1f671fa8541cda56ab7ea94"},
            {7, TemplateKind::Reports, "bbb75dd928748844d080513fe385aed3afadf25ec18868d7f8cdbe1ce28d057a"},
            {8, TemplateKind::Company, "18981f709b821ce370012a04018795f697961f2d0adc08898e90891912c8b15b"},
            {8, TemplateKind::Reports, "bbb75dd928748844d080513fe385aed3afadf25ec18868d7f8cdbe1ce28d057a"},
            {9, TemplateKind::Company, "c4b7ad1a2eae42178e3fa97a75f269d97f2ef0be09e43e5103ec111e867f7995"},
            {9, TemplateKind::Reports, "bbb75dd928748844d080513fe385aed3afadf25ec18868d7f8cdbe1ce28d057a"},
            {10, TemplateKind::Company, "63edd72ad444e425fe78b266053910ce8a12858acab4260d966b970bb1fd09ea"},
            {10, TemplateKind::Reports, "bbb75dd928748844d080513fe385aed3afadf25ec18868d7f8cdbe1ce28d057a"},
            {11, TemplateKind::Company, "b3d78c998925ca127e6f25d97d91874562ba13a5718cd2fe6fb52fc9070752e8"},
            {11, TemplateKind::Reports, "bbb75dd928748844d080513fe385aed3afadf25ec18868d7f8cdbe1ce28d057a"},
    };
    for (const auto &p : pinned) {
        const QByteArray sql = schema_fixtures::templateSql(p.version, p.kind).toUtf8();
        EXPECT_EQ(QCryptographicHash::hash(sql, QCryptographicHash::Sha256).toHex().toStdString(), std::string(p.sha256))
                << "v" << p.version << " " << kindName(p.kind);
    }
}

// The heart of it: a file of every upgradable version and kind, with rows,
// upgraded, has exactly the structure of a file made now, and its rows.
TEST_F(SchemaUpgradeTest, EveryOlderFilePlusItsStepsIsANewFile)
{
    for (TemplateKind kind : {TemplateKind::Company, TemplateKind::History, TemplateKind::Reports}) {
        const QString fresh = tempPath(QStringLiteral("new-%1.db").arg(QLatin1String(kindName(kind))));
        createTemplateDatabase(kind, fresh);
        const QStringList expected = structureOfFile(fresh);
        for (int v = kOldestUpgradableVersion; v < kSchemaVersion; ++v) {
            SCOPED_TRACE(QStringLiteral("%1 v%2").arg(QLatin1String(kindName(kind))).arg(v).toStdString());
            const QString folder = tempPath(QStringLiteral("%1-v%2").arg(QLatin1String(kindName(kind))).arg(v));
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/Tav.MDB");
            schema_fixtures::createDatabase(v, kind, path);
            addRows(path, kind);
            const QString rows = rowsOf(path);
            const QStringList old = structureOfFile(path);

            const QString backup = upgradeBackupPath(path, v, QDateTime::currentDateTime());
            const UpgradeOutcome out = upgradeDatabaseFile(path, kind, backup);
            ASSERT_TRUE(out.ok()) << (out.error ? out.error->description().toStdString() : std::string());
            EXPECT_EQ(out.fromVersion, v);
            EXPECT_EQ(out.version, kSchemaVersion);
            EXPECT_EQ(versionOf(path), kSchemaVersion);
            EXPECT_EQ(structureOfFile(path), expected);
            EXPECT_EQ(rowsOf(path), rows);
            EXPECT_TRUE(checkIntegrity(path).isEmpty());
            // The copy beside it is the file as it was.
            EXPECT_EQ(out.backupPath, backup);
            EXPECT_EQ(backupIn(folder, path), backup);
            EXPECT_EQ(versionOf(backup), v);
            EXPECT_EQ(structureOfFile(backup), old);
            EXPECT_EQ(rowsOf(backup), rows);
        }
    }
}

namespace {

// A company file of the oldest upgradable version with rows, in its own folder.
class OlderFileTest : public SchemaUpgradeTest {
protected:
    void SetUp() override
    {
        SchemaUpgradeTest::SetUp();
        QDir().mkpath(tempPath(QStringLiteral("books")));
        path = tempPath(QStringLiteral("books/Tav.MDB"));
        schema_fixtures::createDatabase(kOldestUpgradableVersion, TemplateKind::Company, path);
        addRows(path, TemplateKind::Company);
        rows = rowsOf(path);
        structure = structureOfFile(path);
        backup = upgradeBackupPath(path, kOldestUpgradableVersion, QDateTime::currentDateTime());
    }
    void TearDown() override
    {
        setUpgradeStepHook({});
        SchemaUpgradeTest::TearDown();
    }
    // The file is as it was: its version, structure and rows.
    void expectUnchanged()
    {
        EXPECT_EQ(versionOf(path), kOldestUpgradableVersion);
        EXPECT_EQ(structureOfFile(path), structure);
        EXPECT_EQ(rowsOf(path), rows);
    }

    QString path, rows, backup;
    QStringList structure;
};

} // namespace

// The change of template 8: two companies of one file may use the same job card number.
TEST_F(OlderFileTest, JobCardNumbersAreUniquePerCompanyOnceUpgraded)
{
    auto before = Database::open(path);
    EXPECT_THROW(before->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo) VALUES "
                                                "('01', '000', 'J1')")),
                 TavError);
    before->close();
    ASSERT_TRUE(upgradeDatabaseFile(path, TemplateKind::Company, backup).ok());
    auto db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo) VALUES ('01', '000', 'J1')"));
    try {
        db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo) VALUES ('00', '001', "
                                   "'J1')"));
        ADD_FAILURE() << "a second J1 of company 00 was written";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3022);
    }
}

// The change of template 9, on a file of template 8 with order lines (a gap
// where a line was deleted) and notes of one order saved under several
// branches: each line keeps its row number as its ID and new lines number on
// from the highest kept; the notes become the order's one row, the first
// saved, with every distinct text in the order saved; the new key holds.
TEST_F(SchemaUpgradeTest, PurchaseOrderLinesKeepTheirRowAsIdAndAnOrdersNotesBecomeOneRow)
{
    const QString path = upgradedCompanyFile(8, QStringLiteral(
            "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, ExpTotC) VALUES "
            "('00', '000', 'S1', '0040', 10, 300), ('00', '000', 'S2', '0040', 2, 5), "
            "('00', '000', 'S3', '0040', 1, 1), ('01', '000', 'S1', '0040', 4, 8);"
            "DELETE FROM PurchaseOrders WHERE StockCode = 'S2';"
            "DELETE FROM PurchaseOrders WHERE StockCode = 'S1' AND CompanyCode = '01';"
            "INSERT INTO PurchaseOrdersDetails (CompanyCode, BranchCode, OrderNo, OrderNotes) VALUES "
            "('00', '000', '0040', 'Deliver before noon'), ('00', '002', '0040', 'Gate B'), "
            "('00', '001', '0040', 'deliver before noon'), ('00', '003', '0040', NULL), "
            "('01', '000', '0040', 'Other company'), ('00', '000', '0041', NULL), ('00', '001', '0041', ''), "
            "('00', '000', '0042', 'One row');"));
    if (HasFailure()) return;
    auto db = Database::open(path);
    const auto rows = [&](const QString &sql) {
        QStringList out;
        Statement s(*db, sql);
        while (s.step()) {
            QStringList cells;
            for (int i = 0; i < s.columnCount(); ++i) cells << s.readText(i);
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, StockCode, QtyToOrder, ExpTotC FROM PurchaseOrders ORDER BY ID")),
              "1|S1|10.0|300\n3|S3|1.0|1");
    // New lines number on from the highest line kept; from now on a deleted line's number is not used again.
    db->execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'S4')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM PurchaseOrders WHERE StockCode = 'S4'")).toLongLong(), 4);
    db->execute(QStringLiteral("DELETE FROM PurchaseOrders WHERE StockCode = 'S4'"));
    db->execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'S5')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM PurchaseOrders WHERE StockCode = 'S5'")).toLongLong(), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT CompanyCode, BranchCode, OrderNo, ifnull(OrderNotes, '<null>') FROM "
                                  "PurchaseOrdersDetails ORDER BY CompanyCode, OrderNo")),
              "00|000|0040|Deliver before noon\r\nGate B\n00|000|0041|<null>\n00|000|0042|One row\n"
              "01|000|0040|Other company");
    try {
        db->execute(QStringLiteral("INSERT INTO PurchaseOrdersDetails (CompanyCode, BranchCode, OrderNo) VALUES "
                                   "('00', '005', '0042')"));
        ADD_FAILURE() << "a second notes row of order 0042 was written";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3022);
    }
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
}

// The changes of templates 10 and 11, on a file of template 9: every order line
// gets its order type as far as it is known. An order of which a line carries
// an exchange factor other than 0 and 1 (an import's costing writes the
// header's factor into every line) is imported, with all its lines and its back
// orders; one with a line of the factor 1 (a local costing's) is local; a line
// without an order number by its own factor. An order none of whose lines
// carries a factor was never costed: it may be an import, so its type is not
// known (shown "?"), another company's order of the same number too.
TEST_F(SchemaUpgradeTest, OrderLinesTakeTheirOrdersTypeAsBestKnown)
{
    const QString path = upgradedCompanyFile(9, QStringLiteral(
            "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, ForeignFactor) "
            "VALUES ('00', '000', 'L1', '0050', '0050', 1), ('00', '000', 'L2', '0050', '0050', 0), "
            "('00', '000', 'M1', '0060', '0050', 12.5), ('00', '000', 'M2', ' 0060 ', '0050', 0), "
            "('00', '000', 'M3', '0060/A', NULL, 0), ('00', '000', 'M4', '0060/AB', NULL, 0), "
            "('01', '000', 'N1', '0060', NULL, 0), ('00', '000', 'P1', NULL, 'IND9', 2), "
            "('00', '000', 'P2', NULL, 'IND9', 0), ('00', '000', 'P3', '/B', NULL, 0), "
            "('00', '000', 'P4', '/C', NULL, 3);"));
    if (HasFailure()) return;
    auto db = Database::open(path);
    Statement s(*db, QStringLiteral("SELECT group_concat(StockCode || ':' || ifnull(Imported, '?'), ' ') FROM (SELECT "
                                    "StockCode, Imported FROM PurchaseOrders ORDER BY ID)"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.readText(0).toStdString(), "L1:0 L2:0 M1:1 M2:1 M3:1 M4:1 N1:? P1:1 P2:? P3:? P4:1");
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
}

// The change of template 12, on a file of template 11: a customer credit note
// stored with a positive ForexAmount takes Amount's sign, so it stands against
// its invoice in the customer's currency; a credit note already negative, an
// invoice, a receipt and a credit note of no foreign amount keep their figures.
TEST_F(SchemaUpgradeTest, Template12SignsAStoredCreditNotesForeignAmountAsItsAmount)
{
    const QString path = upgradedCompanyFile(11, QStringLiteral(
            "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Type], Amount, ForexAmount) VALUES "
            "('00', '000', 'F1', 'INV1', 'INV', 253, 126.5), ('00', '000', 'F1', 'CN1', 'CN', -253, 126.5), "
            "('00', '000', 'F1', 'CN2', 'CN', -20, -10), ('00', '000', 'C1', 'CN3', 'CN', -50, 0), "
            "('00', '000', 'F1', 'REC1', 'REC', -100, 50), ('01', '000', 'F1', 'CN4', 'CN', -8.5, 4.25);"));
    if (HasFailure()) return;
    auto db = Database::open(path);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat([Transaction] || ':' || Amount || ':' || ForexAmount, ' ') "
                                        "FROM (SELECT * FROM DrsTrans ORDER BY ID)"))
                      .toString()
                      .toStdString(),
              "INV1:253:126.5 CN1:-253:-126.5 CN2:-20:-10 CN3:-50:0 REC1:-100:50 CN4:-8.5:-4.25");
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
}

// The change of template 11, on a file of template 10. Order lines keep their
// rows, IDs and counter; the lines the step to 10 called local without a sign
// of it (no exchange factor on any line of their order) become "not known",
// while a line with a factor, or marked imported, keeps its type. Sales order
// lines keep their rows and row numbers, and now take a description as long as
// an invoice line's (a back order of a long line was refused "field too small").
TEST_F(SchemaUpgradeTest, Template11KeepsTheRowsTellsAnUncostedOrderAndTakesALongOrderLineDescription)
{
    const QString longText = QString(120, QLatin1Char('x'));
    const QString path = upgradedCompanyFile(10, QStringLiteral(
            "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, ForeignFactor, "
            "Imported) VALUES ('00', '000', 'U1', '0070', 'IND7', 0, 0), ('00', '000', 'U2', '0070/A', NULL, 0, 0), "
            "('00', '000', 'L1', '0080', '0080', 1, 0), ('00', '000', 'L2', '0080', '0080', 0, 0), "
            "('00', '000', 'I1', '0090', 'IND9', 0, 1), ('00', '000', 'I2', '0091', 'IND9', 14.2, 1), "
            "('00', '000', 'X1', NULL, NULL, 0, 0), ('00', '000', 'X2', NULL, NULL, 1.5, 0), "
            "('00', '000', 'GONE', '0099', NULL, 0, 0);"
            "DELETE FROM PurchaseOrders WHERE StockCode = 'GONE';"
            "INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, CustomerCode, IntOrderNumber, "
            "OrderQuantity, QuantityDelivered, QuotedPrice) VALUES ('00', '000', 'S1', 'Short line', 'C1', 'SO1', 4, "
            "1, 12.5), ('00', '000', 'S2', 'Gone', 'C1', 'SO1', 1, 0, 1), ('00', '000', 'S3', 'Third', 'C2', 'SO2', "
            "2, 0, 3);"
            "DELETE FROM SalesOrders WHERE StockCode = 'S2';"));
    if (HasFailure()) return;
    auto db = Database::open(path);
    const auto text = [&](const QString &sql) { return db->scalar(sql).toString().toStdString(); };
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ID || ':' || StockCode || ':' || ifnull(Imported, '?') || ':' "
                                  "|| ForeignFactor, ' ') FROM (SELECT * FROM PurchaseOrders ORDER BY ID)")),
              "1:U1:?:0.0 2:U2:?:0.0 3:L1:0:1.0 4:L2:0:0.0 5:I1:1:0.0 6:I2:1:14.2 7:X1:?:0.0 8:X2:0:1.5");
    // The counter goes on from the deleted line's number.
    db->execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Imported) VALUES "
                               "('00', '000', 'NEW', 0)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM PurchaseOrders WHERE StockCode = 'NEW'")).toLongLong(), 10);

    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(rowid || ':' || StockCode || ':' || Description || ':' || "
                                  "OrderQuantity || ':' || QuantityDelivered || ':' || QuotedPrice, ' ') FROM (SELECT "
                                  "rowid, * FROM SalesOrders ORDER BY rowid)")),
              "1:S1:Short line:4.0:1.0:12.5 3:S3:Third:2.0:0.0:3");
    db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, "
                               "CustomerCode, IntOrderNumber) VALUES ('00', '000', 'S4', ?, 'C1', 'SO1')"),
                {longText});
    EXPECT_EQ(text(QStringLiteral("SELECT Description FROM SalesOrders WHERE StockCode = 'S4'")), longText.toStdString());
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
}

// A step that fails leaves the file whole at the last version completed (here
// the one it had), still readable, and the copy as it was made.
TEST_F(OlderFileTest, AFailedStepLeavesTheFileAtItsLastVersionAndTheCopyIntact)
{
    setUpgradeStepHook([](Database &db, TemplateKind, int from) {
        // The step's own change is in: the failure comes after it.
        if (from == 7) {
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pragma_index_info('JobCards_JobCardNo')"))
                              .toLongLong(),
                      2);
        }
        throw TavError(3043, QStringLiteral("injected"), QStringLiteral("step %1").arg(from));
    });
    const UpgradeOutcome out = upgradeDatabaseFile(path, TemplateKind::Company, backup);
    EXPECT_EQ(out.result, UpgradeOutcome::Result::StepFailed);
    EXPECT_EQ(out.version, kOldestUpgradableVersion);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->number(), 3043);
    EXPECT_EQ(out.backupPath, backup);
    expectUnchanged();
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
    EXPECT_EQ(versionOf(backup), kOldestUpgradableVersion);
    EXPECT_EQ(rowsOf(backup), rows);
    EXPECT_EQ(structureOfFile(backup), structure);

    // Mended, the next attempt completes from there.
    setUpgradeStepHook({});
    EXPECT_TRUE(upgradeDatabaseFile(path, TemplateKind::Company, backup + QStringLiteral("2")).ok());
    EXPECT_EQ(versionOf(path), kSchemaVersion);
    EXPECT_EQ(rowsOf(path), rows);
}

// Another program in the file: a live session names its user; a program that
// holds the file open without a session keeps the exclusive open from it.
// Nothing changes and no copy is made.
TEST_F(OlderFileTest, AnotherProgramInTheFileRefusesTheUpgradeWithNothingChanged)
{
    {
        auto clerk = Database::open(path);
        Sessions::registerSession(*clerk, QStringLiteral("vole"));
        rows = rowsOf(path);
        const UpgradeOutcome out = upgradeDatabaseFile(path, TemplateKind::Company, backup);
        EXPECT_EQ(out.result, UpgradeOutcome::Result::InUse);
        EXPECT_EQ(out.user, QStringLiteral("vole"));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->file(), path);
        expectUnchanged();
        EXPECT_FALSE(QFileInfo::exists(backup));
        clerk->execute(QStringLiteral("DELETE FROM Sessions"));
        rows = rowsOf(path);

        // The same program, now without its session row, still holds the file.
        const UpgradeOutcome held = upgradeDatabaseFile(path, TemplateKind::Company, backup);
        EXPECT_EQ(held.result, UpgradeOutcome::Result::InUse);
        EXPECT_TRUE(held.user.isEmpty());
        expectUnchanged();
        EXPECT_FALSE(QFileInfo::exists(backup));
    }
    // Once it has gone the upgrade runs.
    EXPECT_TRUE(upgradeDatabaseFile(path, TemplateKind::Company, backup).ok());
}

// No copy, no upgrade: a folder that does not exist, or a file already there
// (never replaced).
TEST_F(OlderFileTest, WithoutItsCopyTheFileIsNotUpgraded)
{
    const QString nowhere = tempPath(QStringLiteral("gone/Tav.MDB.bak"));
    UpgradeOutcome out = upgradeDatabaseFile(path, TemplateKind::Company, nowhere);
    EXPECT_EQ(out.result, UpgradeOutcome::Result::BackupFailed);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->file(), nowhere);
    expectUnchanged();

    {
        QFile taken(backup);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("an earlier copy");
    }
    out = upgradeDatabaseFile(path, TemplateKind::Company, backup);
    EXPECT_EQ(out.result, UpgradeOutcome::Result::BackupFailed);
    expectUnchanged();
    QFile taken(backup);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("an earlier copy"));
}

// A file of a later program, or of a version older than the oldest upgraded,
// is refused and left byte for byte as it was.
TEST_F(OlderFileTest, AFileOfNoUpgradableVersionIsLeftAsItWas)
{
    for (const int version : {kSchemaVersion + 1, kOldestUpgradableVersion - 1, kSchemaVersion}) {
        SCOPED_TRACE(version);
        {
            auto db = Database::open(path);
            db->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        const QByteArray bytes = bytesOf(path);
        const UpgradeOutcome out = upgradeDatabaseFile(path, TemplateKind::Company, backup);
        EXPECT_EQ(out.result, UpgradeOutcome::Result::Refused);
        EXPECT_EQ(bytesOf(path), bytes);
        EXPECT_FALSE(QFileInfo::exists(backup));
    }
    try {
        requireTemplateVersion(kSchemaVersion + 1);
        ADD_FAILURE() << "a newer file passed";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
}
