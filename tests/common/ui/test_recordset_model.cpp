#include "tav_test.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "schema/schema_builder.h"
#include "ui/RecordsetModel.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/currency.h"

#include <QTableView>

namespace {

class RecordsetModelTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->execute("BEGIN");
        for (int i = 0; i < 3000; ++i)
            db->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, CreditLimit) VALUES ('00', "
                        "'000', ?, ?, ?)",
                        {Variant(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("Name %1").arg(i)), Variant(Currency::fromDouble(i * 1.5))});
        db->execute("COMMIT");
    }
    std::shared_ptr<Database> db;
};

TEST_F(RecordsetModelTest, RowsAreReadWhenAskedFor)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    model.setRecordset(&rs);
    // A first screen of rows is known; the rest a page at a time as the view scrolls.
    EXPECT_EQ(model.rowCount(), RecordsetModel::kFirstRows);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), RecordsetModel::kFirstRows + RecordsetModel::kPageRows);
    EXPECT_EQ(model.columnCount(), rs.fieldCount()); // no held layout: every field
    const std::int64_t before = rs.rowsFetched();
    EXPECT_EQ(model.value(2500, "Code").toText(), "C02500");
    // One page around the row, not the rows before it.
    EXPECT_LT(rs.rowsFetched() - before, 500);
    // The grid never moves the recordset's own current row.
    EXPECT_EQ(rs.value("Code").toText(), "C00000");
    model.ensureRows(1000000);
    EXPECT_EQ(model.rowCount(), 3000);
    EXPECT_TRUE(model.allRowsKnown());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

// Binding a large list costs what its first screen shows: the rows of one
// first read, carrying the shown columns (no second read per column), and a
// change of columns reads no row again.
TEST_F(RecordsetModelTest, BindingReadsOnlyWhatTheFirstScreenShows)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    model.setColumns({GridColumn::of("Code", "Code"), GridColumn::of("LedgName", "Name"),
                      GridColumn::of("BranchCode", QString(), 0, false)});
    model.setRecordset(&rs);
    EXPECT_EQ(model.rowCount(), RecordsetModel::kFirstRows);
    const std::int64_t bound = rs.rowsFetched();
    EXPECT_LE(bound, 2 * RecordsetModel::kFirstRows); // not 3,000
    for (int r = 0; r < 40; ++r) {
        EXPECT_EQ(model.cellText(r, 0), QStringLiteral("C%1").arg(r, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(model.cellText(r, 1), QStringLiteral("Name %1").arg(r));
    }
    EXPECT_EQ(rs.rowsFetched(), bound);

    model.setColumns({GridColumn::of("Code", "Code"), GridColumn::of("CreditLimit", "Limit")});
    EXPECT_EQ(model.rowCount(), RecordsetModel::kFirstRows);
    EXPECT_EQ(rs.rowsFetched(), bound);
    EXPECT_EQ(model.cellText(3, 1), "4.5");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Limit");
}

TEST_F(RecordsetModelTest, HeldLayoutSurvivesANewRecordset)
{
    Recordset byCode(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    GridColumn code;
    code.field = "Code";
    code.heading = "Code";
    code.widthTwips = 1000;
    GridColumn limit;
    limit.field = "CreditLimit";
    limit.heading = "Limit";
    limit.displayFormat = "Fixed";
    GridColumn branch;
    branch.field = "BranchCode";
    branch.visible = false;
    model.setColumns({code, limit, branch});
    model.setRecordset(&byCode);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Limit");
    EXPECT_EQ(model.cellText(3, 1), "4.50");
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "C00003");

    Recordset byName(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, LedgName DESC");
    model.setRecordset(&byName);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.cellText(0, 0), "C00999"); // "Name 999" sorts last as text

    QTableView view;
    view.setModel(&model);
    model.apply(&view);
    EXPECT_TRUE(view.isColumnHidden(2));
    EXPECT_EQ(view.columnWidth(0), 67); // 1000 twips at 15 per pixel
}

TEST_F(RecordsetModelTest, RowsAndBookmarksTranslate)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    model.setRecordset(&rs);
    rs.setAbsolutePosition(1234);
    const Bookmark b = rs.bookmark();
    EXPECT_EQ(model.currentRow(), 1234);
    EXPECT_EQ(model.rowCount(), 1235); // a row found is known, with the rows before it
    EXPECT_EQ(model.rowOf(b), 1234);
    EXPECT_EQ(model.bookmarkAt(1234), b);
    EXPECT_EQ(model.rowOf(987654321), -1);
    EXPECT_EQ(model.bookmarkAt(5000), 0);
    EXPECT_TRUE(model.value(5000, "Code").isNull());
}

TEST_F(RecordsetModelTest, ARowDeletedElsewhereShowsBlankUntilRefreshed)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    model.setColumns({GridColumn::of("Code", "Code")});
    model.setRecordset(&rs);
    EXPECT_EQ(model.cellText(10, 0), "C00010"); // read with the first screen
    db->execute("DELETE FROM Debtors WHERE Code = 'C00010'");
    // A field not read yet is read afresh: the row is gone, its cells blank.
    EXPECT_TRUE(model.value(10, "LedgName").isNull());
    EXPECT_EQ(model.cellText(10, 0), "");
    rs.requery();
    model.refresh();
    model.ensureRows(5000);
    EXPECT_EQ(model.rowCount(), 2999);
    EXPECT_EQ(model.value(10, "Code").toText(), "C00011");
}

// Deleting a row another connection deleted first: the delete reports it
// (3167) and the grid no longer counts it, so every row it shows still reads
// (its last row counted past the recordset's end was an error of its own).
TEST_F(RecordsetModelTest, DeletingARowDeletedElsewhereLeavesTheRowsOnFile)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    model.setColumns({GridColumn::of("Code", "Code")});
    model.setRecordset(&rs);
    model.setEditing(false, true, true);
    model.ensureRows(5000);
    ASSERT_EQ(model.rowCount(), 3000);
    db->execute("DELETE FROM Debtors WHERE Code = 'C00010'");
    try {
        model.deleteRow(10);
        ADD_FAILURE() << "the delete of a row gone reported nothing";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3167);
    }
    model.ensureRows(5000);
    EXPECT_EQ(model.rowCount(), 2999);
    EXPECT_EQ(model.value(10, "Code").toText(), "C00011");
    EXPECT_EQ(model.cellText(2998, 0), "C02999");
    EXPECT_EQ(rs.value("Code").toText(), "C00000"); // the recordset stands on its first row
    // A row still there is deleted as always.
    EXPECT_TRUE(model.deleteRow(10));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Debtors WHERE Code = 'C00011'").toLongLong(), 0);
    model.ensureRows(5000);
    EXPECT_EQ(model.rowCount(), 2998);
}

TEST_F(RecordsetModelTest, LockedColumnsAreNotEditable)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    RecordsetModel model;
    GridColumn locked;
    locked.field = "Code";
    GridColumn open;
    open.field = "LedgName";
    open.locked = false;
    model.setColumns({locked, open});
    model.setRecordset(&rs);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable); // editing not allowed yet
    model.setEditing(false, true, false);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    RecordsetModel empty;
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 0);
}

TEST_F(RecordsetModelTest, ACellReadsItsTextAsABoundControlDoesAndRefusesWhatIsNoValue)
{
    Recordset rs(*db, "SELECT * FROM Debtors WHERE Code = 'C00001'");
    RecordsetModel model;
    std::vector<GridColumn> columns;
    for (const char *field : {"LedgName", "Terms", "Suspended", "CreditLimit"}) {
        GridColumn c;
        c.field = QString::fromLatin1(field);
        c.locked = false;
        columns.push_back(c);
    }
    model.setColumns(columns);
    model.setRecordset(&rs);
    model.setEditing(false, true, false);
    struct Case {
        int column;
        const char *text;
        Variant stored;
    } cases[] = {
            {0, "", Variant::null()},                                    // blank text is Null, not ""
            {1, "2.5", Variant(2LL)},                                    // a whole number, half to even
            {2, "yes", Variant(true)},                                   // a Boolean takes Yes / No
            {3, "1,234.5678", Variant(Currency::fromDouble(1234.5678))}, // money at full precision
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(model.setData(model.index(0, c.column), QString::fromLatin1(c.text)));
        ASSERT_TRUE(model.submitRow());
        rs.requery();
        model.refresh();
        EXPECT_EQ(model.value(0, columns[size_t(c.column)].field), c.stored);
    }
    // Text that is no value of its field: the grid's messages, the cell unchanged.
    struct Refused {
        int column;
        const char *text;
        const char *title, *message;
    } refused[] = {
            {1, "lots", "Invalid Number", "You must enter a number!"},
            {2, "maybe", "Invalid Number", "You must enter a number!"},
            {3, "12..5", "Invalid Number", "You must enter a number!"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.text);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({r.title, vbOK, r.message, MsgIcon::Exclamation, MsgButtons::OK});
        EXPECT_FALSE(model.setData(model.index(0, r.column), QString::fromLatin1(r.text)));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(model.cellText(0, 1), "2");
}

} // namespace
