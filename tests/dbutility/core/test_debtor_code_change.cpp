#include "company_fixture.h"

#include "core/DebtorCodeChange.h"

#include <vector>

namespace {

class DebtorCodeChangeTest : public CompanyFileTest {
protected:
    void addRename(const QString &from, const QString &to)
    {
        db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES (?, ?)"),
                    {Variant(from), Variant(to)});
    }
    // Each customer's ledger row carries its LedgName in Desc, so the rows can be followed.
    void addCustomerWithLedger(const QString &code)
    {
        addCustomer(code);
        addLedgerRow(code, QStringLiteral("Customer ") + code);
    }
    QStringList ledger()
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT [Desc], Code FROM DrsTrans ORDER BY [Desc]"));
        while (st.step()) out << st.value(0).toString() + QLatin1Char('=') + st.value(1).toString();
        return out;
    }
};

struct RenameCase {
    const char *name;
    QStringList holders; // customers before the run
    std::vector<std::pair<QString, QString>> renames;
    QStringList expected; // "Customer <old>=<new code>"
};

TEST_F(DebtorCodeChangeTest, RenamesActAsOneSimultaneousChange)
{
    const std::vector<RenameCase> cases = {
            {"free target", {"A"}, {{"A", "Z"}}, {"Customer A=Z"}},
            {"chain with the middle held", {"A", "B"}, {{"A", "B"}, {"B", "C"}}, {"Customer A=B", "Customer B=C"}},
            {"swap", {"A", "B"}, {{"A", "B"}, {"B", "A"}}, {"Customer A=B", "Customer B=A"}},
            {"three-way rotation",
             {"A", "B", "C"},
             {{"A", "B"}, {"B", "C"}, {"C", "A"}},
             {"Customer A=B", "Customer B=C", "Customer C=A"}},
            {"same code both sides", {"A"}, {{"A", "A"}}, {"Customer A=A"}},
            // The row renaming the held code names it in other letters: it is
            // still the row that follows the parked customer.
            {"chain with the held code typed in other letters",
             {"A", "B"},
             {{"A", "B"}, {"b", "C"}},
             {"Customer A=B", "Customer B=C"}},
            {"a code changed in its letters only", {"A"}, {{"A", "a"}}, {"Customer A=a"}},
            // Only the first row renaming the held code follows it onto the
            // placeholder; the second still names the code, which by then is
            // the first customer's.
            {"two renames of the held code",
             {"A", "B"},
             {{"A", "B"}, {"B", "C"}, {"B", "D"}},
             {"Customer A=D", "Customer B=C"}},
            {"held target without a rename of its own is parked",
             {"A", "B"},
             {{"A", "B"}},
             {"Customer A=B", "Customer B=yyyyy0"}},
    };
    for (const RenameCase &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("DELETE FROM Debtors"));
        db->execute(QStringLiteral("DELETE FROM DrsTrans"));
        db->execute(QStringLiteral("DELETE FROM DebtorsUpdate"));
        for (const QString &h : c.holders) addCustomerWithLedger(h);
        for (const auto &[from, to] : c.renames) addRename(from, to);

        const DebtorCodeChangeResult result = changeDebtorCodes(*db);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(customers(), c.expected);
        // The ledger rows went with their customers.
        EXPECT_EQ(ledger(), c.expected);
    }
}

// Every customer-keyed column follows a rename, in every company of the file;
// a row of another customer stays. %1 numbers the row, %2 is its company, the
// customer code is bound.
TEST_F(DebtorCodeChangeTest, EveryCustomerKeyedColumnFollowsTheChange)
{
    // A table of older files that the template no longer has.
    if (!db->tableExists(QStringLiteral("CashBook")))
        db->execute(QStringLiteral("CREATE TABLE CashBook (ID INTEGER PRIMARY KEY, CompanyCode TEXT, "
                                   "Customer_Supplier TEXT)"));
    const struct {
        const char *table;
        const char *column;
        const char *insert;
    } cases[] = {
            {"Appointments", "CustomerCode",
             "INSERT INTO Appointments (CompanyCode, BranchCode, CustomerCode) VALUES ('%2', '000', ?)"},
            {"Debtors", "Code",
             "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('%2', '000', ?, 'C')"},
            {"DrsTrans", "Code", "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES ('%2', '000', ?)"},
            {"CashBook", "Customer_Supplier", "INSERT INTO CashBook (CompanyCode, Customer_Supplier) VALUES ('%2', ?)"},
            {"ContactsContact", "Code",
             "INSERT INTO ContactsContact (CompanyCode, BranchCode, Code) VALUES ('%2', '000', ?)"},
            {"ContactsStatus", "Code",
             "INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code) VALUES ('%2', '000', ?)"},
            {"ContractBillingDetails", "CustCode",
             "INSERT INTO ContractBillingDetails (CompanyCode, BranchCode, InvNo, CustCode) VALUES ('%2', '000', "
             "'B%1', ?)"},
            {"ContractBillingItems", "Customer",
             "INSERT INTO ContractBillingItems (CompanyCode, BranchCode, Customer) VALUES ('%2', '000', ?)"},
            {"DebtorsAltAddress", "Code",
             "INSERT INTO DebtorsAltAddress (CompanyCode, BranchCode, Code) VALUES ('%2', '000', ?)"},
            {"InvoiceHistDetails", "CustCode",
             "INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, InvNo, DocType, CustCode) VALUES ('%2', '000', "
             "'IN%1', 'IN', ?)"},
            {"InvoiceHistItems", "Customer",
             "INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Customer) VALUES ('%2', '000', ?)"},
            {"Issues", "Destination",
             "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, IssueType) VALUES ('%2', '000', "
             "'S1', ?, 'IssueToDebtor')"},
            {"JobCards", "CustCode",
             "INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('%2', '000', 'J%1', ?)"},
            {"Receipts", "Destination",
             "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, ReceiptType) VALUES ('%2', '000', "
             "'S1', ?, 'ReceiptDebtor')"},
            {"Quotes", "CustCode",
             "INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode) VALUES ('%2', '000', 'Q%1', "
             "'S1', ?)"},
            {"SalesOrders", "CustomerCode",
             "INSERT INTO SalesOrders (CompanyCode, BranchCode, CustomerCode) VALUES ('%2', '000', ?)"},
            {"SerialNumberTransactions", "Destination",
             "INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, Destination, DestinationType) "
             "VALUES ('%2', '000', 'SN%1', ?, 'IssueToDebtor')"},
    };
    // The customer's rows in two companies, and another customer's.
    const std::pair<const char *, const char *> rows[] = {{"A", "00"}, {"A", "01"}, {"B", "00"}};
    for (const auto &c : cases)
        for (std::size_t i = 0; i < std::size(rows); ++i)
            db->execute(QString::fromLatin1(c.insert)
                                .replace(QStringLiteral("%1"), QString::number(i))
                                .replace(QStringLiteral("%2"), QLatin1String(rows[i].second)),
                        {Variant(QString::fromLatin1(rows[i].first))});
    addRename(QStringLiteral("A"), QStringLiteral("Z"));

    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(column(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), (QStringList{"Z", "Z", "B"}))
                << c.table << "." << c.column;
}

// The contact log files a customer's status under the code trimmed: a
// customer renamed to a code with blanks about it, and one whose code had
// blanks about it, keep their status under the new code in that form, while
// their other rows take the code as it is written.
TEST_F(DebtorCodeChangeTest, TheContactStatusFollowsUnderTheTrimmedCode)
{
    addCustomer(QStringLiteral("C7"));
    addCustomer(QStringLiteral(" D4 "));
    for (const char *code : {"C7", "D4"})
        db->execute(QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code, Status) VALUES ('00', "
                                   "'000', ?, ?)"),
                    {Variant(QLatin1String(code)), Variant(QStringLiteral("of ") + QLatin1String(code))});
    for (const char *code : {"C7", " D4 "})
        db->execute(QStringLiteral("INSERT INTO ContactsContact (CompanyCode, BranchCode, Code) VALUES ('00', '000', "
                                   "?)"),
                    {Variant(QLatin1String(code))});
    addRename(QStringLiteral("C7"), QStringLiteral(" K9 "));
    addRename(QStringLiteral(" D4 "), QStringLiteral("D5"));

    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(column(QStringLiteral("ContactsStatus"), QStringLiteral("Code")), (QStringList{"K9", "D5"}));
    EXPECT_EQ(column(QStringLiteral("ContactsStatus"), QStringLiteral("Status")), (QStringList{"of C7", "of D4"}));
    EXPECT_EQ(column(QStringLiteral("ContactsContact"), QStringLiteral("Code")), (QStringList{" K9 ", "D5"}));
}

TEST_F(DebtorCodeChangeTest, PlaceholderSkipsCodesAlreadyHeld)
{
    // yyyyy0 is held from an earlier run: the next free placeholder is taken
    // instead of stopping.
    addCustomerWithLedger(QStringLiteral("yyyyy0"));
    addCustomerWithLedger(QStringLiteral("A"));
    addCustomerWithLedger(QStringLiteral("B"));
    addRename(QStringLiteral("A"), QStringLiteral("B"));
    addRename(QStringLiteral("B"), QStringLiteral("A"));

    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(customers(), (QStringList{"Customer A=B", "Customer B=A", "Customer yyyyy0=yyyyy0"}));
    // The row that renamed B now starts from the placeholder it used.
    EXPECT_EQ(column(QStringLiteral("DebtorsUpdate"), QStringLiteral("FromCode")), (QStringList{"A", "yyyyy1"}));
}

// A placeholder is six characters: the counter with y in front (yyyyy9, then yyyy10).
TEST_F(DebtorCodeChangeTest, PlaceholdersAreSixCharacters)
{
    for (int n = 0; n < 10; ++n) addCustomer(QStringLiteral("yyyyy%1").arg(n));
    addCustomer(QStringLiteral("A"));
    addCustomer(QStringLiteral("B"));
    addRename(QStringLiteral("A"), QStringLiteral("B"));
    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(customers().contains(QStringLiteral("Customer B=yyyy10")));
}

// A customer moved aside whose placeholder another rename then takes is moved
// on to the next placeholder; the customer that took the placeholder by its
// own rename keeps it.
TEST_F(DebtorCodeChangeTest, ACustomerMovedOnAgainEndsOnTheNextPlaceholder)
{
    addCustomerWithLedger(QStringLiteral("A"));
    addCustomerWithLedger(QStringLiteral("B"));
    addCustomerWithLedger(QStringLiteral("C"));
    addRename(QStringLiteral("A"), QStringLiteral("B"));
    addRename(QStringLiteral("C"), QStringLiteral("yyyyy0"));

    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(customers(), (QStringList{"Customer A=B", "Customer B=yyyyy1", "Customer C=yyyyy0"}));
    EXPECT_EQ(ledger(), customers());
}

TEST_F(DebtorCodeChangeTest, AFailureHalfWayRenamesNothing)
{
    addCustomerWithLedger(QStringLiteral("A"));
    addCustomerWithLedger(QStringLiteral("B"));
    addRename(QStringLiteral("A"), QStringLiteral("X"));
    addRename(QStringLiteral("B"), QStringLiteral("BAD"));
    // The ledger refuses the code BAD: the second rename fails in its third
    // column, after the first rename and part of the second are done.
    db->execute(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE UPDATE ON DrsTrans WHEN NEW.Code = 'BAD' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    EXPECT_FALSE(result.ok);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.message.endsWith(QStringLiteral("\n\nFrom Code B\n\nTo Code BAD")))
            << result.message.toStdString();
    EXPECT_EQ(customers(), (QStringList{"Customer A=A", "Customer B=B"}));
    EXPECT_EQ(ledger(), (QStringList{"Customer A=A", "Customer B=B"}));
    EXPECT_EQ(column(QStringLiteral("DebtorsUpdate"), QStringLiteral("FromCode")), (QStringList{"A", "B"}));
}

TEST_F(DebtorCodeChangeTest, ANullCodeFailsWithoutChange)
{
    addCustomerWithLedger(QStringLiteral("A"));
    addRename(QStringLiteral("A"), QStringLiteral("Q"));
    db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES ('C', NULL)"));
    const DebtorCodeChangeResult result = changeDebtorCodes(*db);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error->number(), 94);
    EXPECT_EQ(customers(), QStringList{"Customer A=A"});
}

// A rename without a code on one side (empty or blanks only) names no
// customer: renaming "" would hand every row that names no customer (an
// appointment, a destination left blank) to the new code. The run stops at
// that row with the codes of the pass and changes nothing.
TEST_F(DebtorCodeChangeTest, ABlankCodeFailsWithoutChange)
{
    const std::pair<const char *, const char *> cases[] = {{"", "X"}, {" ", "X"}, {"A", ""}, {"A", "  "}};
    for (const auto &[from, to] : cases) {
        SCOPED_TRACE(std::string("from \"") + from + "\" to \"" + to + "\"");
        db->execute(QStringLiteral("DELETE FROM Debtors"));
        db->execute(QStringLiteral("DELETE FROM DrsTrans"));
        db->execute(QStringLiteral("DELETE FROM Appointments"));
        db->execute(QStringLiteral("DELETE FROM DebtorsUpdate"));
        addCustomerWithLedger(QStringLiteral("A"));
        addCustomerWithLedger(QStringLiteral("C"));
        // Appointments with no customer, as the diary writes them.
        db->execute(QStringLiteral("INSERT INTO Appointments (CustomerCode, Details) VALUES ('', 'none'), "
                                   "(' ', 'blank'), ('A', 'first')"));
        // A rename before the bad row, undone with the run.
        addRename(QStringLiteral("C"), QStringLiteral("D"));
        addRename(QString::fromLatin1(from), QString::fromLatin1(to));

        const DebtorCodeChangeResult result = changeDebtorCodes(*db);
        EXPECT_EQ(customers(), (QStringList{"Customer A=A", "Customer C=C"}));
        EXPECT_EQ(column(QStringLiteral("Appointments"), QStringLiteral("CustomerCode")), (QStringList{"", " ", "A"}));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error ? result.error->number() : 0, 94);
        EXPECT_TRUE(result.message.endsWith(QStringLiteral("\n\nFrom Code %1\n\nTo Code %2")
                                                    .arg(QString::fromLatin1(from), QString::fromLatin1(to))))
                << result.message.toStdString();
    }
}

TEST_F(DebtorCodeChangeTest, DestinationsFollowOnlyOnCustomerRows)
{
    addCustomer(QStringLiteral("A"));
    addRename(QStringLiteral("A"), QStringLiteral("Z"));
    // Issues: customer rows have no kind, or the kind IssueToDebtor.
    const char *issues[][2] = {
            {nullptr, nullptr}, {nullptr, "IssueToDebtor"}, {"JC", nullptr}, {nullptr, "IssueToJob"}};
    for (const auto &kind : issues)
        db->execute(QStringLiteral(
                            "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, DocType, IssueType) "
                            "VALUES ('00', '000', 'S1', 'A', ?, ?)"),
                    {kind[0] ? Variant(kind[0]) : Variant::null(), kind[1] ? Variant(kind[1]) : Variant::null()});
    // Receipts: only goods taken back from a customer name one.
    for (const char *kind : {"ReceiptDebtor", "ReceiptCreditor", "ReceiptJob", "InterBranch"})
        db->execute(
                QStringLiteral("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, ReceiptType) "
                               "VALUES ('00', '000', 'S1', 'A', ?)"),
                {Variant(kind)});
    const char *serials[][2] = {{"IssueToDebtor", nullptr},
                                {"IssueToJob", nullptr},
                                {"ReceiptDebtor", nullptr},
                                {nullptr, "IN"},
                                {nullptr, "CN"},
                                {"WIP", nullptr},
                                {nullptr, "GRN"},
                                // A unit the serial register placed at the customer.
                                {nullptr, "N/A"}};
    for (const auto &kind : serials)
        db->execute(
                QStringLiteral("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, Destination, "
                               "DestinationType, DocType) VALUES ('00', '000', 'S', 'A', ?, ?)"),
                {kind[0] ? Variant(kind[0]) : Variant::null(), kind[1] ? Variant(kind[1]) : Variant::null()});

    ASSERT_TRUE(changeDebtorCodes(*db).ok);
    EXPECT_EQ(column(QStringLiteral("Issues"), QStringLiteral("Destination")), (QStringList{"Z", "Z", "A", "A"}));
    EXPECT_EQ(column(QStringLiteral("Receipts"), QStringLiteral("Destination")), (QStringList{"Z", "A", "A", "A"}));
    EXPECT_EQ(column(QStringLiteral("SerialNumberTransactions"), QStringLiteral("Destination")),
              (QStringList{"Z", "Z", "Z", "Z", "Z", "A", "A", "Z"}));
}

// Suppliers keep their quotation requests and alternative addresses in the
// customers' tables (Quotes marked "Supplier", DebtorsAltAddress marked
// "Creditor"). A supplier of the same code as a renamed customer keeps them
// under its own code; the customer's rows (and rows that name no kind) follow.
TEST_F(DebtorCodeChangeTest, ASuppliersRowsOfTheSameCodeStayWithTheSupplier)
{
    addCustomer(QStringLiteral("A"));
    addRename(QStringLiteral("A"), QStringLiteral("Z"));
    int n = 0;
    for (const char *kind : {"Customer", "Supplier", "S1"})
        db->execute(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode) VALUES "
                                   "('00', '000', ?, ?, 'A')"),
                    {Variant(QStringLiteral("Q%1").arg(++n)), Variant(QString::fromLatin1(kind))});
    const char *addressKinds[] = {"Debtor", "Creditor", nullptr};
    for (const char *kind : addressKinds)
        db->execute(QStringLiteral("INSERT INTO DebtorsAltAddress (CompanyCode, BranchCode, Code, MasterFile, City) "
                                   "VALUES ('00', '000', 'A', ?, ?)"),
                    {kind ? Variant(kind) : Variant::null(), Variant(QString::fromLatin1(kind ? kind : "none"))});

    ASSERT_TRUE(changeDebtorCodes(*db).ok);
    EXPECT_EQ(column(QStringLiteral("Quotes"), QStringLiteral("CustCode")), (QStringList{"Z", "A", "Z"}));
    EXPECT_EQ(column(QStringLiteral("DebtorsAltAddress"), QStringLiteral("Code")), (QStringList{"Z", "A", "Z"}));
}

TEST_F(DebtorCodeChangeTest, CodesWithQuotesAreBoundNotPasted)
{
    addCustomerWithLedger(QStringLiteral("O\"Neil"));
    addRename(QStringLiteral("O\"Neil"), QStringLiteral("ON'1"));
    ASSERT_TRUE(changeDebtorCodes(*db).ok);
    EXPECT_EQ(customers(), QStringList{"Customer O\"Neil=ON'1"});
}

} // namespace
