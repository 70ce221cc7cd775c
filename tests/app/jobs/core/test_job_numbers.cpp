// Job card and quotation numbers: the next number per company, the typed
// number's rules, creating a card (its branch, the customer check, a number
// taken meanwhile) and creating quotations and quote requests (prefix,
// counter set to the number typed, a failed insert leaving the counter).

#include "jobs/jobs_fixture.h"

#include "jobs/core/JobCardCreate.h"
#include "jobs/core/JobCardNumbers.h"
#include "jobs/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

NewJobCardRequest cardRequest(std::optional<QString> typed, const QString &customer,
                              const QString &picked = QString(), const QString &window = QStringLiteral("000"))
{
    NewJobCardRequest r;
    r.company = QStringLiteral("00");
    r.typedNumber = std::move(typed);
    r.customer = customer;
    r.pickedBranch = picked;
    r.windowBranch = window;
    r.today = vb::Date(2024, 5, 7);
    return r;
}

NewQuoteRequest quoteRequest(QuoteKind kind, std::optional<QString> typed, const QString &code)
{
    NewQuoteRequest r;
    r.kind = kind;
    r.company = QStringLiteral("00");
    r.typedNumber = std::move(typed);
    r.code = code;
    r.branch = QStringLiteral("0");
    r.user = QStringLiteral("CLERK");
    r.today = vb::Date(2024, 5, 7);
    return r;
}

} // namespace

TEST_F(JobsTest, NextNumberIsTheLargestWholeNumberOfTheCompanyPlusOne)
{
    const struct {
        std::vector<const char *> numbers;
        const char *next;
    } cases[] = {{{}, "1"}, {{"9", "10"}, "11"}, {{"7", "40000"}, "40001"}, {{"0012", "3"}, "13"},
                 {{"9999999999"}, "10000000000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.next);
        exec(QStringLiteral("DELETE FROM JobCards WHERE CompanyCode = '00'"));
        for (const char *n : c.numbers) addCard(QString::fromLatin1(n));
        // Company 01's card 50 neither raises nor blocks a number of company 00.
        EXPECT_EQ(GetNextJobCardNumber(*db, QStringLiteral("00")), QString::fromLatin1(c.next));
    }
    EXPECT_FALSE(JobCardExists(*db, QStringLiteral("00"), QStringLiteral("50")));
    // A number is taken as its text: 007 is not card 7, though both number 7.
    addCard(QStringLiteral("7"));
    EXPECT_TRUE(JobCardExists(*db, QStringLiteral("00"), QStringLiteral("7")));
    EXPECT_FALSE(JobCardExists(*db, QStringLiteral("00"), QStringLiteral("007")));
}

TEST_F(JobsTest, TypedNumbersMustBeWholeNumbersOfOneToFifteenDigits)
{
    const struct {
        std::optional<QString> typed;
        const char *parsed; // nullptr: refused
    } cases[] = {{std::nullopt, nullptr},          {QStringLiteral(""), nullptr},
                 {QStringLiteral("abc"), nullptr}, {QStringLiteral("1.5"), nullptr},
                 {QStringLiteral("0"), nullptr},   {QStringLiteral("000"), nullptr},
                 {QStringLiteral("-4"), nullptr},  {QStringLiteral("1234567890123456"), nullptr},
                 {QStringLiteral(" 12 "), "12"},   {QStringLiteral("0012"), "0012"},
                 {QStringLiteral("123456789012345"), "123456789012345"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        const auto parsed = parseTypedNumber(c.typed);
        if (!c.parsed) EXPECT_FALSE(parsed.has_value());
        else EXPECT_EQ(parsed.value_or(QString()), QString::fromLatin1(c.parsed));
    }
}

TEST_F(JobsTest, CreatingACardRefusesBadNumbersAndWritesNothing)
{
    addCard(QStringLiteral("10"));
    const QString before = dumpAll();
    const struct {
        std::optional<QString> typed;
        const char *title;
    } cases[] = {{std::nullopt, "Invalid JobCard Number"},
                 {QStringLiteral("abc"), "Invalid JobCard Number"},
                 {QStringLiteral("1.5"), "Invalid JobCard Number"},
                 {QStringLiteral("0"), "Invalid JobCard Number"},
                 {QStringLiteral("10"), "Specified JobCard Number Already Used"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const CreateResult r = createJobCard(*db, cardRequest(c.typed, QStringLiteral("C1")));
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        // The window's check before it asks about the card shown refuses alike.
        const std::optional<MsgRequest> checked = checkNewJobCard(*db, cardRequest(c.typed, QStringLiteral("C1")));
        ASSERT_TRUE(checked.has_value());
        EXPECT_EQ(checked->title, QString::fromLatin1(c.title));
    }
    // A customer that is none of the card's branch is refused by both.
    EXPECT_EQ(checkNewJobCard(*db, cardRequest(QStringLiteral("31"), QStringLiteral("C7")))->title,
              QStringLiteral("No Customer Code Specified"));
    EXPECT_FALSE(checkNewJobCard(*db, cardRequest(QStringLiteral("31"), QStringLiteral("C1"))).has_value());
    EXPECT_EQ(dumpAll(), before);
}

// The card's insert failing (a value the table refuses, a full disk) ends the
// creation with the critical "Unable To Create New Job Card" box and the
// error's description; no card is written.
TEST_F(JobsTest, ACardWhoseInsertFailsSaysSoAndWritesNothing)
{
    exec(QStringLiteral("CREATE TRIGGER fail_card BEFORE INSERT ON JobCards BEGIN SELECT RAISE(ABORT, 'disk full'); "
                        "END"));
    const QString before = dumpAll();
    const CreateResult r = createJobCard(*db, cardRequest(QStringLiteral("30"), QStringLiteral("C1")));
    ASSERT_FALSE(r.created());
    EXPECT_EQ(r.refusal->title, QStringLiteral("Unable To Create New Job Card"));
    EXPECT_TRUE(r.refusal->text.startsWith(QStringLiteral("Unable To Create New Job Card!\n\n")))
            << r.refusal->text.toStdString();
    // The error's description follows.
    EXPECT_GT(r.refusal->text.size(), QStringLiteral("Unable To Create New Job Card!\n\n").size());
    EXPECT_EQ(r.refusal->icon, MsgIcon::Critical);
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(JobsTest, ANewCardTakesThePickedCustomersBranchAndATypedCustomerMustExistThere)
{
    // C7 picked from the list in branch 001: filed under 001.
    const CreateResult picked = createJobCard(*db, cardRequest(QStringLiteral("11"), QStringLiteral("C7"),
                                                               QStringLiteral("001"), QStringLiteral("000")));
    ASSERT_TRUE(picked.created());
    EXPECT_EQ(text(QStringLiteral("SELECT BranchCode || '|' || CustCode || '|' || CompanyCode FROM JobCards WHERE "
                                  "JobCardNo = '11'")),
              QStringLiteral("001|C7|00"));
    // C7 typed by hand with the window on 000, where C7 is no customer: refused.
    const QString before = dumpAll();
    const CreateResult typed = createJobCard(*db, cardRequest(QStringLiteral("12"), QStringLiteral("C7")));
    ASSERT_FALSE(typed.created());
    EXPECT_EQ(typed.refusal->title, QStringLiteral("No Customer Code Specified"));
    EXPECT_EQ(dumpAll(), before);
    // "0012" is a number of its own beside "12".
    ASSERT_TRUE(createJobCard(*db, cardRequest(QStringLiteral("12"), QStringLiteral("C1"))).created());
    ASSERT_TRUE(createJobCard(*db, cardRequest(QStringLiteral("0012"), QStringLiteral("C1"))).created());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE CompanyCode = '00'")), 3);
}

TEST_F(JobsTest, QuotePrefixRule)
{
    const struct {
        const char *stored;
        const char *prefix;
    } cases[] = {{"", ""},     {"   ", ""},    {"Q", "Q"},   {" Q ", "Q"}, {"Q$m", "Q05"},
                 {"$m", "05"}, {"Q$M", "M"},   {"Q$Y1", "Y1"}, {"Q$", ""}, {" Q$m", " Q05"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(quotePrefix(QString::fromLatin1(c.stored), 5), QString::fromLatin1(c.prefix));
    }
}

// A supplier request's number is one more than the counter read as a number:
// a counter holding no number (text typed into it through the table) offers 1
// rather than failing the request, and a branch without a set-up row offers 1.
TEST_F(JobsTest, TheNextRequestNumberReadsTheCounterAsANumber)
{
    const struct {
        const char *stored;
        const char *offered;
    } cases[] = {{"12", "13"}, {"'12'", "13"}, {"'abc'", "1"}, {"''", "1"}, {"0", "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        exec(QStringLiteral("UPDATE [Company Setup] SET LastSupplierQuoteNo = %1 WHERE CompanyCode = '00' AND "
                            "BranchCode = '000'")
                     .arg(QString::fromLatin1(c.stored)));
        EXPECT_EQ(nextQuoteNumber(*db, QuoteKind::Supplier, QStringLiteral("00"), QStringLiteral("000")),
                  QString::fromLatin1(c.offered));
    }
    EXPECT_EQ(nextQuoteNumber(*db, QuoteKind::Supplier, QStringLiteral("00"), QStringLiteral("987")),
              QStringLiteral("1"));
}

TEST_F(JobsTest, QuotesAreNumberedUnderTheBranchCounterSetToTheNumberTyped)
{
    EXPECT_EQ(nextQuoteNumber(*db, QuoteKind::Customer, QStringLiteral("00"), QStringLiteral("000")),
              QStringLiteral("201"));
    const CreateResult q = createQuote(*db, quoteRequest(QuoteKind::Customer, QStringLiteral("123"),
                                                         QStringLiteral("C1")));
    ASSERT_TRUE(q.created()) << q.refusal->text.toStdString();
    EXPECT_EQ(q.number, QStringLiteral("Q123"));
    EXPECT_EQ(text(QStringLiteral("SELECT BranchCode || '|' || CustCode || '|' || Technicians || '|' || Details1 || "
                                  "'|' || Details2 || '|' || StockCode FROM Quotes WHERE QuoteNo = 'Q123'")),
              QStringLiteral("000|C1|CLERK|Ann|555|Customer"));
    // The counter takes the number typed, below it too, and the next offer follows it.
    EXPECT_EQ(count(QStringLiteral("SELECT LastQuoteNo FROM [Company Setup] WHERE BranchCode = '000'")), 123);
    EXPECT_EQ(nextQuoteNumber(*db, QuoteKind::Customer, QStringLiteral("00"), QStringLiteral("000")),
              QStringLiteral("124"));

    const CreateResult used = createQuote(*db, quoteRequest(QuoteKind::Customer, QStringLiteral("123"),
                                                            QStringLiteral("C1")));
    ASSERT_FALSE(used.created());
    EXPECT_EQ(used.refusal->title, QStringLiteral("Specified Quote Number Already Used"));

    // A supplier request: no prefix, its own counter set to the number.
    const CreateResult s = createQuote(*db, quoteRequest(QuoteKind::Supplier, QStringLiteral("9"),
                                                         QStringLiteral("S1")));
    ASSERT_TRUE(s.created());
    EXPECT_EQ(s.number, QStringLiteral("9"));
    EXPECT_EQ(count(QStringLiteral("SELECT LastSupplierQuoteNo FROM [Company Setup] WHERE BranchCode = '000'")), 9);
    // A request numbered below the counter moves it back as well.
    ASSERT_TRUE(createQuote(*db, quoteRequest(QuoteKind::Supplier, QStringLiteral("3"), QStringLiteral("S1"))).created());
    EXPECT_EQ(nextQuoteNumber(*db, QuoteKind::Supplier, QStringLiteral("00"), QStringLiteral("000")),
              QStringLiteral("4"));
}

// Quotations are found by their number across the company's branches, so a
// number held in another branch is refused, and nothing is written: a customer
// quotation clashes with any quote, a request only with another request.
TEST_F(JobsTest, AQuoteNumberHeldInAnotherBranchIsRefused)
{
    exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, StockCode) VALUES "
                        "('00', '001', 'Q123', 'C7', 'Customer'), ('00', '001', '9', 'S1', 'Supplier'), "
                        "('00', '001', 'Q44', 'S1', 'Supplier'), ('00', '001', '45', 'C7', 'Customer')"));
    const struct {
        QuoteKind kind;
        const char *typed;
        const char *code;
        bool refused;
    } cases[] = {{QuoteKind::Customer, "123", "C1", true},
                 {QuoteKind::Supplier, "9", "S1", true},
                 {QuoteKind::Customer, "44", "C1", true},
                 {QuoteKind::Supplier, "45", "S1", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = dumpAll();
        const CreateResult q = createQuote(*db, quoteRequest(c.kind, QString::fromLatin1(c.typed),
                                                             QString::fromLatin1(c.code)));
        if (!c.refused) {
            EXPECT_TRUE(q.created());
            continue;
        }
        ASSERT_FALSE(q.created());
        EXPECT_EQ(q.refusal->title, c.kind == QuoteKind::Customer ? QStringLiteral("Specified Quote Number Already Used")
                                                                  : QStringLiteral("Specified Quote Request Number "
                                                                                   "Already Used"));
        EXPECT_EQ(dumpAll(), before);
    }
}

// The new quotation's contact and telephone are the account's; a blank or
// missing one is kept as a single space, an account not on file gives both
// empty.
TEST_F(JobsTest, AQuoteTakesTheAccountsContactAndTelephone)
{
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, ContactPerson1, Telephone) "
                        "VALUES ('00', '000', 'C8', 'Blank Contact', '   ', NULL)"));
    const struct {
        QuoteKind kind;
        const char *typed;
        const char *code;
        const char *details; // Details1 | Details2
    } cases[] = {{QuoteKind::Customer, "301", "C1", "Ann|555"},
                 {QuoteKind::Customer, "302", "C8", " | "},
                 {QuoteKind::Customer, "303", "C99", "|"},
                 {QuoteKind::Supplier, "304", "S1", "Bob| "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const CreateResult q = createQuote(*db, quoteRequest(c.kind, QString::fromLatin1(c.typed),
                                                             QString::fromLatin1(c.code)));
        ASSERT_TRUE(q.created()) << q.refusal->text.toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT Details1 || '|' || Details2 FROM Quotes WHERE QuoteNo = ?"), {q.number}),
                  QString::fromLatin1(c.details));
    }
}

TEST_F(JobsTest, AQuoteRefusedOrFailedLeavesRowAndCounterUnchanged)
{
    const QString before = dumpAll();
    const struct {
        const char *name;
        std::optional<QString> typed;
        const char *code;
        const char *branch;
        const char *title;
    } cases[] = {{"cancel", std::nullopt, "C1", "000", "Invalid Quote Number"},
                 {"no code", QStringLiteral("5"), " ", "000", "No Customer Code Specified"},
                 {"no such branch", QStringLiteral("5"), "C1", "9", "Invalid Branch Code"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NewQuoteRequest r = quoteRequest(QuoteKind::Customer, c.typed, QString::fromLatin1(c.code));
        r.branch = QString::fromLatin1(c.branch);
        const CreateResult q = createQuote(*db, r);
        ASSERT_FALSE(q.created());
        EXPECT_EQ(q.refusal->title, QString::fromLatin1(c.title));
    }
    // The insert fails inside the transaction: the counter stays.
    exec(QStringLiteral("CREATE TRIGGER fail_quote BEFORE INSERT ON Quotes BEGIN SELECT RAISE(ABORT, 'disk full'); "
                        "END"));
    const QString armed = dumpAll();
    const CreateResult failed = createQuote(*db, quoteRequest(QuoteKind::Customer, QStringLiteral("900"),
                                                              QStringLiteral("C1")));
    ASSERT_FALSE(failed.created());
    EXPECT_EQ(failed.refusal->title, QStringLiteral("Unable To Create New Quote"));
    EXPECT_EQ(dumpAll(), armed);
    exec(QStringLiteral("DROP TRIGGER fail_quote"));
    EXPECT_EQ(dumpAll(), before);
}

// A new card or quote that was made but cannot be shown says so under a title
// that is its own text, not the title of a failed creation.
TEST_F(JobsTest, ANewRecordThatCannotBeShownIsTitledByItsOwnText)
{
    for (const MsgRequest &m : {JobMessages::unableToDisplayJobCard(), JobMessages::unableToDisplayQuote(QuoteKind::Customer),
                                JobMessages::unableToDisplayQuote(QuoteKind::Supplier)}) {
        SCOPED_TRACE(m.text.toStdString());
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Unable To Display New ")));
        EXPECT_EQ(m.title, m.text);
        EXPECT_EQ(m.icon, MsgIcon::Information);
    }
}

// Two clerks take one number at once: the second passed the first check while
// the first clerk's card was still being written, waits for the write lock and
// then finds the number taken inside its own transaction.
TEST_F(JobsTest, TwoClerksCreatingOneNumberMakeOneCard)
{
    auto first = Database::open(db->path());
    first->beginTrans();
    first->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', "
                                  "'000', '11', 'C1')"));
    CreateResult second;
    std::thread clerk([&] {
        auto own = Database::open(db->path());
        second = createJobCard(*own, cardRequest(QStringLiteral("11"), QStringLiteral("C1")));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    first->commitTrans();
    clerk.join();
    ASSERT_FALSE(second.created());
    EXPECT_EQ(second.refusal->title, QStringLiteral("Specified JobCard Number Already Used"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards WHERE CompanyCode = '00' AND JobCardNo = '11'")), 1);
}

// Two clerks take one quotation number at once, each at a branch of the same
// company: the second passed the first check while the first clerk's quote was
// still being written, waits for the write lock and then finds the number
// taken inside its own transaction. One quote of that number is made.
TEST_F(JobsTest, TwoClerksTakingOneQuoteNumberMakeOneQuote)
{
    const struct {
        QuoteKind kind;
        const char *firstBranch; // where the first clerk's quote is written
        const char *typed;
        const char *quoteNo;
        const char *code;
        const char *title;
    } cases[] = {{QuoteKind::Customer, "000", "501", "Q501", "C1", "Specified Quote Number Already Used"},
                 {QuoteKind::Customer, "001", "502", "Q502", "C1", "Specified Quote Number Already Used"},
                 {QuoteKind::Supplier, "001", "503", "503", "S1", "Specified Quote Request Number Already Used"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quoteNo);
        const QString kind = QString::fromLatin1(c.kind == QuoteKind::Customer ? "Customer" : "Supplier");
        auto first = Database::open(db->path());
        first->beginTrans();
        first->execute(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, StockCode) "
                                      "VALUES ('00', ?, ?, ?, ?)"),
                       {QString::fromLatin1(c.firstBranch), QString::fromLatin1(c.quoteNo),
                        QString::fromLatin1(c.code), kind});
        CreateResult second;
        std::thread clerk([&] {
            auto own = Database::open(db->path());
            second = createQuote(*own, quoteRequest(c.kind, QString::fromLatin1(c.typed), QString::fromLatin1(c.code)));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        first->commitTrans();
        clerk.join();
        ASSERT_FALSE(second.created());
        EXPECT_EQ(second.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Quotes WHERE CompanyCode = '00' AND QuoteNo = ?"),
                        {QString::fromLatin1(c.quoteNo)}),
                  1);
    }
}

// The counters are Long columns: a number typed past what they hold cannot be
// kept as the last number, so the quotation or request is not made (the
// insert rolled back with the counter) and the clerk is told why; the largest
// number they hold is taken.
TEST_F(JobsTest, AQuoteNumberBeyondTheCounterIsRefusedAndWritesNothing)
{
    const struct {
        QuoteKind kind;
        const char *code;
    } kinds[] = {{QuoteKind::Customer, "C1"}, {QuoteKind::Supplier, "S1"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.code);
        const QString before = dumpAll();
        for (const char *typed : {"2147483648", "99999999999"}) {
            SCOPED_TRACE(typed);
            const CreateResult q =
                    createQuote(*db, quoteRequest(k.kind, QString::fromLatin1(typed), QString::fromLatin1(k.code)));
            ASSERT_FALSE(q.created());
            EXPECT_EQ(q.refusal->title, QStringLiteral("Unable To Create New Quote"));
            EXPECT_EQ(q.refusal->text, QStringLiteral("Unable To Create New Quote!\n\nOverflow"));
            EXPECT_EQ(q.refusal->icon, MsgIcon::Critical);
            EXPECT_EQ(dumpAll(), before);
        }
        const CreateResult largest =
                createQuote(*db, quoteRequest(k.kind, QStringLiteral("2147483647"), QString::fromLatin1(k.code)));
        ASSERT_TRUE(largest.created()) << largest.refusal->text.toStdString();
        EXPECT_EQ(nextQuoteNumber(*db, k.kind, QStringLiteral("00"), QStringLiteral("000")),
                  QStringLiteral("2147483648"));
    }
}
