// The template databases: creation, version, refusal to overwrite, the generator's
// rewriting of the SQL files, and the rules the created databases enforce.

#include "schema/schema_builder.h"

#include "db/database.h"
#include "base/tav_error.h"
#include "tav_test.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <set>

namespace {

using SchemaBuilderTest = TavTest;

long errorNumberOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const TavError &e) {
        return e.number();
    }
    return 0;
}

std::shared_ptr<Database> newCompany(const QString &path)
{
    createCompanyDatabase(path);
    return Database::open(path);
}

std::set<std::string> schemaObjects(Database &db)
{
    std::set<std::string> out;
    Statement st(db, QStringLiteral("SELECT type || ':' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"));
    while (st.step()) out.insert(st.readText(0).toStdString());
    return out;
}

} // namespace

// ---- creation ------------------------------------------------------------------

TEST_F(SchemaBuilderTest, CompanyDatabaseIsCreatedCleanWithTheSchemaVersion)
{
    const QString path = tempPath(QStringLiteral("company.db"));
    auto db = newCompany(path);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA user_version")).toLongLong(), kSchemaVersion);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString().toStdString(), "ok");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")).toLongLong(), 0);
    for (const char *table : {"Company Setup", "FinancialCalendar", "Users", "Debtors", "DrsTrans",
                              "InvoiceHistDetails", "Sessions", "RecordLocks", "_tav_fieldprops"})
        EXPECT_TRUE(db->tableExists(QLatin1String(table))) << table;
    // A new company database holds no rows.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM [Company Setup]")).toLongLong(), 0);
}

TEST_F(SchemaBuilderTest, OnlyTheCurrentTemplateVersionOrAFileOfNoTemplatePasses)
{
    auto db = newCompany(tempPath(QStringLiteral("company.db")));
    const struct {
        int version;
        bool passes;
    } cases[] = {{kSchemaVersion, true}, {0, true}, {kSchemaVersion - 1, false}, {kSchemaVersion + 1, false}};
    for (const auto &c : cases) {
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(c.version));
        EXPECT_EQ(templateVersion(*db), c.version);
        if (c.passes) {
            EXPECT_NO_THROW(requireCurrentTemplate(*db)) << c.version;
        } else {
            try {
                requireCurrentTemplate(*db);
                ADD_FAILURE() << "version " << c.version << " passed";
            } catch (const TavError &e) {
                EXPECT_EQ(e.number(), 3265);
                EXPECT_TRUE(e.description().contains(QStringLiteral("database version %1;").arg(c.version)))
                        << e.description().toStdString();
            }
        }
    }
}

TEST_F(SchemaBuilderTest, HistoryDatabaseIsAWholeCompanyDatabase)
{
    auto company = newCompany(tempPath(QStringLiteral("company.db")));
    createHistoryDatabase(tempPath(QStringLiteral("history1.db")));
    auto history = Database::open(tempPath(QStringLiteral("history1.db")));
    EXPECT_EQ(schemaObjects(*history), schemaObjects(*company));
    EXPECT_EQ(history->scalar(QStringLiteral("PRAGMA user_version")).toLongLong(), kSchemaVersion);
}

TEST_F(SchemaBuilderTest, ReportsDatabaseHoldsTheRequestTable)
{
    createReportsDatabase(tempPath(QStringLiteral("reports.db")));
    auto db = Database::open(tempPath(QStringLiteral("reports.db")));
    EXPECT_TRUE(db->tableExists(QStringLiteral("Reports")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("Debtors")));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA user_version")).toLongLong(), kSchemaVersion);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString().toStdString(), "ok");
}

TEST_F(SchemaBuilderTest, AnExistingFileIsNeverOverwritten)
{
    const QString path = tempPath(QStringLiteral("precious.db"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not to be lost");
    }
    for (auto create : {&createCompanyDatabase, &createReportsDatabase, &createHistoryDatabase})
        EXPECT_EQ(errorNumberOf([&] { create(path); }), 58);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not to be lost"));

    // A database made a moment ago is not replaced either, and keeps its rows.
    const QString company = tempPath(QStringLiteral("company.db"));
    {
        auto db = newCompany(company);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '000')"));
    }
    EXPECT_EQ(errorNumberOf([&] { createCompanyDatabase(company); }), 58);
    EXPECT_EQ(Database::open(company)->scalar(QStringLiteral("SELECT count(*) FROM [Company Setup]")).toLongLong(), 1);

    // A journal left behind by an earlier file of that name would be replayed into a new one.
    const QString orphan = tempPath(QStringLiteral("orphan.db"));
    {
        QFile wal(orphan + QStringLiteral("-wal"));
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(errorNumberOf([&] { createCompanyDatabase(orphan); }), 58);
    EXPECT_FALSE(QFileInfo::exists(orphan));
}

TEST_F(SchemaBuilderTest, AFailedCreationLeavesNoFile)
{
    const QString path = tempPath(QStringLiteral("no/such/folder/company.db"));
    EXPECT_NE(errorNumberOf([&] { createCompanyDatabase(path); }), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(errorNumberOf([&] { createCompanyDatabase(QString()); }), 3044);
}

// ---- the generator -------------------------------------------------------------

TEST_F(SchemaBuilderTest, GeneratorAddsCollationSizeAndEmptyTextChecks)
{
    const QString sql = generateSql(QStringLiteral("-- a comment; with a semicolon\n"
                                                   "CREATE TABLE [T] (\n"
                                                   "  [ID] COUNTER PRIMARY KEY,\n"
                                                   "  [Code] TEXT(6) NONEMPTY NOT NULL,\n"
                                                   "  [Sales Agent] TEXT(30) NONEMPTY,\n"
                                                   "  [Notes] LONGTEXT,\n"
                                                   "  [Memo2] LONGTEXT NONEMPTY,\n"
                                                   "  [Note] TEXT(10) DEFAULT 'a; CHECK -- not a comment',\n"
                                                   "  [Amount] CURRENCY NOT NULL DEFAULT 0\n"
                                                   ");\n"
                                                   "CREATE INDEX [T_Code] ON [T] ([Code]);"));
    const struct {
        const char *needle;
    } expected[] = {
            {"[ID] INTEGER PRIMARY KEY AUTOINCREMENT"},
            {"[Code] TEXT(6) NOT NULL COLLATE NOCASE CONSTRAINT len_Code CHECK (length([Code]) <= 6) CONSTRAINT "
             "nz_Code CHECK ([Code] <> '')"},
            {"[Sales Agent] TEXT(30) COLLATE NOCASE CONSTRAINT [len_Sales Agent] CHECK (length([Sales Agent]) <= 30) "
             "CONSTRAINT [nz_Sales Agent] CHECK ([Sales Agent] <> '')"},
            {"[Notes] LONGTEXT COLLATE NOCASE,"},
            {"[Memo2] LONGTEXT COLLATE NOCASE CONSTRAINT nz_Memo2 CHECK ([Memo2] <> '')"},
            {"[Note] TEXT(10) DEFAULT 'a; CHECK -- not a comment' COLLATE NOCASE CONSTRAINT len_Note CHECK "
             "(length([Note]) <= 10)"},
            {"[Amount] CURRENCY NOT NULL DEFAULT 0\n"},
            {"CREATE INDEX [T_Code] ON [T] ([Code]);"},
    };
    for (const auto &e : expected)
        EXPECT_TRUE(sql.contains(QLatin1String(e.needle))) << e.needle << "\n---\n" << sql.toStdString();
    EXPECT_FALSE(sql.contains(QLatin1String("NONEMPTY")));

    // IF NOT EXISTS is kept; a table made from a query has no declared columns to rewrite.
    const QString more = generateSql(
            QStringLiteral("CREATE TABLE IF NOT EXISTS [U] ([A] TEXT(3)); CREATE TABLE [W] AS SELECT 1 AS [X];"));
    EXPECT_TRUE(more.contains(QLatin1String("CREATE TABLE IF NOT EXISTS [U] (\n  [A] TEXT(3) COLLATE NOCASE CONSTRAINT "
                                            "len_A CHECK (length([A]) <= 3)\n);")))
            << more.toStdString();
    EXPECT_TRUE(more.contains(QLatin1String("CREATE TABLE [W] AS SELECT 1 AS [X];"))) << more.toStdString();
    EXPECT_FALSE(sql.contains(QLatin1String("COUNTER")));
}

TEST_F(SchemaBuilderTest, GeneratorPassesTriggersWhole)
{
    const QString sql =
            generateSql(QStringLiteral("CREATE TABLE [T] ([A] LONG NOT NULL DEFAULT 0, [B] LONG NOT NULL DEFAULT 0);\n"
                                       "CREATE TRIGGER [T_B] AFTER INSERT ON [T] BEGIN\n"
                                       "  UPDATE [T] SET [B] = NEW.[A] WHERE rowid = NEW.rowid;\n"
                                       "  UPDATE [T] SET [B] = [B] + 1 WHERE rowid = NEW.rowid;\n"
                                       "END;\n"
                                       "CREATE VIEW [V] AS SELECT [A] FROM [T];"));
    const QString path = tempPath(QStringLiteral("t.db"));
    OpenOptions o;
    o.create = true;
    auto db = Database::open(path, o);
    db->executeScript(sql);
    db->execute(QStringLiteral("INSERT INTO [T] ([A]) VALUES (5)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [B] FROM [T]")).toLongLong(), 6);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [A] FROM [V]")).toLongLong(), 5);
}

TEST_F(SchemaBuilderTest, GeneratorRefusesWhatTheVocabularyDoesNotHold)
{
    const char *bad[] = {
            "CREATE TABLE [T] ([A] VARCHAR(5));",                 // outside the vocabulary
            "CREATE TABLE [T] ([A] INTEGER);",                    // outside the vocabulary
            "CREATE TABLE [T] ([A]);",                            // no type
            "CREATE TABLE [T] ([A] TEXT(5) COLLATE NOCASE);",     // collation is the generator's
            "CREATE TABLE [T] ([A] TEXT(5) CHECK ([A] <> 'x'));", // checks are the generator's
            "CREATE TABLE [T] ([A] LONG NONEMPTY);",              // NONEMPTY on a number
            "CREATE TABLE [T] ([A] TEXT(5) NOT NULL NONEMPTY);",  // NONEMPTY not right after the type
            "CREATE TABLE [T] ([ID] COUNTER);",                   // a counter is the primary key
            "CREATE TABLE [T] ([A] TEXT(5), );",                  // empty definition
            "CREATE TABLE [T] [U] ([A] LONG);",                   // unreadable statement
    };
    for (const char *sql : bad) EXPECT_EQ(errorNumberOf([&] { generateSql(QLatin1String(sql)); }), 5) << sql;
}

TEST_F(SchemaBuilderTest, EveryTextColumnOfTheTemplatesIsCaseInsensitiveAndSized)
{
    // Checked on the created databases, so every SQL file of schema/ is covered.
    createCompanyDatabase(tempPath(QStringLiteral("company.db")));
    createReportsDatabase(tempPath(QStringLiteral("reports.db")));
    for (const char *file : {"company.db", "reports.db"}) {
        auto db = Database::open(tempPath(QLatin1String(file)));
        Statement tables(
                *db, QStringLiteral(
                             "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        int textColumns = 0;
        while (tables.step()) {
            const QString table = tables.readText(0);
            const QString createSql = tables.readText(1);
            Statement cols(*db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
            cols.bind(1, table);
            while (cols.step()) {
                const QString name = cols.readText(0);
                const QString type = cols.readText(1).toUpper();
                static const QRegularExpression sized(QStringLiteral("^TEXT\\((\\d+)\\)$"));
                const auto m = sized.match(type);
                const bool isText = m.hasMatch() || type == QLatin1String("LONGTEXT");
                if (!isText) continue;
                ++textColumns;
                const QString head = QStringLiteral("[%1] %2").arg(name, cols.readText(1));
                const int at = createSql.indexOf(head);
                ASSERT_GE(at, 0) << table.toStdString() << "." << name.toStdString();
                const int end = createSql.indexOf(u'\n', at);
                const QString def = createSql.mid(at, end - at);
                EXPECT_TRUE(def.contains(QLatin1String("COLLATE NOCASE"))) << def.toStdString();
                if (m.hasMatch()) {
                    EXPECT_TRUE(def.contains(QStringLiteral("CHECK (length([%1]) <= %2)").arg(name, m.captured(1))))
                            << def.toStdString();
                }
            }
        }
        EXPECT_GT(textColumns, 0) << file;
    }
}

// ---- rules the company database enforces -----------------------------------------

class CompanyRulesTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        db = newCompany(tempPath(QStringLiteral("company.db")));
    }
    long failure(const QString &sql, const Binds &binds = {})
    {
        return errorNumberOf([&] { db->execute(sql, binds); });
    }
    std::shared_ptr<Database> db;
};

TEST_F(CompanyRulesTest, AnInvoiceNumberCannotBeIssuedTwice)
{
    const QString header = QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, DocType, InvNo, "
                                          "CustCode) VALUES (?, ?, ?, ?, 'C1')");
    db->execute(header, {Variant(QStringLiteral("00")), Variant(QStringLiteral("000")), Variant(QStringLiteral("IN")),
                         Variant(QStringLiteral("INV100"))});
    // The same number, kind, company and branch: refused as a duplicate key.
    EXPECT_EQ(failure(header, {Variant(QStringLiteral("00")), Variant(QStringLiteral("000")),
                               Variant(QStringLiteral("IN")), Variant(QStringLiteral("INV100"))}),
              3022);
    // Case does not make a new number.
    EXPECT_EQ(failure(header, {Variant(QStringLiteral("00")), Variant(QStringLiteral("000")),
                               Variant(QStringLiteral("in")), Variant(QStringLiteral("inv100"))}),
              3022);
    // Another kind, branch or company may carry the same number.
    EXPECT_EQ(failure(header, {Variant(QStringLiteral("00")), Variant(QStringLiteral("000")),
                               Variant(QStringLiteral("CN")), Variant(QStringLiteral("INV100"))}),
              0);
    EXPECT_EQ(failure(header, {Variant(QStringLiteral("00")), Variant(QStringLiteral("001")),
                               Variant(QStringLiteral("IN")), Variant(QStringLiteral("INV100"))}),
              0);
    EXPECT_EQ(failure(header, {Variant(QStringLiteral("01")), Variant(QStringLiteral("000")),
                               Variant(QStringLiteral("IN")), Variant(QStringLiteral("INV100"))}),
              0);
}

TEST_F(CompanyRulesTest, AContractBillingEntryIsKeptOncePerCustomerAndSchedule)
{
    const QString entry = QStringLiteral(
            "INSERT INTO ContractBillingDetails (CompanyCode, BranchCode, CustCode, InvNo) VALUES (?, ?, ?, ?)");
    auto binds = [](const char *company, const char *branch, const char *customer, const char *schedule) {
        return Binds{Variant(QString::fromLatin1(company)), Variant(QString::fromLatin1(branch)),
                     Variant(QString::fromLatin1(customer)), Variant(QString::fromLatin1(schedule))};
    };
    db->execute(entry, binds("00", "000", "C1", "Monthly"));
    EXPECT_EQ(failure(entry, binds("00", "000", "C1", "Monthly")), 3022);
    EXPECT_EQ(failure(entry, binds("00", "000", "c1", "MONTHLY")), 3022);
    EXPECT_EQ(failure(entry, binds("00", "000", "C2", "Monthly")), 0);
    EXPECT_EQ(failure(entry, binds("00", "001", "C1", "Monthly")), 0);
    EXPECT_EQ(failure(entry, binds("01", "000", "C1", "Monthly")), 0);
    EXPECT_EQ(failure(entry, binds("00", "000", "C1", "Weekly")), 0);
}

TEST_F(CompanyRulesTest, QuotesAndSupplierRequestsShareNumbersButNotWithinAKind)
{
    const QString quote = QStringLiteral(
            "INSERT INTO Quotes (QuoteNo, StockCode, CompanyCode, BranchCode) VALUES ('105', ?, '00', '000')");
    db->execute(quote, {Variant(QStringLiteral("Customer"))});
    EXPECT_EQ(failure(quote, {Variant(QStringLiteral("Supplier"))}), 0);
    EXPECT_EQ(failure(quote, {Variant(QStringLiteral("Customer"))}), 3022);
}

TEST_F(CompanyRulesTest, LinesOfOneDocumentOrJournalAreAccepted)
{
    const struct {
        const char *what;
        const char *sql;
    } lines[] = {
            {"invoice lines", "INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Reference, Customer, Code) "
                              "VALUES ('00','000','INV100','C1','S1')"},
            {"journal lines", "INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Transaction], [Type], Amount) "
                              "VALUES ('00','000','1000','JN7','JN',10)"},
            {"customer journal", "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Type], Amount) "
                                 "VALUES ('00','000','C1','JN7','JN',10)"},
            {"cash book", "INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code, [Transaction], TransType, Amount) "
                          "VALUES ('00','000','8400','CB1','CB',10)"},
            {"sales order lines", "INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, "
                                  "IntOrderNumber, CustOrderNumber) VALUES ('00','000','S1','C1','12','PO-9')"},
            {"purchase order lines",
             "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo) VALUES ('00','000','S1','P12')"},
            {"quote lines", "INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, RemoteTableID) "
                            "VALUES ('00','000','105','S1',1)"},
            {"contract lines", "INSERT INTO ContractBillingItems (CompanyCode, BranchCode, Reference, Customer, Code) "
                               "VALUES ('00','000','Monthly','C1','S1')"},
            {"non-stock lines", "INSERT INTO DrsCrsNonStock (CompanyCode, BranchCode, Reference, LedgerCode, Amount) "
                                "VALUES ('00','000','R1','5000',3)"},
            {"stock issues", "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Reference, QtyIssued) VALUES "
                             "('00','000','S1','INV100',1)"},
            {"stock receipts", "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Reference, QtyReceived) "
                               "VALUES ('00','000','S1','GRN1',1)"},
    };
    for (const auto &line : lines) {
        EXPECT_EQ(failure(QLatin1String(line.sql)), 0) << line.what;
        EXPECT_EQ(failure(QLatin1String(line.sql)), 0) << line.what << " (second line)";
    }
}

TEST_F(CompanyRulesTest, TextLongerThanItsFieldIsRefused)
{
    // ?1 is the text under test, ?2 a branch code that keeps the rows' keys apart.
    const struct {
        const char *sql;
        int size;
    } cases[] = {
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', ?2, ?1)", 10},
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', ?2, 'C1', ?1)", 50},
            {"INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('00', ?2, ?1)", 15},
            {"INSERT INTO Users (BranchCode, UserName, PassWord) VALUES (?2, 'U1', ?1)", 128},
            {"INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES ('00', ?2, ?1)", 30},
            {"INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, DocType, InvNo, WayBillNo) VALUES ('00', ?2, "
             "'IN', '1', ?1)",
             30},
            {"INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Desc]) VALUES ('00', ?2, 'C1', ?1)", 255},
    };
    for (const auto &c : cases) {
        const QString sql = QLatin1String(c.sql);
        EXPECT_EQ(failure(sql, {Variant(QString(c.size + 1, u'x')), Variant("000")}), 3163) << c.sql;
        EXPECT_EQ(failure(sql, {Variant(QString(c.size, u'x')), Variant("001")}), 0) << c.sql;
    }
    EXPECT_EQ(failure(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '0001')")),
              3163);
    // Characters, not bytes, are counted.
    EXPECT_EQ(failure(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00','000',?)"),
                      {Variant(QString(10, QChar(0x00E9)))}),
              0);
}

TEST_F(CompanyRulesTest, EmptyTextIsRefusedWhereTheFieldRequiresAValue)
{
    const struct {
        const char *sql;
        long expected;
    } cases[] = {
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00','000','')", 3315},
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('','000','C1')", 3315},
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00','000',NULL)", 3315},
            {"INSERT INTO Users (UserName) VALUES ('')", 3315},
            {"INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, DocType, InvNo) VALUES ('00','000','IN','')",
             3315},
            // A blank is a value (the system writes a single space for "nothing").
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00','000',' ')", 0},
            // Other texts may be empty (a credit note's description, a blank rep).
            {"INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, DocType, InvNo, Description, Rep) VALUES "
             "('00','000','CN','1','','')",
             0},
            {"INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00','000','C9','')", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(failure(QLatin1String(c.sql)), c.expected) << c.sql;
}

TEST_F(CompanyRulesTest, MasterCodesAreUniqueIgnoringCase)
{
    for (const char *table : {"Debtors", "Creditors", "GeneralLedger", "StockMast"}) {
        const QString sql = QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code) VALUES ('00','000',?)")
                                    .arg(QLatin1String(table));
        EXPECT_EQ(failure(sql, {Variant(QStringLiteral("abc"))}), 0) << table;
        EXPECT_EQ(failure(sql, {Variant(QStringLiteral("ABC"))}), 3022) << table;
    }
    // Text comparisons ignore case.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Debtors WHERE Code = 'AbC'")).toLongLong(), 1);
}

TEST_F(CompanyRulesTest, NewRowsGetTheDefaultsThePostingsRelyOn)
{
    // The first user: only name and password are written; the login finds it in company "00".
    db->execute(QStringLiteral("INSERT INTO Users (UserName, PassWord) VALUES ('vole', 'hash')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CompanyCode FROM Users")).toString().toStdString(), "00");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BranchCode FROM Users")).toString().toStdString(), "000");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ReOpenJobs + CustMasterView FROM Users")).toLongLong(), 0);

    // Calendar periods are open for every module unless closed.
    db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period) VALUES (1)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Debtors + Creditors + GeneralLedger + Stock FROM FinancialCalendar"))
                      .toLongLong(),
              4);

    // Open items: PeriodCleared 100, buckets and Paid 0; option flags off.
    db->execute(
            QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount) VALUES ('00','000','C1',5)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PeriodCleared FROM DrsTrans")).toLongLong(), 100);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Paid + AgeCurr + Allocate FROM DrsTrans")).toDouble(), 0.0);
    db->execute(
            QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount) VALUES ('00','000','S1',-5)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PeriodCleared + PeriodReconciled FROM CrsTrans")).toLongLong(), 200);
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00','000')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT StrictBranchControl + InSetupMode + LastInvNo FROM [Company Setup]"))
                      .toLongLong(),
              0);

    // A grid column shows unless it is hidden.
    db->execute(QStringLiteral(
            "INSERT INTO SavedFormLayout (FormName, FormView, FieldName) VALUES ('PurchaseOrders','v','OrderNo')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT FieldVisible <> 0 FROM SavedFormLayout")).toLongLong(), 1);
}

TEST_F(CompanyRulesTest, ANewCashBookRowIsNotYetSeenOnAStatement)
{
    db->execute(QStringLiteral(
            "INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code, Amount) VALUES ('00','000','8400',125.5)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Difference FROM CashBookTrans")).toDouble(), 125.5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BankAmount + Cleared FROM CashBookTrans")).toDouble(), 0.0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PeriodCleared FROM CashBookTrans")).toLongLong(), 100);
    // A row written with its reconciliation figures keeps them.
    db->execute(QStringLiteral("INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code, Amount, BankAmount, "
                               "Difference) VALUES ('00','000','8400',50,50,0)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Difference FROM CashBookTrans WHERE Amount = 50")).toDouble(), 0.0);
}

TEST_F(CompanyRulesTest, CountersNumberRowsAndNeverReuseANumber)
{
    for (int i = 0; i < 3; ++i)
        db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES ('00','000','C1')"));
    EXPECT_EQ(db->lastInsertRowId(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM DrsTrans ORDER BY ID)"))
                      .toString()
                      .toStdString(),
              "1,2,3");
    db->execute(QStringLiteral("DELETE FROM DrsTrans WHERE ID = 3"));
    db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES ('00','000','C1')"));
    EXPECT_EQ(db->lastInsertRowId(), 4);
}

TEST_F(CompanyRulesTest, OneEditLockPerRow)
{
    const QString lock = QStringLiteral("INSERT INTO RecordLocks (TableName, LockedRowId, SessionId) VALUES (?, 7, ?)");
    db->execute(lock, {Variant(QStringLiteral("Debtors")), Variant(1)});
    EXPECT_EQ(failure(lock, {Variant(QStringLiteral("Debtors")), Variant(2)}), 3022);
    EXPECT_EQ(failure(lock, {Variant(QStringLiteral("Creditors")), Variant(2)}), 0);
}
