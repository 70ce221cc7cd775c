// The administrator's upgrade of an older file: a company and a history file
// of the oldest version this program upgrades, holding a customer with a posted
// invoice and its ledger rows, end at the program's version with a dated copy
// beside them, built as new files are, their rows unchanged; a newer file is
// refused and left as it was.

#include "core/UtilityUpgrade.h"

#include "db/database.h"
#include "schema/schema_upgrade.h"
#include "support/schema_fixtures.h"
#include "tav_test.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace schema_fixtures;

namespace {

using UtilityUpgradeTest = TavTest;

QByteArray hashOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// A customer with a posted invoice: its history rows, its ledger row, the
// general ledger's rows.
void postInvoice(const QString &path)
{
    auto db = Database::open(path);
    db->executeScript(QStringLiteral(
            "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C1', 'Acme');"
            "INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, DocType, Date) VALUES "
            "('00', '000', 'C1', 'IN0001', 'IN', '2026-03-01');"
            "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Date, [Transaction], Type, Amount, Period) VALUES "
            "('00', '000', 'C1', '2026-03-01', 'IN0001', 'IN', 114, 3);"
            "INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, [Transaction], Type, Amount, Period) VALUES "
            "('00', '000', 'DRS', '2026-03-01', 'IN0001', 'IN', 114, 3), "
            "('00', '000', 'SALES', '2026-03-01', 'IN0001', 'IN', -100, 3), "
            "('00', '000', 'VAT', '2026-03-01', 'IN0001', 'IN', -14, 3);"));
}

} // namespace

TEST(UtilityUpgradeKinds, TheKindsTheAdministratorNames)
{
    EXPECT_EQ(templateKindNamed(QStringLiteral("Company")), TemplateKind::Company);
    EXPECT_EQ(templateKindNamed(QStringLiteral(" history ")), TemplateKind::History);
    EXPECT_EQ(templateKindNamed(QStringLiteral("REPORTS")), TemplateKind::Reports);
    EXPECT_FALSE(templateKindNamed(QStringLiteral("Stock")).has_value());
    for (const TemplateKind kind : {TemplateKind::Company, TemplateKind::Reports, TemplateKind::History})
        EXPECT_EQ(templateKindNamed(templateKindName(kind)), kind);
}

// The equaliser's template: the kind's generated tables at the program's
// version, in a temporary file that goes with the object.
TEST(UtilityUpgradeKinds, TheOwnTemplateOfEachKindIsBuiltAndGoesAway)
{
    const struct {
        TemplateKind kind;
        const char *caption;
        const char *table; // a table of that kind's template
    } cases[] = {
            {TemplateKind::Company, "Company template", "Debtors"},
            {TemplateKind::Reports, "Reports template", nullptr},
            {TemplateKind::History, "History template", "InvoiceHistDetails"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        QString path;
        {
            OwnTemplate own(c.kind);
            path = own.path();
            EXPECT_EQ(own.caption(), QString::fromLatin1(c.caption));
            ASSERT_TRUE(QFileInfo(path).isFile());
            auto db = Database::open(path);
            EXPECT_EQ(templateVersion(*db), kSchemaVersion);
            EXPECT_GT(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toLongLong(),
                      0);
            if (c.table) {
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'")
                                             .arg(QString::fromLatin1(c.table)))
                                  .toLongLong(),
                          1);
            }
        }
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
    }
}

TEST_F(UtilityUpgradeTest, AnOldCompanyAndHistoryFileEndAtTheProgramsVersion)
{
    for (const TemplateKind kind : {TemplateKind::Company, TemplateKind::History}) {
        const char *name = kind == TemplateKind::Company ? "company" : "history";
        SCOPED_TRACE(name);
        const QString folder = tempPath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Tav.MDB");
        createDatabase(kOldestUpgradableVersion, kind, path);
        postInvoice(path);
        const QString rows = rowsOf(path);
        const QString fresh = folder + QStringLiteral("/fresh.MDB");
        createTemplateDatabase(kind, fresh);

        const QDateTime now(QDate(2026, 12, 13), QTime(4, 30, 0));
        const UpgradePlan plan = planUpgrade(path, now);
        ASSERT_TRUE(plan.canUpgrade) << plan.message.toStdString();
        EXPECT_EQ(plan.version, kOldestUpgradableVersion);
        EXPECT_EQ(plan.backupPath, upgradeBackupPath(path, kOldestUpgradableVersion, now));
        const UpgradeReport report = upgradeFile(path, kind, plan);
        ASSERT_TRUE(report.ok) << report.lines.join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(fileTemplateVersion(path), kSchemaVersion);
        EXPECT_EQ(structureOfFile(path), structureOfFile(fresh));
        EXPECT_EQ(rowsOf(path), rows);
        ASSERT_TRUE(QFileInfo::exists(plan.backupPath));
        EXPECT_EQ(fileTemplateVersion(plan.backupPath), kOldestUpgradableVersion);
        // Every step is reported.
        for (int v = kOldestUpgradableVersion; v < kSchemaVersion; ++v)
            EXPECT_TRUE(report.lines.contains(QStringLiteral("Template version %1 to %2 - OK").arg(v).arg(v + 1))) << v;
    }
}

TEST_F(UtilityUpgradeTest, ACurrentOrNewerFileIsLeftAsItWas)
{
    const QString current = tempPath(QStringLiteral("current.MDB"));
    createTemplateDatabase(TemplateKind::Company, current);
    const QString newer = tempPath(QStringLiteral("newer.MDB"));
    createTemplateDatabase(TemplateKind::Company, newer);
    Database::open(newer)->executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion + 1));
    for (const QString &path : {current, newer}) {
        const QByteArray before = hashOf(path);
        const UpgradePlan plan = planUpgrade(path, QDateTime::currentDateTime());
        EXPECT_FALSE(plan.canUpgrade);
        EXPECT_TRUE(plan.message.startsWith(path)) << plan.message.toStdString();
        EXPECT_EQ(hashOf(path), before);
        EXPECT_EQ(QDir(tempPath(QString())).entryList({QStringLiteral("*.bak")}, QDir::Files).size(), 0);
    }
    EXPECT_TRUE(planUpgrade(newer, QDateTime::currentDateTime()).message.contains(QStringLiteral("newer than")));
}
