// The posting's set-up: the customer is looked for under the current company
// and the document's branch, and the customer's currency gives the document
// its rate and symbol.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/messages.h"

using namespace posting;
namespace Msgs = CustomerPostingMessages;

namespace {

DocumentModel invoiceFor(const QString &customer, DocumentKind kind = DocumentKind::CustomerInvoice)
{
    DocumentModel m = document(kind, {line(QStringLiteral("A1"), 2, 25)}, customer);
    recalc(m);
    return m;
}

} // namespace

// A customer of the same code under another company, or under another branch
// of this company, is not the document's customer: the posting is refused and
// the counter is not raised.
TEST_F(PostingTest, CustomerOfAnotherCompanyOrBranchIsNotFound)
{
    exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES ('01', '000', 'C9', 'Other', "
         "14)");
    for (const DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        for (const char *code : {"C9", "C2"}) {
            SCOPED_TRACE(code);
            const QString before = dumpAll(*db);
            const PostResult r = post(invoiceFor(QString::fromLatin1(code), kind));
            EXPECT_FALSE(r.posted());
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal.front().text, Msgs::customerNotFound(QString::fromLatin1(code)).text);
            EXPECT_EQ(r.refusal.front().title, QStringLiteral("Error Detected"));
            EXPECT_EQ(dumpAll(*db), before);
        }
    }
}

// The currency code is read trimmed and found whatever its case; a currency
// without a symbol posts with an empty symbol rather than failing.
TEST_F(PostingTest, CustomersCurrencyGivesTheRateAndSymbol)
{
    struct Case {
        const char *name;
        const char *setup;
        const char *symbol;
    } cases[] = {
            {"code with blanks", "UPDATE Debtors SET ExchangeRate = ' USD ' WHERE Code = 'F1'", "$"},
            {"code in lower case", "UPDATE Debtors SET ExchangeRate = 'usd' WHERE Code = 'F1'", "$"},
            {"no symbol", "UPDATE ForeignExchange SET CurrencySymbol = NULL WHERE ForeignCurrency = 'USD'", ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        exec(QString::fromLatin1(k.setup));
        const QString doc = postOk(invoiceFor(QStringLiteral("F1")));
        EXPECT_EQ(text("SELECT IFNULL(CurrencySymbol, '') FROM InvoiceHistDetails WHERE InvNo = ?", {doc}),
                  QString::fromLatin1(k.symbol));
        // The customer's transaction is the document's amount at the rate of 2.
        EXPECT_EQ(number("SELECT Amount / ForexAmount FROM DrsTrans WHERE [Transaction] = ?", {doc}), 2.0);
        expectBooks();
    }
}
