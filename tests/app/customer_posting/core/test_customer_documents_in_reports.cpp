// Customer documents posted through the document poster (invoices with
// discount and VAT in two branches and two periods, one in the previous year,
// a credit note allocated in part), read back through the age analysis and
// the open-item statements: their figures are the open items the books hold.

#include "customer_posting/posting_fixture.h"

#include "ledger_reports/core/LedgerReportStaging.h"

#include <QDir>

using posting::cur;
using posting::document;
using posting::line;

namespace {

class CustomerReportBooksTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        db->attach(QDir(tempDir()).filePath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    }

    ledger_reports::ReportCriteria criteria(bool statements) const
    {
        ledger_reports::ReportCriteria c;
        c.mode = ledger_reports::ReportMode::Customers;
        c.company = QStringLiteral("00");
        c.branch = QStringLiteral("*");
        c.period = QStringLiteral("4");
        if (statements) {
            c.balancesOnly = false; // not a group of companies
            c.unsettledOnly = true;
            c.settledCurrentPeriod = false;
        }
        return c;
    }

    // Per customer "branch code: buckets" of a table, code order.
    QString buckets(const QString &select)
    {
        QStringList out;
        Statement st(*db, select);
        while (st.step()) {
            QStringList figures;
            for (int i = 2; i < 7; ++i) figures << st.value(i).toCurrency().toFixed(2);
            out << st.readText(0) + QLatin1Char(' ') + st.readText(1) + QStringLiteral(": ") +
                            figures.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral("; "));
    }
};

} // namespace

// Each customer's age analysis adds up to its open items of the period and
// before, bucket by bucket by the period each item was posted in; the open
// item statement lists exactly those items, its buckets the same.
TEST_F(CustomerReportBooksTest, AgeAnalysisAndStatementsAgreeWithTheOpenItems)
{
    // 2 x 100 less 10 % plus VAT 14 %: 205.20, in period 3 and in period 4.
    const QString march = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 2, 100, 10, 14)},
                                          QStringLiteral("C1"), QStringLiteral("000"), posting::period3Date()));
    postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("B1"), 1, 80, 0, 14)}));
    // A previous-year invoice: 120 days and over at period 4.
    postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 50, 0, 14)}, QStringLiteral("C1"),
                    QStringLiteral("000"), posting::periodM2Date()));
    // The other branch's customer.
    postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 3, 30, 0, 14, QStringLiteral("001"))},
                    QStringLiteral("C2"), QStringLiteral("001")));
    // A credit note of 57.00 against the March invoice, which stays open.
    const std::int64_t marchId = scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {march}).toLongLong();
    AllocationResult a;
    a.buckets[1] = cur("-57");
    a.rows.push_back({marchId, cur("-57")});
    postOk(document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, 50, 0, 14)}), a);
    expectBooks();

    const QString openItems = QStringLiteral(
            "SELECT BranchCode, Code, "
            "money_sum(CASE WHEN Period = 4 THEN money_add(Amount, Paid) ELSE 0 END), "
            "money_sum(CASE WHEN Period = 3 THEN money_add(Amount, Paid) ELSE 0 END), "
            "money_sum(CASE WHEN Period = 2 THEN money_add(Amount, Paid) ELSE 0 END), "
            "money_sum(CASE WHEN Period = 1 THEN money_add(Amount, Paid) ELSE 0 END), "
            "money_sum(CASE WHEN Period < 1 THEN money_add(Amount, Paid) ELSE 0 END) "
            "FROM DrsTrans WHERE CompanyCode = '00' AND Period <= 4 GROUP BY BranchCode, Code ORDER BY Code");
    const QString books = buckets(openItems);
    EXPECT_EQ(books, QStringLiteral("000 C1: 91.20 148.20 0.00 0.00 57.00; 001 C2: 102.60 0.00 0.00 0.00 0.00"));

    ASSERT_TRUE(ledger_reports::stageAgeAnalysis(*db, criteria(false), false).staged());
    EXPECT_EQ(buckets(QStringLiteral("SELECT d.BranchCode, a.Code, a.AgeCurr, a.Age30Days, a.Age60Days, "
                                     "a.Age90Days, a.Age120Days FROM rpt.DrsAgeAnalysis AS a JOIN Debtors AS d ON "
                                     "d.CompanyCode = '00' AND d.Code = a.Code ORDER BY a.Code")),
              books);

    ASSERT_TRUE(ledger_reports::stageStatements(*db, criteria(true), false).staged());
    EXPECT_EQ(buckets(QStringLiteral("SELECT DISTINCT BranchCode, Code, AgeCurr, Age30Days, Age60Days, Age90Days, "
                                     "Age120Days FROM rpt.Statements ORDER BY Code")),
              books);
    // The statement's lines are the open items, each with what is still owed on it.
    EXPECT_EQ(buckets(QStringLiteral(
                      "SELECT BranchCode, Code, money_sum(money_add(Amount, Paid)), 0, 0, 0, 0 FROM rpt.Statements "
                      "GROUP BY BranchCode, Code ORDER BY Code")),
              QStringLiteral("000 C1: 296.40 0.00 0.00 0.00 0.00; 001 C2: 102.60 0.00 0.00 0.00 0.00"));
}
