#include "tav_test.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "errors/program_end.h"
#include "platform/platform.h"
#include "schema/schema_builder.h"
#include "ui/ControlEvents.h"
#include "ui/RecordBinder.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/currency.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <memory>

namespace {

constexpr std::int64_t kMySession = 1;
constexpr std::int64_t kOtherSession = 2;

// A pid with no process behind it.
std::int64_t deadPid()
{
    for (std::int64_t pid = 4194000;; --pid)
        if (!platform::isProcessAlive(pid)) return pid;
}

class RecordBinderTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        createCompanyDatabase(tempPath(QStringLiteral("company.db")));
        db = Database::open(tempPath(QStringLiteral("company.db")));
        const char *rows[][3] = {{"A1", "Alpha", "1234.5678"}, {"B2", "Beta", "10"}, {"C3", "Gamma", "0"}};
        for (const auto &r : rows)
            db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, CreditLimit) "
                                       "VALUES ('00', '000', ?, ?, ?)"),
                        {Variant(r[0]), Variant(r[1]),
                         Variant(::Currency::fromDouble(QString::fromLatin1(r[2]).toDouble()))});
        addSession(kMySession, platform::processId());
        rs = std::make_unique<Recordset>(*db, QStringLiteral("SELECT * FROM Debtors ORDER BY Code"));

        code = new QLineEdit(&form);
        name = new QLineEdit(&form);
        limit = new QLineEdit(&form);
        suspended = new QCheckBox(&form);
        binder = std::make_unique<RecordBinder>(rs.get());
        binder->setSessionId(kMySession);
        binder->bind(code, QStringLiteral("Code"));
        binder->bind(name, QStringLiteral("LedgName"));
        binder->bind(limit, QStringLiteral("CreditLimit"), {QStringLiteral("Fixed"), false});
        binder->bind(suspended, QStringLiteral("Suspended"));
        QObject::connect(binder.get(), &RecordBinder::repositioned, [this] { shownAtSignal << code->text(); });
        binder->moveFirst();
    }
    void TearDown() override
    {
        binder.reset();
        rs.reset();
        db.reset();
        TavTest::TearDown();
    }

    void addSession(std::int64_t id, std::int64_t pid, const QString &host = platform::hostName())
    {
        db->execute(
                QStringLiteral("INSERT INTO Sessions (SessionId, HostName, UserName, ProcessId) VALUES (?, ?, 'X', ?)"),
                {Variant(static_cast<long long>(id)), Variant(host), Variant(static_cast<long long>(pid))});
    }
    void lockRow(const QString &code, std::int64_t session)
    {
        db->execute(QStringLiteral("INSERT INTO RecordLocks (TableName, LockedRowId, SessionId) "
                                   "SELECT 'Debtors', ID, ? FROM Debtors WHERE Code = ?"),
                    {Variant(static_cast<long long>(session)), Variant(code)});
    }
    QString stored(const QString &field, const QString &code)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM Debtors WHERE Code = ?").arg(field), {Variant(code)}).toText();
    }
    long long locks(std::int64_t session)
    {
        return db
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM RecordLocks WHERE SessionId = ?"),
                         {Variant(static_cast<long long>(session))})
                .toLongLong();
    }

    std::shared_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
    QWidget form;
    QLineEdit *code = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *limit = nullptr;
    QCheckBox *suspended = nullptr;
    std::unique_ptr<RecordBinder> binder;
    QStringList shownAtSignal;
};

} // namespace

TEST_F(RecordBinderTest, EditIsSavedOnMoveAndRepositionedIsSynchronous)
{
    EXPECT_EQ(shownAtSignal, QStringList{QStringLiteral("A1")});
    name->setText(QStringLiteral("Alpha Traders"));
    EXPECT_TRUE(binder->isDirty());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha")); // not yet
    EXPECT_EQ(locks(kMySession), 1);

    ASSERT_TRUE(binder->moveNext());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha Traders"));
    EXPECT_EQ(locks(kMySession), 0);
    EXPECT_FALSE(binder->isDirty());
    // The controls already showed the new row when the signal came.
    EXPECT_EQ(shownAtSignal, (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    EXPECT_EQ(name->text(), QStringLiteral("Beta"));

    // Past the last row the binder stays on it.
    binder->moveLast();
    binder->moveNext();
    EXPECT_EQ(code->text(), QStringLiteral("C3"));
}

TEST_F(RecordBinderTest, DisplayFormatIsNeverWrittenBack)
{
    EXPECT_EQ(limit->text(), QStringLiteral("1234.57"));
    name->setText(QStringLiteral("Renamed"));
    suspended->setChecked(true);
    ASSERT_TRUE(binder->save());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CreditLimit FROM Debtors WHERE Code = 'A1'")).toDouble(), 1234.5678);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Suspended FROM Debtors WHERE Code = 'A1'")).toBool());

    // An edited amount is written as typed, at full precision.
    limit->setText(QStringLiteral("99.1234"));
    ASSERT_TRUE(binder->moveNext());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CreditLimit FROM Debtors WHERE Code = 'A1'")).toDouble(), 99.1234);
    binder->movePrevious();
    EXPECT_EQ(limit->text(), QStringLiteral("99.12"));
}

TEST_F(RecordBinderTest, AnAmountPastWhatMoneyHoldsIsRefusedAndTheRowKeepsItsEdits)
{
    // Written, the amount would raise the overflow error, which ends the
    // program: the save is refused with its box, nothing is written and the
    // row keeps its edits; an amount that fits then saves.
    ScriptedMsg msg(gtestMsgFailure());
    name->setText(QStringLiteral("Alpha Traders"));
    for (const char *typed : {"1e20", "-922337203685478"}) {
        SCOPED_TRACE(typed);
        binder->setValue(QStringLiteral("CreditLimit"), Variant(QString::fromLatin1(typed).toDouble()));
        msg.expect(QStringLiteral("Amount Too Large"), vbOK);
        EXPECT_FALSE(binder->save());
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(binder->isDirty());
        EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha"));
    }
    binder->setValue(QStringLiteral("CreditLimit"), Variant(922337203685477.0));
    ASSERT_TRUE(binder->save());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha Traders"));
}

TEST_F(RecordBinderTest, RowLockedByAnotherLiveSessionRefusesTheEditWith3260)
{
    ScopedExitFunction noEnd;
    addSession(kOtherSession, platform::processId()); // alive: this very process
    lockRow(QStringLiteral("A1"), kOtherSession);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Data Contention"), vbYes, std::nullopt, MsgIcon::Question,
                           MsgButtons::YesNo})
            .expect(QStringLiteral("Data Contention"), vbNo);

    name->setText(QStringLiteral("Mine"));
    EXPECT_TRUE(msg.done());
    // Refused: the box shows the stored name again and nothing is pending.
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));
    EXPECT_FALSE(binder->isDirty());
    EXPECT_FALSE(binder->holdsLock());
    EXPECT_EQ(locks(kOtherSession), 1);
    ASSERT_TRUE(binder->moveNext());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha"));

    // Another row is free.
    name->setText(QStringLiteral("Beta 2"));
    EXPECT_TRUE(binder->holdsLock());
    EXPECT_TRUE(binder->save());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("B2")), QStringLiteral("Beta 2"));
}

TEST_F(RecordBinderTest, LocksOfDeadSessionsAreIgnoredAndRemoved)
{
    ScriptedMsg msg(gtestMsgFailure());
    addSession(kOtherSession, deadPid());
    lockRow(QStringLiteral("A1"), kOtherSession);
    lockRow(QStringLiteral("C3"), kOtherSession);
    lockRow(QStringLiteral("B2"), 77); // no session row at all

    name->setText(QStringLiteral("Taken over"));
    EXPECT_TRUE(binder->holdsLock());
    EXPECT_EQ(locks(kOtherSession), 0);
    EXPECT_EQ(locks(kMySession), 1);
    ASSERT_TRUE(binder->moveNext());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Taken over"));

    name->setText(QStringLiteral("Beta too"));
    EXPECT_EQ(locks(77), 0);
    EXPECT_TRUE(binder->close());
    EXPECT_EQ(locks(kMySession), 0);
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("B2")), QStringLiteral("Beta too"));
    EXPECT_TRUE(msg.done());
}

TEST_F(RecordBinderTest, ConflictFoundWhileSavingGives3186AndKeepsTheEdits)
{
    ScopedExitFunction noEnd;
    name->setText(QStringLiteral("Mine"));
    ASSERT_TRUE(binder->holdsLock());
    // Another live clerk's mark replaces ours meanwhile.
    addSession(kOtherSession, platform::processId());
    db->execute(QStringLiteral("UPDATE RecordLocks SET SessionId = ?"),
                {Variant(static_cast<long long>(kOtherSession))});

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Record Locked"), vbNo);
    EXPECT_FALSE(binder->moveNext());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_TRUE(binder->isDirty());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha"));
}

// Another clerk deletes the row being edited: the deleted-record message, the
// edits dropped with the lock, and the move (or the close) goes on; the program
// does not end.
TEST_F(RecordBinderTest, ARowAnotherClerkDeletedDropsItsEditsAfterTheMessageAndTheMoveGoesOn)
{
    struct Case {
        const char *step;
        bool (RecordBinder::*act)();
        const char *shownAfter;
    };
    const Case cases[] = {{"move", &RecordBinder::moveNext, "C3"}, {"close", &RecordBinder::close, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        ScopedExitFunction noEnd; // an end of the program would throw here
        binder->moveFirst();
        binder->moveNext(); // on B2
        int deleted = 0;
        const auto connection =
                QObject::connect(binder.get(), &RecordBinder::rowDeleted, [&deleted] { ++deleted; });
        name->setText(QStringLiteral("Mine"));
        ASSERT_TRUE(binder->holdsLock());
        auto other = Database::open(tempPath(QStringLiteral("company.db")));
        other->execute(QStringLiteral("DELETE FROM Debtors WHERE Code = 'B2'"));

        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Tavora"), vbOK, QStringLiteral("Record is deleted."), MsgIcon::Exclamation,
                    MsgButtons::OK});
        EXPECT_TRUE((binder.get()->*c.act)());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(deleted, 1);
        EXPECT_FALSE(binder->isDirty());
        EXPECT_EQ(locks(kMySession), 0);
        if (c.shownAfter) {
            EXPECT_EQ(code->text(), QString::fromLatin1(c.shownAfter));
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Debtors WHERE LedgName = 'Mine'")).toLongLong(), 0);
        QObject::disconnect(connection);
        other->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
                                      "VALUES ('00', '000', 'B2', 'Beta')"));
        rs->requery();
    }
}

// A window's teardown over a row another clerk deleted: the binder lets go of
// its recordset without a row shown, so no handler that reads the row runs
// (one that would throw 3167 there, out of a destructor), and no control changes.
TEST_F(RecordBinderTest, LettingGoOfTheRecordsetRunsNoHandlerThatReadsTheRow)
{
    struct Case {
        const char *how;
        std::function<void(RecordBinder &)> letGo;
        const char *codeShownAfter;
        int nameChanges; // the controls are emptied by a reload, left alone by a teardown
    };
    const Case cases[] = {{"detach (a destructor)", [](RecordBinder &b) { b.detach(); }, "B2", 0},
                          {"setRecordset(nullptr) (a reload)", [](RecordBinder &b) { b.setRecordset(nullptr); }, "", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        binder->setRecordset(rs.get());
        binder->moveNext(); // on B2
        name->setText(QStringLiteral("Mine"));
        ASSERT_TRUE(binder->holdsLock());
        // The form's handler reads the row shown: the row was deleted, so it throws.
        const auto reads = QObject::connect(binder.get(), &RecordBinder::repositioned,
                                            [] { throw TavError(3167, QStringLiteral("Record is deleted.")); });
        int changes = 0;
        const auto typed = QObject::connect(name, &QLineEdit::textChanged, [&changes] { ++changes; });
        EXPECT_NO_THROW(c.letGo(*binder));
        EXPECT_EQ(binder->recordset(), nullptr);
        EXPECT_FALSE(binder->isDirty());
        EXPECT_EQ(locks(kMySession), 0);
        EXPECT_EQ(code->text(), QString::fromLatin1(c.codeShownAfter));
        EXPECT_EQ(changes, c.nameChanges);
        QObject::disconnect(reads);
        QObject::disconnect(typed);
    }
}

// A text box bound to a number field is a number box: a click into it selects its text.
TEST_F(RecordBinderTest, BoxesBoundToNumberFieldsAreNumberBoxes)
{
    EXPECT_NE(limit->findChild<NumberBoxClick *>(), nullptr);
    EXPECT_EQ(name->findChild<NumberBoxClick *>(), nullptr);
    EXPECT_EQ(code->findChild<NumberBoxClick *>(), nullptr);
}

TEST_F(RecordBinderTest, ValidateHookRunsFirstAndCanRefuseTheMove)
{
    QList<RecordBinder::SaveReason> asked;
    bool allow = false;
    binder->setValidateHook([&](RecordBinder::SaveReason r) {
        asked << r;
        return allow;
    });
    EXPECT_TRUE(binder->moveNext()); // nothing edited: no validation
    EXPECT_TRUE(asked.isEmpty());
    name->setText(QStringLiteral("Changed"));
    EXPECT_FALSE(binder->moveNext());
    EXPECT_EQ(code->text(), QStringLiteral("B2"));
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("B2")), QStringLiteral("Beta"));
    allow = true;
    EXPECT_TRUE(binder->close());
    EXPECT_EQ(asked,
              (QList<RecordBinder::SaveReason>{RecordBinder::SaveReason::Move, RecordBinder::SaveReason::Close}));
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("B2")), QStringLiteral("Changed"));
}

TEST_F(RecordBinderTest, CancelDropsTheEditsAndReleasesTheLock)
{
    name->setText(QStringLiteral("Changed"));
    binder->cancel();
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(locks(kMySession), 0);
    EXPECT_TRUE(binder->moveNext());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha"));
}

TEST_F(RecordBinderTest, ViewOnlyAndReadOnlyBindingsWriteNothing)
{
    auto *terms = new QLineEdit(&form);
    binder->bindReadOnly(terms, QStringLiteral("Terms"));
    EXPECT_TRUE(terms->isReadOnly());
    terms->setText(QStringLiteral("30")); // the form's code writing into it
    EXPECT_FALSE(binder->isDirty());

    binder->setViewOnly(true);
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(limit->isReadOnly());
    EXPECT_FALSE(suspended->isEnabled());
    name->setText(QStringLiteral("Sneaky"));
    EXPECT_FALSE(binder->isDirty());
    EXPECT_TRUE(binder->moveNext());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Alpha"));
    EXPECT_EQ(stored(QStringLiteral("Terms"), QStringLiteral("A1")), QStringLiteral("0"));

    binder->setViewOnly(false);
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_TRUE(suspended->isEnabled());
    EXPECT_TRUE(terms->isReadOnly());
}

TEST_F(RecordBinderTest, AddNewInsertsOnSaveAndStandsOnTheNewRow)
{
    ASSERT_TRUE(binder->addNew());
    EXPECT_EQ(code->text(), QString());
    EXPECT_EQ(limit->text(), QStringLiteral("0.00")); // the field's default
    binder->setValue(QStringLiteral("CompanyCode"), Variant("00"));
    binder->setValue(QStringLiteral("BranchCode"), Variant("000"));
    code->setText(QStringLiteral("D4"));
    name->setText(QStringLiteral("Delta"));
    EXPECT_EQ(locks(kMySession), 0); // a new row needs no mark
    ASSERT_TRUE(binder->save());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("D4")), QStringLiteral("Delta"));
    EXPECT_EQ(code->text(), QStringLiteral("D4"));
    EXPECT_FALSE(binder->isAdding());
}

// The insert hook writes with the new row's key in the row's own transaction:
// it sees the bookmark of the row just inserted, and when it fails the save is
// refused and neither the row nor the hook's write is left.
TEST_F(RecordBinderTest, TheInsertHookWritesWithTheNewRowsKeyOrNotAtAll)
{
    ScopedExitFunction noEnd;
    bool fail = false;
    binder->setInsertHook([&](Bookmark inserted) {
        db->execute(
                QStringLiteral("UPDATE Debtors SET ContactPerson1 = 'id ' || ID WHERE CompanyCode = '00' AND ID = ?"),
                {Variant(static_cast<long long>(inserted))});
        if (fail) throw TavError(3021, QStringLiteral("No current record."));
    });
    const auto addRow = [&](const char *rowCode) {
        EXPECT_TRUE(binder->addNew());
        binder->setValue(QStringLiteral("CompanyCode"), Variant("00"));
        binder->setValue(QStringLiteral("BranchCode"), Variant("000"));
        code->setText(QString::fromLatin1(rowCode));
        return binder->save();
    };
    ASSERT_TRUE(addRow("D4"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ContactPerson1 = 'id ' || ID FROM Debtors WHERE CompanyCode = '00' AND "
                                        "Code = 'D4'"))
                      .toText(),
              QStringLiteral("1"));
    // An edit of a stored row runs no insert hook.
    name->setText(QStringLiteral("Delta"));
    fail = true;
    EXPECT_TRUE(binder->save());

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Tavora"), vbOK);
    EXPECT_FALSE(addRow("E5"));
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_TRUE(
            db->scalar(QStringLiteral("SELECT Code FROM Debtors WHERE CompanyCode = '00' AND Code = 'E5'")).isNull());
    EXPECT_TRUE(binder->isAdding()) << "the row keeps its edits";
}

// A number box saved (a move, Exit) holding text that is no number, without
// being left first, is refused with one box naming it, the focus and the
// selection in it; one left first (refused there, named) is not refused a
// second time by the save that follows, and one typed again is refused again.
TEST_F(RecordBinderTest, TextThatIsNoValueOfTheFieldIsRefusedWithOneBoxNamingIt)
{
    auto *label = new QLabel(QStringLiteral("Credit &Limit"), &form);
    label->setBuddy(limit);
    const ExpectedBox named{QStringLiteral("Invalid Number"), vbOK, QStringLiteral("Credit Limit must be a number!"),
                            MsgIcon::Exclamation, MsgButtons::OK};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(named);
        name->setFocus();
        limit->setText(QStringLiteral("lots"));
        EXPECT_FALSE(binder->moveNext());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(form.focusWidget(), limit);
        EXPECT_EQ(limit->selectedText(), QStringLiteral("lots"));
    }
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CreditLimit FROM Debtors WHERE Code = 'A1'")).toDouble(), 1234.5678);
    {
        // Left for another box: named there; the save right after says nothing more.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(named);
        limit->setText(QStringLiteral("50OO0"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(limit, &out);
        EXPECT_FALSE(binder->moveNext());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.shown().size(), 1);
        EXPECT_EQ(form.focusWidget(), limit);
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(named);
        limit->setText(QStringLiteral("5OO"));
        EXPECT_FALSE(binder->moveNext());
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    limit->setText(QStringLiteral("500"));
    EXPECT_TRUE(binder->moveNext());
}

// An emptied number box bound to a column that always holds a figure (NOT NULL
// with a default) stores the column's default: emptying it is no compulsory
// field left out. Only that: a text field, or a number column with no default
// to take, keeps the compulsory-field refusal.
TEST_F(RecordBinderTest, AnEmptiedNumberBoxStoresItsColumnsDefault)
{
    ScriptedMsg msg(gtestMsgFailure());
    limit->setText(QString());
    const Variant toSave = binder->value(QStringLiteral("CreditLimit"));
    EXPECT_FALSE(toSave.isNull());
    if (!toSave.isNull()) { EXPECT_EQ(toSave.toDouble(), 0.0); }
    ASSERT_TRUE(binder->moveNext());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CreditLimit FROM Debtors WHERE Code = 'A1'")).toDouble(), 0.0);
    ASSERT_TRUE(binder->movePrevious());
    EXPECT_EQ(limit->text(), QStringLiteral("0.00"));
    // Emptied as the form closes: the same.
    ASSERT_TRUE(binder->moveNext());
    limit->setText(QStringLiteral("  "));
    ASSERT_TRUE(binder->close());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CreditLimit FROM Debtors WHERE Code = 'B2'")).toDouble(), 0.0);

    const ExpectedBox compulsory{QStringLiteral("Compulsory Data Not Entered"), vbOK};
    {
        // A code is no number: emptied, it is refused and nothing is written.
        msg.expect(compulsory);
        code->setText(QString());
        EXPECT_FALSE(binder->moveNext());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(stored(QStringLiteral("Code"), QStringLiteral("B2")), QStringLiteral("B2"));
        binder->cancel();
    }
    {
        // A number column with no default has nothing to take in its place.
        db->execute(QStringLiteral("CREATE TABLE Counts (ID COUNTER PRIMARY KEY, Qty DOUBLE NOT NULL)"));
        db->execute(QStringLiteral("INSERT INTO Counts (Qty) VALUES (3)"));
        Recordset counts(*db, QStringLiteral("SELECT * FROM Counts"));
        RecordBinder countsBinder(&counts);
        auto *qty = new QLineEdit(&form);
        countsBinder.bind(qty, QStringLiteral("Qty"));
        countsBinder.moveFirst();
        msg.expect(compulsory);
        qty->setText(QString());
        EXPECT_FALSE(countsBinder.save());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM Counts")).toDouble(), 3.0);
        countsBinder.cancel();
    }
}

// A number box left (for another control) holding typed text that is no
// number is refused at once, named by its label, and takes the focus back; a
// box or another window taking the focus is no leaving.
TEST_F(RecordBinderTest, ANumberBoxLeftWithTextThatIsNoNumberIsRefusedNamingIt)
{
    auto *label = new QLabel(QStringLiteral("Credit &Limit"), &form);
    label->setBuddy(limit);
    const struct {
        const char *typed;
        Qt::FocusReason reason;
        bool refused;
    } cases[] = {
            {"50OO0", Qt::TabFocusReason, true},
            {"5,0O", Qt::MouseFocusReason, true},
            {"50000", Qt::TabFocusReason, false},
            {"", Qt::TabFocusReason, false},
            {"50OO0", Qt::ActiveWindowFocusReason, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        binder->cancel();
        name->setFocus();
        limit->setText(QString::fromLatin1(c.typed));
        ScriptedMsg msg(gtestMsgFailure());
        if (c.refused)
            msg.expect(ExpectedBox{QStringLiteral("Invalid Number"), vbOK,
                                   QStringLiteral("Credit Limit must be a number!"), MsgIcon::Exclamation,
                                   MsgButtons::OK});
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(limit, &out);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(form.focusWidget() == limit, c.refused);
    }
    // A stored number is never checked: the box untouched, nothing is said.
    binder->cancel();
    ScriptedMsg quiet(gtestMsgFailure());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(limit, &out);
    EXPECT_TRUE(quiet.shown().isEmpty());
}

// Refused as the clerk leaves it for the next box, the box has the focus back
// with the bad text selected once the focus change is over (the box's own
// leaving would drop a selection made inside it), so the number typed next
// replaces it.
TEST_F(RecordBinderTest, ARefusedNumberBoxHasItsTextSelectedAfterTheFocusChange)
{
    form.show();
    QApplication::setActiveWindow(&form);
    const struct {
        const char *how;
        Qt::FocusReason reason;
    } cases[] = {{"Tab", Qt::TabFocusReason}, {"a click", Qt::MouseFocusReason}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        binder->cancel();
        limit->setFocus(Qt::MouseFocusReason);
        limit->setText(QStringLiteral("50OO0"));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Invalid Number"), vbOK, QStringLiteral("CreditLimit must be a number!"),
                               MsgIcon::Exclamation, MsgButtons::OK});
        name->setFocus(c.reason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::focusWidget(), limit);
        EXPECT_EQ(limit->selectedText(), QStringLiteral("50OO0"));
    }
}

TEST_F(RecordBinderTest, WithoutASessionNoMarksAreKept)
{
    binder->setSessionId(0);
    name->setText(QStringLiteral("Free"));
    EXPECT_FALSE(binder->holdsLock());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM RecordLocks")).toLongLong(), 0);
    EXPECT_TRUE(binder->save());
    EXPECT_EQ(stored(QStringLiteral("LedgName"), QStringLiteral("A1")), QStringLiteral("Free"));
}

TEST_F(RecordBinderTest, DatesAndCombosAreShownRegionallyAndStoredAsValues)
{
    db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], Type) "
                               "VALUES ('00', '000', 'A1', '2024-03-05', 'INV'), ('00', '000', 'A1', NULL, 'CRN')"));
    Recordset trans(*db, QStringLiteral("SELECT * FROM DrsTrans ORDER BY ID"));
    QWidget page;
    auto *dateText = new QLineEdit(&page);
    auto *type = new QComboBox(&page);
    type->addItems({QStringLiteral("INV"), QStringLiteral("CRN")});
    RecordBinder b(&trans);
    b.setSessionId(kMySession);
    b.bind(dateText, QStringLiteral("Date"));
    b.bind(type, QStringLiteral("Type"));
    b.moveFirst();
    EXPECT_EQ(dateText->text(), QStringLiteral("3/5/2024"));
    EXPECT_EQ(type->currentText(), QStringLiteral("INV"));

    dateText->setText(QStringLiteral("3/7/2024"));
    type->setCurrentIndex(1);
    ASSERT_TRUE(b.save());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [Date] || Type FROM DrsTrans WHERE ID = 1")).toText(),
              QStringLiteral("2024-03-07CRN"));

    b.unbind(dateText);
    auto *dateEdit = new QDateEdit(&page);
    b.bind(dateEdit, QStringLiteral("Date"));
    EXPECT_EQ(dateEdit->date(), QDate(2024, 3, 7));
    dateEdit->setDate(QDate(2024, 4, 1));
    ASSERT_TRUE(b.moveNext());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [Date] FROM DrsTrans WHERE ID = 1")).toText(),
              QStringLiteral("2024-04-01"));

    // No date: the box is blank, and an edit of another field leaves the date Null.
    EXPECT_EQ(dateEdit->text().trimmed(), QString());
    type->setCurrentIndex(0);
    ASSERT_TRUE(b.close());
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT [Date] FROM DrsTrans WHERE ID = 2")).isNull());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Type FROM DrsTrans WHERE ID = 2")).toText(), QStringLiteral("INV"));
}
