// The ageing adjustment window: the box typed in moves its counterpart by the
// same difference; Accept writes the transaction's split only when its total,
// as shown, is the transaction's amount; Exit writes nothing.

#include "accounts/accounts_fixture.h"

#include "period_end/forms/AgingAdjustment.h"

#include "errors/error_texts.h"
#include "ui/FormRegistry.h"
#include "value/locale.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class AgingAdjustmentTest : public AccountsFixture {
protected:
    // Customer C1's transaction rowId (by default a payment of 100 in the
    // current bucket) beside the account's buckets 500, 200, 0, 0, 300.
    AgingAdjustment *openFor(std::int64_t rowId,
                             const AgeingBuckets &rowBuckets = {Currency(-100), Currency(), Currency(), Currency(),
                                                                Currency()},
                             Currency amount = Currency(-100))
    {
        AgeingAdjustmentContext c;
        c.kind = AccountKind::Customer;
        c.account = key(QStringLiteral("C1"));
        c.name = QStringLiteral("Cobalt");
        c.rowId = rowId;
        c.accountBuckets = {Currency(500), Currency(200), Currency(), Currency(), Currency(300)};
        c.rowBuckets = rowBuckets;
        c.amount = amount;
        return AgingAdjustment::open(c);
    }
    QLineEdit *box(AgingAdjustment *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    void type(AgingAdjustment *w, const char *name, const char *text)
    {
        QLineEdit *b = box(w, name);
        b->setFocus();
        b->selectAll();
        b->insert(QString::fromLatin1(text)); // as typed: an edit, not a programmatic setText
    }
    QString row(std::int64_t id)
    {
        return db
                ->scalar(QStringLiteral("SELECT AgeCurr || ' ' || Age30Days || ' ' || Age120Days FROM DrsTrans WHERE "
                                        "ID = ?"),
                         {Variant(id)})
                .toString();
    }
    std::int64_t payment()
    {
        addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
        const std::int64_t id = addTrans("DrsTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"),
                                         vb::DateSerial(2024, 5, 5), QStringLiteral("R1"), QStringLiteral("CB"),
                                         Variant(Currency(-100)), 3);
        sql("UPDATE DrsTrans SET AgeCurr = -100 WHERE ID = ?", {Variant(id)});
        return id;
    }
};

TEST_F(AgingAdjustmentTest, MovingAPaymentToOlderBucketsKeepsTheTotals)
{
    const std::int64_t id = payment();
    AgingAdjustment *w = openFor(id);
    type(w, "AdjustedCurrent", "0");
    type(w, "Adjusted30Days", "-100");
    EXPECT_EQ(box(w, "NewAgeCurrent")->text(), QStringLiteral("600.00"));
    EXPECT_EQ(box(w, "NewAge30Days")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(box(w, "NewAgeTotal")->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(box(w, "AdjustedTotal")->text(), QStringLiteral("-100.00"));
    // Typing the account's bucket moves the entry's.
    type(w, "NewAge120Days", "250");
    EXPECT_EQ(box(w, "Adjusted120Days")->text(), QStringLiteral("-50.00"));
    EXPECT_EQ(box(w, "AdjustedTotal")->text(), QStringLiteral("-150.00"));

    // Unbalanced: refused, nothing written, the window stays.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Aging Amounts Incorrect"), vbOK,
                               QStringLiteral("The adjustment must balance to the original entry!"),
                               MsgIcon::Information, MsgButtons::OK});
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(row(id), QStringLiteral("-100 0 0"));
    type(w, "Adjusted120Days", "0");
    {
        ScriptedMsg msg(gtestMsgFailure());
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    EXPECT_EQ(row(id), QStringLiteral("0 -100 0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AgeCurr FROM Debtors")).toCurrency(), Currency()); // account untouched
}

// The counterpart of a typed bucket is worked from the figures the window
// shows, to the cent: buckets stored with fractions of a cent (55.004 shown as
// 55.00, -30.004 as -30.00) give the sums a clerk works out from the screen,
// both ways.
TEST_F(AgingAdjustmentTest, ACounterpartFollowsTheFiguresAsShown)
{
    const std::int64_t id = payment();
    AgeingAdjustmentContext c;
    c.kind = AccountKind::Customer;
    c.account = key(QStringLiteral("C1"));
    c.rowId = id;
    c.accountBuckets = {Currency::fromDouble(55.004), Currency(), Currency(), Currency(), Currency()};
    c.rowBuckets = {Currency::fromDouble(-30.004), Currency(), Currency(), Currency(), Currency()};
    c.amount = Currency::fromDouble(-30.004);
    AgingAdjustment *w = AgingAdjustment::open(c);
    type(w, "AdjustedCurrent", "0");
    EXPECT_EQ(box(w, "NewAgeCurrent")->text(), QStringLiteral("85.00"));
    type(w, "NewAgeCurrent", "55.00");
    EXPECT_EQ(box(w, "AdjustedCurrent")->text(), QStringLiteral("-30.00"));
    EXPECT_EQ(box(w, "AdjustedTotal")->text(), QStringLiteral("-30.00"));
}

// An amount typed as the clerk writes it elsewhere (in brackets, with its
// sign behind, with the regional decimal comma) reads as that number, in the
// totals, the counterpart and the split written; the amounts show with the
// regional decimal separator.
TEST_F(AgingAdjustmentTest, AmountsTypedAsTheRegionalRulesReadThemAreTheirNumbers)
{
    struct LocaleBack {
        ~LocaleBack()
        {
            qputenv("TAV_LOCALE", "en_US");
            Locale::reset();
        }
    } back;
    const struct {
        const char *locale;
        const char *typed;
        const char *total;       // the entry's and the adjusted total as shown
        const char *counterpart; // NewAge30Days as shown
    } cases[] = {
            {"en_US", "(100.00)", "-100.00", "100.00"},
            {"en_US", "100-", "-100.00", "100.00"},
            {"en_US", " -100.00 ", "-100.00", "100.00"},
            {"de_DE", "-100,00", "-100,00", "100,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        qputenv("TAV_LOCALE", c.locale);
        Locale::reset();
        const std::int64_t id = payment();
        AgingAdjustment *w = openFor(id);
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("EntryTotal"))->text(), QString::fromLatin1(c.total));
        type(w, "AdjustedCurrent", "0");
        type(w, "Adjusted30Days", c.typed);
        EXPECT_EQ(box(w, "AdjustedTotal")->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(box(w, "NewAge30Days")->text(), QString::fromLatin1(c.counterpart));
        {
            ScriptedMsg msg(gtestMsgFailure());
            w->ButtonAccept_Click();
            EXPECT_TRUE(msg.shown().isEmpty());
        }
        EXPECT_EQ(row(id), QStringLiteral("0 -100 0"));
        sql("DELETE FROM DrsTrans");
        sql("DELETE FROM Debtors");
    }
}

// Accept is judged by the totals as shown: a row whose stored split does not
// add up to its amount, accepted untouched (the adjusted total shows the
// amount, as at opening), is written back as it stands, to its last decimal
// though the box shows it to the cent; a typed split whose
// total shows as the amount (99.995 for 100.00) is written as typed.
TEST_F(AgingAdjustmentTest, AcceptGoesByTheTotalsAsShown)
{
    const struct {
        const char *name;
        const char *stored;  // the row's AgeCurr before
        const char *current; // typed into AdjustedCurrent (none: untouched)
        const char *days30;  // typed into Adjusted30Days
        const char *after;   // AgeCurr, Age30Days, Age120Days after Accept
    } cases[] = {
            {"untouched, split short of the amount", "-90", nullptr, nullptr, "-90 0 0"},
            {"untouched, a split of three decimals", "-99.995", nullptr, nullptr, "-99.995 0 0"},
            {"typed to 99.995 of 100", "-100", "-49.995", "-50", "-49.995 -50 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = payment();
        sql("UPDATE DrsTrans SET AgeCurr = ? WHERE ID = ?",
            {Variant(Currency::fromDouble(QString::fromLatin1(c.stored).toDouble())), Variant(id)});
        AgeingAdjustmentContext ctx;
        ctx.kind = AccountKind::Customer;
        ctx.account = key(QStringLiteral("C1"));
        ctx.rowId = id;
        ctx.rowBuckets = {Currency::fromDouble(QString::fromLatin1(c.stored).toDouble()), Currency(), Currency(),
                          Currency(), Currency()};
        ctx.amount = Currency(-100);
        AgingAdjustment *w = AgingAdjustment::open(ctx);
        if (c.current) {
            type(w, "AdjustedCurrent", c.current);
            type(w, "Adjusted30Days", c.days30);
        }
        EXPECT_EQ(box(w, "AdjustedTotal")->text(), QStringLiteral("-100.00"));
        {
            ScriptedMsg msg(gtestMsgFailure());
            w->ButtonAccept_Click();
            EXPECT_TRUE(msg.shown().isEmpty());
        }
        EXPECT_EQ(row(id), QString::fromLatin1(c.after));
        sql("DELETE FROM DrsTrans");
        sql("DELETE FROM Debtors");
    }
}

// A write the database refuses: the box names the error's description (not
// its number), the window stays open with the clerk's figures, nothing is
// written.
TEST_F(AgingAdjustmentTest, ARefusedWriteSaysWhyAndKeepsTheWindow)
{
    const std::int64_t id = payment();
    sql("CREATE TRIGGER refused BEFORE UPDATE OF AgeCurr ON DrsTrans BEGIN SELECT RAISE(ABORT, 'no'); END");
    AgingAdjustment *w = openFor(id);
    type(w, "AdjustedCurrent", "0");
    type(w, "Adjusted30Days", "-100");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Unable To Update Aging"), vbOK,
                               QStringLiteral("Unable to update aging!\n\n") + errorDescription(3317) +
                                       QStringLiteral("\n\nRectify this problem and try again!"),
                               MsgIcon::Exclamation, MsgButtons::OK});
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(row(id), QStringLiteral("-100 0 0"));
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("AgingAdjustment")));
    EXPECT_EQ(box(w, "Adjusted30Days")->text(), QStringLiteral("-100"));
}

// A supplier's transaction (the window's Tag "Creditor") is written in the
// suppliers' table; a customer's row of the same number and code is left alone.
TEST_F(AgingAdjustmentTest, ASuppliersSplitIsWrittenToTheSuppliersRow)
{
    const std::int64_t customerRow = payment();
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    const std::int64_t id = addTrans("CrsTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"),
                                     vb::DateSerial(2024, 5, 5), QStringLiteral("P1"), QStringLiteral("CC"),
                                     Variant(Currency(-100)), 3);
    sql("UPDATE CrsTrans SET ID = ?, AgeCurr = -100 WHERE ID = ?", {Variant(customerRow), Variant(id)});
    AgeingAdjustmentContext c;
    c.kind = AccountKind::Supplier;
    c.account = key(QStringLiteral("C1"));
    c.rowId = customerRow;
    c.rowBuckets = {Currency(-100), Currency(), Currency(), Currency(), Currency()};
    c.amount = Currency(-100);
    AgingAdjustment *w = AgingAdjustment::open(c);
    EXPECT_EQ(w->tag(), QStringLiteral("Creditor"));
    type(w, "AdjustedCurrent", "0");
    type(w, "Adjusted30Days", "-100");
    {
        ScriptedMsg msg(gtestMsgFailure());
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AgeCurr || ' ' || Age30Days FROM CrsTrans WHERE ID = ?"),
                         {Variant(customerRow)})
                      .toString(),
              QStringLiteral("0 -100"));
    EXPECT_EQ(row(customerRow), QStringLiteral("-100 0 0"));
}

TEST_F(AgingAdjustmentTest, ExitWritesNothing)
{
    const std::int64_t id = payment();
    AgingAdjustment *w = openFor(id);
    type(w, "AdjustedCurrent", "0");
    type(w, "Adjusted30Days", "-100");
    w->Exit_Click();
    EXPECT_EQ(row(id), QStringLiteral("-100 0 0"));
}

// A second adjustment opened while the window still holds a first one, half
// typed: the one window shows the second transaction afresh (its entry and
// adjusted buckets, its amount in both totals), and Accept writes the second
// row alone; the first keeps its split.
TEST_F(AgingAdjustmentTest, ASecondAdjustmentFillsTheOpenWindowAfresh)
{
    const std::int64_t first = payment();
    const std::int64_t second =
            addTrans("DrsTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"),
                     vb::DateSerial(2024, 5, 6), QStringLiteral("R2"), QStringLiteral("CB"), Variant(Currency(-40)), 3);
    sql("UPDATE DrsTrans SET Age30Days = -40 WHERE ID = ?", {Variant(second)});
    AgingAdjustment *w = openFor(first);
    type(w, "AdjustedCurrent", "0");
    EXPECT_EQ(box(w, "AdjustedTotal")->text(), QStringLiteral("0.00"));

    EXPECT_EQ(openFor(second, {Currency(), Currency(-40), Currency(), Currency(), Currency()}, Currency(-40)), w);
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("EntryTotal"))->text(), QStringLiteral("-40.00"));
    EXPECT_EQ(box(w, "AdjustedCurrent")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(box(w, "Adjusted30Days")->text(), QStringLiteral("-40.00"));
    EXPECT_EQ(box(w, "AdjustedTotal")->text(), QStringLiteral("-40.00"));
    EXPECT_EQ(box(w, "NewAgeCurrent")->text(), QStringLiteral("500.00"));
    EXPECT_EQ(box(w, "NewAgeTotal")->text(), QStringLiteral("1000.00"));

    type(w, "Adjusted30Days", "0");
    type(w, "Adjusted120Days", "-40");
    {
        ScriptedMsg msg(gtestMsgFailure());
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    EXPECT_EQ(row(second), QStringLiteral("0 0 -40"));
    EXPECT_EQ(row(first), QStringLiteral("-100 0 0"));
}

} // namespace
