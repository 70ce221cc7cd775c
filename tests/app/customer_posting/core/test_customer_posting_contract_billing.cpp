// A contract billing run posting through the customer invoice poster: each
// entry becomes one invoice numbered from its own branch's counter, its billed
// date is set in the invoice's transaction, and a rerun bills nothing twice.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "invoicing/core/ContractBilling.h"

using namespace posting;

namespace {

// The document a billing run starts from: the company and the clerk.
DocumentModel runBase()
{
    DocumentModel base;
    base.companyCode = QStringLiteral("00");
    base.userName = QStringLiteral("CLERK");
    base.docKey = QStringLiteral("S1:ContractBilling:run");
    return base;
}

} // namespace

TEST_F(PostingTest, ContractBillingRunPostsEachEntryOnceThroughTheCustomerPoster)
{
    setOption("InvPrefix", QStringLiteral("NTH"), QStringLiteral("001"));
    const DocumentModel c1 = document(DocumentKind::CustomerInvoice,
                                      {line(QStringLiteral("A1"), 3, 20, 10), line(QStringLiteral("N1"), 1, 40)});
    const DocumentModel c2 =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 2, 30, 0, 14, QStringLiteral("001"))},
                     QStringLiteral("C2"), QStringLiteral("001"));
    ASSERT_FALSE(saveContractEntry(*db, c1, QStringLiteral("Monthly")).has_value());
    ASSERT_FALSE(saveContractEntry(*db, c2, QStringLiteral("Monthly")).has_value());
    takeBooks();

    const DocumentModel base = runBase();
    QStringList asked;
    BillingRunHooks hooks;
    hooks.ask = [&](const std::vector<PostQuestion> &questions, PostAnswers &answers) {
        for (const PostQuestion &q : questions) {
            asked << q.box.title;
            answers.set(q.key, vbYes);
        }
        return true;
    };
    hooks.failed = [](const ContractEntryKey &k, const std::vector<MsgRequest> &boxes,
                      const std::optional<PostError> &) {
        ADD_FAILURE() << k.customerCode.toStdString() << ": "
                      << (boxes.empty() ? "" : boxes.front().text.toStdString());
        return true;
    };
    CustomerDocumentPoster poster(db);
    BillingRunResult r = runContractBilling(*db, base, QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.failed, 0);
    ASSERT_EQ(r.outcomes.size(), 2u);
    EXPECT_EQ(r.outcomes[0].number + QLatin1Char(' ') + r.outcomes[0].branch, QStringLiteral("INV42 000"));
    EXPECT_EQ(r.outcomes[1].number + QLatin1Char(' ') + r.outcomes[1].branch, QStringLiteral("NTH42 001"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("Invalid account specified")})); // N1 has no sales code
    EXPECT_EQ(text("SELECT group_concat(LastBilledDate) FROM ContractBillingDetails"),
              QStringLiteral("2024-04-15,2024-04-15"));
    EXPECT_EQ(row("SELECT OverAllTotal, CustCode FROM InvoiceHistDetails WHERE InvNo = 'INV42'"),
              QStringLiteral("107.16|C1"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '001'"), 38);
    expectBooks();

    // The rerun for the same date skips both and writes nothing.
    const QString before = dumpAll(*db);
    r = runContractBilling(*db, base, QStringLiteral("Monthly"), poster, hooks);
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(dumpAll(*db), before);
}

// A run-time error in an entry's look-ups before its transaction is that
// posting's failure: the run hands it on with its location, asks whether to
// abort (No goes on with the next entry) and writes nothing.
TEST_F(PostingTest, ContractBillingRunAsksOnARunTimeErrorInAnEntrysLookUps)
{
    const DocumentModel c1 = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 3, 20, 10)});
    const DocumentModel c2 =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 2, 30, 0, 14, QStringLiteral("001"))},
                     QStringLiteral("C2"), QStringLiteral("001"));
    ASSERT_FALSE(saveContractEntry(*db, c1, QStringLiteral("Monthly")).has_value());
    ASSERT_FALSE(saveContractEntry(*db, c2, QStringLiteral("Monthly")).has_value());
    exec("ALTER TABLE StockMast RENAME TO Gone");
    const QString before = dumpAll(*db);

    const DocumentModel base = runBase();
    QStringList failed;
    BillingRunHooks hooks;
    hooks.ask = [](const std::vector<PostQuestion> &, PostAnswers &) { return true; };
    hooks.failed = [&](const ContractEntryKey &k, const std::vector<MsgRequest> &boxes,
                       const std::optional<PostError> &error) {
        failed << k.customerCode + QLatin1Char(' ') + (error ? error->location : QStringLiteral("(no error)")) +
                          QLatin1Char(' ') + (boxes.empty() ? QString() : boxes.front().title);
        return false; // No: go on with the next entry
    };
    CustomerDocumentPoster poster(db);
    BillingRunResult r;
    EXPECT_NO_THROW(r = runContractBilling(*db, base, QStringLiteral("Monthly"), poster, hooks));
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(failed, QStringList({QStringLiteral("C1 Invoice Update Aborting Invoice Update"),
                                   QStringLiteral("C2 Invoice Update Aborting Invoice Update")}));
    EXPECT_EQ(dumpAll(*db), before);
}
