// Work rows of open documents: keyed by document and line.

#include "invoicing/invoicing_fixture.h"

#include "invoicing/core/DocumentWorkRows.h"

namespace {

class WorkRowsTest : public InvoicingDbTest {
protected:
    void allocate(const QString &docKey, std::int64_t line, const char *amount)
    {
        db->execute(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, Amount, [User], LineItem, "
                                   "DocKey) VALUES ('000', '5000', ?, 'CLERK', ?, ?)"),
                    {Variant(invtest::money(amount)), Variant(static_cast<long long>(line)), Variant(docKey)});
    }
    void capture(const QString &docKey, std::int64_t line)
    {
        db->execute(QStringLiteral("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, "
                                   "SerialNumber, DocKey) VALUES ('00', '000', 'S1', ?, 'SN', ?)"),
                    {Variant(lineWorkReference(line)), Variant(docKey)});
    }
};

TEST_F(WorkRowsTest, ALineAndADocumentTakeOnlyTheirOwnRows)
{
    DocumentModel inv = newModel(DocumentKind::SupplierInvoice);
    DocumentModel crn = newModel(DocumentKind::SupplierCreditNote);
    const auto inv1 = inv.addLine(stockLine("S1", 1, "10")).lineId;
    const auto inv2 = inv.addLine(stockLine("S1", 2, "10")).lineId;
    crn.addLine(stockLine("S1", 1, "10"));
    const auto crn2 = crn.addLine(stockLine("S1", 1, "10")).lineId;
    allocate(inv.docKey, inv2, "300");
    allocate(crn.docKey, crn2, "40");
    capture(inv.docKey, inv2);
    capture(crn.docKey, crn2);

    // Deleting line 1 of the invoice keeps line 2's allocation with line 2.
    DocumentWorkRows::deleteLine(*db, inv.companyCode, inv.docKey, inv1);
    ASSERT_TRUE(inv.removeLine(inv1));
    EXPECT_EQ(DocumentWorkRows::costLedgerRows(*db, inv.docKey, inv2), 1);
    EXPECT_EQ(inv.lines.front().lineId, inv2);

    // Closing the credit note removes only its rows.
    DocumentWorkRows::deleteDocument(*db, crn.companyCode, crn.docKey);
    EXPECT_EQ(DocumentWorkRows::costLedgerRows(*db, crn.docKey, crn2), 0);
    EXPECT_EQ(DocumentWorkRows::costLedgerRows(*db, inv.docKey, inv2), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SerialNumberCapture WHERE DocKey = ?"), {Variant(inv.docKey)}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SerialNumberCapture WHERE DocKey = ?"), {Variant(crn.docKey)}),
              0);

    DocumentWorkRows::deleteLine(*db, inv.companyCode, inv.docKey, inv2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SerialNumberCapture")), 0);
}

} // namespace
