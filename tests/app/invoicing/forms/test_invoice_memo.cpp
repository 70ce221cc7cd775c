// The memo editor: a line's description and a customer's notes, and the customer letter.

#include "invoicing/invoice_form_fixture.h"

#include "invoicing/forms/InvoiceMemo.h"
#include "shell/forms/Sessions.h"

#include "platform/platform.h"
#include "ui/FormRegistry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

using namespace invtest;

namespace {

class InvoiceMemoTest : public InvoiceFormTest {
protected:
    void SetUp() override
    {
        InvoiceFormTest::SetUp();
        for (const char *code : {"C1", "C2"}) {
            CustomerSpec c;
            c.code = QString::fromLatin1(code);
            c.name = QStringLiteral("Customer ") + c.code;
            addCustomer(c);
        }
        addStock({});
    }
    CustomerNotesKey key(const char *code)
    {
        CustomerNotesKey k;
        k.companyCode = QStringLiteral("00");
        k.branchCode = QStringLiteral("000");
        k.code = QString::fromLatin1(code);
        k.id = db->scalar(QStringLiteral("SELECT ID FROM Debtors WHERE Code = ?"), {Variant(k.code)}).toLongLong();
        k.name = QStringLiteral("Customer ") + k.code;
        return k;
    }
    QString notes(const char *code, const char *field = "InternalNotes")
    {
        return db
                ->scalar(QStringLiteral("SELECT %1 FROM Debtors WHERE Code = ?").arg(QLatin1String(field)),
                         {Variant(QString::fromLatin1(code))})
                .toText();
    }
    static QString longNotes(int size)
    {
        QString t = QStringLiteral("  Leading blanks kept.\n");
        for (int i = 0; t.size() < size; ++i)
            t += QStringLiteral("Line %1 of the notes, with \"quotes\" and 'ticks'.\n").arg(i);
        t.truncate(size - 3);
        return t + QStringLiteral("  \n");
    }
};

TEST_F(InvoiceMemoTest, InternalNotesOfAnyLengthRoundTripExactly)
{
    ScriptedMsg msg(gtestMsgFailure());
    for (int size : {5000, 100000}) {
        SCOPED_TRACE(size);
        const QString text = longNotes(size);
        InvoiceMemo *memo = InvoiceMemo::openCustomerNotes(db, key("C1"), InvoiceMemo::NotesField::Internal);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->windowTitle(), QStringLiteral("Internal Notes - Customer C1"));
        EXPECT_TRUE(memo->findChild<QPushButton *>(QStringLiteral("PrintB"))->isVisibleTo(memo));
        memo->setText(text);
        memo->Accept_Click();
        EXPECT_EQ(notes("C1").size(), size);
        EXPECT_EQ(notes("C1"), text);
        InvoiceMemo *again = InvoiceMemo::openCustomerNotes(db, key("C1"), InvoiceMemo::NotesField::Internal);
        EXPECT_EQ(again->text(), text);
        again->setTag(QString());
        again->close();
    }
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(InvoiceMemoTest, AnEditorWritesTheCustomerItWasOpenedFor)
{
    ScriptedMsg msg(gtestMsgFailure());
    InvoiceMemo *first = InvoiceMemo::openCustomerNotes(db, key("C1"), InvoiceMemo::NotesField::Internal);
    InvoiceMemo *second = InvoiceMemo::openCustomerNotes(db, key("C2"), InvoiceMemo::NotesField::Statement);
    EXPECT_NE(first, second);
    first->setText(QStringLiteral("For C1 only"));
    second->setText(QStringLiteral("  Statement of C2  "));
    // The editors are accepted after the customers they were opened for are no longer "current".
    second->Accept_Click();
    first->Accept_Click();
    EXPECT_EQ(notes("C1"), QStringLiteral("For C1 only"));
    EXPECT_EQ(notes("C2"), QString());
    EXPECT_EQ(notes("C2", "StatementNotes"), QStringLiteral("Statement of C2"));
    EXPECT_EQ(notes("C1", "StatementNotes"), QString());
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(InvoiceMemoTest, ACustomerEditedByAnotherClerkIsNotWrittenOver)
{
    // Another live session (this process, as another program would be) marks C1's row.
    const std::int64_t other = Sessions::registerSession(*db, QStringLiteral("OTHER"));
    db->execute(QStringLiteral("INSERT INTO RecordLocks (TableName, LockedRowId, SessionId, Since) VALUES ('Debtors', "
                               "?, ?, ?)"),
                {Variant(static_cast<long long>(key("C1").id)), Variant(static_cast<long long>(other)),
                 Variant(vb::Date::now())});
    ScriptedMsg msg(gtestMsgFailure());
    InvoiceMemo *memo = InvoiceMemo::openCustomerNotes(db, key("C1"), InvoiceMemo::NotesField::Internal);
    memo->setText(QStringLiteral("Mine"));
    msg.expect(ExpectedBox{QStringLiteral("Record Locked"), vbOK, std::nullopt, MsgIcon::Exclamation, MsgButtons::OK});
    memo->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(notes("C1"), QString());
    EXPECT_TRUE(FormRegistry::global().loadedForms().contains(memo)); // still open with its text
    EXPECT_EQ(memo->text(), QStringLiteral("Mine"));
}

// Another clerk saves the customer's notes while this clerk's editor is open:
// accepted as opened, the editor writes nothing back over them; what this
// clerk typed is written.
TEST_F(InvoiceMemoTest, NotesAcceptedAsOpenedKeepAnotherClerksChange)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute(QStringLiteral("UPDATE Debtors SET InternalNotes = 'Old', StatementNotes = 'Old' WHERE Code = 'C1'"));
    for (const auto field : {InvoiceMemo::NotesField::Internal, InvoiceMemo::NotesField::Statement}) {
        const char *column = field == InvoiceMemo::NotesField::Internal ? "InternalNotes" : "StatementNotes";
        SCOPED_TRACE(column);
        InvoiceMemo *memo = InvoiceMemo::openCustomerNotes(db, key("C1"), field);
        ASSERT_NE(memo, nullptr);
        db->execute(QStringLiteral("UPDATE Debtors SET %1 = 'Theirs' WHERE Code = 'C1'").arg(QLatin1String(column)));
        memo->Accept_Click();
        EXPECT_EQ(notes("C1", column), QStringLiteral("Theirs"));

        memo = InvoiceMemo::openCustomerNotes(db, key("C1"), field);
        memo->setText(QStringLiteral("Mine"));
        memo->Accept_Click();
        EXPECT_EQ(notes("C1", column), QStringLiteral("Mine"));
    }
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(InvoiceMemoTest, TheLetterShowsNameAddressAndNotes)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET Address1 = '5 Harbour Street'"));
    db->execute(QStringLiteral("UPDATE Debtors SET InternalNotes = ? WHERE Code = 'C1'"),
                {Variant(QStringLiteral("Please call before delivery.\nGate code 4711."))});
    const QString pdf = tempPath(QStringLiteral("letter.pdf"));
    ASSERT_TRUE(printCustomerLetter(*db, key("C1"), pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *expected : {"Test Company", "5 Harbour Street", "Customer C1", "1 Main Road",
                                 "Please call before delivery.", "Gate code 4711."})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Customer C2")));
}

TEST_F(InvoiceMemoTest, ALineMemoComesBackTrimmedAndMarked)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    type(form, "StkCodeSelect", QStringLiteral("S1"));
    InvoiceMemo *memo = InvoiceMemo::openForLine(form);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->tag(), QStringLiteral("Invoice - CustomerStkNameSelect"));
    EXPECT_EQ(memo->text(), QStringLiteral("Stock One"));
    EXPECT_FALSE(memo->findChild<QPushButton *>(QStringLiteral("PrintB"))->isVisibleTo(memo));
    memo->setText(QStringLiteral("  Stock One\nfitted on site  "));
    memo->Accept_Click();
    EXPECT_EQ(form->entryLine().description, QStringLiteral("Stock One\nfitted on site"));
    EXPECT_EQ(form->entryLine().marker, LineMarker::Memo);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("MemoItem"))->text(), QStringLiteral("Memo"));

    // Abort asks, and No keeps the editor open.
    InvoiceMemo *again = InvoiceMemo::openForLine(form);
    msg.expect(ExpectedBox{QStringLiteral("Abort Invoice Memo"), vbNo, std::nullopt, std::nullopt, std::nullopt});
    again->Abort_Click();
    EXPECT_TRUE(FormRegistry::global().loadedForms().contains(again));
    EXPECT_TRUE(msg.done());
}

} // namespace
