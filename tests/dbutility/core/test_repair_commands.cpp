#include "company_fixture.h"

#include "core/RepairCommands.h"

#include "base/tav_error.h"

#include <utility>
#include <vector>

namespace {

class RepairCommandsTest : public CompanyFileTest {
protected:
    void addJobCard(const QString &company, const QString &no, int remoteId, bool complete)
    {
        db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, RemoteTableID, Complete) "
                                   "VALUES (?, '000', ?, ?, ?)"),
                    {Variant(company), Variant(no), Variant(remoteId), Variant(complete)});
    }
    void addJobCardItem(const QString &no, const QString &company = QStringLiteral("00"))
    {
        db->execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo) VALUES (?, '000', ?)"),
                    {Variant(company), Variant(no)});
    }
    void addSerial(const QVariant &serial, const QString &company = QStringLiteral("00"),
                   const QString &stockCode = QStringLiteral("S1"))
    {
        db->execute(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo) "
                                   "VALUES (?, '000', ?, ?)"),
                    {Variant(company), Variant(stockCode),
                     serial.isValid() ? Variant(serial.toString()) : Variant::null()});
    }
};

TEST_F(RepairCommandsTest, JobCardItemsTakeTheirCardsValues)
{
    // Job card numbers are text: "007" is not 7, and a number with letters
    // works. Company 01 has a card JC-9 of its own.
    addJobCard(QStringLiteral("00"), QStringLiteral("007"), 41, true);
    addJobCard(QStringLiteral("00"), QStringLiteral("7"), 0, false);
    addJobCard(QStringLiteral("00"), QStringLiteral("JC-9"), 99, false);
    addJobCard(QStringLiteral("01"), QStringLiteral("JC-9"), 5, true);
    for (const char *no : {"007", "7", "JC-9", "none"}) addJobCardItem(QString::fromLatin1(no));
    addJobCardItem(QStringLiteral("JC-9"), QStringLiteral("01"));

    copyJobCardRemoteIds(*db);
    EXPECT_EQ(column(QStringLiteral("JobCardItems"), QStringLiteral("RemoteTableID")), (QStringList{"41", "0", "99", "0", "5"}));
    completeJobCardItems(*db);
    EXPECT_EQ(column(QStringLiteral("JobCardItems"), QStringLiteral("Complete")),
              (QStringList{"True", "False", "False", "False", "True"}));
}

TEST_F(RepairCommandsTest, CostEstimateItemsNeedTheirTable)
{
    // No template holds CostEstimateItems: the command fails and changes nothing.
    db->execute(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, JobCardNo, RemoteTableID) VALUES ('00', '000', 'J1', 1)"));
    try {
        linkCostEstimateItemsToJobCards(*db);
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3078);
    }

    db->execute(QStringLiteral("CREATE TABLE CostEstimateItems (ID INTEGER PRIMARY KEY, JobCardNo TEXT)"));
    db->execute(QStringLiteral("INSERT INTO CostEstimateItems (ID) VALUES (1), (2), (3)"));
    db->execute(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, JobCardNo, RemoteTableID) "
                               "VALUES ('00', '000', '', 2), ('00', '000', NULL, 2), ('00', '000', '0042', 3), ('00', '000', 'J5', 77)"));
    linkCostEstimateItemsToJobCards(*db);
    EXPECT_EQ(column(QStringLiteral("CostEstimateItems"), QStringLiteral("JobCardNo"), QStringLiteral("ID")),
              (QStringList{"J1", "<null>", "0042"}));
}

TEST_F(RepairCommandsTest, DuplicateSerialNumbersKeepTheirFirstRow)
{
    // Letter case counts; rows without a serial number (Null) repeat nothing
    // and all stay.
    const QVariant serials[] = {"AB12", "ab12", "AB12", QVariant(), "X", "AB12", QVariant(), "X", "Y"};
    for (const QVariant &s : serials) addSerial(s);
    // Another company's unit of the same number is no duplicate.
    addSerial(QStringLiteral("AB12"), QStringLiteral("01"));
    deleteDuplicateSerialNumbers(*db);
    EXPECT_EQ(column(QStringLiteral("SerialNumbers"), QStringLiteral("ID"), QStringLiteral("ID")),
              (QStringList{"1", "2", "4", "5", "7", "9", "10"}));
}

// A unit is its stock code and serial number: another stock item's unit that
// carries the same serial number is a unit of its own, and stays.
TEST_F(RepairCommandsTest, AnotherStockItemsUnitOfTheSameNumberIsNoDuplicate)
{
    addSerial(QStringLiteral("1001"), QStringLiteral("00"), QStringLiteral("PUMP"));
    addSerial(QStringLiteral("1001"), QStringLiteral("00"), QStringLiteral("MOTOR"));
    addSerial(QStringLiteral("1001"), QStringLiteral("00"), QStringLiteral("PUMP"));
    deleteDuplicateSerialNumbers(*db);
    EXPECT_EQ(column(QStringLiteral("SerialNumbers"), QStringLiteral("StockCode"), QStringLiteral("ID")),
              (QStringList{"PUMP", "MOTOR"}));
}

TEST_F(RepairCommandsTest, GroupCodesRenameCustomersAndTheirTransactions)
{
    // GroupOfCompanies holds ten characters.
    addCustomer(QStringLiteral("C1"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("C3"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("G1"), QStringLiteral("ABC"));
    addCustomer(QStringLiteral("N1"));
    for (const char *c : {"C1", "C2", "C3", "G1"}) addLedgerRow(QString::fromLatin1(c), QString::fromLatin1(c));

    createGroupDebtorCodes(*db);
    EXPECT_EQ(customers(), (QStringList{"Customer C1=ACM000", "Customer C2=ACM001", "Customer C3=ACM002",
                                        "Customer G1=G1", "Customer N1=N1"}));
    EXPECT_EQ(column(QStringLiteral("DrsTrans"), QStringLiteral("Code")), (QStringList{"ACM000", "ACM001", "ACM002", "G1"}));

    // Run again: every customer keeps the code the first run gave it.
    createGroupDebtorCodes(*db);
    EXPECT_EQ(customers(), (QStringList{"Customer C1=ACM000", "Customer C2=ACM001", "Customer C3=ACM002",
                                        "Customer G1=G1", "Customer N1=N1"}));
    EXPECT_EQ(column(QStringLiteral("DrsTrans"), QStringLiteral("Code")), (QStringList{"ACM000", "ACM001", "ACM002", "G1"}));
}

// Each company's customers are its own: the same code in another company is
// another customer, renamed by its own group (or not at all), with its own rows.
TEST_F(RepairCommandsTest, GroupCodesKeepToEachCompanysCustomer)
{
    addCustomer(QStringLiteral("C1"), QStringLiteral("ACME HLDGS"), QStringLiteral("00"));
    addCustomer(QStringLiteral("C1"), QStringLiteral("ZULU FOOD"), QStringLiteral("01"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("ACME HLDGS"), QStringLiteral("00"));
    addCustomer(QStringLiteral("C2"), QVariant(), QStringLiteral("01"));
    addCustomer(QStringLiteral("ACM001"), QVariant(), QStringLiteral("01"));
    for (const char *company : {"00", "01"})
        for (const char *code : {"C1", "C2"})
            db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES (?, '000', ?)"),
                        {Variant(QString::fromLatin1(company)), Variant(QString::fromLatin1(code))});
    createGroupDebtorCodes(*db);
    const QString sql = QStringLiteral("SELECT group_concat(CompanyCode || '/' || Code, ';') FROM (SELECT CompanyCode, "
                                       "Code FROM %1 ORDER BY rowid)");
    // Another company's ACM001 does not hold company 00's code.
    EXPECT_EQ(db->scalar(sql.arg(QStringLiteral("Debtors"))).toText(),
              QStringLiteral("00/ACM000;01/ZUL000;00/ACM001;01/C2;01/ACM001"));
    EXPECT_EQ(db->scalar(sql.arg(QStringLiteral("DrsTrans"))).toText(),
              QStringLiteral("00/ACM000;00/ACM001;01/ZUL000;01/C2"));
}

// The diary's editor writes appointments without a company. They follow the
// rename of their customer's code when no other company has a customer of
// that code; with one, whose customer they name is unknown and they stay.
TEST_F(RepairCommandsTest, GroupCodesTakeTheDiarysAppointmentsWithThem)
{
    addCustomer(QStringLiteral("C1"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("C2"), QVariant(), QStringLiteral("01"));
    const auto appointment = [this](const char *code, const QVariant &company) {
        db->execute(QStringLiteral("INSERT INTO Appointments (CustomerCode, Details, CompanyCode) VALUES (?, 'Visit', ?)"),
                    {Variant(QString::fromLatin1(code)), company.isValid() ? Variant(company.toString()) : Variant::null()});
    };
    appointment("C1", QVariant());
    appointment("C1", QStringLiteral("00"));
    appointment("C2", QVariant());
    appointment("C2", QStringLiteral("00"));
    appointment("C2", QStringLiteral("01"));
    createGroupDebtorCodes(*db);
    EXPECT_EQ(column(QStringLiteral("Appointments"), QStringLiteral("CustomerCode")),
              (QStringList{"ACM000", "ACM000", "C2", "ACM001", "C2"}));
}

TEST_F(RepairCommandsTest, GroupCodesSkipCodesAlreadyHeld)
{
    // Two groups starting with the same letters never share a code.
    addCustomer(QStringLiteral("P1"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("P2"), QStringLiteral("ACME PTNRS"));
    addCustomer(QStringLiteral("ACM001"), QStringLiteral("OTHER"));
    createGroupDebtorCodes(*db);
    EXPECT_EQ(customers(), (QStringList{"Customer ACM001=OTH000", "Customer P1=ACM000", "Customer P2=ACM002"}));
}

// A customer already holding a code of its group's form (its three letters
// and three digits) keeps it; the others take the free codes in turn. So a
// second run changes no code, even where the first had to skip a held one.
TEST_F(RepairCommandsTest, GroupCodesKeepACodeOfTheGroupsFormAndASecondRunChangesNothing)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> customers; // code, group
        QStringList afterFirstRun;
    };
    const Case cases[] = {
            {"a later customer holds the first code",
             {{"ZZZ", "ACME HLDGS"}, {"ACM000", "ACME HLDGS"}},
             {"Customer ACM000=ACM000", "Customer ZZZ=ACM001"}},
            {"another group's customer holds a code of the same letters",
             {{"P1", "ACME HLDGS"}, {"P2", "ACME PTNRS"}, {"ACM001", "OTHER"}},
             {"Customer ACM001=OTH000", "Customer P1=ACM000", "Customer P2=ACM002"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("DELETE FROM Debtors"));
        for (const auto &[code, group] : c.customers) {
            addCustomer(QString::fromLatin1(code), QString::fromLatin1(group));
            addLedgerRow(QString::fromLatin1(code), QString::fromLatin1(code));
        }
        const QString orphans = QStringLiteral("SELECT count(*) FROM DrsTrans WHERE Code NOT IN (SELECT Code FROM Debtors)");
        createGroupDebtorCodes(*db);
        EXPECT_EQ(customers(), c.afterFirstRun);
        EXPECT_EQ(db->scalar(orphans).toText(), QStringLiteral("0"));
        createGroupDebtorCodes(*db);
        EXPECT_EQ(customers(), c.afterFirstRun);
        EXPECT_EQ(db->scalar(orphans).toText(), QStringLiteral("0"));
        db->execute(QStringLiteral("DELETE FROM DrsTrans"));
    }
}

TEST_F(RepairCommandsTest, GroupWithoutAFreeCodeChangesNothing)
{
    // The first group is recoded, then the second finds every code held: the
    // command fails and the first group keeps its old codes too.
    addCustomer(QStringLiteral("P1"), QStringLiteral("ACME HLDGS"));
    addCustomer(QStringLiteral("Q1"), QStringLiteral("ZULU FOOD"));
    for (int i = 0; i < 1000; ++i)
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', ?, 'held')"),
                    {Variant(QStringLiteral("ZUL%1").arg(i, 3, 10, QLatin1Char('0')))});
    try {
        createGroupDebtorCodes(*db);
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_TRUE(customers().contains(QStringLiteral("Customer P1=P1")));
    EXPECT_TRUE(customers().contains(QStringLiteral("Customer Q1=Q1")));
}

} // namespace
