#include "tav_test.h"

#include "db/database.h"
#include "db/recordset.h"
#include "schema/schema_builder.h"
#include "ui/FormFields.h"
#include "ui/RecordBinder.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace {

class FormFieldsTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '000', 'S1', 'x')");
        rs = std::make_unique<Recordset>(*db, "SELECT * FROM StockMast ORDER BY CompanyCode, BranchCode, Code");
        binder = new RecordBinder(rs.get(), &form);
        for (const char *field : {"Code", "StockName", "SellPrice", "LastD", "AvgCost"}) {
            auto *box = new QLineEdit(&form);
            box->setObjectName(QString::fromLatin1(field));
            boxes.push_back(box);
            binder->bind(box, QString::fromLatin1(field));
        }
        contract = new QCheckBox(&form);
        binder->bind(contract, "Summarise");
        binder->moveFirst();
    }
    void TearDown() override
    {
        binder->setRecordset(nullptr);
        rs.reset();
        TavTest::TearDown();
    }
    std::shared_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
    QWidget form;
    RecordBinder *binder = nullptr;
    std::vector<QLineEdit *> boxes;
    QCheckBox *contract = nullptr;
};

TEST_F(FormFieldsTest, TextBoxesTakeTheirFieldsSizeAndStayEditable)
{
    EXPECT_TRUE(LimitFieldLengths(*binder, false));
    EXPECT_EQ(boxes[0]->maxLength(), rs->field("Code").size());
    EXPECT_EQ(boxes[1]->maxLength(), rs->field("StockName").size());
    EXPECT_EQ(boxes[2]->maxLength(), 32767); // a money box keeps its own length
    for (QLineEdit *b : boxes) EXPECT_FALSE(b->isReadOnly()) << b->objectName().toStdString();
    EXPECT_TRUE(contract->isEnabled());
}

TEST_F(FormFieldsTest, TheViewOnlyLockLocksEveryBoundControl)
{
    EXPECT_TRUE(LimitFieldLengths(*binder, true));
    // Money, date and number boxes too, not only text.
    for (QLineEdit *b : boxes) EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    EXPECT_FALSE(contract->isEnabled());
}

TEST_F(FormFieldsTest, AFieldTheRecordsetLacksStopsWithAMessage)
{
    auto *stray = new QLineEdit(&form);
    binder->bind(stray, "NoSuchField");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Cannot Size Fields", vbOK, "Cannot size controls - field widths are not limited", MsgIcon::Information,
                MsgButtons::OK});
    EXPECT_FALSE(LimitFieldLengths(*binder, false));
    EXPECT_TRUE(msg.done());
}

TEST_F(FormFieldsTest, DefaultGridLayoutOnlyWhenThereIsNone)
{
    Recordset source(*db, "SELECT Code, LedgName, BranchCode FROM Debtors ORDER BY Code");
    Recordset layout(*db, "SELECT * FROM SavedFormLayout WHERE FormName = ? AND FormView = ? ORDER BY FieldColNo",
                     RecordsetType::Dynaset, {Variant("PurchaseOrders"), Variant("Local")});
    CreateDefaultGridLayout(source, layout, "PurchaseOrders", "Local");
    CreateDefaultGridLayout(source, layout, "PurchaseOrders", "Local"); // rows exist: nothing added
    Recordset rows(*db,
                   "SELECT FormName, FormView, FieldName, FieldCaption, FieldColNo, FieldVisible FROM SavedFormLayout "
                   "ORDER BY FieldColNo",
                   RecordsetType::Snapshot);
    QStringList out;
    for (; !rows.eof(); rows.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rows.fieldCount(); ++i) cells << rows.field(i).value().toText();
        out << cells.join(u'|');
    }
    EXPECT_EQ(out,
              QStringList({"PurchaseOrders|Local|Code|Code|0|True", "PurchaseOrders|Local|LedgName|LedgName|1|True",
                           "PurchaseOrders|Local|BranchCode|BranchCode|2|True"}));
}

} // namespace
