// The serial numbers captured for a document line: the rows topped up to the
// line's quantity and the mismatch warning, rows kept per line and document,
// the units offered for selection and the choice written back, and a
// captured and selected issue posted.

#include "stock/movement_fixture.h"

#include "stock/core/MovementPoster.h"
#include "stock/core/SerialCapture.h"

namespace {

class SerialCaptureTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        addItem("00", "000", "S1", {{"QtyInStock", 5.0}, {"SerialNumber", true}, {"SalesCode", "4000"}});
    }
    static CaptureKey key(const char *reference = "L1", const char *docKey = "Issues#1")
    {
        return {"00", QString::fromLatin1(docKey), QString::fromLatin1(reference), "000", "S1"};
    }
    void unit(const char *serial, const char *location, bool inStock = true, const char *branch = "000",
              const char *company = "00")
    {
        db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, Location, InStock) "
                    "VALUES (?, ?, 'S1', ?, ?, ?)",
                    {QString::fromLatin1(company), QString::fromLatin1(branch), QString::fromLatin1(serial),
                     QString::fromLatin1(location), inStock});
    }
    std::string serials(const CaptureKey &k)
    {
        QStringList out;
        for (const CapturedUnit &u : capturedUnits(*db, k)) out << (u.serial.isEmpty() ? QStringLiteral("_") : u.serial);
        return out.join(u',').toStdString();
    }
    static std::vector<std::string> entries(const std::vector<SelectableUnit> &units)
    {
        std::vector<std::string> out;
        for (const SelectableUnit &u : units) out.push_back((u.serial + u'=' + u.entry).toStdString());
        return out;
    }
};

TEST_F(SerialCaptureTest, RowsAreToppedUpToTheQuantityAndAnExcessIsWarnedNotRemoved)
{
    struct Step {
        double quantity;
        int rowsBefore;
        int rowsAfter;
        const char *warning; // "" for none
    };
    const Step steps[] = {
            {3, 0, 3, ""},
            {5, 3, 5, ""},
            {4, 5, 5, "You are receiving in 4 but there are already 5 recorded serial numbers!\n\nPlease correct "
                      "this to ensure correct serial number tracking!"},
            {5.9, 5, 5, ""},
            {2.5, 5, 5, "You are receiving in 2.5 but there are already 5 recorded serial numbers!\n\nPlease "
                        "correct this to ensure correct serial number tracking!"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.quantity);
        const CaptureTopUp t = topUpCaptureRows(*db, key(), s.quantity);
        EXPECT_EQ(t.rowsBefore, s.rowsBefore);
        EXPECT_FALSE(t.refusal);
        EXPECT_EQ(capturedUnits(*db, key()).size(), size_t(s.rowsAfter));
        EXPECT_EQ(t.warning ? t.warning->text.toStdString() : std::string(), s.warning);
        if (t.warning) {
            EXPECT_EQ(t.warning->title, "Serial Numbers And Receipts Mismatch");
        }
    }
    // The rows belong to the line and the document: the same item and branch
    // of another line, or of another document, start from none.
    EXPECT_EQ(topUpCaptureRows(*db, key("L2"), 2.5).rowsBefore, 0);
    EXPECT_EQ(topUpCaptureRows(*db, key("L1", "Invoice#7"), 1).rowsBefore, 0);
    EXPECT_EQ(rows("SELECT Reference || '|' || DocKey || '|' || count(*) FROM SerialNumberCapture GROUP BY "
                   "Reference, DocKey ORDER BY Reference, DocKey"),
              Rows({"L1|Invoice#7|1", "L1|Issues#1|5", "L2|Issues#1|2"}));
}

TEST_F(SerialCaptureTest, NoRowsAndAQuantityOfZeroOrLessOrABlankCode)
{
    CaptureTopUp t = topUpCaptureRows(*db, key(), 0);
    EXPECT_FALSE(t.warning);
    t = topUpCaptureRows(*db, key(), -2);
    ASSERT_TRUE(t.warning);
    EXPECT_EQ(t.warning->text, "You are receiving in -2 but there are already 0 recorded serial numbers!\n\nPlease "
                               "correct this to ensure correct serial number tracking!");
    CaptureKey blank = key();
    blank.stockCode = "  ";
    t = topUpCaptureRows(*db, blank, 3);
    ASSERT_TRUE(t.refusal);
    EXPECT_EQ(t.refusal->title, "No Stock Code Specified");
    EXPECT_EQ(t.refusal->text, "A Stock Code must be specified in order to use the serial number tracking feature!");
    EXPECT_EQ(one("SELECT count(*) FROM SerialNumberCapture"), "0");
}

TEST_F(SerialCaptureTest, DeletingALineTakesOnlyItsRows)
{
    topUpCaptureRows(*db, key("L1"), 2);
    topUpCaptureRows(*db, key("L2"), 1);
    topUpCaptureRows(*db, key("L1", "Issues#2"), 1);
    deleteCapturedUnits(*db, "00", "Issues#1", "L1");
    EXPECT_EQ(rows("SELECT DocKey || '|' || Reference FROM SerialNumberCapture ORDER BY ID"),
              Rows({"Issues#1|L2", "Issues#2|L1"}));
    deleteCapturedUnits(*db, "00", "Issues#1");
    EXPECT_EQ(rows("SELECT DocKey || '|' || Reference FROM SerialNumberCapture"), Rows({"Issues#2|L1"}));
}

TEST_F(SerialCaptureTest, ALinesKeyTakesOnlyTheRowsOfItsItemAndBranch)
{
    topUpCaptureRows(*db, key(), 2);
    CaptureKey otherItem = key();
    otherItem.stockCode = "S2";
    CaptureKey otherBranch = key();
    otherBranch.branch = "001";
    topUpCaptureRows(*db, otherItem, 1);
    topUpCaptureRows(*db, otherBranch, 1);
    deleteCapturedUnits(*db, key());
    EXPECT_EQ(rows("SELECT BranchCode || '|' || StockCode FROM SerialNumberCapture ORDER BY ID"),
              Rows({"000|S2", "001|S1"}));
}

TEST_F(SerialCaptureTest, AUnitsWarrantyIsReadInWholeMonths)
{
    db->execute("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, "
                "WarrantyDurationMonths, DocKey) VALUES ('00', '000', 'S1', 'L1', 'SN-1', 6.7, 'Issues#1')");
    const std::vector<CapturedUnit> units = capturedUnits(*db, key());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].warrantyMonths, 6);
}

TEST_F(SerialCaptureTest, UnitsInStockAtTheBranchAreOfferedTheCapturedOnesChosen)
{
    EXPECT_FALSE(unitsForSelection(*db, key())); // no capture rows: nothing to choose for
    unit("U3", "Shelf 1");
    unit("U1", "Van [2]");
    unit("U2", "Shelf 1");
    unit("U4", "Sold", false);
    unit("U5", "Branch 001", true, "001");
    unit("U6", "Other company", true, "000", "01");
    topUpCaptureRows(*db, key(), 2);
    // A serial typed with blanks still marks its unit; one of no unit in stock shows nowhere.
    const std::vector<CapturedUnit> rowsNow = capturedUnits(*db, key());
    db->execute("UPDATE SerialNumberCapture SET SerialNumber = ' U3 ' WHERE ID = ?",
                {Variant(static_cast<long long>(rowsNow[0].captureId))});
    db->execute("UPDATE SerialNumberCapture SET SerialNumber = 'U9' WHERE ID = ?",
                {Variant(static_cast<long long>(rowsNow[1].captureId))});
    const std::optional<UnitSelection> s = unitsForSelection(*db, key());
    ASSERT_TRUE(s);
    EXPECT_EQ(entries(s->unselected), Rows({"U1=Van [2] [U1]", "U2=Shelf 1 [U2]"}));
    EXPECT_EQ(entries(s->selected), Rows({"U3=Shelf 1 [U3]"}));
}

TEST_F(SerialCaptureTest, TheChoiceIsWrittenOverTheRowsFromTheFirstOn)
{
    struct Case {
        int rows;
        QStringList chosen;
        const char *after;
        int written;
        bool tooMany;
    };
    const Case cases[] = {
            {3, {"U1", "U2"}, "U1,U2,OLD", 2, false},
            {2, {"U1", "U2", "U3"}, "U1,U2", 2, true},
            {2, {}, "OLD,OLD", 0, false},
            {0, {"U1"}, "", 0, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const CaptureKey k = key("L1", QByteArray("Doc#" + QByteArray::number(++n)).constData());
        topUpCaptureRows(*db, k, c.rows);
        db->execute("UPDATE SerialNumberCapture SET SerialNumber = 'OLD' WHERE DocKey = ?", {k.docKey});
        const SelectionWriteBack w = writeSelectedSerials(*db, k, c.chosen);
        EXPECT_EQ(w.captureRows, c.rows);
        EXPECT_EQ(w.written, c.written);
        EXPECT_EQ(w.tooMany(), c.tooMany);
        EXPECT_EQ(serials(k), c.after);
    }
}

// A unit taken off the right list leaves no copy behind: with U1, U2, U3
// captured and U2 unselected, the third row does not keep U3 (already written
// into the second) and the posting issues each chosen unit once, U2 staying in
// stock. A trailing row holding a serial number of no unit in stock keeps it.
TEST_F(SerialCaptureTest, ARowAfterTheChoiceKeepsNoUnitTheListsOffered)
{
    unit("U1", "Shelf 1");
    unit("U2", "Shelf 1");
    unit("U3", "Shelf 2");
    snapshot();
    StockMovement m = movement(MovementKind::Issue, StockMovementMode::Plain, vb::Date(2024, 3, 15), {line("S1", 3)});
    m.header.moveSerials = true;
    const CaptureKey k = key(serialCaptureReference(m.lines[0].lineId).toLatin1().constData());
    topUpCaptureRows(*db, k, 3);
    writeSelectedSerials(*db, k, {"U1", "U2", "U3"});
    const std::optional<UnitSelection> offered = unitsForSelection(*db, k);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->selected.size(), 3u);

    const SelectionWriteBack w = writeSelectedSerials(*db, k, {"U1", "U3"});
    EXPECT_EQ(w.written, 2);
    EXPECT_FALSE(w.tooMany());
    EXPECT_EQ(serials(k), "U1,U3,_");

    MovementPoster poster(*db);
    poster.post(m, {});
    EXPECT_EQ(rows("SELECT SerialNo || '|' || count(*) FROM SerialNumberTransactions GROUP BY SerialNo ORDER BY "
                   "SerialNo"),
              Rows({"U1|1", "U3|1"}));
    EXPECT_EQ(one("SELECT InStock FROM SerialNumbers WHERE SerialNo = 'U2'"), "1");

    // Control: a serial number of no unit in stock (typed for a unit sold or of another branch) stays.
    const CaptureKey other = key("L9", "Issues#9");
    topUpCaptureRows(*db, other, 2);
    writeSelectedSerials(*db, other, {"U1", "U9"});
    writeSelectedSerials(*db, other, {"U1"});
    EXPECT_EQ(serials(other), "U1,U9");
}

TEST_F(SerialCaptureTest, ACapturedAndChosenIssuePostsItsUnitsAndLeavesNoRows)
{
    unit("U1", "Shelf 1");
    unit("U2", "Shelf 1");
    unit("U3", "Shelf 2");
    snapshot();
    StockMovement m = movement(MovementKind::Issue, StockMovementMode::Plain, vb::Date(2024, 3, 15),
                               {line("S1", 2), line("S1", 1)});
    m.header.moveSerials = true;
    const CaptureKey first = key(serialCaptureReference(m.lines[0].lineId).toLatin1().constData());
    const CaptureKey second = key(serialCaptureReference(m.lines[1].lineId).toLatin1().constData());
    topUpCaptureRows(*db, first, 2);
    topUpCaptureRows(*db, second, 1);
    writeSelectedSerials(*db, first, {"U1", "U3"});
    // The second line offers what the first did not take as well: the register changes only when posted.
    const std::optional<UnitSelection> offered = unitsForSelection(*db, second);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->unselected.size(), 3u);
    writeSelectedSerials(*db, second, {"U2"});

    MovementPoster poster(*db);
    ASSERT_TRUE(poster.post(m, {}).posted());
    EXPECT_EQ(rows("SELECT SerialNo || '|' || InStock FROM SerialNumbers ORDER BY SerialNo"),
              Rows({"U1|0", "U2|0", "U3|0"}));
    EXPECT_EQ(rows("SELECT SerialNo || '|' || DocType || '|' || DestinationType FROM SerialNumberTransactions "
                   "ORDER BY SerialNo"),
              Rows({"U1|IS|IssueToDebtor", "U2|IS|IssueToDebtor", "U3|IS|IssueToDebtor"}));
    EXPECT_EQ(one("SELECT count(*) FROM SerialNumberCapture"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

} // namespace
