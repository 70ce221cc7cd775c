// Start-up meets files made by an earlier version: it asks, keeps a copy and
// upgrades them in place (company, history and reports files); it refuses a
// file too old to upgrade by name, a newer one as incompatible, and ends with a
// message naming the file when the upgrade cannot be done.

#include "test_startup_support.h"

#include "schema_fixtures.h"

#include "db/sessions.h"
#include "schema/schema_upgrade.h"

using namespace schema_fixtures;

namespace {

class StartupUpgradeTest : public StartupTest {
protected:
    void TearDown() override
    {
        setUpgradeStepHook({});
        StartupTest::TearDown();
    }

    // A configuration whose company (and reports) file are of template `version`,
    // the company holding a posted invoice and its ledger rows.
    void makeOlderConfiguration(int version, const QString &extra = QString())
    {
        company = tempPath("Company.MDB");
        reports = tempPath("Reports.MDB");
        createDatabase(version, TemplateKind::Company, company);
        createDatabase(version, TemplateKind::Reports, reports);
        auto db = Database::open(company);
        db->executeScript(QStringLiteral(
                "INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, EndOfFinPeriod) "
                "VALUES ('00', '000', 'Main Branch', 'Acme Ltd', '2024-12-31');"
                "INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, DocType, Date) "
                "VALUES ('00', '000', 'C1', 'INV42', 'INV', '2024-03-15');"
                "INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Code, Quantity, SellPrice, TotalSell, "
                "Reference) VALUES ('00', '000', 'A1', 2, 50, 100, 'INV42');"
                "INSERT INTO DrsTrans (BranchCode, CompanyCode, Code, Date, [Transaction], Type, Amount) "
                "VALUES ('000', '00', 'C1', '2024-03-15', 'INV42', 'IN', 114);"
                "INSERT INTO LedTrans (BranchCode, CompanyCode, Code, Date, [Transaction], Type, Amount, Period) "
                "VALUES ('000', '00', '1100', '2024-03-15', 'INV42', 'IN', 114, 3), "
                "('000', '00', '4000', '2024-03-15', 'INV42', 'IN', -100, 3), "
                "('000', '00', '2200', '2024-03-15', 'INV42', 'IN', -14, 3);"));
        for (int m = 1; m <= 12; ++m)
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (?, ?)"),
                        {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
        db->close();
        writeIni(windirIni(), company, reports, extra);
    }

    // The copy start-up kept beside a file (empty when there is none or several).
    QString backupOf(const QString &file) const
    {
        const QFileInfo info(file);
        const QStringList found =
                info.dir().entryList({info.fileName() + QStringLiteral(".v*.bak")}, QDir::Files);
        return found.size() == 1 ? info.dir().filePath(found.front()) : QString();
    }

    // The question (its text is checked afterwards: the copy's name holds the time).
    static ExpectedBox question(int answer)
    {
        return {QStringLiteral("Database Upgrade"), answer, std::nullopt, MsgIcon::Question, MsgButtons::YesNo};
    }
    // The question as shown names the file, its template and a copy of the agreed form.
    static void expectQuestionText(const ShownBox &box, const QString &file, int version)
    {
        const QRegularExpression form(
                QStringLiteral("^%1 was made by an earlier version of Tavora \\(template %2\\)\\. Upgrade it now\\? A "
                               "copy is kept as %1\\.v%2\\.\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.bak\\.$")
                        .arg(QRegularExpression::escape(file))
                        .arg(version));
        EXPECT_TRUE(form.match(box.text).hasMatch()) << box.text.toStdString();
    }

    // The invoice's customer and ledger rows, "code amount period" a line.
    QString invoiceRows() const
    {
        auto db = Database::open(company);
        QString out;
        Statement st(*db, QStringLiteral("SELECT Code, Amount, Period FROM LedTrans WHERE [Transaction] = 'INV42' "
                                         "UNION ALL SELECT Code, Amount, 0 FROM DrsTrans ORDER BY 1"));
        while (st.step()) out += st.readText(0) + u' ' + st.readText(1) + u' ' + st.readText(2) + u'\n';
        return out;
    }

    QString logText() const
    {
        QFile log(tempPath("Company.TXT"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString company, reports;
};

} // namespace

// A company file of the previous template with a posted invoice opens after
// the question: the copy beside it holds the old version and contents, the file
// has a new file's structure, and the invoice and its ledger rows are as they were.
TEST_F(StartupUpgradeTest, AnOlderCompanyFileIsUpgradedAfterTheQuestion)
{
    const int old = kSchemaVersion - 1;
    makeOlderConfiguration(old);
    const QString rows = rowsOf(company);
    const QString invoice = invoiceRows();
    EXPECT_EQ(invoice, QStringLiteral("1100 114 3\n2200 -14 3\n4000 -100 3\nC1 114 0\n"));
    createCompanyDatabase(tempPath("new.db"));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(question(vbYes)).expect(question(vbYes));
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(msg.shown().size(), 2);
    expectQuestionText(msg.shown()[0], company, old);
    expectQuestionText(msg.shown()[1], reports, old);
    EXPECT_TRUE(handedOver);
    ASSERT_TRUE(PrimaryDBOpen());
    EXPECT_EQ(templateVersion(PrimaryDB()), kSchemaVersion);
    EXPECT_EQ(templateVersion(*ReportsDB()), kSchemaVersion);
    EXPECT_EQ(PrimaryDB().scalar(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE [Transaction] = "
                                                "'INV42'"))
                      .toCurrency(),
              Currency());
    resetProgram();

    EXPECT_EQ(structureOfFile(company), structureOfFile(tempPath("new.db")));
    EXPECT_EQ(rowsOf(company), rows);
    // The copy: the old version, the old contents, and the question named it.
    const QString copy = backupOf(company);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(msg.shown()[0].text.contains(copy));
    EXPECT_EQ(fileTemplateVersion(copy), old);
    EXPECT_EQ(rowsOf(copy), rows);
    EXPECT_FALSE(backupOf(reports).isEmpty());
    EXPECT_EQ(invoiceRows(), invoice);
}

// No ends the program as a refusal does, with nothing changed and no copy.
TEST_F(StartupUpgradeTest, AnsweredNoEndsTheProgramAndChangesNothing)
{
    makeOlderConfiguration(kSchemaVersion - 1);
    const QString rows = rowsOf(company);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(question(vbNo));
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(handedOver);
    EXPECT_FALSE(PrimaryDBOpen());
    EXPECT_EQ(fileTemplateVersion(company), kSchemaVersion - 1);
    EXPECT_EQ(rowsOf(company), rows);
    EXPECT_TRUE(backupOf(company).isEmpty());
}

// Older than the oldest template this program upgrades: refused by name, with
// its version and the oldest one; nothing asked, nothing changed.
TEST_F(StartupUpgradeTest, AFileOlderThanTheOldestUpgradedIsRefusedByName)
{
    makeConfiguration();
    const QString file = tempPath("Company.MDB");
    {
        auto db = Database::open(file);
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(kOldestUpgradableVersion - 1));
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Database Incompatibility"), vbOK,
                QStringLiteral("%1 was made by an earlier version of Tavora (template %2). This version of Tavora "
                               "upgrades files of template %3 and later only.\n\nTavora will now terminate.")
                        .arg(file)
                        .arg(kOldestUpgradableVersion - 1)
                        .arg(kOldestUpgradableVersion),
                MsgIcon::Critical, MsgButtons::OK});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(PrimaryDBOpen());
    EXPECT_EQ(fileTemplateVersion(file), kOldestUpgradableVersion - 1);
    EXPECT_TRUE(backupOf(file).isEmpty());
    EXPECT_TRUE(logText().contains(file));
}

// History files are upgraded through a connection of their own, then attached;
// a reports file of a later program is refused as incompatible, by name.
TEST_F(StartupUpgradeTest, HistoryFilesAreUpgradedAndANewerReportsFileRefused)
{
    const int old = kSchemaVersion - 1;
    const QString hist = tempPath("History1.MDB");
    createDatabase(old, TemplateKind::History, hist);
    makeOlderConfiguration(old, QStringLiteral("HistoryDataBase1=%1\n").arg(hist));
    createTemplateDatabase(TemplateKind::History, tempPath("new-history.db"));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(question(vbYes)).expect(question(vbYes)).expect(question(vbYes));
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(msg.shown().size(), 3);
    expectQuestionText(msg.shown()[1], hist, old);
    EXPECT_TRUE(HistoryDBOpen(1));
    EXPECT_EQ(templateVersion(PrimaryDB(), History1Schema), kSchemaVersion);
    resetProgram();
    EXPECT_EQ(structureOfFile(hist), structureOfFile(tempPath("new-history.db")));
    EXPECT_FALSE(backupOf(hist).isEmpty());

    // A reports file of a later program.
    {
        auto db = Database::open(reports);
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1));
    }
    ScriptedMsg refused(gtestMsgFailure());
    refused.expect({QStringLiteral("Database Incompatibility"), vbOK,
                    QStringLiteral("Your database file is not compatible with this version of the program.\n\n"
                                   "Contact your supervisor to rectify this situation.\n") +
                            reports,
                    MsgIcon::Information});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(refused.done());
    EXPECT_EQ(fileTemplateVersion(reports), kSchemaVersion + 1);
}

// Another clerk in the file: the message names the file and that clerk,
// nothing changes and start-up ends.
TEST_F(StartupUpgradeTest, AnotherClerkInTheFileEndsStartUpWithNothingChanged)
{
    makeOlderConfiguration(kSchemaVersion - 1);
    auto clerk = Database::open(company);
    Sessions::registerSession(*clerk, QStringLiteral("vole"));
    const QString rows = rowsOf(company);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(question(vbYes));
    msg.expect({QStringLiteral("Database Upgrade"), vbOK,
                company + QStringLiteral(" cannot be upgraded while vole is working in it. Nothing has been "
                                         "changed.\n\nTavora will now terminate."),
                MsgIcon::Exclamation, MsgButtons::OK});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(PrimaryDBOpen());
    EXPECT_EQ(fileTemplateVersion(company), kSchemaVersion - 1);
    EXPECT_EQ(rowsOf(company), rows);
    EXPECT_TRUE(backupOf(company).isEmpty());
}

// A step that fails: the message and the error log name the file, the version
// it is left at and the copy; the file opens at that version afterwards.
TEST_F(StartupUpgradeTest, AFailedStepNamesTheFileAndItsCopy)
{
    const int old = kSchemaVersion - 1;
    makeOlderConfiguration(old);
    const QString rows = rowsOf(company);
    setUpgradeStepHook(
            [](Database &, TemplateKind, int) { throw TavError(3026, QStringLiteral("Not enough space on disk.")); });
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(question(vbYes));
    msg.expect({QStringLiteral("Database Upgrade"), vbOK, std::nullopt, MsgIcon::Critical, MsgButtons::OK});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    const QString copy = backupOf(company);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(msg.last().text,
              QStringLiteral("%1 could not be upgraded to template %2 (Not enough space on disk.). It is left whole "
                             "at template %3; the copy made before the upgrade is %4.\n\nTavora will now terminate.")
                      .arg(company)
                      .arg(old + 1)
                      .arg(old)
                      .arg(copy));
    EXPECT_TRUE(logText().contains(company));
    EXPECT_TRUE(logText().contains(copy));
    EXPECT_EQ(fileTemplateVersion(company), old);
    EXPECT_EQ(rowsOf(company), rows);
    EXPECT_EQ(rowsOf(copy), rows);
}
