// The lookup lists' statements (order numbers by caller and Retrieve option,
// the reconciliation's bank accounts) and the delete of a list's current row.

#include "masters/masters_fixture.h"

#include "masters/core/LookupLists.h"

#include "db/recordset.h"

namespace {

class LookupListsTest : public MastersFixture {
protected:
    QString list(const ListSource &src)
    {
        Recordset rs(*db, src.sql, RecordsetType::Snapshot, src.binds);
        QStringList values;
        for (; !rs.eof(); rs.moveNext()) values << rs.field(0).value().toText();
        return values.join(u',');
    }
};

TEST_F(LookupListsTest, OrderNumbersFollowTheCallerAndTheRetrieveOption)
{
    // Lines (ordered / delivered): A1 10/10, A2 5/2 and 3/0, A3 4/0; B1 of another
    // customer; X9 of another company.
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, CustomerCode, CustOrderNumber, IntOrderNumber, "
        "OrderQuantity, QuantityDelivered) VALUES ('00', '000', 'C1', 'A1', 'I1', 10, 10), "
        "('00', '000', 'C1', 'A2', 'I2', 5, 2), ('00', '000', 'C1', 'A2', 'I2', 3, 0), "
        "('00', '001', 'C1', 'A3', 'I3', 4, 0), ('00', '000', 'C2', 'B1', 'I4', 1, 1), "
        "('01', '000', 'C1', 'X9', 'I9', 1, 0)");
    struct Case {
        OrderNumberList list;
        const char *caller;
        const char *customer;
        OrderRetrieve retrieve;
        const char *expected;
    };
    const Case cases[] = {
            {OrderNumberList::Customer, "SalesOrdSelect", "C1", OrderRetrieve::Outstanding, "A2,A3"},
            {OrderNumberList::Customer, "SalesOrdSelect", "C1", OrderRetrieve::Delivered, "A1,A2"},
            {OrderNumberList::Customer, "SalesOrdSelect", "C1", OrderRetrieve::All, "A1,A2,A3"},
            {OrderNumberList::Customer, "SalesOrdSelect", "  ", OrderRetrieve::All, "A1,A2,A3,B1"},
            {OrderNumberList::Customer, "SalesOrdSelect", "", OrderRetrieve::Outstanding, "A2,A3"},
            {OrderNumberList::Customer, "SalesOrdSelect", " C1", OrderRetrieve::All, ""}, // as typed: no match
            {OrderNumberList::Internal, "SalesOrdSelect", "", OrderRetrieve::Delivered, "I1,I2,I4"},
            {OrderNumberList::Customer, "DrsInvoice", "C2", OrderRetrieve::Outstanding, "B1"},
            {OrderNumberList::Internal, "DrsInvoice", "", OrderRetrieve::Outstanding, "I1,I2,I3,I4"},
            {OrderNumberList::Customer, "JobCard", "C2", OrderRetrieve::Outstanding, "A1,A2,A3,B1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caller) + "/" + c.customer + "/" + c.expected);
        OrderNumberCriteria criteria;
        criteria.callerKey = QString::fromLatin1(c.caller);
        criteria.customerCode = QString::fromLatin1(c.customer);
        criteria.retrieve = c.retrieve;
        EXPECT_EQ(list(orderNumbersSource(c.list, "00", criteria)), QString::fromLatin1(c.expected));
    }
}

TEST_F(LookupListsTest, BankAccountsOfTheReconciliationsBranch)
{
    sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Category) VALUES "
        "('00', '001', '8400', 'Current', 'Bank Accounts'), ('00', '001', '8300', 'Savings', 'Bank Accounts'), "
        "('00', '001', '4000', 'Sales', 'Income'), ('00', '000', '8500', 'Main bank', 'Bank Accounts'), "
        "('01', '001', '8600', 'Other company', 'Bank Accounts')");
    EXPECT_EQ(list(bankAccountsSource("00", "1")), "8300,8400");
    EXPECT_EQ(list(bankAccountsSource("00", "")), "8500");
}

TEST_F(LookupListsTest, DeletingALookupRowNeedsACurrentRowAndRereadsTheList)
{
    sql("INSERT INTO Departments (Departments) VALUES ('Sales'), ('Admin'), ('Works')");
    Recordset rs(*db, departmentsSource().sql, RecordsetType::Dynaset);
    rs.moveNext(); // Sales
    EXPECT_TRUE(deleteLookupRow(rs));
    EXPECT_EQ(list(departmentsSource()), "Admin,Works");
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext(); // past the end: no current row
    EXPECT_FALSE(deleteLookupRow(rs));
    rs.moveFirst();
    rs.addNew(); // the new-row line
    EXPECT_FALSE(deleteLookupRow(rs));
    rs.cancelUpdate();
    EXPECT_EQ(list(departmentsSource()), "Admin,Works");

    Recordset empty(*db, QStringLiteral("SELECT * FROM [Customer Areas] ORDER BY Area"), RecordsetType::Dynaset);
    EXPECT_FALSE(deleteLookupRow(empty));
}

// A row another clerk deleted while the list was open is gone as asked: the
// delete goes through and the records read again hold the rows on file.
TEST_F(LookupListsTest, DeletingALookupRowAnotherClerkDeletedFirst)
{
    sql("INSERT INTO Departments (Departments) VALUES ('Sales'), ('Admin'), ('Works')");
    Recordset rs(*db, departmentsSource().sql, RecordsetType::Dynaset);
    rs.moveNext(); // Sales
    sql("DELETE FROM Departments WHERE Departments = 'Sales'");
    EXPECT_TRUE(deleteLookupRow(rs));
    EXPECT_EQ(list(departmentsSource()), "Admin,Works");
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("Departments").toText(), "Works");
}

} // namespace
