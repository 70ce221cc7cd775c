// Supplier documents posted through the document poster, read back through the
// purchases journal and the buyer report: the VAT each document is listed with
// is the VAT its posting put on the VAT-input account, whichever branch that
// line went to.

#include "supplier_posting/supplier_fixture.h"

#include "ledger_reports/core/AnalysisStaging.h"
#include "ledger_reports/core/JournalStaging.h"
#include "supplier_posting/core/SupplierDocumentPoster.h"

#include <QDir>

using posting::cur;
using posting::line;
using supplier::document;

namespace {

class SupplierJournalBooksTest : public SupplierPostingTest {
protected:
    void SetUp() override
    {
        SupplierPostingTest::SetUp();
        db->attach(QDir(tempDir()).filePath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    }

    // The rows of a staged work table: "reference supplier amount VAT".
    QStringList staged(const QString &table)
    {
        QStringList out;
        Statement st(*db,
                     QStringLiteral("SELECT [Transaction], CrsTrans_CODE, CrsTrans_Amount, LedTrans_Amount FROM ") +
                             table + QStringLiteral(" ORDER BY [Transaction]"));
        while (st.step())
            out << QStringLiteral("%1 %2 %3 %4")
                            .arg(st.readText(0), st.readText(1), st.value(2).toCurrency().toFixed(2),
                                 st.value(3).toCurrency().toFixed(2));
        return out;
    }

    // The purchases journal of the company for 1 to 30 April 2024.
    QStringList purchasesJournal()
    {
        ledger_reports::ReportCriteria c;
        c.mode = ledger_reports::ReportMode::Suppliers;
        c.company = QStringLiteral("00");
        c.branch = QStringLiteral("000");
        c.allCustomers = true;
        const std::optional<ledger_reports::JournalPlan> plan = ledger_reports::journalPlan(c);
        if (!plan) return {QStringLiteral("no journal")};
        ledger_reports::DateRange range;
        range.from = vb::Date(2024, 4, 1);
        range.to = vb::Date(2024, 4, 30);
        ledger_reports::stageJournal(*db, c, *plan, range, QStringLiteral("1500"));
        return staged(QStringLiteral("rpt.CreditorsJournals"));
    }

    // The buyer report's pairs, every buyer.
    QStringList buyersReport()
    {
        ledger_reports::StageBuyersReports(*db, ledger_reports::buyersReportsStatement(QStringLiteral("00"),
                                                                                       QStringLiteral("1500"),
                                                                                       QStringLiteral("*")));
        return staged(QStringLiteral("rpt.BuyersReports"));
    }
};

} // namespace

// Under strict branch control a supplier invoice of branch 000 whose stock
// came into branch 001 puts its VAT on branch 001's VAT-input account: the
// journal lists it with that VAT, not with none, and the buyer report lists
// it at all. Without strict control the VAT stays in the document's branch,
// as the control case shows.
TEST_F(SupplierJournalBooksTest, AStrictBranchInvoiceIsListedWithTheVatItPosted)
{
    for (const bool strict : {false, true}) {
        setOption("StrictBranchControl", strict);
        setOption("StrictBranchControl", strict, QStringLiteral("001"));
        const QString ref = strict ? QStringLiteral("STRICT-1") : QStringLiteral("PLAIN-1");
        postOk(document(DocumentKind::SupplierInvoice,
                        {line(QStringLiteral("A1"), 2, 50, 0, 15, QStringLiteral("001"))}, ref, QStringLiteral("V1"),
                        QStringLiteral("000"), posting::period4Date()));
        EXPECT_EQ(money("SELECT money_sum(Amount) FROM LedTrans WHERE Code = '1500' AND [Transaction] = ?", {ref}),
                  cur("15"));
    }
    expectBooks();
    EXPECT_EQ(purchasesJournal(), (QStringList{"PLAIN-1 V1 -115.00 15.00", "STRICT-1 V1 -115.00 15.00"}));
    EXPECT_EQ(buyersReport(), (QStringList{"PLAIN-1 V1 -115.00 15.00", "STRICT-1 V1 -115.00 15.00"}));
}
