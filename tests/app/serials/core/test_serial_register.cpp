// The serial-number register: looking a unit up within the company, the
// warranty expiry, the service history, saving a unit in place with its
// first movement at a customer, and the cross table of a unit's job cards.

#include "stock/stock_fixture.h"

#include "serials/core/CustomerUnits.h"
#include "serials/core/SerialRegister.h"
#include "stock/core/SerialCapture.h"
#include "stock/core/SerialMoves.h"

#include "value/format.h"

namespace {

QString shortDate(int y, int m, int d) { return vb::Format(Variant(vb::Date(y, m, d)), "Short Date"); }

class SerialRegisterTest : public StockDbTest {
protected:
    std::int64_t addUnit(const char *company, const char *stock, const char *serial, const char *extra = "")
    {
        db->execute(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, "
                                   "[Date], Destination) VALUES (?, '000', ?, 'Unit', ?, '2024-01-31', ?)"),
                    {company, stock, serial, extra});
        return db->lastInsertRowId();
    }
    // The window's fields of a new unit of S1 at the branch.
    SerialUnitEntry entry(const char *serial = "SN-1")
    {
        SerialUnitEntry e;
        e.serial = serial;
        e.company = "00";
        e.branch = "000";
        e.stockCode = "S1";
        e.description = "Pump";
        e.dateText = shortDate(2024, 1, 31);
        e.periodText = "12";
        e.intervalText = "6";
        e.budgetText = "1234.5";
        return e;
    }
    // The same, saved from customer C001's unit list.
    static SerialUnitEntry atCustomer(SerialUnitEntry e)
    {
        e.customerCode = "C001";
        e.summaryShown = true;
        return e;
    }
};

TEST_F(SerialRegisterTest, ALookUpIsLimitedToTheCompanyAndTellsOneUnitFromDuplicates)
{
    addUnit("00", "S1", "A");
    addUnit("00", "S2", "A");
    addUnit("01", "S3", "B");
    addUnit("00", "S1", "C");
    struct Case {
        const char *serial, *stock;
        int rows;
        const char *loaded;
    } cases[] = {{"A", "", 2, ""},      {"A", " S2 ", 1, "S2"}, {" C ", "", 1, "S1"},
                 {"B", "", 0, ""},      {"A", "S9", 0, ""}};
    for (const Case &c : cases) {
        const SerialLookup found = lookUpSerialUnit(*db, "00", c.serial, c.stock);
        EXPECT_EQ(found.rows, c.rows) << c.serial << "/" << c.stock;
        EXPECT_EQ(found.unit ? found.unit->stockCode : QString(), QString::fromLatin1(c.loaded)) << c.serial;
    }
    // The duplicates list: both units of the company, whatever their stock code.
    const SerialListQuery q = duplicateSerialsQuery("00", " A ");
    EXPECT_EQ(rows(q.sql, q.binds), Rows({"000|A|S1|1|00", "000|A|S2|2|00"}));
}

TEST_F(SerialRegisterTest, TheWarrantyExpiryAddsWholeMonthsAndClampsToTheMonthsEnd)
{
    struct Case {
        const char *period;
        QString date;
        QString expiry;
    } cases[] = {{"12", shortDate(2020, 1, 31), shortDate(2021, 1, 31)},
                 {"1", shortDate(2020, 1, 31), shortDate(2020, 2, 29)},
                 {"1", shortDate(2021, 1, 31), shortDate(2021, 2, 28)},
                 {"2.5", shortDate(2020, 1, 15), shortDate(2020, 3, 15)}, // half to even
                 {"3.5", shortDate(2020, 1, 15), shortDate(2020, 5, 15)},
                 {"-1", shortDate(2020, 3, 31), shortDate(2020, 2, 29)},
                 {"", shortDate(2020, 1, 15), "N / A"},
                 {"abc", shortDate(2020, 1, 15), "N / A"},
                 {"12", "31/31/2020x", "N / A"},
                 {"99999", shortDate(2020, 1, 15), "N / A"}};
    for (const Case &c : cases)
        EXPECT_EQ(warrantyExpiryText(c.period, c.date), c.expiry) << c.period << " " << c.date.toStdString();
}

TEST_F(SerialRegisterTest, TheServiceHistoryTakesTheLatestFinishedAndTheEarliestOpenCardOfTheCompany)
{
    const auto card = [this](const char *company, const char *no, const char *serial, const char *date, bool done) {
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, Details1, [Date], Complete) VALUES (?, "
                    "'000', ?, ?, ?, ?)",
                    {company, no, serial, date ? Variant(date) : Variant::null(), done});
    };
    EXPECT_FALSE(serviceHistory(*db, "00", "SN").lastService);
    card("00", "1", "SN", "2020-01-10", true);
    card("00", "2", "SN", "2020-06-10", true);
    card("00", "3", "SN", "2021-03-01", false);
    card("00", "4", "SN", "2020-12-01", false);
    card("00", "5", "SN", nullptr, false);
    card("01", "6", "SN", "2022-01-01", true);
    card("00", "7", "OTHER", "2023-01-01", true);
    const ServiceHistory h = serviceHistory(*db, "00", " SN ");
    ASSERT_TRUE(h.lastService && h.nextService);
    EXPECT_EQ(*h.lastService, vb::Date(2020, 6, 10));
    EXPECT_EQ(*h.nextService, vb::Date(2020, 12, 1));
}

TEST_F(SerialRegisterTest, TheChecksComeInTheirOrderAndTheZeroIntervalIsAskedOnlyAtACustomer)
{
    struct Case {
        void (*change)(SerialUnitEntry &);
        const char *title;
        const char *focus;
    } cases[] = {
            {[](SerialUnitEntry &e) { e.dateText = "x"; e.serial = " "; }, "Invalid Date Specified", "txt_Date"},
            {[](SerialUnitEntry &e) { e.plannedServiceText = "x"; }, "Invalid Service Date Specified",
             "txt_PlannedServiceDate"},
            {[](SerialUnitEntry &e) { e.periodText = "a"; }, "Invalid Warranty Period Specified", "txt_Period"},
            {[](SerialUnitEntry &e) { e.serial = "   "; }, "Invalid Serial Number Specified", "cbo_SerialNumber"},
            {[](SerialUnitEntry &e) { e.branch = " "; }, "Invalid Branch Code Specified", "txt_BranchCode"},
            {[](SerialUnitEntry &e) { e.company = ""; }, "Invalid Company Code Specified", "txt_CompanyCode"},
            {[](SerialUnitEntry &e) { e.stockCode = " "; }, "Invalid Stock Code Specified", "txt_StockCode"},
            {[](SerialUnitEntry &e) { e.description = ""; }, "No Description Specified", "txt_Description"},
            {[](SerialUnitEntry &e) { e.intervalText = "six"; }, "Invalid Service Interval", ""},
    };
    for (const Case &c : cases) {
        SerialUnitEntry e = entry();
        c.change(e);
        const SerialUnitCheck check = checkSerialUnit(e);
        ASSERT_TRUE(check.refusal) << c.title;
        EXPECT_EQ(check.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(check.focus, QString::fromLatin1(c.focus));
        // A refused save writes nothing.
        EXPECT_FALSE(saveSerialUnit(*db, e).saved);
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumbers"), "0");

    SerialUnitEntry e = entry();
    e.intervalText = "0.4";
    EXPECT_FALSE(checkSerialUnit(e).askZeroInterval);
    e.summaryShown = true;
    EXPECT_TRUE(checkSerialUnit(e).askZeroInterval);
    e.intervalText = "1";
    EXPECT_FALSE(checkSerialUnit(e).askZeroInterval);
    // The interval is only checked for being a number: one below 0 is no
    // zero interval and no refusal, and is stored as typed.
    e.intervalText = "-0.4";
    EXPECT_TRUE(checkSerialUnit(e).askZeroInterval);
    e.intervalText = "-3";
    const SerialUnitCheck negative = checkSerialUnit(e);
    EXPECT_FALSE(negative.refusal);
    EXPECT_FALSE(negative.askZeroInterval);
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(one("SELECT ServiceInterval FROM SerialNumbers"), "-3");
}

TEST_F(SerialRegisterTest, ASavedUnitRoundTripsAndASecondSaveUpdatesItInPlaceKeepingItsAsset)
{
    SerialUnitEntry e = entry(" SN-1 ");
    e.notes = QStringLiteral("Don't \"drop\" it");
    e.periodText = "-2";
    e.inStock = true;
    e.specifications = "240V";
    e.location = "Shop";
    const SerialUnitSaved first = saveSerialUnit(*db, e);
    ASSERT_TRUE(first.saved);
    EXPECT_FALSE(first.movementAdded);
    EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date], WarrantyDurationMonths, "
                   "InStock, ServiceInterval, ScheduledServiceDate, Specifications, UnitType, Notes, BudgetNotes, "
                   "Budget, Location FROM SerialNumbers"),
              Rows({"00|000|S1|Pump|SN-1|2024-01-31|-2|1|6|2024-01-31|240V| |Don't \"drop\" it| |1234.5|Shop"}));
    db->execute("UPDATE SerialNumbers SET Destination = 'FA-9'");

    const SerialLookup found = lookUpSerialUnit(*db, "00", "SN-1", "");
    ASSERT_TRUE(found.unit);
    EXPECT_EQ(found.unit->notes, QStringLiteral("Don't \"drop\" it"));
    EXPECT_EQ(found.unit->budget, Currency::fromDouble(1234.5));

    e.loadedId = found.unit->id;
    e.description = "Pump Mk2";
    e.plannedServiceText = shortDate(2024, 7, 1);
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(rows("SELECT ID, [Desc], ScheduledServiceDate, Destination FROM SerialNumbers"),
              Rows({std::to_string(found.unit->id) + "|Pump Mk2|2024-07-01|FA-9"}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberTransactions"), "0");
}

TEST_F(SerialRegisterTest, ChangingAUnitsStockCodeMovesItUnlessAnotherUnitHoldsThatPair)
{
    const std::int64_t id = addUnit("00", "S1", "SN-1");
    addUnit("00", "S2", "SN-2");
    addUnit("01", "S3", "SN-1"); // another company's unit is no obstacle
    SerialUnitEntry e = entry();
    e.loadedId = id;
    e.stockCode = "S3";
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(rows("SELECT ID, StockCode FROM SerialNumbers WHERE CompanyCode = '00' AND SerialNo = 'SN-1'"),
              Rows({std::to_string(id) + "|S3"}));

    // Loaded as SN-1 / S3 and moved to the stock code of another unit of that serial number: refused,
    // nothing written.
    addUnit("00", "S5", "SN-1");
    e.stockCode = "S5";
    e.description = "changed";
    const SerialUnitSaved refused = saveSerialUnit(*db, e);
    EXPECT_FALSE(refused.saved);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->title, "Serial Number Used More Than Once");
    EXPECT_EQ(refused.message->text, "This Serial number is used more than once!");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumbers WHERE [Desc] = 'changed'"), "0");

    // Without a loaded unit the pair's row is updated, not doubled.
    SerialUnitEntry again = entry("SN-2");
    again.stockCode = "S2";
    again.description = "updated";
    ASSERT_TRUE(saveSerialUnit(*db, again).saved);
    EXPECT_EQ(rows("SELECT [Desc] FROM SerialNumbers WHERE SerialNo = 'SN-2'"), Rows({"updated"}));

    // A new unit of another item under a serial number a unit holds: a row of
    // its own, the held unit as it was.
    SerialUnitEntry otherItem = entry("SN-2");
    otherItem.stockCode = "S4";
    otherItem.description = "Valve";
    const SerialUnitSaved added = saveSerialUnit(*db, otherItem);
    ASSERT_TRUE(added.saved);
    EXPECT_EQ(rows("SELECT ID = ?, StockCode, [Desc] FROM SerialNumbers WHERE SerialNo = 'SN-2' ORDER BY ID",
                   {Variant(static_cast<long long>(added.id))}),
              Rows({"0|S2|updated", "1|S4|Valve"}));
}

// A unit at a customer whose stock code is corrected keeps its movements: they
// follow it to the new stock code, so it stays among the customer's units and
// its trail, and a save from the customer's list adds no second first movement.
// Movements of a pair another row still holds stay with that row.
TEST_F(SerialRegisterTest, ACorrectedStockCodeTakesTheUnitsMovementsAlong)
{
    const std::int64_t id = addUnit("00", "S1", "SN-1");
    const std::int64_t twin = addUnit("00", "S2", "SN-2");
    addUnit("00", "S2", "SN-2"); // the pair held twice: the other row keeps the movements
    db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                "[Date], Reference, DocType) VALUES ('00', '000', 'SN-1', 'S1', 'C001', '2024-02-01', 'INV1', 'IN'), "
                "('01', '000', 'SN-1', 'S1', 'C009', '2024-02-01', 'INV8', 'IN'), "
                "('00', '000', 'SN-2', 'S2', 'C001', '2024-02-01', 'INV2', 'IN')");
    SerialUnitEntry e = atCustomer(entry());
    e.loadedId = id;
    e.stockCode = "S3";
    const SerialUnitSaved saved = saveSerialUnit(*db, e);
    ASSERT_TRUE(saved.saved);
    EXPECT_FALSE(saved.movementAdded);
    EXPECT_EQ(rows("SELECT CompanyCode, StockCode, Reference FROM SerialNumberTransactions WHERE SerialNo = 'SN-1' "
                   "ORDER BY CompanyCode"),
              Rows({"00|S3|INV1", "01|S1|INV8"}));
    EXPECT_EQ(customerUnitSerials(*db, "00", "C001"), QStringList({"SN-1", "SN-2"}));

    SerialUnitEntry other = entry("SN-2");
    other.loadedId = twin;
    other.stockCode = "S4";
    ASSERT_TRUE(saveSerialUnit(*db, other).saved);
    EXPECT_EQ(rows("SELECT StockCode FROM SerialNumberTransactions WHERE SerialNo = 'SN-2'"), Rows({"S2"}));
}

// A clerk has a unit open in the register while another clerk's documents move
// it (sold, then sent to another branch): correcting its stock code and saving
// keeps where the movements left it (in stock or not, at which branch), while
// what the clerk changed on the window is written.
TEST_F(SerialRegisterTest, ASaveOfAUnitMovedMeanwhileKeepsWhereTheMovementsLeftIt)
{
    const std::int64_t id = addUnit("00", "S1", "SN-1");
    db->execute("UPDATE SerialNumbers SET InStock = 1");
    const SerialLookup shown = lookUpSerialUnit(*db, "00", "SN-1", "S1");
    ASSERT_TRUE(shown.unit);
    SerialUnitEntry e = entry();
    e.loadedId = id;
    e.inStock = shown.unit->inStock;
    e.branch = shown.unit->branch;
    e.loadedInStock = shown.unit->inStock;
    e.loadedBranch = shown.unit->branch;

    // A document of C001's moving the unit, as its posting does.
    const auto post = [this](const char *branch, const char *stock, const char *docType, const char *reference,
                             const char *destinationType, UnitArrival arrival) {
        SerialMove m;
        m.company = "00";
        m.branch = branch;
        m.stockCode = stock;
        m.date = vb::Date(2024, 3, 1);
        m.destination = "C001";
        m.docType = docType;
        m.reference = reference;
        m.destinationType = destinationType;
        return moveUnits(*db, m, arrival, {CapturedUnit{0, "SN-1", 12}});
    };
    // Meanwhile: sold to C001 on an invoice.
    ASSERT_EQ(post("000", "S1", "IN", "INV1", "IssueToDebtor", UnitArrival::Issued), 1);

    e.stockCode = "S2";
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(rows("SELECT StockCode, InStock, BranchCode FROM SerialNumbers"), Rows({"S2|0|000"}));
    EXPECT_EQ(rows("SELECT StockCode, Reference FROM SerialNumberTransactions"), Rows({"S2|INV1"}));
    EXPECT_EQ(customerUnitSerials(*db, "00", "C001"), QStringList({"SN-1"}));

    // Taken back on a credit note at branch 001 under its corrected code; the
    // clerk's window, loaded before, still shows it sold at 000.
    const SerialLookup sold = lookUpSerialUnit(*db, "00", "SN-1", "S2");
    ASSERT_TRUE(sold.unit);
    e.inStock = sold.unit->inStock;
    e.loadedInStock = sold.unit->inStock;
    ASSERT_EQ(post("001", "S2", "CN", "CRN1", "ReceiptDebtor", UnitArrival::ReceivedIntoBranch), 1);
    e.notes = "checked";
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(rows("SELECT StockCode, InStock, BranchCode, Notes FROM SerialNumbers"), Rows({"S2|1|001|checked"}));

    // A status the clerk changes on the window is the clerk's.
    e.loadedInStock = true;
    e.inStock = false;
    e.loadedBranch = "001";
    e.branch = "002";
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(rows("SELECT InStock, BranchCode FROM SerialNumbers"), Rows({"0|002"}));
}

// Two clerks load the same unit at a customer; the first corrects its stock
// code, then the second saves it under the former code or a third one: the one
// row and all its movements end under the code saved last, and the unit stays
// the customer's.
TEST_F(SerialRegisterTest, TwoClerksCorrectingOneUnitLeaveItWholeUnderTheLastCodeSaved)
{
    for (const char *last : {"S1", "S3"}) {
        SCOPED_TRACE(last);
        db->execute("DELETE FROM SerialNumbers");
        db->execute("DELETE FROM SerialNumberTransactions");
        const std::int64_t id = addUnit("00", "S1", "SN-1");
        db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                    "[Date], Reference, DocType) VALUES ('00', '000', 'SN-1', 'S1', 'C001', '2024-02-01', 'INV1', "
                    "'IN')");
        SerialUnitEntry first = atCustomer(entry());
        first.loadedId = id;
        SerialUnitEntry second = first;
        first.stockCode = "S2";
        ASSERT_TRUE(saveSerialUnit(*db, first).saved);
        second.stockCode = last;
        ASSERT_TRUE(saveSerialUnit(*db, second).saved);
        EXPECT_EQ(rows("SELECT ID, StockCode FROM SerialNumbers"), Rows({std::to_string(id) + "|" + last}));
        EXPECT_EQ(rows("SELECT s.StockCode, l.Reference FROM SerialNumbers AS s JOIN LastSerialNumberTransactions "
                       "AS l ON l.CompanyCode = s.CompanyCode AND l.SerialNo = s.SerialNo AND l.StockCode = "
                       "s.StockCode WHERE l.Destination = 'C001'"),
                  Rows({std::string(last) + "|INV1"}));
        EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberTransactions"), "1");
    }
}

// A unit held twice under the same serial number and stock code (rows brought
// in from elsewhere) is one unit again once saved: the row written replaces
// the others of the company, whether the unit was loaded from the duplicates
// or typed afresh; another company's row of the pair stays.
TEST_F(SerialRegisterTest, SavingAUnitHeldTwiceLeavesOneRow)
{
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "typed");
        db->execute("DELETE FROM SerialNumbers");
        const std::int64_t first = addUnit("00", "S1", "SN-7");
        const std::int64_t second = addUnit("00", "S1", "SN-7");
        addUnit("01", "S1", "SN-7");
        SerialUnitEntry e = entry("SN-7");
        e.description = "Saved";
        if (loaded) e.loadedId = second;
        const SerialUnitSaved saved = saveSerialUnit(*db, e);
        ASSERT_TRUE(saved.saved);
        EXPECT_EQ(saved.id, loaded ? second : first);
        EXPECT_EQ(rows("SELECT CompanyCode, [Desc] FROM SerialNumbers WHERE SerialNo = 'SN-7' ORDER BY CompanyCode"),
                  Rows({"00|Saved", "01|Unit"}));
    }
}

TEST_F(SerialRegisterTest, ANewSerialNumberTypedOverALoadedUnitSavesANewUnitAndKeepsTheLoadedOne)
{
    // The unit shown keeps its row (and so its movements and job cards) whatever is typed over it:
    // another serial number is another unit, saved as new or over that serial number's own row.
    const std::int64_t shown = addUnit("00", "S1", "SN-1");
    const std::int64_t other = addUnit("00", "S1", "SN-2");
    struct Case {
        const char *typed;
        const char *rows; // serial number, description of every row, by ID
    };
    for (const Case &c : {Case{"SN-9", "SN-1|Unit SN-2|Unit SN-9|Pump"}, Case{" SN-2 ", "SN-1|Unit SN-2|Pump"}}) {
        SCOPED_TRACE(c.typed);
        db->execute("DELETE FROM SerialNumbers WHERE ID NOT IN (?, ?)", {Variant(qint64(shown)), Variant(qint64(other))});
        db->execute("UPDATE SerialNumbers SET [Desc] = 'Unit'");
        SerialUnitEntry e = entry(c.typed);
        e.loadedId = shown;
        const SerialUnitSaved saved = saveSerialUnit(*db, e);
        ASSERT_TRUE(saved.saved);
        EXPECT_NE(saved.id, shown);
        QStringList got;
        for (const std::string &r : rows("SELECT SerialNo, [Desc] FROM SerialNumbers ORDER BY ID"))
            got << QString::fromStdString(r);
        EXPECT_EQ(got.join(' ').toStdString(), c.rows);
    }
}

TEST_F(SerialRegisterTest, AUnitSavedAtACustomerGetsOneAutoMovementAndAFailedMovementLeavesNoRow)
{
    SerialUnitEntry e = atCustomer(entry(" SN-7 "));
    const SerialUnitSaved saved = saveSerialUnit(*db, e);
    ASSERT_TRUE(saved.saved);
    EXPECT_TRUE(saved.movementAdded);
    EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, SerialNo, StockCode, Destination, [Date], Reference, DocType, "
                   "DestinationType FROM SerialNumberTransactions"),
              Rows({"00|000|SN-7|S1|C001|2024-01-31|Auto|N/A|<null>"}));
    // The unit stands at the customer.
    EXPECT_EQ(rows("SELECT SerialNo FROM LastSerialNumberTransactions WHERE CompanyCode = '00' AND Destination = "
                   "'C001'"),
              Rows({"SN-7"}));
    EXPECT_EQ(customerUnitSerials(*db, "00", "C001"), QStringList({"SN-7"}));
    EXPECT_EQ(customerUnitSerials(*db, "01", "C001"), QStringList());
    // A second save adds no movement.
    e.loadedId = saved.id;
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberTransactions"), "1");
    // Moved on to another customer, the unit is offered in that customer's
    // register combo only: it no longer stands at the first one.
    db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                "[Date], Reference, DocType) VALUES ('00', '000', 'SN-7', 'S1', 'C002', '2024-06-01', 'INV9', 'IN')");
    EXPECT_EQ(rows("SELECT Destination FROM LastSerialNumberTransactions WHERE SerialNo = 'SN-7'"), Rows({"C002"}));
    EXPECT_EQ(customerUnitSerials(*db, "00", "C001"), QStringList());
    EXPECT_EQ(customerUnitSerials(*db, "00", "C002"), QStringList({"SN-7"}));
    // Sent on to a supplier under a code the customer also has, it stands at
    // neither customer.
    db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                "[Date], Reference, DocType, DestinationType) VALUES ('00', '000', 'SN-7', 'S1', 'C002', "
                "'2024-07-01', 'RET1', 'CC', 'IssueToCreditor')");
    EXPECT_EQ(customerUnitSerials(*db, "00", "C002"), QStringList());

    // A failure in the movement's insert leaves the register as it was.
    db->execute("CREATE TRIGGER fail_move BEFORE INSERT ON SerialNumberTransactions BEGIN SELECT RAISE(ABORT, 'disk "
                "full'); END");
    SerialUnitEntry other = entry("SN-8");
    other.customerCode = "C001";
    const SerialUnitSaved failed = saveSerialUnit(*db, other);
    EXPECT_FALSE(failed.saved);
    ASSERT_TRUE(failed.message);
    EXPECT_EQ(failed.message->title, "Tavora");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumbers WHERE SerialNo = 'SN-8'"), "0");
}

// A unit is its serial number under its stock code: a new unit of another
// item that shares the serial number of a unit already at another customer is
// taken to the customer it is registered at and listed there, while the unit
// that was there before stays where its movements left it. A unit that has
// movements of its own gets no second first movement.
TEST_F(SerialRegisterTest, ANewUnitSharingTheSerialOfAnotherItemsUnitGetsItsOwnFirstMovement)
{
    addUnit("00", "S1", "SN-7");
    db->execute("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                "[Date], Reference, DocType) VALUES ('00', '000', 'SN-7', 'S1', 'C002', '2024-01-10', 'INV1', 'IN')");
    SerialUnitEntry other = atCustomer(entry("SN-7"));
    other.stockCode = "S2";
    const SerialUnitSaved saved = saveSerialUnit(*db, other);
    ASSERT_TRUE(saved.saved);
    EXPECT_TRUE(saved.movementAdded);
    EXPECT_EQ(rows("SELECT StockCode, Destination, Reference FROM LastSerialNumberTransactions WHERE SerialNo = "
                   "'SN-7' ORDER BY StockCode"),
              Rows({"S1|C002|INV1", "S2|C001|Auto"}));
    EXPECT_EQ(customerUnitSerials(*db, "00", "C001"), QStringList({"SN-7"}));

    // The unit of S1 saved from C001's list keeps its own movements only.
    const SerialUnitSaved again = saveSerialUnit(*db, atCustomer(entry("SN-7")));
    ASSERT_TRUE(again.saved);
    EXPECT_FALSE(again.movementAdded);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberTransactions WHERE SerialNo = 'SN-7'"), "2");
}

TEST_F(SerialRegisterTest, TheJobCardCrossTableHasOneColumnPerCardInNumberOrderAndKeepsTheNumbers)
{
    const auto card = [this](const char *company, const char *no, const char *date) {
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date]) VALUES (?, '000', ?, ?)",
                    {company, no, date});
    };
    const auto item = [this](const char *company, const char *no, const char *desc, bool used, const char *comments,
                             double qty) {
        db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, Comments, "
                    "Quantity) VALUES (?, '001', ?, ?, ?, ?, ?)",
                    {company, no, desc, used, comments, qty});
    };
    const auto link = [this](const char *company, const char *no, const char *serial) {
        db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES (?, '000', ?, "
                    "?)",
                    {company, serial, no});
    };
    card("00", "12", "2020-07-15");
    card("00", "7", "2020-01-15");
    card("01", "9", "2020-03-01");
    item("00", "7", "Filter", true, "changed", 2);
    item("00", "7", "Oil", false, "", 1.5);
    item("00", "12", "Filter", false, "ok", 1);
    item("01", "9", "Belt", true, "", 1);
    link("00", "12", "SN");
    link("00", "7", "SN");
    link("01", "9", "SN");

    const UnitJobTable t = unitJobCards(*db, "00", "SN");
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[0].number, "7");
    EXPECT_EQ(t.columns[0].caption, "7 :" + shortDate(2020, 1, 15));
    EXPECT_EQ(t.columns[1].number, "12");
    EXPECT_EQ(t.columns[1].caption, "12 :" + shortDate(2020, 7, 15));
    ASSERT_EQ(t.table.rows.size(), 2u);
    EXPECT_EQ(t.table.rows[0].keys[0].toText(), "Filter");
    EXPECT_EQ(t.table.cell(0, Variant(QStringLiteral("7"))).toText(), "Used:Yes changed Qty:2");
    EXPECT_EQ(t.table.cell(0, Variant(QStringLiteral("12"))).toText(), "Used:No ok Qty:1");
    EXPECT_EQ(t.table.rows[1].keys[0].toText(), "Oil");
    EXPECT_EQ(t.table.cell(1, Variant(QStringLiteral("7"))).toText(), "Used:No  Qty:1.5");
    EXPECT_TRUE(t.table.cell(1, Variant(QStringLiteral("12"))).isNull());

    // As a list: the service item and one field per card.
    const UnitJobQuery q = unitJobCardsQuery(t);
    Statement st(*db, q.sql);
    st.bindAll(q.binds);
    ASSERT_EQ(st.columnCount(), 3);
    EXPECT_EQ(st.columnName(1), t.columns[0].field);
    EXPECT_EQ(t.columns[1].field, "Card2");
    EXPECT_EQ(rows(q.sql, q.binds), Rows({"Filter|Used:Yes changed Qty:2|Used:No ok Qty:1", "Oil|Used:No  Qty:1.5|<null>"}));

    // A unit without job cards: only the service-item column and no rows.
    const UnitJobQuery none = unitJobCardsQuery(unitJobCards(*db, "00", "NOCARDS"));
    EXPECT_EQ(rows(none.sql, none.binds), Rows());
    Statement empty(*db, none.sql);
    EXPECT_EQ(empty.columnCount(), 1);
}

// Job card numbers are digits kept as typed, so "7" and "007" are two cards:
// a unit linked to both shows both, each with its own lines, numbers first
// by value.
TEST_F(SerialRegisterTest, TwoCardsWhoseNumbersHaveTheSameValueKeepAColumnEach)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date]) VALUES ('00', '000', '7', "
                "'2020-01-15'), ('00', '000', '007', '2020-05-15'), ('00', '000', '12', '2020-07-15')");
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, Comments, "
                "Quantity) VALUES ('00', '000', '7', 'Filter', 1, 'first', 1), ('00', '000', '007', 'Filter', 0, "
                "'second', 2), ('00', '000', '12', 'Filter', 0, 'third', 3)");
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'SN', '7'), ('00', '000', 'SN', '007'), ('00', '000', 'SN', '12')");

    const UnitJobTable t = unitJobCards(*db, "00", "SN");
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].number, "007");
    EXPECT_EQ(t.columns[0].caption, "007 :" + shortDate(2020, 5, 15));
    EXPECT_EQ(t.columns[1].number, "7");
    EXPECT_EQ(t.columns[1].caption, "7 :" + shortDate(2020, 1, 15));
    EXPECT_EQ(t.columns[2].number, "12");
    const UnitJobQuery q = unitJobCardsQuery(t);
    EXPECT_EQ(rows(q.sql, q.binds), Rows({"Filter|Used:No second Qty:2|Used:Yes first Qty:1|Used:No third Qty:3"}));
}

// A unit serviced for years gathers many service items and cards: the list
// of its cross table holds every row and every card, however many (more
// items than one statement may join, more cells than it may bind).
TEST_F(SerialRegisterTest, TheJobCardCrossTableListsAUnitWithManyItemsAndCards)
{
    const int cards = 70, items = 600;
    for (int c = 1; c <= cards; ++c) {
        const QString no = QString::number(c);
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date]) VALUES ('00', '000', ?, "
                    "'2020-01-15')",
                    {no});
        db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', "
                    "'000', 'SN', ?)",
                    {no});
        // Every card has the first item; the last card has all of them.
        for (int i = 1; i <= (c == cards ? items : 1); ++i)
            db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, "
                        "Comments, Quantity) VALUES ('00', '000', ?, ?, 1, ?, 1)",
                        {no, QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("c%1").arg(c)});
    }
    const UnitJobTable t = unitJobCards(*db, "00", "SN");
    ASSERT_EQ(t.columns.size(), std::size_t(cards));
    ASSERT_EQ(t.table.rows.size(), std::size_t(items));
    const UnitJobQuery q = unitJobCardsQuery(t);
    Statement st(*db, q.sql);
    st.bindAll(q.binds);
    ASSERT_EQ(st.columnCount(), cards + 1);
    EXPECT_EQ(st.columnName(cards), "Card70");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toText(), "Item 0001");
    EXPECT_EQ(st.value(1).toText(), "Used:Yes c1 Qty:1");
    EXPECT_EQ(st.value(cards).toText(), "Used:Yes c70 Qty:1");
    int n = 1;
    QString last, lastCard;
    while (st.step()) {
        ++n;
        last = st.value(0).toText();
        lastCard = st.value(cards).toText();
        EXPECT_TRUE(st.value(1).isNull()) << last.toStdString();
    }
    EXPECT_EQ(n, items);
    EXPECT_EQ(last, "Item 0600");
    EXPECT_EQ(lastCard, "Used:Yes c70 Qty:1");
}

// The window's fields as it shows a loaded unit, the unit kept as loaded.
SerialUnitEntry shownEntry(const SerialUnit &u)
{
    const auto date = [](const std::optional<vb::Date> &d) {
        return d ? vb::Format(Variant(*d), "Short Date") : QString();
    };
    SerialUnitEntry e;
    e.loadedId = u.id;
    e.loaded = u;
    e.loadedInStock = u.inStock;
    e.loadedBranch = u.branch;
    e.serial = u.serial;
    e.company = u.company;
    e.branch = u.branch;
    e.stockCode = u.stockCode;
    e.description = u.description;
    e.dateText = date(u.date);
    e.plannedServiceText = date(u.scheduledServiceDate ? u.scheduledServiceDate : u.date);
    e.periodText = QString::number(u.warrantyMonths);
    e.inStock = u.inStock;
    e.intervalText = QString::number(u.serviceInterval);
    e.specifications = u.specifications;
    e.unitType = u.unitType;
    e.notes = u.notes;
    e.budgetNotes = u.budgetNotes;
    e.budgetText = vb::Format(Variant(u.budget), "0.00");
    e.location = u.location;
    return e;
}

// Two clerks have the same unit open in the register, each changes other
// fields and saves: neither save writes back the fields it left as loaded, so
// both clerks' changes stand; a field both changed is the later save's.
TEST_F(SerialRegisterTest, TwoClerksSavingOneUnitKeepEachOthersChanges)
{
    addUnit("00", "S1", "SN-1");
    db->execute("UPDATE SerialNumbers SET Notes = 'as bought', Location = 'Depot', Budget = 100, "
                "ServiceInterval = 6, WarrantyDurationMonths = 12, ScheduledServiceDate = '2024-07-31'");
    const SerialLookup opened = lookUpSerialUnit(*db, "00", "SN-1", "S1");
    ASSERT_TRUE(opened.unit);
    SerialUnitEntry anna = shownEntry(*opened.unit);
    SerialUnitEntry ben = shownEntry(*opened.unit);

    ben.notes = "pump replaced";
    ben.budgetText = "250";
    ben.intervalText = "3";
    ben.description = "Pump B";
    ASSERT_TRUE(saveSerialUnit(*db, ben).saved);

    anna.location = "Site 4";
    anna.periodText = "24";
    anna.plannedServiceText = shortDate(2024, 9, 30);
    anna.description = "Pump A";
    ASSERT_TRUE(saveSerialUnit(*db, anna).saved);

    EXPECT_EQ(rows("SELECT [Desc], Notes, Location, Budget, ServiceInterval, WarrantyDurationMonths, "
                   "ScheduledServiceDate FROM SerialNumbers"),
              Rows({"Pump A|pump replaced|Site 4|250|3|24|2024-09-30"}));
}

// A unit another clerk deleted while it was open in the register is not made
// again by the save: the engine's "Record is deleted." is reported and nothing
// is written. Another serial number typed over it is a new unit and is saved.
TEST_F(SerialRegisterTest, ASaveOfAUnitDeletedMeanwhileWritesNothing)
{
    addUnit("00", "S1", "SN-1");
    const SerialLookup opened = lookUpSerialUnit(*db, "00", "SN-1", "S1");
    ASSERT_TRUE(opened.unit);
    SerialUnitEntry e = shownEntry(*opened.unit);
    e.notes = "checked";
    db->execute("DELETE FROM SerialNumbers");

    const SerialUnitSaved refused = saveSerialUnit(*db, e);
    EXPECT_FALSE(refused.saved);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->text, "Record is deleted.");
    EXPECT_EQ(rows("SELECT count(*) FROM SerialNumbers"), Rows({"0"}));

    e.serial = "SN-2";
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    EXPECT_EQ(rows("SELECT SerialNo, Notes FROM SerialNumbers"), Rows({"SN-2|checked"}));
}

// A branch typed short in the register ("1", " 01 ") names branch 001: the
// unit is written there, with its first movement at a customer, so that an
// issue from branch 001 offers it among the item's units in stock.
TEST_F(SerialRegisterTest, ABranchTypedShortRegistersTheUnitAtTheBranchItNames)
{
    const char *typed[] = {"1", " 01 ", "001"};
    int n = 0;
    for (const char *branch : typed) {
        const QString serial = QStringLiteral("SN-%1").arg(++n);
        SerialUnitEntry e = atCustomer(entry(serial.toLatin1().constData()));
        e.branch = branch;
        e.inStock = true;
        ASSERT_TRUE(saveSerialUnit(*db, e).saved) << branch;
        EXPECT_EQ(rows("SELECT u.BranchCode, t.BranchCode FROM SerialNumbers u JOIN SerialNumberTransactions t ON "
                       "t.SerialNo = u.SerialNo WHERE u.SerialNo = ?",
                       {serial}),
                  Rows({"001|001"}))
                << branch;
    }
    const CaptureKey key{"00", "Issues#1", "L1", "001", "S1"};
    topUpCaptureRows(*db, key, 1);
    const std::optional<UnitSelection> offered = unitsForSelection(*db, key);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->unselected.size(), 3u);

    // Called up again and saved with its branch typed short once more: the
    // unit stays where it is, with the clerk's change.
    const SerialLookup opened = lookUpSerialUnit(*db, "00", "SN-1", "S1");
    ASSERT_TRUE(opened.unit);
    SerialUnitEntry again = shownEntry(*opened.unit);
    again.branch = "1";
    again.notes = "checked";
    ASSERT_TRUE(saveSerialUnit(*db, again).saved);
    EXPECT_EQ(rows("SELECT BranchCode, InStock, Notes FROM SerialNumbers WHERE SerialNo = 'SN-1'"),
              Rows({"001|1|checked"}));

    // Moved to branch 002 by another clerk's transfer while it was open: the
    // branch typed short is the one loaded, so the movement's branch stays.
    const SerialLookup shown = lookUpSerialUnit(*db, "00", "SN-2", "S1");
    ASSERT_TRUE(shown.unit);
    SerialUnitEntry moved = shownEntry(*shown.unit);
    db->execute("UPDATE SerialNumbers SET BranchCode = '002' WHERE SerialNo = 'SN-2'");
    moved.branch = "1";
    moved.notes = "moved";
    ASSERT_TRUE(saveSerialUnit(*db, moved).saved);
    EXPECT_EQ(rows("SELECT BranchCode, Notes FROM SerialNumbers WHERE SerialNo = 'SN-2'"), Rows({"002|moved"}));
}

} // namespace
