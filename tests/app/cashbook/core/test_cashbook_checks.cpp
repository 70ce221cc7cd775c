// The checks around a cash book entry: the cost-ledger analysis of its lines
// (one row set for the check and the posting), the prepared supplier payment
// batch and the VAT contained in a settlement discount.

#include "cashbook/cashbook_fixture.h"

#include "cashbook/core/CashBookVatAnalysis.h"
#include "cashbook/core/CostLedgerCheck.h"
#include "cashbook/core/PreparedBatch.h"

#include "value/locale.h"

using cashbook::cur;
using cashbook::line;

namespace {

const QString kDocKey = QStringLiteral("S1:CashBook:1");

void analyse(Database &db, int lineItem, const char *amount, const QString &ledger = QStringLiteral("5100"),
             const QString &costLedger = QStringLiteral("CL1"), const QString &docKey = kDocKey,
             const QString &user = QStringLiteral("CLERK"))
{
    db.execute(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                              "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', ?, ?, 'JOB1', "
                              "'LAB', ?, ?, ?, ?)"),
               {ledger, costLedger, Variant(cur(amount)), user, lineItem, docKey});
}

CashBookEntry costEntry(const char *amount)
{
    CashBookEntry entry(CashBookMode::Journal);
    entry.setDocKey(kDocKey);
    entry.store(line(QStringLiteral("5100"), amount, QString(), QStringLiteral("O'Brien \"J\"")));
    entry.store(line(QStringLiteral("5000"), amount[0] == '-' ? "250" : "-100"));
    return entry;
}

} // namespace

TEST_F(CashBookTest, CostLedgerCheckComparesTheLinesOwnAnalysis)
{
    const struct {
        const char *name;
        const char *lineAmount;
        std::vector<const char *> rows; // of line 1
        bool otherRows;                 // rows of another line, user or document too
        const char *refusal;            // empty: passes
    } cases[] = {
            {"analysed in full", "100", {"60", "40"}, false, ""},
            {"within 0.01 (0.005 short)", "100", {"60", "39.995"}, false, ""},
            {"0.02 short",
             "100",
             {"60", "39.98"},
             false,
             "The postings to the Cost Ledger do not balance to the posting to the General Ledger\n\nGeneral Ledger "
             "Account 5100 Amount 100.00\n\nCost Ledger Code CL1 Amount 99.98\n\nRectify this before attempting to "
             "post the entry!"},
            {"credit compared as negative", "-250", {"-250"}, false, ""},
            {"not analysed; others' rows do not count",
             "100",
             {},
             true,
             "The postings to the Cost Ledger do not balance to the posting to the General Ledger\n\nGeneral Ledger "
             "Account 5100 Amount 100.00\n\nCost Ledger Code CL1 Amount 0.00\n\nRectify this before attempting to "
             "post the entry!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM CostLedgerTransTmp"));
        for (const char *a : c.rows) analyse(*db, 1, a);
        if (c.otherRows) {
            analyse(*db, 2, "100");
            analyse(*db, 1, "100", QStringLiteral("5100"), QStringLiteral("CL1"), QStringLiteral("S2:CashBook:1"));
            analyse(*db, 1, "100", QStringLiteral("5100"), QStringLiteral("CL1"), kDocKey, QStringLiteral("OTHER"));
        }
        const auto refusal =
                checkCostLedgerBalance(*db, costEntry(c.lineAmount), QStringLiteral("00"), QStringLiteral("CLERK"));
        if (*c.refusal == '\0') {
            EXPECT_FALSE(refusal.has_value()) << refusal->text.toStdString();
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->title, QStringLiteral("Cost Ledger Allocations and General Ledger Posting Imbalance"));
            EXPECT_EQ(refusal->text, QString::fromLatin1(c.refusal));
        }
    }
}

// The two amounts of the imbalance message stand in the "Fixed" format: the
// desktop's decimal separator, two decimals, no thousands separator.
TEST_F(CashBookTest, CostLedgerImbalanceAmountsStandAsTheDesktopWritesThem)
{
    const CashBookEntry entry = costEntry("-1234.5");
    analyse(*db, 1, "-60");
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    const auto refusal = checkCostLedgerBalance(*db, entry, QStringLiteral("00"), QStringLiteral("CLERK"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the "
                                            "General Ledger\n\nGeneral Ledger Account 5100 Amount -1234,50\n\nCost "
                                            "Ledger Code CL1 Amount -60,00\n\nRectify this before attempting to post "
                                            "the entry!"));
}

// The line's account is looked up at the line's own branch: there it decides
// whether the line is analysed at all, and only rows under that branch count.
// An account missing at the branch leaves the line unchecked.
TEST_F(CashBookTest, CostLedgerCheckTakesTheAccountAtTheLinesBranch)
{
    const auto entryAt = [](const QString &branch) {
        CashBookEntry entry(CashBookMode::Journal);
        entry.setDocKey(kDocKey);
        entry.store(line(QStringLiteral("5100"), "100", QString(), QStringLiteral("R1"), branch));
        entry.store(line(QStringLiteral("5000"), "-100", QString(), QStringLiteral("R1"), branch));
        return entry;
    };
    const auto check = [&](const QString &branch) {
        return checkCostLedgerBalance(*db, entryAt(branch), QStringLiteral("00"), QStringLiteral("CLERK"));
    };
    // Analysed in full, but under the main branch.
    analyse(*db, 1, "100");

    // At the north branch the account carries no code: nothing to compare.
    exec(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = '' WHERE BranchCode = '001' AND Code = '5100'"));
    EXPECT_FALSE(check(QStringLiteral("001")).has_value());
    // With a code there, the main branch's rows are not the line's.
    exec(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE BranchCode = '001' AND Code = '5100'"));
    const auto refusal = check(QStringLiteral("001"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->icon, MsgIcon::Exclamation);
    EXPECT_EQ(refusal->text, QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the "
                                            "General Ledger\n\nGeneral Ledger Account 5100 Amount 100.00\n\nCost "
                                            "Ledger Code CL1 Amount 0.00\n\nRectify this before attempting to post "
                                            "the entry!"));
    // The main branch's line is analysed by them.
    EXPECT_FALSE(check(QStringLiteral("000")).has_value());
    // No account 5100 at the north branch: the line passes unchecked.
    exec(QStringLiteral("DELETE FROM GeneralLedger WHERE BranchCode = '001' AND Code = '5100'"));
    EXPECT_FALSE(check(QStringLiteral("001")).has_value());
}

// The lines are read top to bottom and the first that does not add up ends
// the check: a later line is named only once the earlier one is put right.
TEST_F(CashBookTest, CostLedgerCheckNamesTheFirstLineThatDoesNotAddUp)
{
    CashBookEntry entry(CashBookMode::Journal);
    entry.setDocKey(kDocKey);
    entry.store(line(QStringLiteral("5000"), "-140"));
    entry.store(line(QStringLiteral("5100"), "100"));
    entry.store(line(QStringLiteral("5100"), "40"));
    const auto imbalanceLine = [&]() -> int {
        const auto found = costLedgerImbalance(*db, entry, QStringLiteral("00"), QStringLiteral("CLERK"));
        return found ? found->lineItem : 0;
    };
    EXPECT_EQ(imbalanceLine(), 2);
    analyse(*db, 2, "100");
    EXPECT_EQ(imbalanceLine(), 3);
    const auto refusal = checkCostLedgerBalance(*db, entry, QStringLiteral("00"), QStringLiteral("CLERK"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the "
                                            "General Ledger\n\nGeneral Ledger Account 5100 Amount 40.00\n\nCost "
                                            "Ledger Code CL1 Amount 0.00\n\nRectify this before attempting to post "
                                            "the entry!"));
    analyse(*db, 3, "39.991");
    EXPECT_EQ(imbalanceLine(), 0);
}

// The posting copies exactly the rows the check saw, with bound values (a
// quote in the reference does no harm); rows left under the line's earlier
// account are dropped when the line is stored again.
TEST_F(CashBookTest, PostingCopiesTheCheckedCostLedgerRowsOnly)
{
    CashBookEntry entry = costEntry("100");
    analyse(*db, 1, "60");
    analyse(*db, 1, "40");
    analyse(*db, 1, "999", QStringLiteral("5000"), QStringLiteral("OLD")); // left from the line's earlier account
    EXPECT_EQ(dropStaleCostLedgerRows(*db, entry, 1, QStringLiteral("00"), QStringLiteral("CLERK")), 1);
    analyse(*db, 1, "999", QStringLiteral("5000"), QStringLiteral("OLD"));
    ASSERT_FALSE(checkCostLedgerBalance(*db, entry, QStringLiteral("00"), QStringLiteral("CLERK")).has_value());

    const CashBookPostResult r = post(entry);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(LedgCode || '/' || CostLedgCode || '/' || CostCentre || '/' || "
                                  "Amount || '/' || [Type] || '/' || TransactionRef || '/' || Period, ';') FROM "
                                  "CostLedgerTrans")),
              QStringLiteral("5100/CL1/JOB1/60/JN/O'Brien \"J\"/3;5100/CL1/JOB1/40/JN/O'Brien \"J\"/3"));
    expectBooks();
}

// The cost-ledger rows take the line's reference and description without
// their surrounding blanks, a blank one as a single blank, as every text of
// the cost ledger is stored, double quotes included; the ledger row keeps the
// reference as typed.
TEST_F(CashBookTest, CostLedgerRowsTakeTheLinesTextsTrimmed)
{
    const struct {
        const char *reference;
        const char *description;
        const char *costRow; // TransactionRef|Description
    } cases[] = {
            {"  R9 ", " Fuel for van  ", "R9|Fuel for van"},
            {"", "", " | "},
            {"R10", "Diesel", "R10|Diesel"},
            // Quotes in the texts are data, not statement text: the entry posts.
            {"R\"11", "Say \"when\"", "R\"11|Say \"when\""},
    };
    for (const auto &c : cases) {
        for (CashBookMode mode : {CashBookMode::CashBook, CashBookMode::Journal}) {
            SCOPED_TRACE(QStringLiteral("[%1] mode %2").arg(QString::fromLatin1(c.reference)).arg(int(mode)).toStdString());
            exec(QStringLiteral("DELETE FROM CostLedgerTransTmp"));
            const long long before = scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM CostLedgerTrans")).toLongLong();
            CashBookEntry entry(mode);
            entry.setDocKey(kDocKey);
            CashBookLine cost = line(QStringLiteral("5100"), "100", QString(), QString::fromLatin1(c.reference));
            cost.description = QString::fromLatin1(c.description);
            entry.store(cost);
            entry.store(line(QStringLiteral("5000"), "-100"));
            analyse(*db, 1, "100");
            const CashBookPostResult r = post(entry);
            ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
            EXPECT_EQ(row(QStringLiteral("SELECT TransactionRef, Description FROM CostLedgerTrans WHERE rowid > ?"),
                          {before}),
                      QString::fromLatin1(c.costRow));
            EXPECT_EQ(text(QStringLiteral("SELECT [Transaction] FROM LedTrans WHERE Code = '5100' ORDER BY ID DESC "
                                          "LIMIT 1")),
                      QString::fromLatin1(c.reference));
        }
    }
    expectBooks();
}

// A journal with the system reference: every row it writes carries J13 (the
// counter 12 plus one), the ledger, bank, customer, supplier and cost-ledger
// rows alike; the cost-ledger rows also take the line's date and description,
// the clerk, the journal's type code and the posting period.
TEST_F(CashBookTest, AJournalsCostLedgerRowsCarryTheSystemReferenceAndTheLinesTexts)
{
    CashBookEntry entry(CashBookMode::Journal);
    entry.setDocKey(kDocKey);
    entry.store(line(QStringLiteral("5100"), "100", QString(), QStringLiteral("OWN")));
    entry.store(line(QStringLiteral("8400"), "50", QString(), QStringLiteral("OWN")));
    entry.store(line(QStringLiteral("1100"), "-30", QStringLiteral("C1"), QStringLiteral("OWN")));
    entry.store(line(QStringLiteral("2100"), "-120", QStringLiteral("S1"), QStringLiteral("OWN")));
    analyse(*db, 1, "60");
    analyse(*db, 1, "40");

    const CashBookPostResult r = post(entry, 3, true);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Transaction]) FROM LedTrans")), QStringLiteral("J13"));
    EXPECT_EQ(row(QStringLiteral("SELECT [Transaction], TransType FROM CashBookTrans")), QStringLiteral("J13|JN"));
    EXPECT_EQ(row(QStringLiteral("SELECT [Transaction], [Type] FROM DrsTrans WHERE Period = 3")),
              QStringLiteral("J13|JN"));
    EXPECT_EQ(row(QStringLiteral("SELECT [Transaction], [Type] FROM CrsTrans WHERE Period = 3")),
              QStringLiteral("J13|JN"));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(TransactionRef || '/' || [Type] || '/' || "
                                  "date(TransactionDate) || '/' || [User] || '/' || Description || '/' || Period || "
                                  "'/' || Amount, ';') FROM CostLedgerTrans")),
              QStringLiteral("J13/JN/2024-03-15/CLERK/Line 5100/3/60;J13/JN/2024-03-15/CLERK/Line 5100/3/40"));
    expectBooks();
}

// The posting itself refuses a line whose allocations do not add up to it
// (allocated 100, the line then 120), whatever window called it: the same
// message, and nothing written.
TEST_F(CashBookTest, PostingRefusesALineWhoseAllocationsDoNotAddUp)
{
    CashBookEntry entry(CashBookMode::Journal);
    entry.setDocKey(kDocKey);
    entry.store(line(QStringLiteral("5100"), "120"));
    entry.store(line(QStringLiteral("5000"), "-120"));
    analyse(*db, 1, "100");
    const QString before = cashbook::dumpAll(*db);
    const CashBookPostResult r = post(entry);
    EXPECT_FALSE(r.posted);
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(r.refusal->title, QStringLiteral("Cost Ledger Allocations and General Ledger Posting Imbalance"));
    EXPECT_EQ(r.refusal->text,
              QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the General Ledger\n\n"
                             "General Ledger Account 5100 Amount 120.00\n\nCost Ledger Code CL1 Amount 100.00\n\n"
                             "Rectify this before attempting to post the entry!"));
    EXPECT_EQ(cashbook::dumpAll(*db), before);
}

// An account whose cost-ledger code is Null, empty or blanks is not analysed:
// its line copies none of the user's rows for it, which stay as they are.
TEST_F(CashBookTest, AnAccountWithoutACostLedgerCodeCopiesNoRows)
{
    for (const char *code : {"NULL", "''", "'   '"}) {
        SCOPED_TRACE(code);
        exec(QStringLiteral("DELETE FROM CostLedgerTransTmp"));
        exec(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = %1 WHERE Code = '5100'")
                     .arg(QLatin1String(code)));
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
        analyse(*db, 1, "100");
        analyse(*db, 1, "100", QStringLiteral("5100"), QString()); // rows of the line under no code too
        const CashBookPostResult r = post(costEntry("100"));
        ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTrans")).toLongLong(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp")).toLongLong(), 2);
        expectBooks();
    }
}

TEST_F(CashBookTest, PreparedBatchTakesTheSuppliersRowsOfTheBranchOnce)
{
    const auto batchRow = [&](const char *branch, const char *batch, const char *user, const char *allocate) {
        exec(QStringLiteral("INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, Allocate, "
                            "BatchNo, [User]) VALUES (1, ?, '00', 'S1', ?, ?, ?)"),
             {QString::fromLatin1(branch), Variant(cur(allocate)), QString::fromLatin1(batch),
              QString::fromLatin1(user)});
    };
    batchRow("000", "AutoPay", "PREPARER", "200");
    batchRow("000", "AutoPay", "OTHER", "300");
    batchRow("001", "AutoPay", "PREPARER", "700"); // another branch
    batchRow("000", "SuppCredit", "CLERK", "50");  // the user's other work rows
    batchRow("000", "CashBook", "CLERK", "80");

    const PreparedBatch first = takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"),
                                                  QStringLiteral("S1"), QStringLiteral("CLERK"), kDocKey);
    EXPECT_EQ(first.rows, 2);
    EXPECT_EQ(first.total, cur("500"));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(BranchCode || BatchNo || [User] || IFNULL(DocKey, '-') || "
                                  "Allocate, ',') FROM [CrsTrans Tmp] ORDER BY rowid")),
              QStringLiteral("000CashBookCLERKS1:CashBook:1200,000CashBookCLERKS1:CashBook:1300,001AutoPayPREPARER-700,"
                             "000SuppCreditCLERK-50,000CashBookCLERK-80"));

    // Another program retrieving the same batch finds nothing.
    auto other = cashbook::openCompany(tempDir());
    const PreparedBatch second =
            takePreparedBatch(*other, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"),
                              QStringLiteral("CLERK2"), QStringLiteral("S2:CashBook:1"));
    EXPECT_EQ(second.rows, 0);
    EXPECT_EQ(second.total, cur("0"));

    // The window takes up the rows it still holds again (after a change of
    // capture type); a row an allocation made afresh replaced no longer counts.
    ASSERT_EQ(first.rowIds.size(), 2u);
    const PreparedBatch again = takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"),
                                                  QStringLiteral("S1"), QStringLiteral("CLERK"), kDocKey, first.rowIds);
    EXPECT_EQ(again.rows, 2);
    EXPECT_EQ(again.total, cur("500"));
    exec(QStringLiteral("DELETE FROM [CrsTrans Tmp] WHERE rowid = ?"),
         {Variant(static_cast<long long>(first.rowIds[0]))});
    const PreparedBatch rest = takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"),
                                                 QStringLiteral("CLERK"), kDocKey, first.rowIds);
    EXPECT_EQ(rest.rows, 1);
    EXPECT_EQ(rest.total, cur("300"));
    // Another supplier's retrieve does not count them.
    EXPECT_EQ(takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S2"),
                                QStringLiteral("CLERK"), kDocKey, first.rowIds)
                      .rows,
              0);
}

// An entry abandoned unposted gives back the batch rows it took up as they
// were prepared (preparer, amount, no DocKey), whatever its allocation did to
// them since: a row an allocation made afresh replaced comes back whole, and
// the fresh copy of another transaction standing at its rowid is not taken
// for it. The rows of other entries stay as they are.
TEST_F(CashBookTest, AnAbandonedEntryGivesThePreparedBatchBack)
{
    exec(QStringLiteral(
            "INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, Allocate, BatchNo, "
            "[User]) VALUES (1, '000', '00', 'S1', 200, 'AutoPay', 'PREPARER'), (2, '000', '00', 'S1', 300, "
            "'AutoPay', 'OTHER'), (3, '000', '00', 'S1', 40, 'AutoPay', 'OTHER'), (4, '000', '00', 'S1', 80, "
            "'CashBook', 'CLERK')"));
    const PreparedBatch taken = takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"),
                                                  QStringLiteral("S1"), QStringLiteral("CLERK"), kDocKey);
    ASSERT_EQ(taken.taken.size(), 3u);
    // The allocation changed one row and released another; a third was replaced.
    exec(QStringLiteral("UPDATE [CrsTrans Tmp] SET Allocate = 150 WHERE CrsTransID = 1"));
    exec(QStringLiteral("UPDATE [CrsTrans Tmp] SET Allocate = 0 WHERE CrsTransID = 2"));
    const Variant replacedRow = db->scalar(QStringLiteral("SELECT rowid FROM [CrsTrans Tmp] WHERE CrsTransID = 3"));
    exec(QStringLiteral("DELETE FROM [CrsTrans Tmp] WHERE CrsTransID = 3"));
    exec(QStringLiteral("INSERT INTO [CrsTrans Tmp] (rowid, CrsTransID, BranchCode, CompanyCode, Code, Allocate, "
                        "BatchNo, [User], DocKey) VALUES (?, 5, '000', '00', 'S1', 0, 'CashBook', 'CLERK', ?)"),
         {replacedRow, kDocKey});
    exec(QStringLiteral("INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, Allocate, BatchNo, "
                        "[User], DocKey) VALUES (3, '000', '00', 'S1', 0, 'CashBook', 'CLERK', ?)"),
         {kDocKey});

    returnPreparedBatch(*db, QStringLiteral("00"), QStringLiteral("CLERK"), kDocKey, taken.taken);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(CrsTransID || BatchNo || [User] || IFNULL(DocKey, '-') || "
                                  "Allocate, ',') FROM [CrsTrans Tmp] ORDER BY rowid")),
              QStringLiteral("1AutoPayPREPARER-200,2AutoPayOTHER-300,5CashBookCLERKS1:CashBook:10,4CashBookCLERK-80,"
                             "3CashBookCLERKS1:CashBook:10,3AutoPayOTHER-40"));
    // Offered again to the next entry whole.
    const PreparedBatch again =
            takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"),
                              QStringLiteral("CLERK2"), QStringLiteral("S1:CashBook:2"));
    EXPECT_EQ(again.rows, 3);
    EXPECT_EQ(again.total, cur("540"));
}

TEST(CashBookVat, VatInDiscountRoundsHalfAwayFromZero)
{
    const struct {
        const char *discount;
        double rate;
        const char *vat;
    } cases[] = {
            {"2", 14, "0.25"},     {"-2", 14, "-0.25"},     {"0.01", 14, "0"},     {"5", 0, "0"},
            {"0.01", 100, "0.01"}, {"-0.01", 100, "-0.01"}, {"0.03", 100, "0.02"}, {"114", 14, "14"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.discount) + " at " + std::to_string(c.rate));
        EXPECT_EQ(vatInDiscount(cur(c.discount), c.rate), cur(c.vat));
    }
}

// Second receipt of the entry on the same bank account adds into its bank
// line; a supplier payment's lines go to the credit side.
TEST(CashBookVat, AnalysedLinesMergeTheBankLineAndMirrorForSuppliers)
{
    const VatAnalysisAccounts customer{QStringLiteral("8400"), QStringLiteral("Bank"), QStringLiteral("4600"),
                                       QStringLiteral("Discount Allowed"), QStringLiteral("2200")};
    CashBookEntry entry(CashBookMode::CashBook);
    for (const char *amount : {"-100", "-50"}) {
        CashBookLine l = line(QStringLiteral("1100"), amount, QStringLiteral("C1"));
        storeAnalysedLine(entry, l, 0, VatAnalysis::open(l.amount, l.bucketTotal(), 14), customer);
    }
    QStringList lines;
    for (const CashBookLine &l : entry.lines()) lines << l.ledgerCode + QLatin1Char('=') + l.amount.toFixed(2);
    EXPECT_EQ(lines.join(u','), QStringLiteral("1100=-100.00,8400=150.00,1100=-50.00"));

    CashBookEntry payments(CashBookMode::CashBook);
    CashBookLine p = line(QStringLiteral("2100"), "100", QStringLiteral("S1"));
    VatAnalysis a = VatAnalysis::open(p.amount, p.bucketTotal(), 14);
    EXPECT_EQ(a.bank, cur("-100"));
    a.bankChanged(cur("-97.72"));
    EXPECT_TRUE(a.addsUp());
    storeAnalysedLine(payments, p, 0, a,
                      {QStringLiteral("8400"), QStringLiteral("Bank"), QStringLiteral("4610"), QString(),
                       QStringLiteral("2210")});
    lines.clear();
    for (const CashBookLine &l : payments.lines()) lines << l.ledgerCode + QLatin1Char('=') + l.amount.toFixed(2);
    EXPECT_EQ(lines.join(u','), QStringLiteral("2100=100.00,4610=-2.00,2210=-0.28,8400=-97.72"));
    EXPECT_TRUE(payments.balances());
}
