// The master files' immediate writes: one field of one row (by ID and
// company), never the same branch and code of another company; a row another
// live clerk is editing is not written (3260); notes of the row the editor was
// opened for; delete and rename of one row.

#include "accounts/accounts_fixture.h"

#include "accounts/core/AccountCommands.h"
#include "masters/core/MasterRecordChanges.h"

#include "base/tav_error.h"
#include "platform/platform.h"

namespace {

class AccountCommandsTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        c1 = addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
        other = addDebtor(QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("C1"));
        sql("UPDATE Debtors SET Area = 'South', Suspended = 0");
    }
    AccountKey c1Key() const { return key(QStringLiteral("C1"), QStringLiteral("000"), QStringLiteral("00"), c1); }
    QString field(std::int64_t id, const char *column)
    {
        return db
                ->scalar(QStringLiteral("SELECT [%1] FROM Debtors WHERE ID = ?").arg(QString::fromLatin1(column)),
                         {Variant(static_cast<long long>(id))})
                .toText();
    }
    // Another live session of this host holds the edit mark of the row.
    void markEditedElsewhere(std::int64_t id)
    {
        sql("INSERT INTO Sessions (SessionId, HostName, UserName, ProcessId) VALUES (77, ?, 'BEN', ?)",
            {Variant(platform::hostName()), Variant(static_cast<long long>(QCoreApplication::applicationPid()))});
        sql("INSERT INTO RecordLocks (TableName, LockedRowId, SessionId) VALUES ('Debtors', ?, 77)",
            {Variant(static_cast<long long>(id))});
    }

    std::int64_t c1 = 0, other = 0;
};

TEST_F(AccountCommandsTest, AListChoiceWritesItsRowOnlyAndChoosingBackWritesAgain)
{
    EXPECT_TRUE(writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Area, Variant("North")));
    EXPECT_EQ(field(c1, "Area"), QStringLiteral("North"));
    EXPECT_EQ(field(other, "Area"), QStringLiteral("South"));
    EXPECT_TRUE(writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Area, Variant("South")));
    EXPECT_EQ(field(c1, "Area"), QStringLiteral("South"));
    // A blank choice is stored as a single blank; a quote is just a character.
    writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Rep, Variant("  "));
    EXPECT_EQ(field(c1, "Rep"), QStringLiteral(" "));
    writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Category, Variant("O'Brien \"Ltd\""));
    EXPECT_EQ(field(c1, "CustomerType"), QStringLiteral("O'Brien \"Ltd\""));
}

TEST_F(AccountCommandsTest, TicksWriteOneOrZeroAtOnce)
{
    writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Suspended, Variant(true));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Suspended FROM Debtors WHERE ID = ?"),
                         {Variant(static_cast<long long>(c1))})
                      .toLongLong(),
              -1); // True through the layer
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Debtors WHERE Suspended = 1").toLongLong(), 1);
    writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Suspended, Variant(false));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Debtors WHERE Suspended <> 0").toLongLong(), 0);
    EXPECT_EQ(storedAccountValue(AccountField::InvoiceGroup, Variant(-1)).toLongLong(), 1);
    EXPECT_EQ(storedAccountValue(AccountField::PriceList, Variant("List C")).toText(), QStringLiteral("List C"));
}

TEST_F(AccountCommandsTest, ARowAnotherClerkEditsIsNotWritten)
{
    markEditedElsewhere(c1);
    try {
        writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Area, Variant("North"));
        FAIL() << "written over another clerk's edit";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3260);
    }
    EXPECT_EQ(field(c1, "Area"), QStringLiteral("South"));
    EXPECT_EQ(db->transactionDepth(), 0);
    // The mark of a session that has ended does not count.
    sql("UPDATE Sessions SET ProcessId = 999999999");
    EXPECT_TRUE(writeAccountField(*db, AccountKind::Customer, c1Key(), AccountField::Area, Variant("North")));
}

TEST_F(AccountCommandsTest, NotesGoToTheRowTheEditorWasOpenedFor)
{
    const std::int64_t c2 = addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C2"));
    const QString longNotes = QString(70000, u'x') + QStringLiteral("  ");
    EXPECT_TRUE(saveAccountNotes(*db, c1Key(), NotesField::Internal, longNotes));
    EXPECT_EQ(field(c1, "InternalNotes"), longNotes); // whole, blanks included
    EXPECT_TRUE(field(c2, "InternalNotes").isEmpty());
    EXPECT_TRUE(field(other, "InternalNotes").isEmpty());

    EXPECT_TRUE(saveAccountNotes(*db, c1Key(), NotesField::Statement, QStringLiteral("  Pay in 30 days  ")));
    EXPECT_EQ(field(c1, "StatementNotes"), QStringLiteral("Pay in 30 days"));
    try {
        saveAccountNotes(*db, c1Key(), NotesField::Statement, QString(256, u'y'));
        FAIL() << "256 characters stored";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3163);
    }
    EXPECT_EQ(field(c1, "StatementNotes"), QStringLiteral("Pay in 30 days"));
    sql("DELETE FROM Debtors WHERE ID = ?", {Variant(static_cast<long long>(c1))});
    EXPECT_FALSE(saveAccountNotes(*db, c1Key(), NotesField::Internal, QStringLiteral("late")));
}

TEST_F(AccountCommandsTest, DeleteRefusesAnAccountWithTransactionsAndRemovesOneRow)
{
    addTrans("DrsTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), vb::Date(2024, 3, 1),
             QStringLiteral("I1"), QStringLiteral("IN"), Variant(10), 1);
    MasterChange r = deleteMasterRecord(*db, QStringLiteral("00"), MasterKind::Debtors, c1);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("Transaction Records Exist"));
    EXPECT_EQ(r.refusal->text, QStringLiteral("Cannot delete this account as there are transaction records!"));
    EXPECT_EQ(field(c1, "Code"), QStringLiteral("C1"));

    // Company 01's C1 has no transactions of its own: it goes, alone.
    r = deleteMasterRecord(*db, QStringLiteral("01"), MasterKind::Debtors, other);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Debtors WHERE Code = 'C1'").toLongLong(), 1);

    // A row of another company, or gone: the no-record message.
    r = deleteMasterRecord(*db, QStringLiteral("01"), MasterKind::Debtors, c1);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("No Record To Delete!"));
    EXPECT_EQ(r.refusal->text, QStringLiteral("Cannot delete a record that doesn't exist!\n\nPosition the record "
                                              "pointer on a valid record before attempting to delete it!"));
}

TEST_F(AccountCommandsTest, DeleteOfARowAnotherClerkEditsIsRefused)
{
    markEditedElsewhere(c1);
    EXPECT_THROW(deleteMasterRecord(*db, QStringLiteral("00"), MasterKind::Debtors, c1), TavError);
    EXPECT_EQ(field(c1, "Code"), QStringLiteral("C1"));
}

TEST_F(AccountCommandsTest, RenameOneRowIgnoringBlankAnswers)
{
    MasterChange r =
            renameMasterRecord(*db, QStringLiteral("00"), MasterKind::Debtors, c1, QStringLiteral("  New \"Name\" "));
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(field(c1, "LedgName"), QStringLiteral("New \"Name\""));
    EXPECT_EQ(field(other, "LedgName"), QStringLiteral("Customer"));
    r = renameMasterRecord(*db, QStringLiteral("00"), MasterKind::Debtors, c1, QStringLiteral("   "));
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.refusal);
    EXPECT_EQ(field(c1, "LedgName"), QStringLiteral("New \"Name\""));
    r = renameMasterRecord(*db, QStringLiteral("00"), MasterKind::Debtors, c1, QString(51, u'n'));
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("Unable To Update Name"));
    EXPECT_TRUE(r.refusal->text.endsWith(QStringLiteral("\n\nName not updated / changed")));
    EXPECT_EQ(field(c1, "LedgName"), QStringLiteral("New \"Name\""));
    // Another clerk deleted the record since it was shown: said, not passed over.
    db->execute(QStringLiteral("DELETE FROM Debtors WHERE ID = ?"), {Variant(static_cast<long long>(c1))});
    r = renameMasterRecord(*db, QStringLiteral("00"), MasterKind::Debtors, c1, QStringLiteral("Gone"));
    EXPECT_FALSE(r.changed);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("Unable To Update Name"));
    EXPECT_EQ(r.refusal->text, QStringLiteral("Record is deleted.\n\nName not updated / changed"));
}

} // namespace
