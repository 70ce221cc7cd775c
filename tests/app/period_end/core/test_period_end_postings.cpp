// Period-end work over books built by the real document posters: a period
// closed through the routine procedures flag refuses a posting dated in it
// until it is opened again, and rebuilding every module's period totals after
// customer and supplier documents of both years changes no figure.

#include "supplier_posting/supplier_fixture.h"

#include "cashbook/core/CashBookEntry.h"
#include "cashbook/core/CashBookPosting.h"

#include "period_end/core/CalendarFlags.h"
#include "period_end/core/ProgressSink.h"
#include "period_end/core/Recalculation.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"

using posting::line;

namespace {

class PeriodEndPostingTest : public SupplierPostingTest {
protected:
    DocumentModel customerDoc(DocumentKind kind, vb::Date date)
    {
        return posting::document(kind, {line(QStringLiteral("A1"), 2, 50)}, QStringLiteral("C1"), QStringLiteral("000"),
                                 date);
    }
    // A journal or purchase journal posted as the journal window posts it:
    // one line on a control account for the customer or supplier, its other
    // side on an expense account.
    void postJournal(CashBookMode mode, const QString &control, const QString &sub, int amount, vb::Date date,
                     int period, const QString &branch = QStringLiteral("000"))
    {
        CashBookEntry entry(mode);
        for (const bool onAccount : {true, false}) {
            CashBookLine l;
            l.ledgerCode = onAccount ? control : QStringLiteral("5000");
            l.subAccount = onAccount ? sub : QString();
            l.reference = QStringLiteral("JR");
            l.date = date;
            l.description = QStringLiteral("Journal line");
            l.branch = branch;
            l.amount = Currency(onAccount ? amount : -amount);
            if (onAccount) l.buckets[0] = l.amount;
            entry.store(l);
        }
        CashBookPostRequest r;
        r.company = QStringLiteral("00");
        r.user = QStringLiteral("CLERK");
        r.period = period;
        const CashBookPostResult posted = postCashBookEntry(*db, entry, r);
        ASSERT_TRUE(posted.posted) << (posted.refusal ? posted.refusal->text.toStdString() : std::string());
    }
    std::optional<MsgRequest> recalc(const ModuleRecalcOptions &o, QStringList &asked)
    {
        // As the program's calendar: the previous year's history attached.
        CalendarService calendar(db);
        calendar.setHistoryAttached(1, db->isAttached(History1Schema));
        const CompanySettings settings(db, QStringLiteral("00"), QStringLiteral("000"));
        return RunModuleRecalculation(*db, calendar, settings, o, nullProgress(), [&](const MsgRequest &m) {
            asked << m.text;
            return true;
        });
    }
};

TEST_F(PeriodEndPostingTest, AClosedPeriodRefusesPostingsUntilOpenedAgain)
{
    struct Case {
        const char *module;
        bool customer; // a customer invoice, else a supplier invoice
    };
    const Case cases[] = {{"Debtors", true}, {"Creditors", false}};
    // The routine procedures window's calendar: the posters read their own.
    CalendarService calendar(db);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.module);
        const QString module = QString::fromLatin1(c.module);
        const QString ref = QStringLiteral("SUP-%1").arg(++n);
        const DocumentModel doc = c.customer ? customerDoc(DocumentKind::CustomerInvoice, posting::period4Date())
                                             : supplier::document(DocumentKind::SupplierInvoice,
                                                                  {line(QStringLiteral("A1"), 2, 50)}, ref);
        auto checkOf = [&] { return c.customer ? check(doc) : checkDoc(doc); };
        const auto period4 = static_cast<std::int64_t>(
                number(QStringLiteral("SELECT ID FROM FinancialCalendar WHERE CompanyCode = '00' AND Period = 4")));

        EXPECT_EQ(togglePeriodFlag(*db, calendar, period4, module), std::optional<bool>(false));
        EXPECT_EQ(number(QStringLiteral("SELECT %1 FROM FinancialCalendar WHERE CompanyCode = '00' AND Period = 4")
                                 .arg(module)),
                  0.0);
        const PostCheck refused = checkOf();
        ASSERT_TRUE(refused.refused());
        EXPECT_EQ(refused.refusal.front().title, QStringLiteral("Period Closed To Further Postings"));
        // Posting straight away is refused too and writes nothing.
        const QString before = posting::dumpAll(*db);
        const PostResult r = c.customer ? post(doc) : postDoc(doc);
        EXPECT_FALSE(r.posted());
        EXPECT_EQ(posting::dumpAll(*db), before);

        EXPECT_EQ(togglePeriodFlag(*db, calendar, period4, module), std::optional<bool>(true));
        EXPECT_FALSE(checkOf().refused());
        if (c.customer)
            PostingTest::postOk(doc);
        else
            SupplierPostingTest::postOk(doc);
    }
    expectBooks();
}

TEST_F(PeriodEndPostingTest, RecalculatingEveryModuleAfterRealPostingsChangesNothing)
{
    for (const vb::Date &date : {posting::period3Date(), posting::periodM2Date()}) {
        PostingTest::postOk(customerDoc(DocumentKind::CustomerInvoice, date));
        PostingTest::postOk(customerDoc(DocumentKind::CustomerCreditNote, date));
        PostingTest::postOk(posting::document(DocumentKind::CustomerInvoice,
                                              {line(QStringLiteral("A1"), 1, 30, 0, 14, QStringLiteral("001"))},
                                              QStringLiteral("C2"), QStringLiteral("001"), date));
        const QString tag = date == posting::period3Date() ? QStringLiteral("P3") : QStringLiteral("M2");
        for (DocumentKind kind : {DocumentKind::SupplierInvoice, DocumentKind::SupplierCreditNote}) {
            const QString ref =
                    tag + (kind == DocumentKind::SupplierInvoice ? QStringLiteral("-I") : QStringLiteral("-C"));
            SupplierPostingTest::postOk(supplier::document(kind, {line(QStringLiteral("B1"), 3, 40)}, ref,
                                                           QStringLiteral("V1"), QStringLiteral("000"), date));
        }
        // Journals: a supplier's journal and purchase journal rows move its
        // purchases; a customer's journal row moves no sales.
        const int period = date == posting::period3Date() ? 3 : -2;
        postJournal(CashBookMode::Journal, QStringLiteral("2100"), QStringLiteral("V1"), -35, date, period);
        postJournal(CashBookMode::Journal, QStringLiteral("2100"), QStringLiteral("V1"), 12, date, period);
        postJournal(CashBookMode::PurchaseOrder, QStringLiteral("2100"), QStringLiteral("V1"), -45, date, period);
        postJournal(CashBookMode::Journal, QStringLiteral("1100"), QStringLiteral("C1"), 25, date, period);
        // The same at the other branch, on its own supplier and customer.
        postJournal(CashBookMode::Journal, QStringLiteral("2100"), QStringLiteral("V2"), -27, date, period,
                    QStringLiteral("001"));
        postJournal(CashBookMode::PurchaseOrder, QStringLiteral("2100"), QStringLiteral("V2"), -18, date, period,
                    QStringLiteral("001"));
        postJournal(CashBookMode::Journal, QStringLiteral("1100"), QStringLiteral("C2"), 9, date, period,
                    QStringLiteral("001"));
    }
    expectBooks();
    const QString before = posting::dumpAll(*db);

    // The recalculate window's runs (the main branch; stock every branch).
    struct Case {
        RecalcModule module;
        const char *branch;
        int first;
    };
    const Case cases[] = {
            {RecalcModule::GeneralLedger, "000", 0},
            {RecalcModule::Debtors, "000", 0},
            {RecalcModule::Creditors, "000", 0},
            {RecalcModule::Stock, "*", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.branch) + " " + std::to_string(static_cast<int>(c.module)));
        ModuleRecalcOptions o;
        o.module = c.module;
        o.range.first = c.first;
        o.range.last = 12;
        o.range.lastCode = QStringLiteral("ZZZZZZZZZZZZZZZ");
        o.range.branch = QString::fromLatin1(c.branch);
        QStringList asked;
        const std::optional<MsgRequest> stop = recalc(o, asked);
        EXPECT_FALSE(stop.has_value());
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
    // The totals of the other branch rebuilt by the members themselves.
    RecalcRange branch001;
    branch001.lastCode = QStringLiteral("ZZZZZZZZZZZZZZZ");
    branch001.branch = QStringLiteral("001");
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), branch001, nullProgress());
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), branch001, nullProgress());
    RecalcCreditorPeriodPurchases(*db, QStringLiteral("00"), branch001, nullProgress());
    EXPECT_EQ(posting::dumpAll(*db), before);
    expectBooks();

    // And the other way: figures put wrong are rebuilt to what the postings made.
    exec("UPDATE GeneralLedger SET Actual3 = 1, Year1Actual10 = 2 WHERE CompanyCode = '00' AND BranchCode = '000'");
    exec("UPDATE Debtors SET Actual3 = 5, Year1Actual10 = 6 WHERE CompanyCode = '00' AND BranchCode = '000'");
    exec("UPDATE Creditors SET Actual3 = 7, Year1Actual10 = 8 WHERE CompanyCode = '00' AND BranchCode = '000'");
    for (const Case &c : cases) {
        ModuleRecalcOptions o;
        o.module = c.module;
        o.range.first = c.first;
        o.range.lastCode = QStringLiteral("ZZZZZZZZZZZZZZZ");
        o.range.branch = QString::fromLatin1(c.branch);
        QStringList asked;
        recalc(o, asked);
    }
    EXPECT_EQ(posting::dumpAll(*db), before);
    expectBooks();
}


// Supplier documents whose lines share a purchase account, each line's price
// times quantity rounded on its own (0.3333 x 3 is 1.00 a line), one of them
// discounted, as invoices and credit notes of both years: the ledger's and the
// supplier's period columns the postings moved are what rebuilding them from
// the rows gives, and the books hold.
TEST_F(PeriodEndPostingTest, LinesSharingAPurchaseAccountRecalculateToWhatThePostingsMoved)
{
    int n = 0;
    for (const vb::Date &date : {posting::period3Date(), posting::periodM2Date()})
        for (DocumentKind kind : {DocumentKind::SupplierInvoice, DocumentKind::SupplierCreditNote}) {
            const QString ref = QStringLiteral("TWO-%1").arg(++n);
            SupplierPostingTest::postOk(supplier::document(
                    kind,
                    {line(QStringLiteral("A1"), 3, 0.3333), line(QStringLiteral("A1"), 3, 0.3333),
                     line(QStringLiteral("A1"), 7, 12.5, 10), line(QStringLiteral("B1"), 1, 40)},
                    ref, QStringLiteral("V1"), QStringLiteral("000"), date));
        }
    expectBooks();
    // The purchase account's row of the invoice: each line's 1.00 and the
    // discounted line before its discount.
    EXPECT_EQ(row("SELECT group_concat(Amount, ',') FROM (SELECT Amount FROM LedTrans WHERE Code = '5000' AND "
                  "[Transaction] = 'TWO-1' ORDER BY ID)"),
              QStringLiteral("89.5"));
    const QString before = posting::dumpAll(*db);
    for (RecalcModule module : {RecalcModule::GeneralLedger, RecalcModule::Creditors}) {
        SCOPED_TRACE(static_cast<int>(module));
        ModuleRecalcOptions o;
        o.module = module;
        o.range.first = 0;
        o.range.lastCode = QStringLiteral("ZZZZZZZZZZZZZZZ");
        QStringList asked;
        EXPECT_FALSE(recalc(o, asked).has_value());
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
    expectBooks();
}

} // namespace
