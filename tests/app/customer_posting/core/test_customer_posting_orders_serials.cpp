// Sales-order deliveries of invoices and the serial-numbered units of both kinds.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/messages.h"
#include "invoicing/core/SalesOrderLoader.h"
#include "serials/core/CustomerUnits.h"
#include "serials/core/SerialRegister.h"
#include "stock/core/MovementPoster.h"

#include "db/statement.h"
#include "errors/error_texts.h"
#include "value/format.h"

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
    // The orders window's row of an order line, as read when the order was called up.
    OrderDisplayRow shownRow(std::int64_t rowid, const char *quotedPrice)
    {
        OrderDisplayRow r;
        r.orderLineId = rowid;
        Statement s(*db, QStringLiteral("SELECT BranchCode, CustomerCode, StockCode, IFNULL(CustOrderNumber, ''), "
                                        "IFNULL(IntOrderNumber, ''), OrderQuantity, QuantityDelivered FROM SalesOrders "
                                        "WHERE rowid = ?"));
        s.bindAll({rowid});
        EXPECT_TRUE(s.step());
        r.branchCode = s.readText(0);
        r.customerCode = s.readText(1);
        r.stockCode = s.readText(2);
        r.customerOrderNo = s.readText(3);
        r.internalOrderNo = s.readText(4);
        r.orderQuantity = s.readDouble(5);
        r.delivered = s.readDouble(6);
        r.quotedPrice = cur(quotedPrice);
        r.itemVat = 14;
        return r;
    }
    QString order(std::int64_t rowid)
    {
        return row("SELECT OrderQuantity, QuantityDelivered, Completed FROM SalesOrders WHERE rowid = ?", {rowid});
    }
    // A summarised item, SHIRT1 (20 in stock), whose lines are typed as its
    // code followed by their attributes ("SHIRT1-RED-L").
    void addSummarisedShirt()
    {
        exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, SalesCode, QtyInStock, Summarise) VALUES "
             "('00', '000', 'SHIRT1', 7, '4000', 20, 1)");
    }
    // Checks and posts a document in the summary mode; true when it posted.
    bool postInSummaryMode(const DocumentModel &m)
    {
        CustomerDocumentPoster::Options semi;
        semi.semiColSizeMode = true;
        CustomerDocumentPoster poster(db, semi);
        EXPECT_FALSE(poster.check(m).refused());
        const PostResult r = poster.post(m, {}, std::nullopt, std::nullopt);
        if (!r.refusal.empty()) ADD_FAILURE() << r.refusal.front().text.toStdString();
        return r.posted();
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

// An invoice line takes a description of any length, and so does the order
// row its back order writes: a line of more than 50 characters posts whole
// (it was refused "field too small" by the narrower order row).
TEST_F(OrdersTest, ABackOrderKeepsAnInvoiceLinesLongDescriptionWhole)
{
    const QString description = QStringLiteral("Bracket, galvanised, 40 x 40 mm, with four M8 bolts, nuts and washers "
                                               "(pack of 12)");
    ASSERT_GT(description.size(), 50);
    DocumentLine l = ordered(QStringLiteral("A1"), 10, 4, 25);
    l.description = description;
    DocumentModel m = document(DocumentKind::CustomerInvoice, {l});
    m.header.internalOrderNo = QStringLiteral("SO-9");
    postOk(m);
    EXPECT_EQ(row("SELECT Description, OrderQuantity, QuantityDelivered FROM SalesOrders"),
              description + QStringLiteral("|10|4"));
    EXPECT_EQ(row("SELECT Description FROM InvoiceHistItems WHERE Code = 'A1'"), description);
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

// An order with several lines of one item, invoiced as the invoice form loads
// it (every open line, by stock code) in deliveries of part quantities: each
// invoice line delivers to the order line it was loaded from, so a line is
// completed exactly when its own quantity is delivered and stays open until then.
TEST_F(OrdersTest, EachLoadedLineDeliversToItsOwnOrderLine)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, double>> order; // the order's lines in row order: item, quantity
        // Per invoice: the quantity supplied of each line loaded, in the load's
        // order (by stock code, then row); a 0 takes the line off the invoice.
        std::vector<std::vector<double>> invoices;
        // After each invoice: each order line's "delivered|completed", in row order.
        std::vector<const char *> after;
    } cases[] = {
            {"two lines of one item, whole", {{"A1", 1}, {"A1", 2}}, {{1, 2}}, {"1|True,2|True"}},
            {"two lines of one item, the second in two deliveries",
             {{"A1", 1}, {"A1", 2}},
             {{1, 1}, {1}},
             {"1|True,1|False", "1|True,2|True"}},
            {"the first line short, the second whole",
             {{"A1", 3}, {"A1", 2}},
             {{1, 2}, {2}},
             {"1|False,2|True", "3|True,2|True"}},
            {"three lines of one item among another item, part deliveries",
             {{"A1", 5}, {"A1", 3}, {"B1", 2}, {"A1", 4}},
             {{2, 3, 1, 0}, {3, 3, 2}},
             {"2|False,3|True,0|False,1|False", "5|True,3|True,2|True,4|True"}},
            {"a line left off the first invoice",
             {{"B1", 2}, {"B1", 2}},
             {{0, 2}, {2}},
             {"0|False,2|True", "2|True,2|True"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM SalesOrders");
        for (const auto &[stock, qty] : k.order)
            addOrder(QString::fromLatin1(stock), QStringLiteral("C1"), QStringLiteral("PO-1"), qty,
                     QStringLiteral("SO-1"));
        ASSERT_EQ(k.invoices.size(), k.after.size());
        for (std::size_t i = 0; i < k.invoices.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const std::vector<DocumentLine> loaded = loadSalesOrderLines(
                    *db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-1"), QStringLiteral("SO-1")},
                    14);
            ASSERT_EQ(loaded.size(), k.invoices[i].size());
            std::vector<DocumentLine> lines;
            for (std::size_t j = 0; j < loaded.size(); ++j) {
                if (k.invoices[i][j] == 0) continue;
                DocumentLine l = loaded[j];
                l.supplied = k.invoices[i][j];
                recalcLine(l);
                lines.push_back(l);
            }
            postOk(document(DocumentKind::CustomerInvoice, lines));
            EXPECT_EQ(row("SELECT group_concat(d, ',') FROM (SELECT printf('%g', QuantityDelivered) || '|' || "
                          "CASE Completed WHEN 0 THEN 'False' ELSE 'True' END AS d FROM SalesOrders ORDER BY rowid)"),
                      QString::fromLatin1(k.after[i]));
        }
    }
    expectBooks();
}

// The orders display's Invoice offers what is open when the invoice is made,
// read again from the order lines: an invoice made from the same display, or
// another clerk's, is not offered a second time.
TEST_F(OrdersTest, TheDisplaysInvoiceOffersWhatIsOpenWhenItIsMade)
{
    addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-3"), 4, QStringLiteral("SO-3")); // 1
    addOrder(QStringLiteral("B1"), QStringLiteral("C1"), QStringLiteral("PO-3"), 6, QStringLiteral("SO-3")); // 2
    addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-3"), 2, QStringLiteral("SO-3")); // 3
    addOrder(QStringLiteral("B1"), QStringLiteral("C1"), QStringLiteral("PO-3"), 5, QStringLiteral("SO-3")); // 4
    // The display's rows as read when the order was called up: nothing delivered.
    std::vector<OrderDisplayRow> shown;
    for (std::int64_t id = 1; id <= 4; ++id) shown.push_back(shownRow(id, "10"));
    // Invoiced from the display: "stock code:supplied" of the lines offered.
    const auto invoiceFromDisplay = [&](std::vector<double> supplied) {
        std::vector<DocumentLine> lines =
                linesFromOrderDisplay(openOrderDisplayRows(*db, QStringLiteral("00"), shown), 14);
        QStringList offered;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            offered << lines[i].code + u':' + QString::number(lines[i].supplied);
            if (i < supplied.size()) lines[i].supplied = supplied[i];
            recalcLine(lines[i]);
        }
        if (!lines.empty()) postOk(document(DocumentKind::CustomerInvoice, lines));
        return offered.join(u',');
    };
    // Another clerk cancels line 3 and completes line 4 meanwhile.
    exec("UPDATE SalesOrders SET Cancelled = 1 WHERE rowid = 3");
    exec("UPDATE SalesOrders SET Completed = 1 WHERE rowid = 4");
    EXPECT_EQ(invoiceFromDisplay({4, 3}), QStringLiteral("A1:4,B1:6"));
    // Invoice pressed again in the same display: only line 2's 3 are open.
    EXPECT_EQ(invoiceFromDisplay({}), QStringLiteral("B1:3"));
    EXPECT_EQ(invoiceFromDisplay({}), QString());
    EXPECT_EQ(row("SELECT group_concat(d, ',') FROM (SELECT printf('%g', QuantityDelivered) || '|' || "
                  "CASE Completed WHEN 0 THEN 'False' ELSE 'True' END AS d FROM SalesOrders ORDER BY rowid)"),
              QStringLiteral("4|True,6|True,0|False,0|True"));
    // Stock went out once: 4 of A1 (100 on hand), 6 of B1 (50 on hand).
    EXPECT_EQ(row("SELECT group_concat(QtyInStock, ',') FROM (SELECT QtyInStock FROM StockMast WHERE "
                  "BranchCode = '000' AND Code IN ('A1', 'B1') ORDER BY Code)"),
              QStringLiteral("96.0,44.0"));
    expectBooks();
}

// A line loaded from the order keeps the row of its own order line only while
// that row is still a line of the order it was loaded from: cancelled by
// another clerk since, or a row of the same item under another internal order
// number, it is passed over and the numbers find the order line.
TEST_F(OrdersTest, ALoadedLineWhoseOwnRowNoLongerFitsIsDeliveredByTheNumbers)
{
    struct Case {
        const char *name;
        const char *change; // what happens to the line's own row (rowid 1) after the load
        const char *after;  // each row's "delivered|cancelled", in row order
    } cases[] = {
            {"own row cancelled", "UPDATE SalesOrders SET Cancelled = 1 WHERE rowid = 1", "0|1,2|0"},
            {"own row now of another internal order", "UPDATE SalesOrders SET IntOrderNumber = 'SO-8' WHERE rowid = 1",
             "0|0,2|0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM SalesOrders");
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-4"), 5, QStringLiteral("SO-4"));
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-4"), 5, QStringLiteral("SO-4"));
        std::vector<DocumentLine> loaded = loadSalesOrderLines(
                *db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-4"), QStringLiteral("SO-4")}, 14);
        ASSERT_EQ(loaded.size(), 2u);
        ASSERT_EQ(loaded[0].salesOrder->orderLineId, 1);
        exec(QString::fromLatin1(k.change));
        loaded[0].supplied = 2;
        recalcLine(loaded[0]);
        postOk(document(DocumentKind::CustomerInvoice, {loaded[0]}));
        EXPECT_EQ(row("SELECT group_concat(d, ',') FROM (SELECT printf('%g', QuantityDelivered) || '|' || "
                      "Cancelled AS d FROM SalesOrders ORDER BY rowid)"),
                  QString::fromLatin1(k.after));
    }
    expectBooks();
}

// Two clerks invoice one order (two connections to the file): clerk A loads
// the order onto an invoice and has it checked; clerk B then invoices from the
// same order; A posts. Where less is open on an order line than A delivers
// (up to what A was offered), A's posting is refused naming the order line and
// writes nothing; what A delivers still open (the order raised, or A supplying
// no more than is left), or more typed than offered, posts.
TEST_F(OrdersTest, AnInvoiceOfAnOrderLineDeliveredMeanwhileIsRefusedAndWritesNothing)
{
    const auto deliveries = [this] {
        return row("SELECT group_concat(d, ',') FROM (SELECT printf('%g', OrderQuantity) || '/' || "
                   "printf('%g', QuantityDelivered) || '|' || CASE Completed WHEN 0 THEN 'False' ELSE 'True' END "
                   "AS d FROM SalesOrders ORDER BY rowid)");
    };
    const SalesOrderSelection order{QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-1"),
                                    QStringLiteral("SO-1")};
    struct Case {
        const char *name;
        // Clerk B's part, on B's own connection: "invoice" posts B's own load
        // of the order with these quantities supplied (0 leaves a line off),
        // "raise" sets the second line's OrderQuantity to the value.
        const char *clerkB;
        std::vector<double> quantities;
        std::vector<double> typedByA; // A's supplied quantities; empty: as offered
        const char *refusal;          // "" when A's invoice posts
        const char *after;            // each order line's "ordered/delivered|completed"
    } cases[] = {
            {"no second clerk", "", {}, {}, "", "1/1|True,2/2|True"},
            {"B invoices the whole order",
             "invoice",
             {1, 2},
             {},
             "Sales order SO-1 (customer order PO-1), item A1: 1 was open when it was put on this invoice, 0 is open "
             "now. Another invoice has delivered against it since; call the order up again to invoice what is open "
             "now.\n\nAborting invoice update.",
             "1/1|True,2/2|True"},
            {"B invoices one of the second line's two",
             "invoice",
             {0, 1},
             {},
             "Sales order SO-1 (customer order PO-1), item A1: 2 was open when it was put on this invoice, 1 is open "
             "now. Another invoice has delivered against it since; call the order up again to invoice what is open "
             "now.\n\nAborting invoice update.",
             "1/0|False,2/1|False"},
            // What A delivers is still open: A posts though less is open than
            // A was offered.
            {"B invoices one of the second line's two, A the one left",
             "invoice",
             {0, 1},
             {1, 1},
             "",
             "1/1|True,2/2|True"},
            {"B raises the second line to 5", "raise", {5}, {}, "", "1/1|True,5/2|False"},
            {"A types past the order", "", {}, {1, 3}, "", "1/1|True,2/3|True"},
    };
    auto clerkB = openCompany(tempDir());
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM SalesOrders");
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-1"), 1, QStringLiteral("SO-1"));
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-1"), 2, QStringLiteral("SO-1"));

        // Clerk A's invoice: both lines offered (1 and 2), checked.
        std::vector<DocumentLine> linesA = loadSalesOrderLines(*db, order, 14);
        ASSERT_EQ(linesA.size(), 2u);
        for (std::size_t i = 0; i < k.typedByA.size(); ++i) {
            linesA[i].supplied = k.typedByA[i];
            recalcLine(linesA[i]);
        }
        const DocumentModel invoiceA = document(DocumentKind::CustomerInvoice, linesA);
        ASSERT_FALSE(check(invoiceA).refused());

        // Clerk B, meanwhile.
        const QString partB = QString::fromLatin1(k.clerkB);
        if (partB == u"invoice") {
            std::vector<DocumentLine> linesB;
            const std::vector<DocumentLine> loaded = loadSalesOrderLines(*clerkB, order, 14);
            ASSERT_EQ(loaded.size(), k.quantities.size());
            for (std::size_t i = 0; i < loaded.size(); ++i) {
                if (k.quantities[i] == 0) continue;
                DocumentLine l = loaded[i];
                l.supplied = k.quantities[i];
                recalcLine(l);
                linesB.push_back(l);
            }
            CustomerDocumentPoster posterB(clerkB);
            const DocumentModel invoiceB = document(DocumentKind::CustomerInvoice, linesB);
            ASSERT_FALSE(posterB.check(invoiceB).refused());
            ASSERT_TRUE(posterB.post(invoiceB, {}, std::nullopt, std::nullopt).posted());
        } else if (partB == u"raise") {
            clerkB->execute(QStringLiteral("UPDATE SalesOrders SET OrderQuantity = ? WHERE rowid = 2"),
                            {k.quantities.front()});
        }

        const QString before = dumpAll(*db);
        const QString refusal = QString::fromLatin1(k.refusal);
        if (refusal.isEmpty()) {
            postOk(invoiceA);
        } else {
            const PostResult r = post(invoiceA);
            EXPECT_FALSE(r.posted());
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal.front().title, QStringLiteral("Aborting Invoice Update"));
            EXPECT_EQ(r.refusal.front().text, refusal);
            EXPECT_EQ(dumpAll(*db), before);
            // Checked again, the invoice is refused before anything is asked.
            ASSERT_EQ(check(invoiceA).refusal.size(), 1u);
            EXPECT_EQ(check(invoiceA).refusal.front().text, refusal);
        }
        EXPECT_EQ(deliveries(), QString::fromLatin1(k.after));
        expectBooks();
    }
}

// SalesOrders has no key of its own, and SQLite hands a deleted last row's
// rowid to the next row inserted. An order line deleted after it was put on
// an invoice (or shown in the orders window), its rowid then taken by a line
// of another customer or of another order of the same customer, is neither
// offered by the window's Invoice nor delivered to by the posting: the other
// line is left as it was.
TEST_F(OrdersTest, AnOrderLinesRowidTakenByAnotherLineIsNeitherOfferedNorDeliveredTo)
{
    struct Case {
        const char *name;
        const char *internal; // the internal order number of the line put on the invoice
        const char *customer; // the line that takes its rowid: customer and internal order number
        const char *otherInternal;
    } cases[] = {
            {"another customer's line", "SO-1", "F1", "SO-1"},
            {"the same customer's line of another order", "", "C1", "SO-7"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec("DELETE FROM SalesOrders");
        const QString internal = QString::fromLatin1(k.internal);
        addOrder(QStringLiteral("B1"), QStringLiteral("C1"), QStringLiteral("PO-2"), 3, QStringLiteral("SO-2")); // 1
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-1"), 4, internal);               // 2
        const std::vector<DocumentLine> loaded = loadSalesOrderLines(
                *db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-1"), internal}, 14);
        ASSERT_EQ(loaded.size(), 1u);
        ASSERT_EQ(loaded.front().salesOrder->orderLineId, 2);
        const OrderDisplayRow shown = shownRow(2, "4");
        ASSERT_EQ(openOrderDisplayRows(*db, QStringLiteral("00"), {shown}).size(), 1u);

        // The line is deleted; the other line, of the same item and customer
        // order number, takes its rowid.
        exec("DELETE FROM SalesOrders WHERE rowid = 2");
        addOrder(QStringLiteral("A1"), QString::fromLatin1(k.customer), QStringLiteral("PO-1"), 51,
                 QString::fromLatin1(k.otherInternal));
        ASSERT_EQ(scalar("SELECT MAX(rowid) FROM SalesOrders").toLongLong(), 2);

        EXPECT_TRUE(openOrderDisplayRows(*db, QStringLiteral("00"), {shown}).empty());
        const QString before = dumpAll(*db);
        const PostResult r = post(document(DocumentKind::CustomerInvoice, loaded));
        EXPECT_FALSE(r.posted());
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text,
                  QStringLiteral("Unable to locate item A1\n\nwithin sales orders\n\nAborting invoice update."));
        EXPECT_EQ(dumpAll(*db), before);
        EXPECT_EQ(row("SELECT OrderQuantity, QuantityDelivered, Completed FROM SalesOrders WHERE rowid = 2"),
                  QStringLiteral("51|0|False"));
    }
    expectBooks();
}

// A typed line adds an order row only when more is ordered than supplied: as
// much supplied, more supplied, or a blank "Ordered" column adds none; the row
// of a back order typed with the representative box blank holds an empty
// text, not a blank.
TEST_F(OrdersTest, OnlyALineOrderedBeyondWhatItSuppliesAddsAnOrderRow)
{
    const struct {
        const char *what;
        double ordered, supplied;
        const char *rows; // Rep|OrderQuantity|QuantityDelivered of the rows added
    } cases[] = {
            {"as much supplied", 4, 4, ""},
            {"more supplied", 3, 4, ""},
            {"blank ordered column", 0, 4, ""},
            {"nothing supplied yet", 5, 0, "|5|0"},
            {"a back order", 10, 4, "|10|4"},
            // Goods taken back on an invoice are no order of the customer's.
            {"a return, nothing ordered", 0, -2, ""},
            {"a return, something ordered", 3, -2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM SalesOrders");
        DocumentModel m =
                document(DocumentKind::CustomerInvoice, {ordered(QStringLiteral("A1"), c.ordered, c.supplied, 25)});
        m.header.rep = QStringLiteral("   ");
        postOk(m);
        QStringList rows;
        Statement st(*db, QStringLiteral("SELECT Rep, OrderQuantity, QuantityDelivered, typeof(Rep) FROM SalesOrders"));
        while (st.step()) {
            EXPECT_EQ(st.readText(3), QStringLiteral("text"));
            rows << st.readText(0) + u'|' + QString::number(st.readDouble(1)) + u'|' +
                            QString::number(st.readDouble(2));
        }
        EXPECT_EQ(rows.join(u';'), QString::fromLatin1(c.rows));
        // Nothing is left on order for the next invoice to offer.
        if (!*c.rows) {
            EXPECT_TRUE(loadSalesOrderLines(*db, {QStringLiteral("00"), QStringLiteral("C1"), {}, {}}, 14).empty());
        }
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

// A write to the orders that fails names the order step it was in, as a plain
// text without the line breaks of the other steps, and the invoice leaves the
// file as it was (the lines before it included).
TEST_F(OrdersTest, AFailedOrderWriteNamesItsStepAndLeavesTheFileAsItWas)
{
    addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-5"), 5);
    const struct {
        const char *name;
        const char *trigger;
        const char *step;
        bool oldOrder;
    } cases[] = {
            {"old order", "BEFORE UPDATE ON SalesOrders", "Updating Customers Orders - old order", true},
            {"new order", "BEFORE INSERT ON SalesOrders", "Updating Customers Orders - new order", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        exec(QStringLiteral("CREATE TRIGGER fail_order %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                     .arg(QString::fromLatin1(k.trigger)));
        const std::vector<DocumentLine> lines = {line(QStringLiteral("B1"), 1, 20),
                                                 k.oldOrder ? fromOrder(QStringLiteral("A1"), 3, QStringLiteral("PO-5"))
                                                            : ordered(QStringLiteral("A1"), 10, 4, 25)};
        const QString before = dumpAll(*db);
        const PostResult r = post(document(DocumentKind::CustomerInvoice, lines));
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text,
                  QString::fromLatin1(k.step) + QStringLiteral("  ") + errorDescription(r.error->number));
        EXPECT_EQ(dumpAll(*db), before);
        exec("DROP TRIGGER fail_order");
    }
    expectBooks();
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

    // A credit note returning one puts it back in stock, at the branch whose
    // stock the credit note raises: its register row named branch 001 (where
    // the unit was last kept), and it is now at 000, where it can be sold again.
    exec("UPDATE SerialNumbers SET BranchCode = '001' WHERE SerialNo = 'SN-2'");
    const DocumentModel cn = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("S1"), 1, 500)});
    capture(cn, cn.lines[0].lineId, QStringLiteral("SN-2"));
    const QString credit = postOk(cn);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || BranchCode || ':' || InStock) FROM SerialNumbers"),
              QStringLiteral("SN-1:000:0,SN-2:000:1"));
    // The movement row is the credit note's line, at the line's branch.
    EXPECT_EQ(row("SELECT BranchCode, DocType, DestinationType, Reference FROM SerialNumberTransactions ORDER BY ID "
                  "DESC"),
              QStringLiteral("000|CN|ReceiptDebtor|") + credit);
    expectBooks();
}

// Two clerks capture the same unit; the second clerk, on a connection of their
// own, posts first. The first clerk's document then finds the unit no longer
// where the capture found it and posts nothing: the unit, its quantity and
// its cost move once.
TEST_F(SerialsTest, AUnitMovedByAnotherClerkSinceItWasCapturedRefusesTheWholeDocument)
{
    struct Case {
        const char *name;
        DocumentKind kind;
        int inStock; // the unit when both clerks capture it
        const char *description;
    } cases[] = {
            {"invoice", DocumentKind::CustomerInvoice, 1,
             "Error updating Serial Numbers from Invoice\nSerial Number SN-1 of item S1 is no longer in stock - it "
             "has been issued since it was captured."},
            {"credit note", DocumentKind::CustomerCreditNote, 0,
             "Error updating Serial Numbers from Credit Note\nSerial Number SN-1 of item S1 is already in stock - it "
             "has been received since it was captured."},
    };
    auto clerkB = openCompany(tempDir());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM SerialNumbers");
        exec("DELETE FROM SerialNumberCapture");
        exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES ('00', "
             "'000', 'S1', 'SN-1', ?)",
             {c.inStock});
        const DocumentModel mine =
                document(c.kind, {line(QStringLiteral("A1"), 1, 100), line(QStringLiteral("S1"), 1, 500)});
        capture(mine, mine.lines[1].lineId, QStringLiteral("SN-1"));
        DocumentModel theirs = document(c.kind, {line(QStringLiteral("S1"), 1, 500)});
        theirs.docKey = QStringLiteral("S2:Invoice:1");
        capture(theirs, theirs.lines[0].lineId, QStringLiteral("SN-1"));
        CustomerDocumentPoster posterB(clerkB);
        ASSERT_TRUE(posterB.post(theirs, {}, std::nullopt, std::nullopt).posted());

        const QString before = dumpAll(*db);
        const PostResult r = post(mine);
        EXPECT_FALSE(r.posted());
        EXPECT_EQ(r.error ? r.error->number : 0, 31004);
        EXPECT_EQ(r.error ? r.error->description : QString(), QString::fromLatin1(c.description));
        EXPECT_EQ(dumpAll(*db), before);
        EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || InStock) FROM SerialNumbers"),
                  QStringLiteral("SN-1:") + QString::number(1 - c.inStock));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberTransactions WHERE SerialNo = 'SN-1'").toLongLong(), 1);
        expectBooks();
        exec("DELETE FROM SerialNumberTransactions");
    }
}

// A unit registered with its branch typed short ("1") stands at branch 001:
// an invoice of 001 issues it and a credit note of 001 puts it back there. Captured on a second invoice of 001, it is then transferred to
// branch 000 by another clerk: the invoice is refused and writes nothing, so
// 001 is not charged with a unit that 000 now holds.
TEST_F(SerialsTest, AUnitRegisteredAtAShortBranchCodeIsSoldFromAndCreditedToTheBranchItNames)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, PurchaseCode, "
         "QtyInStock, SerialNumber) VALUES ('00', '001', 'S1', 'Serial item', 100, '4000', '5000', 3, 1)");
    setOption("SerialNumberTracking", true, QStringLiteral("001"));
    takeBooks();
    SerialUnitEntry unit;
    unit.serial = QStringLiteral("SN-7");
    unit.company = QStringLiteral("00");
    unit.branch = QStringLiteral("1");
    unit.stockCode = QStringLiteral("S1");
    unit.description = QStringLiteral("Serial item");
    unit.dateText = vb::Format(Variant(vb::Date(2024, 1, 31)), "Short Date");
    unit.periodText = QStringLiteral("12");
    unit.intervalText = QStringLiteral("6");
    unit.inStock = true;
    ASSERT_TRUE(saveSerialUnit(*db, unit).saved);

    const auto captureAt001 = [this](const DocumentModel &m) {
        exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, DocKey) "
             "VALUES ('00', '001', 'S1', ?, 'SN-7', ?)",
             {lineWorkReference(m.lines[0].lineId), m.docKey});
    };
    const auto of001 = [](DocumentKind kind) {
        DocumentLine l = line(QStringLiteral("S1"), 1, 500);
        l.stockBranch = QStringLiteral("001");
        return document(kind, {l}, QStringLiteral("C2"), QStringLiteral("001"));
    };
    const DocumentModel inv = of001(DocumentKind::CustomerInvoice);
    captureAt001(inv);
    const QString invoice = postOk(inv);
    const DocumentModel cn = of001(DocumentKind::CustomerCreditNote);
    captureAt001(cn);
    const QString credit = postOk(cn);
    EXPECT_EQ(row("SELECT BranchCode, InStock + 0 FROM SerialNumbers"), QStringLiteral("001|1"));
    EXPECT_EQ(row("SELECT group_concat(BranchCode || ' ' || DocType || ' ' || Reference, ', ') FROM (SELECT * FROM "
                  "SerialNumberTransactions ORDER BY ID)"),
              QStringLiteral("001 IN ") + invoice + QStringLiteral(", 001 CN ") + credit);
    EXPECT_EQ(row("SELECT group_concat(BranchCode || ' ' || QtyInStock, ', ') FROM (SELECT * FROM StockMast WHERE "
                  "Code = 'S1' ORDER BY BranchCode)"),
              QStringLiteral("000 5.0, 001 3.0"));
    expectBooks();

    // Captured on the next invoice of 001; another clerk transfers it to 000.
    const DocumentModel again = of001(DocumentKind::CustomerInvoice);
    captureAt001(again);
    auto clerkB = openCompany(tempDir());
    StockMovement transfer;
    transfer.kind = MovementKind::Issue;
    transfer.docKey = QStringLiteral("Transfers#1");
    transfer.header.company = QStringLiteral("00");
    transfer.header.branch = QStringLiteral("001");
    transfer.header.toBranch = QStringLiteral("000");
    transfer.header.reference = QStringLiteral("TR1");
    transfer.header.date = vb::Date(2024, 4, 10);
    transfer.header.mode = StockMovementMode::Transfer;
    transfer.header.user = QStringLiteral("anna");
    transfer.header.moveSerials = true;
    MovementLine moved;
    moved.lineId = 1;
    moved.stockCode = QStringLiteral("S1");
    moved.quantity = 1;
    transfer.lines = {moved};
    clerkB->execute(QStringLiteral("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, "
                                   "SerialNumber, DocKey) VALUES ('00', '001', 'S1', ?, 'SN-7', ?)"),
                    {serialCaptureReference(moved.lineId), transfer.docKey});
    ASSERT_TRUE(MovementPoster(*clerkB).post(transfer).posted());
    EXPECT_EQ(row("SELECT BranchCode, InStock + 0 FROM SerialNumbers"), QStringLiteral("000|1"));

    const QString before = dumpAll(*db);
    const PostResult r = post(again);
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(r.error ? r.error->number : 0, 31004);
    EXPECT_EQ(r.error ? r.error->description : QString(),
              QStringLiteral("Error updating Serial Numbers from Invoice\nSerial Number SN-7 of item S1 is no longer "
                             "at branch 001 - it has been moved since it was captured."));
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(row("SELECT group_concat(BranchCode || ' ' || QtyInStock, ', ') FROM (SELECT * FROM StockMast WHERE "
                  "Code = 'S1' ORDER BY BranchCode)"),
              QStringLiteral("000 6.0, 001 2.0"));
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
        bool serialFirst; // the serial-numbered line is the first (else the second)
        const char *step; // the step the message names
    } cases[] = {
            {DocumentKind::CustomerInvoice, "Error updating Serial Numbers from Invoice", "Aborting Invoice Update",
             false, "Finding ledger accounts\n\n"},
            {DocumentKind::CustomerInvoice, "Error updating Serial Numbers from Invoice", "Aborting Invoice Update",
             true, "Finding ledger accounts\n\n"},
            {DocumentKind::CustomerCreditNote, "Error updating Serial Numbers from Credit Note",
             " Aborting Credit Note Update", false, "Updating General Ledger \n\n"},
            // A credit note's first line is still in its line records' step.
            {DocumentKind::CustomerCreditNote, "Error updating Serial Numbers from Credit Note",
             " Aborting Credit Note Update", true, "Appending Credit Note items to saved invoices - line items\n\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.description);
        SCOPED_TRACE(k.serialFirst ? "serial line first" : "serial line second");
        const DocumentModel m =
                k.serialFirst
                        ? document(k.kind, {line(QStringLiteral("S1"), 1, 500), line(QStringLiteral("A1"), 1, 100)})
                        : document(k.kind, {line(QStringLiteral("A1"), 1, 100), line(QStringLiteral("S1"), 1, 500)});
        capture(m, m.lines[k.serialFirst ? 0 : 1].lineId, QStringLiteral("SN-1"));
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

// With tracking on, the serial-number files are opened with the rest, once the
// branch's row has said so and under the last opening step: a file that
// cannot be opened ends the posting there, before anything is written, with
// the engine's own error. Without tracking they are not opened at all.
TEST_F(SerialsTest, ASerialFileThatCannotBeOpenedEndsThePostingWhereTheFilesAreOpened)
{
    // The history file holds tables of the same names: without it the name is
    // left to the company file alone.
    exec("DETACH DATABASE hist1");
    for (const char *table : {"SerialNumbers", "SerialNumberTransactions", "SerialNumberCapture"}) {
        SCOPED_TRACE(table);
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QString::fromLatin1(table)));
        for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
            SCOPED_TRACE(kind == DocumentKind::CustomerCreditNote ? "credit note" : "invoice");
            const DocumentModel m = document(kind, {line(QStringLiteral("A1"), 1, 100)});
            const QString before = dumpAll(*db);
            PostCheck c;
            EXPECT_NO_THROW(c = check(m));
            ASSERT_TRUE(c.error);
            EXPECT_EQ(c.error->number, 3078);
            ASSERT_EQ(c.refusal.size(), 1u);
            EXPECT_EQ(c.refusal.front().text,
                      QStringLiteral("Opening foreign exchange file\n\n  ") + errorDescription(c.error->number));
            EXPECT_EQ(dumpAll(*db), before);

            setOption("SerialNumberTracking", false);
            EXPECT_FALSE(check(m).refused());
            setOption("SerialNumberTracking", true);
        }
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QString::fromLatin1(table)));
    }
}

TEST_F(SerialsTest, UnitsCapturedUnderTheLinesOwnCodeAndBranchAreRecordedAgainstThePostedItem)
{
    // The document window captures a line's units under the line's code and
    // stock branch. The posting's item can be another record: a summarised
    // line's item is the first six characters of its code, and a credit note
    // takes the goods back into the customer's branch whatever stock branch
    // the line was picked from.
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock, "
         "SerialNumber) VALUES ('00', '000', 'LENS01', 'Lens', 10, '4000', 20, 1)");
    takeBooks();
    struct Case {
        const char *name;
        DocumentKind kind;
        const char *code;
        const char *stockBranch;
        bool summarise;
        const char *recorded; // the register's row: stock code, branch, in stock
    } cases[] = {
            {"summarised line", DocumentKind::CustomerInvoice, "LENS01UVAR", "000", true, "LENS01|000|False"},
            {"credit note picked at another branch", DocumentKind::CustomerCreditNote, "S1", "001", false,
             "S1|000|True"},
    };
    CustomerDocumentPoster::Options semi;
    semi.semiColSizeMode = true;
    CustomerDocumentPoster poster(db, semi);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM SerialNumbers");
        exec("DELETE FROM SerialNumberTransactions");
        DocumentLine l = line(QString::fromLatin1(c.code), 1, 50, 0, 14, QString::fromLatin1(c.stockBranch));
        l.summarise = c.summarise;
        const DocumentModel m = document(c.kind, {l});
        exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, DocKey) "
             "VALUES ('00', ?, ?, ?, 'SN-7', ?)",
             {QString::fromLatin1(c.stockBranch), QString::fromLatin1(c.code), lineWorkReference(m.lines[0].lineId),
              m.docKey});
        ASSERT_FALSE(poster.check(m).refused());
        const PostResult r = poster.post(m, {}, std::nullopt, std::nullopt);
        ASSERT_TRUE(r.posted());
        EXPECT_EQ(row("SELECT StockCode, BranchCode, InStock FROM SerialNumbers WHERE SerialNo = 'SN-7'"),
                  QString::fromLatin1(c.recorded));
        EXPECT_EQ(row("SELECT COUNT(*), MIN(Reference) FROM SerialNumberTransactions"),
                  QStringLiteral("1|") + r.outcome->number);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberCapture").toLongLong(), 0);
        // The stock movement names the item its units were recorded against,
        // so the movement's serial numbers are found from it.
        EXPECT_EQ(text("SELECT StockCode FROM Issues WHERE Reference = ?", {r.outcome->number}),
                  text("SELECT StockCode FROM SerialNumberTransactions"));
    }
    expectBooks();
}

// A unit received under one item and corrected in the register to another is
// sold and taken back under the corrected code: one register row moves out of
// stock and back, its whole trail under that code, at the customer meanwhile,
// and the corrected item's quantity moves with the documents.
TEST_F(SerialsTest, AUnitWhoseCodeWasCorrectedIsSoldAndTakenBackUnderItsNewCode)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock, "
         "SerialNumber) VALUES ('00', '000', 'S2', 'Serial item Mk2', 80, '4000', 3, 1)");
    exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date], InStock) VALUES "
         "('00', '000', 'S1', 'Serial item', 'SN-7', '2024-01-31', 1)");
    exec("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, [Date], "
         "Reference, DocType, DestinationType) VALUES ('00', '000', 'SN-7', 'S1', 'V1', '2024-01-31', 'GRN1', 'IS', "
         "'ReceiptCreditor')");
    takeBooks();
    SerialUnitEntry e;
    e.loadedId = scalar("SELECT ID FROM SerialNumbers").toLongLong();
    e.serial = "SN-7";
    e.company = "00";
    e.branch = "000";
    e.stockCode = "S2";
    e.description = "Serial item Mk2";
    e.dateText = "1/31/2024";
    e.periodText = "12";
    e.intervalText = "0";
    e.budgetText = "0";
    e.inStock = true;
    e.loadedInStock = true;
    e.loadedBranch = "000";
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);

    const auto postUnit = [this](DocumentKind kind) {
        const DocumentModel m = document(kind, {line(QStringLiteral("S2"), 1, 500)});
        exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, DocKey) "
             "VALUES ('00', '000', 'S2', ?, 'SN-7', ?)",
             {lineWorkReference(m.lines[0].lineId), m.docKey});
        return postOk(m);
    };
    const auto unitAt = [this] {
        return row("SELECT s.StockCode, s.InStock, l.Destination, l.DocType FROM SerialNumbers AS s JOIN "
                   "LastSerialNumberTransactions AS l ON l.CompanyCode = s.CompanyCode AND l.SerialNo = s.SerialNo "
                   "AND l.StockCode = s.StockCode");
    };
    postUnit(DocumentKind::CustomerInvoice);
    EXPECT_EQ(unitAt(), QStringLiteral("S2|False|C1|IN"));
    EXPECT_EQ(row("SELECT group_concat(QtyInStock, ',') FROM (SELECT QtyInStock FROM StockMast WHERE Code IN ('S1', "
                  "'S2') ORDER BY Code)"),
              QStringLiteral("5.0,2.0"));

    postUnit(DocumentKind::CustomerCreditNote);
    EXPECT_EQ(unitAt(), QStringLiteral("S2|True|C1|CN"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumbers").toLongLong(), 1);
    EXPECT_EQ(row("SELECT group_concat(StockCode || ':' || DocType, ',') FROM (SELECT StockCode, DocType FROM "
                  "SerialNumberTransactions ORDER BY ID)"),
              QStringLiteral("S2:IS,S2:IN,S2:CN"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'S2'"), 3.0);
    expectBooks();
}

// In the summary mode a line built from a summarised item's attributes posts
// against the item of its first six characters. Its back order is kept as the
// sales-order window keeps such a line (the item's code, the whole code as the
// summary), so a later invoice calls it up by either road and delivers it.
TEST_F(OrdersTest, ASummarisedLinesBackOrderIsDeliveredByALaterInvoice)
{
    addSummarisedShirt();
    takeBooks();
    const struct {
        const char *road;
        bool display;
    } roads[] = {{"the order numbers", false}, {"the sales-order display", true}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        exec("DELETE FROM SalesOrders");
        DocumentLine typed = ordered(QStringLiteral("SHIRT1-RED-L"), 10, 4, 30);
        typed.summarise = true;
        DocumentModel first = document(DocumentKind::CustomerInvoice, {typed});
        first.header.customerOrderNo = QStringLiteral("PO-8");
        ASSERT_TRUE(postInSummaryMode(first));
        EXPECT_EQ(row("SELECT StockCode, SummaryInfo, Summarise, OrderQuantity, QuantityDelivered FROM SalesOrders"),
                  QStringLiteral("SHIRT1|SHIRT1-RED-L|True|10|4"));

        std::vector<DocumentLine> rest;
        if (road.display) {
            const std::int64_t id = scalar("SELECT rowid FROM SalesOrders").toLongLong();
            OrderDisplayRow shown = shownRow(id, "30");
            // The display shows a summarised line by its summary.
            shown.stockCode =
                    text("SELECT CASE WHEN Summarise <> 0 THEN SummaryInfo ELSE StockCode END FROM SalesOrders");
            shown.summarise = scalar("SELECT Summarise FROM SalesOrders").toBool();
            rest = linesFromOrderDisplay(openOrderDisplayRows(*db, QStringLiteral("00"), {shown}), 14);
        } else {
            rest = loadSalesOrderLines(*db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-8"), {}},
                                       14);
        }
        ASSERT_EQ(rest.size(), 1u);
        DocumentModel second = document(DocumentKind::CustomerInvoice, rest);
        second.header.customerOrderNo = QStringLiteral("PO-8");
        ASSERT_TRUE(postInSummaryMode(second));
        EXPECT_EQ(row("SELECT OrderQuantity, QuantityDelivered, Completed FROM SalesOrders"),
                  QStringLiteral("10|10|True"));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SalesOrders").toLongLong(), 1);
    }
    // Each road invoiced 4 and then 6 of the item's 20, all issued from the item.
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'SHIRT1'"), 0);
    EXPECT_EQ(row("SELECT group_concat(DISTINCT StockCode), SUM(QtyIssued) FROM Issues"), QStringLiteral("SHIRT1|20"));
    expectBooks();
}

// A credit note of a summarised line (summary mode) takes the goods back into
// the item of its first six characters and leaves the invoice's back order
// as it stands: still open by what was not delivered.
TEST_F(OrdersTest, ACreditNoteOfASummarisedLineLeavesItsBackOrderOpen)
{
    addSummarisedShirt();
    takeBooks();
    DocumentLine typed = ordered(QStringLiteral("SHIRT1-RED-L"), 10, 4, 30);
    typed.summarise = true;
    DocumentModel invoice = document(DocumentKind::CustomerInvoice, {typed});
    invoice.header.customerOrderNo = QStringLiteral("PO-8");
    ASSERT_TRUE(postInSummaryMode(invoice));

    DocumentLine back = line(QStringLiteral("SHIRT1-RED-L"), 3, 30);
    back.summarise = true;
    ASSERT_TRUE(postInSummaryMode(document(DocumentKind::CustomerCreditNote, {back})));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'SHIRT1'"), 19);
    EXPECT_EQ(row("SELECT StockCode, SummaryInfo, OrderQuantity, QuantityDelivered, Completed FROM SalesOrders"),
              QStringLiteral("SHIRT1|SHIRT1-RED-L|10|4|False"));
    EXPECT_EQ(loadSalesOrderLines(*db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-8"), {}}, 14)
                      .size(),
              1u);
    // Both issues are the item's, whose stock moved.
    EXPECT_EQ(text("SELECT group_concat(StockCode || ' ' || QtyIssued, ';') FROM (SELECT * FROM Issues ORDER BY ID)"),
              QStringLiteral("SHIRT1 4.0;SHIRT1 -3.0"));
    expectBooks();
}

// Goods taken back on a line called up from an order lower what the order
// line delivered, never below nothing: a return of goods the order never
// delivered would leave it open beyond what was ordered, and the next invoice
// would offer (and bill) more than the customer ordered.
TEST_F(OrdersTest, GoodsTakenBackOnAnOrderLineLowerItsDeliveriesNoFurtherThanNothing)
{
    const struct {
        const char *what;
        double delivered, supplied;
        const char *order; // OrderQuantity|QuantityDelivered|Completed after the posting
        double offered;    // what the next invoice offers
    } cases[] = {
            {"two back of four delivered", 4, -2, "5|2|False", 3},
            {"two back of one delivered", 1, -2, "5|0|False", 5},
            {"two back of none delivered", 0, -2, "5|0|False", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM SalesOrders");
        addOrder(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("PO-5"), 5);
        exec("UPDATE SalesOrders SET QuantityDelivered = ?", {c.delivered});
        const std::int64_t id = scalar("SELECT rowid FROM SalesOrders").toLongLong();
        postOk(document(DocumentKind::CustomerInvoice,
                        {fromOrder(QStringLiteral("A1"), c.supplied, QStringLiteral("PO-5"))}));
        EXPECT_EQ(order(id), QString::fromLatin1(c.order));
        const std::vector<DocumentLine> next =
                loadSalesOrderLines(*db, {QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO-5"), {}}, 14);
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next.front().supplied, c.offered);
    }
    expectBooks();
}

// A unit typed with blanks around its number on an invoice is registered and
// offered at the customer under the number alone; a second invoice of it
// (typed without the blanks) finds it gone from stock and writes nothing; a
// credit note (typed with a trailing blank) takes it back into stock and off
// the customer's list.
TEST_F(SerialsTest, AUnitTypedWithBlanksIsSoldOfferedAtTheCustomerAndTakenBackUnderItsNumber)
{
    const DocumentModel inv = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 1, 500)});
    capture(inv, inv.lines[0].lineId, QStringLiteral("  SN-7 "));
    const QString doc = postOk(inv);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || BranchCode || ':' || InStock) FROM SerialNumbers"),
              QStringLiteral("SN-7:000:0"));
    EXPECT_EQ(row("SELECT SerialNo, DocType, DestinationType, Destination, Reference FROM SerialNumberTransactions"),
              QStringLiteral("SN-7|IN|IssueToDebtor|C1|") + doc);
    EXPECT_EQ(customerUnitSerials(*db, QStringLiteral("00"), QStringLiteral("C1")), QStringList{"SN-7"});
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'S1' AND BranchCode = '000'"), 4);
    expectBooks();

    const DocumentModel again = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 1, 500)});
    capture(again, again.lines[0].lineId, QStringLiteral("SN-7"));
    const QString before = dumpAll(*db);
    const PostResult r = post(again);
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(r.error ? r.error->number : 0, 31004);
    EXPECT_EQ(dumpAll(*db), before);
    exec("DELETE FROM SerialNumberCapture");

    const DocumentModel cn = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("S1"), 1, 500)});
    capture(cn, cn.lines[0].lineId, QStringLiteral("SN-7 "));
    const QString credit = postOk(cn);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || BranchCode || ':' || InStock) FROM SerialNumbers"),
              QStringLiteral("SN-7:000:1"));
    EXPECT_EQ(row("SELECT SerialNo, DocType, DestinationType, Reference FROM SerialNumberTransactions ORDER BY ID "
                  "DESC"),
              QStringLiteral("SN-7|CN|ReceiptDebtor|") + credit);
    EXPECT_EQ(customerUnitSerials(*db, QStringLiteral("00"), QStringLiteral("C1")), QStringList());
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'S1' AND BranchCode = '000'"), 5);
    expectBooks();
}

// Units of two items at one customer that share a number, one of them kept
// with blanks around it (a register row brought in from an older file): the
// customer's list offers the number once, in its order among the others.
TEST_F(SerialsTest, ACustomersUnitKeptWithBlanksIsOfferedOnceUnderItsNumber)
{
    const char *const kept[] = {" SN-8", "SN-8  ", " SN-8 "};
    for (const char *serial : kept) {
        SCOPED_TRACE(serial);
        exec("DELETE FROM SerialNumbers");
        exec("DELETE FROM SerialNumberTransactions");
        exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES ('00', '000', "
             "'S1', 'SN-8', 0), ('00', '000', 'S1', 'SN-7', 0), ('00', '000', 'S9', ?, 0)",
             {QString::fromLatin1(serial)});
        exec("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
             "[Date], DocType, DestinationType) VALUES ('00', '000', 'SN-8', 'S1', 'C1', '2024-04-15', 'IN', "
             "'IssueToDebtor'), ('00', '000', 'SN-7', 'S1', 'C1', '2024-04-15', 'IN', 'IssueToDebtor'), ('00', "
             "'000', ?, 'S9', 'C1', '2024-04-15', 'IN', 'IssueToDebtor')",
             {QString::fromLatin1(serial)});
        EXPECT_EQ(customerUnitSerials(*db, QStringLiteral("00"), QStringLiteral("C1")),
                  QStringList({QStringLiteral("SN-7"), QStringLiteral("SN-8")}));
    }
}

// An invoice whose units are captured is refused on a later line (its item
// taken away meanwhile): the captured units stay captured, so the invoice,
// its line put right, issues them when it posts.
TEST_F(SerialsTest, UnitsCapturedOnAnInvoiceRefusedOnAnotherLineAreIssuedWhenItPosts)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock) VALUES "
         "('00', '000', 'X9', 'Item Nine', 1, '4000', 10)");
    exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES ('00', '000', "
         "'S1', 'SN-5', 1)");
    takeBooks();
    DocumentModel inv =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("S1"), 1, 500), line(QStringLiteral("X9"), 1, 20)});
    capture(inv, inv.lines[0].lineId, QStringLiteral(" SN-5"));
    exec("DELETE FROM StockMast WHERE Code = 'X9'");
    const QString before = dumpAll(*db);
    const PostResult refused = post(inv);
    EXPECT_FALSE(refused.posted());
    EXPECT_EQ(refused.line, 2);
    EXPECT_EQ(dumpAll(*db), before);

    inv.lines[1] = line(QStringLiteral("B1"), 1, 20);
    inv.lines[1].lineId = 99;
    recalc(inv);
    const QString doc = postOk(inv);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || InStock) FROM SerialNumbers"), QStringLiteral("SN-5:0"));
    EXPECT_EQ(row("SELECT SerialNo, Destination, Reference FROM SerialNumberTransactions"),
              QStringLiteral("SN-5|C1|") + doc);
    EXPECT_EQ(row("SELECT COUNT(*) FROM SerialNumberCapture"), QStringLiteral("0"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'S1' AND BranchCode = '000'"), 4);
    EXPECT_EQ(customerUnitSerials(*db, QStringLiteral("00"), QStringLiteral("C1")), QStringList{"SN-5"});
    expectBooks();
}
