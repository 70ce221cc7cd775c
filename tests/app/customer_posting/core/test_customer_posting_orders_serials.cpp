// Sales-order deliveries of invoices and the serial-numbered units of both kinds.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/messages.h"

#include "errors/error_texts.h"

using namespace posting;

namespace {

DocumentLine ordered(const QString &code, double orderedQty, double supplied, double price)
{
    DocumentLine l = line(code, supplied, price);
    l.ordered = orderedQty;
    recalcLine(l);
    return l;
}

DocumentLine fromOrder(const QString &code, double supplied, const QString &customerOrderNo,
                       const QString &internalOrderNo = QString())
{
    DocumentLine l = line(code, supplied, 10);
    l.salesOrder = SalesOrderSource{customerOrderNo, internalOrderNo};
    return l;
}

} // namespace

class OrdersTest : public PostingTest {
protected:
    void addOrder(const QString &stock, const QString &customer, const QString &orderNo, double qty,
                  const QString &internal = QString(), bool cancelled = false,
                  const QString &branch = QStringLiteral("000"))
    {
        exec("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, CustOrderNumber, "
             "IntOrderNumber, OrderQuantity, Cancelled) VALUES ('00', ?, ?, ?, ?, ?, ?, ?)",
             {branch, stock, customer, orderNo, internal, qty, cancelled});
    }
    QString order(std::int64_t rowid)
    {
        return row("SELECT OrderQuantity, QuantityDelivered, Completed FROM SalesOrders WHERE rowid = ?", {rowid});
    }
};

TEST_F(OrdersTest, TypedBackOrderAddsAnOrderRowThatALaterDeliveryCompletes)
{
    // The quoted price is kept in the home currency: a foreign customer's at the rate (USD at 2).
    struct Case {
        const char *customer;
        const char *row;
    } cases[] = {
            {"C1", "000|A1|C1|PO-7|SO-1|10|4|25|10|4|4|R1|False|2024-04-15"},
            {"F1", "000|A1|F1|PO-7|SO-1|10|4|50|10|4|4|R1|False|2024-04-15"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.customer);
        const QString customer = QString::fromLatin1(k.customer);
        exec("DELETE FROM SalesOrders");
        DocumentModel m = document(DocumentKind::CustomerInvoice, {ordered(QStringLiteral("A1"), 10, 4, 25)}, customer);
        m.header.customerOrderNo = QStringLiteral("PO-7");
        m.header.internalOrderNo = QStringLiteral("SO-1");
        postOk(m);
        EXPECT_EQ(row("SELECT BranchCode, StockCode, CustomerCode, CustOrderNumber, IntOrderNumber, OrderQuantity, "
                      "QuantityDelivered, QuotedPrice, CostPrice, OrderPeriod, DeliveryPeriod, Rep, Completed, "
                      "OrderDate FROM SalesOrders"),
                  QString::fromLatin1(k.row));

        postOk(document(DocumentKind::CustomerInvoice, {fromOrder(QStringLiteral("A1"), 6, QStringLiteral("PO-7"))},
                        customer));
        EXPECT_EQ(row("SELECT OrderQuantity, QuantityDelivered, Completed FROM SalesOrders"),
                  QStringLiteral("10|10|True"));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SalesOrders").toLongLong(), 1);
    }
    expectBooks();
}

TEST_F(OrdersTest, DeliveriesCompleteAnOrderOnceItIsReachedAndOverDeliveryToo)
{
    addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-5"), 5);
    postOk(document(DocumentKind::CustomerInvoice, {fromOrder(QStringLiteral("A1"), 3, QStringLiteral("PO-5"))}));
    EXPECT_EQ(order(1), QStringLiteral("5|3|False"));
    postOk(document(DocumentKind::CustomerInvoice, {fromOrder(QStringLiteral("A1"), 3, QStringLiteral("PO-5"))}));
    EXPECT_EQ(order(1), QStringLiteral("5|6|True"));
    // A float residue short of the ordered quantity still completes it.
    addOrder(QStringLiteral("B1"), QStringLiteral("C1"), QStringLiteral("PO-6"), 0.3);
    postOk(document(DocumentKind::CustomerInvoice, {fromOrder(QStringLiteral("B1"), 0.1, QStringLiteral("PO-6")),
                                                    fromOrder(QStringLiteral("B1"), 0.2, QStringLiteral("PO-6"))}));
    EXPECT_EQ(order(2), QStringLiteral("0.3|0.3|True"));
    expectBooks();
}

TEST_F(OrdersTest, OrderRowsAreMatchedColumnByColumnNotByJoinedText)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, SalesCode) VALUES ('00', '000', 'AB1', 1, "
         "'4000'), ('00', '000', 'AB', 1, '4000')");
    exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'C'), ('00', '000', '1C')");
    addOrder(QStringLiteral("AB"), QStringLiteral("1C"), QString(), 5); // rowid 1: joins as "AB1C" too
    addOrder(QStringLiteral("AB1"), QStringLiteral("C"), QString(), 5); // rowid 2
    addOrder(QStringLiteral("AB1"), QStringLiteral("C"), QString(), 5, QStringLiteral("SO-9"));    // rowid 3
    addOrder(QStringLiteral("AB1"), QStringLiteral("C"), QStringLiteral("X"), 5, QString(), true); // cancelled
    postOk(document(DocumentKind::CustomerInvoice, {fromOrder(QStringLiteral("AB1"), 2, QString())},
                    QStringLiteral("C")));
    EXPECT_EQ(order(1), QStringLiteral("5|0|False"));
    EXPECT_EQ(order(2), QStringLiteral("5|2|False"));
    // The line's internal order number picks its own row.
    postOk(document(DocumentKind::CustomerInvoice,
                    {fromOrder(QStringLiteral("AB1"), 1, QString(), QStringLiteral("SO-9"))}, QStringLiteral("C")));
    EXPECT_EQ(order(3), QStringLiteral("5|1|False"));
    EXPECT_EQ(order(2), QStringLiteral("5|2|False"));
    // A cancelled row is never delivered to.
    const DocumentModel cancelled =
            document(DocumentKind::CustomerInvoice, {fromOrder(QStringLiteral("AB1"), 1, QStringLiteral("X"))},
                     QStringLiteral("C"));
    ASSERT_EQ(check(cancelled).refusal.size(), 1u);
    EXPECT_EQ(check(cancelled).refusal.front().text,
              QStringLiteral("Unable to locate item AB1\n\nwithin sales orders\n\nAborting invoice update."));
}

TEST_F(OrdersTest, ADeliveryGoesToTheOrderRowOfTheLinesOwnStockBranch)
{
    // Item A1 is ordered under one order number at both branches; the row of
    // the other branch is always the older one, so a match that ignored the
    // branch (or took the document's) would find it first.
    struct Case {
        const char *lineBranch;
        const char *otherBranch;
    } cases[] = {
            {"001", "000"}, // the line's stock branch differs from the document's (000)
            {"000", "001"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.lineBranch);
        const QString own = QString::fromLatin1(k.lineBranch);
        exec("DELETE FROM SalesOrders");
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-8"), 5, QString(), false,
                 QString::fromLatin1(k.otherBranch));
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-8"), 5, QString(), false, own);
        DocumentLine l = fromOrder(QStringLiteral("A1"), 2, QStringLiteral("PO-8"));
        l.stockBranch = own;
        postOk(document(DocumentKind::CustomerInvoice, {l}));
        const auto delivered = [this](const char *branch) {
            return row("SELECT QuantityDelivered FROM SalesOrders WHERE BranchCode = ?", {QString::fromLatin1(branch)});
        };
        EXPECT_EQ(delivered(k.lineBranch), QStringLiteral("2"));
        EXPECT_EQ(delivered(k.otherBranch), QStringLiteral("0"));
    }
    expectBooks();
}

TEST_F(OrdersTest, CreditNotesAndNonStockLinesLeaveOrdersAlone)
{
    DocumentLine nonStock = ordered(QStringLiteral("JOB"), 10, 4, 5);
    nonStock.nonStock = true;
    postOk(document(DocumentKind::CustomerInvoice, {nonStock}));
    postOk(document(DocumentKind::CustomerCreditNote, {ordered(QStringLiteral("A1"), 10, 4, 25)}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SalesOrders").toLongLong(), 0);
}

class SerialsTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        setOption("SerialNumberTracking", true);
    }
    void capture(const DocumentModel &m, std::int64_t lineId, const QString &serial, int warranty = 12)
    {
        exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, "
             "WarrantyDurationMonths, DocKey) VALUES ('00', '000', 'S1', ?, ?, ?, ?)",
             {lineWorkReference(lineId), serial, warranty, m.docKey});
    }
};

TEST_F(SerialsTest, InvoicedUnitsLeaveStockAndAReturnedUnitComesBack)
{
    const DocumentModel inv = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 2, 500)});
    capture(inv, inv.lines[0].lineId, QStringLiteral(" SN-1 "));
    capture(inv, inv.lines[0].lineId, QStringLiteral("SN-2"));
    // Another document's capture of the same item is not this one's.
    exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, DocKey) "
         "VALUES ('00', '000', 'S1', 'L1', 'SN-9', 'S2:Invoice:1')");
    const QString doc = postOk(inv);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || InStock || ':' || WarrantyDurationMonths) FROM "
                  "SerialNumbers"),
              QStringLiteral("SN-1:0:12,SN-2:0:12"));
    EXPECT_EQ(row("SELECT COUNT(*), MIN(DocType), MIN(DestinationType), MIN(Destination), MIN(Reference), "
                  "MIN(SalesAccount), MIN(Period) FROM SerialNumberTransactions"),
              QStringLiteral("2|IN|IssueToDebtor|C1|") + doc + QStringLiteral("|4000|4"));
    // This document's capture rows are gone; the other's stays.
    EXPECT_EQ(row("SELECT group_concat(SerialNumber) FROM SerialNumberCapture"), QStringLiteral("SN-9"));

    // The user's next invoice finds no old capture.
    const DocumentModel next = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 1, 500)});
    postOk(next);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberTransactions").toLongLong(), 2);

    // A credit note returning one puts it back in stock. Its register row
    // names branch 001 (where the unit was last kept): a credit note of branch
    // 000 leaves it there.
    exec("UPDATE SerialNumbers SET BranchCode = '001' WHERE SerialNo = 'SN-2'");
    const DocumentModel cn = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("S1"), 1, 500)});
    capture(cn, cn.lines[0].lineId, QStringLiteral("SN-2"));
    const QString credit = postOk(cn);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || BranchCode || ':' || InStock) FROM SerialNumbers"),
              QStringLiteral("SN-1:000:0,SN-2:001:1"));
    // The movement row is the credit note's line, at the line's branch.
    EXPECT_EQ(row("SELECT BranchCode, DocType, DestinationType, Reference FROM SerialNumberTransactions ORDER BY ID "
                  "DESC"),
              QStringLiteral("000|CN|ReceiptDebtor|") + credit);
    expectBooks();
}

TEST_F(SerialsTest, TwoLinesOfOneItemEachApplyOnlyTheirOwnUnits)
{
    const DocumentModel inv = document(DocumentKind::CustomerInvoice,
                                       {line(QStringLiteral("S1"), 2, 500), line(QStringLiteral("S1"), 1, 500)});
    capture(inv, inv.lines[0].lineId, QStringLiteral("SN-1"));
    capture(inv, inv.lines[0].lineId, QStringLiteral("SN-2"));
    capture(inv, inv.lines[1].lineId, QStringLiteral("SN-3"));
    postOk(inv);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberTransactions").toLongLong(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT SerialNo) FROM SerialNumberTransactions").toLongLong(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberCapture").toLongLong(), 0);
}

TEST_F(SerialsTest, BlankCapturedSerialIsAWarningAndIsLeftOut)
{
    const DocumentModel inv = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 2, 500)});
    capture(inv, inv.lines[0].lineId, QStringLiteral("   "));
    capture(inv, inv.lines[0].lineId, QStringLiteral("SN-1"));
    const PostCheck c = check(inv);
    ASSERT_EQ(c.questions.size(), 1u);
    EXPECT_EQ(c.questions.front().key, CustomerDocumentPoster::blankSerialWarningKey(inv.lines[0].lineId));
    EXPECT_EQ(c.questions.front().box.title, QStringLiteral("Blank Serial Number"));
    EXPECT_EQ(c.questions.front().box.text,
              QStringLiteral("The system cannot allow blank serial numbers - this Blank item has not been added to "
                             "the Serial Numbers!\n\nA blank Serial Number has been entered for this item!"));
    EXPECT_TRUE(c.questions.front().stopAnswers.empty());
    postOk(inv);
    EXPECT_EQ(row("SELECT group_concat(SerialNo) FROM SerialNumberTransactions"), QStringLiteral("SN-1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberCapture").toLongLong(), 0);
}

TEST_F(SerialsTest, WithoutTrackingCapturedUnitsAreNotApplied)
{
    setOption("SerialNumberTracking", false);
    const DocumentModel inv = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 1, 500)});
    capture(inv, inv.lines[0].lineId, QStringLiteral("SN-1"));
    postOk(inv);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberTransactions").toLongLong(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumbers").toLongLong(), 0);
}

TEST_F(SerialsTest, AFailedSerialStepIs31004AndRollsBackTheWholeDocument)
{
    exec("CREATE TRIGGER fail_serial BEFORE INSERT ON SerialNumberTransactions BEGIN SELECT RAISE(ABORT, 'refused by "
         "test'); END");
    struct Case {
        DocumentKind kind;
        const char *description;
        const char *title;
        const char *step; // the step the message names: the serial line is the second
    } cases[] = {
            {DocumentKind::CustomerInvoice, "Error updating Serial Numbers from Invoice", "Aborting Invoice Update",
             "Finding ledger accounts\n\n"},
            {DocumentKind::CustomerCreditNote, "Error updating Serial Numbers from Credit Note",
             " Aborting Credit Note Update", "Updating General Ledger \n\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.description);
        const DocumentModel m =
                document(k.kind, {line(QStringLiteral("A1"), 1, 100), line(QStringLiteral("S1"), 1, 500)});
        capture(m, m.lines[1].lineId, QStringLiteral("SN-1"));
        const QString before = dumpAll(*db);
        const PostResult r = post(m);
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->number, 31004);
        EXPECT_EQ(r.error->description, QString::fromLatin1(k.description));
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().title, QString::fromLatin1(k.title));
        EXPECT_EQ(r.refusal.front().text, QString::fromLatin1(k.step) + QStringLiteral("  ") + errorDescription(31004));
        // Nothing of the document stays, the capture rows included.
        EXPECT_EQ(dumpAll(*db), before);
    }
}
