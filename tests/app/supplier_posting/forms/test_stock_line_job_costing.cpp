// Job costing of a supplier stock line, walked on the document form: the
// allocation window opens on the account and branch the posting will charge
// for the line (the document's branch unless branch control is strict; the
// default purchase account for an item whose own purchase code names no
// account), so what the clerk allocates is what the posting checks and
// carries to the cost ledger.

#include "supplier_posting/forms/supplier_form_fixture.h"

#include "jobs/forms/JobCostLedgerCapture.h"

#include "db/statement.h"
#include "value/conversions.h"
#include "value/variant.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTableWidget>

using namespace posting;

namespace {

JobCostLedgerCapture *capture()
{
    return FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
}

const ExpectedBox kInvalidCode{QStringLiteral("Invalid Code"), vbOK,
                               QStringLiteral("Invalid General Ledger Code Specified!"), MsgIcon::Exclamation,
                               MsgButtons::OK};

} // namespace

class StockLineJobCostingTest : public SupplierFormTest {
protected:
    void SetUp() override
    {
        SupplierFormTest::SetUp();
        installJobCostLedgerCapture();
        exec("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES ('CL1', 'LAB', "
             "'Labour')");
        exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('JOB1', 'Rewiring')");
    }
    void TearDown() override
    {
        setCostLedgerAllocator({});
        SupplierFormTest::TearDown();
    }

    // A line of the item from the stock branch, up to leaving its price.
    static void typeLineUpToPrice(Invoice *form, const QString &branch, const QString &code, const QString &supplied,
                                  const QString &price)
    {
        form->findChild<QLineEdit *>(QStringLiteral("StkBranchCode"))->setText(branch);
        type(form, "StkCodeSelect", code);
        type(form, "Supplied", supplied);
        type(form, "SellPrice", price);
    }
    // The clerk allocates the whole amount to JOB1 / LAB in the open window and accepts it.
    static void allocate(JobCostLedgerCapture *c, const QString &amount)
    {
        c->grid()->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB1")));
        c->grid()->setItem(0, 5, new QTableWidgetItem(QStringLiteral("LAB")));
        c->grid()->setItem(0, 6, new QTableWidgetItem(amount));
        c->btnAccept_Click();
    }
    static void store(Invoice *form) { leave(form->findChild<QLineEdit *>(QStringLiteral("Total"))); }

    // The cost ledger as posted: "reference branch account code contract sub-account amount type" in row order.
    QStringList costLedgerRows()
    {
        QStringList out;
        Statement s(*db, QStringLiteral("SELECT TransactionRef, BranchCode, LedgCode, CostLedgCode, CostCentre, "
                                        "CostLedgCategoryCode, Amount, Type FROM CostLedgerTrans ORDER BY ID"));
        while (s.step())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(s.readText(0), s.readText(1), s.readText(2), s.readText(3), s.readText(4),
                                 s.readText(5), s.value(6).toCurrency().toFixed(2), s.readText(7));
        return out;
    }
};

// A line from another branch than the document's. The posting charges the
// purchase account in the document's branch, or in the line's under strict
// branch control; the allocation window opens exactly when that account is
// job-costed, on that account and branch, and the document posts with its
// cost ledger matching the ledger. A second line from the document's own
// branch on an account without a cost-ledger code opens no window.
TEST_F(StockLineJobCostingTest, ALineFromAnotherBranchIsAllocatedOnTheAccountThePostingCharges)
{
    const struct Case {
        const char *name;
        bool strict;
        const char *costedBranches; // where 5000 carries CL1
        const char *charged;      // the branch whose 5000 the posting charges
        bool allocated;
    } cases[] = {
            {"branch control off, job-costed in the document's branch", false, "000", "000", true},
            {"branch control off, job-costed in the line's branch only", false, "001", "000", false},
            {"branch control off, job-costed in both branches", false, "000 001", "000", true},
            {"strict branch control, job-costed in the line's branch", true, "001", "001", true},
            {"strict branch control, job-costed in the document's branch only", true, "000", "001", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ref = QStringLiteral("GRN-%1").arg(++n);
        exec("UPDATE GeneralLedger SET CostLedgerCode = CASE WHEN instr(?, BranchCode) > 0 THEN 'CL1' END WHERE "
             "Code = '5000'",
             {QString::fromLatin1(c.costedBranches)});
        setOption("StrictBranchControl", c.strict);
        // The books are judged from here, on this case's job costing.
        takeBooks();
        const double qtyBefore = number("SELECT QtyInStock FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'");
        const double avgBefore = number("SELECT AvgCost FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'");
        ScriptedMsg msg(gtestMsgFailure());
        Invoice *form = openDocument(DocumentKind::SupplierInvoice, ref);
        ASSERT_NE(form, nullptr);

        typeLineUpToPrice(form, QStringLiteral("001"), QStringLiteral("A1"), QStringLiteral("2"),
                          QStringLiteral("40"));
        JobCostLedgerCapture *window = capture();
        if (c.allocated) {
            // Without a window the clerk cannot allocate; the posting then says why it refuses.
            EXPECT_NE(window, nullptr) << "no allocation offered for a line whose account is job-costed";
            if (window) {
                EXPECT_EQ(window->request().line.branchCode, QString::fromLatin1(c.charged));
                EXPECT_EQ(window->request().line.ledgerCode, QStringLiteral("5000"));
                EXPECT_EQ(window->request().line.costLedgerCode, QStringLiteral("CL1"));
                allocate(window, QStringLiteral("100"));
                EXPECT_EQ(capture(), nullptr);
            }
        } else {
            EXPECT_EQ(window, nullptr) << "an allocation offered on an account the posting does not charge";
            if (window) window->btnExit_Click();
        }
        store(form);
        // The second line: the document's branch, 5100 without a cost-ledger code.
        typeLineUpToPrice(form, QStringLiteral("000"), QStringLiteral("B1"), QStringLiteral("1"),
                          QStringLiteral("20"));
        EXPECT_EQ(capture(), nullptr);
        store(form);
        ASSERT_EQ(form->model().lines.size(), 2u);
        if (c.allocated) {
            // The first line taken back: its code and price left again open
            // the window on the same account with the allocation held for the line.
            form->takeLineBack(0);
            type(form, "StkCodeSelect", QStringLiteral("A1"));
            type(form, "SellPrice", QStringLiteral("50"));
            window = capture();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->request().line.branchCode, QString::fromLatin1(c.charged));
            window->btnAccept_Click();
            EXPECT_EQ(form->entryLine().net, cur("100"));
            store(form);
            ASSERT_EQ(form->model().lines.size(), 2u);
        }

        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Suppliers Invoice Updated Succesfully"), vbOK});
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
        ASSERT_EQ(documentForm(DocumentKind::SupplierInvoice), nullptr) << "the invoice was not posted";

        // The first line's 5000 in the branch charged; the rest in the document's branch.
        const Currency first = c.allocated ? cur("100") : cur("80");
        const Currency vat = Currency::fromDouble((first.toDouble() + 20) * 0.15);
        const Currency total = first + cur("20") + vat;
        const QString charged = QString::fromLatin1(c.charged);
        const QStringList expected{QStringLiteral("2100 000 %1").arg((-total).toFixed(2)),
                                   QStringLiteral("5900 000 0.00"),
                                   QStringLiteral("5500 000 0.00"),
                                   QStringLiteral("1500 000 %1").arg(vat.toFixed(2)),
                                   QStringLiteral("5000 %1 %2").arg(charged, first.toFixed(2)),
                                   QStringLiteral("5100 000 20.00")};
        EXPECT_EQ(ledgerRows(ref), expected);
        EXPECT_EQ(costLedgerRows().filter(ref + QLatin1Char(' ')),
                  c.allocated ? QStringList{QStringLiteral("%1 %2 5000 CL1 JOB1 LAB 100.00 CI").arg(ref, charged)}
                              : QStringList{});
        // The line's stock: two more at the unit cost the allocation gave it.
        const double unit = first.toDouble() / 2;
        EXPECT_DOUBLE_EQ(number("SELECT QtyInStock FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'"),
                         qtyBefore + 2);
        EXPECT_NEAR(number("SELECT AvgCost FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'"),
                    (qtyBefore * avgBefore + 2 * unit) / (qtyBefore + 2), 1e-4);
        EXPECT_EQ(row("SELECT Type, Amount, BranchCode FROM CrsTrans WHERE [Transaction] = ?", {ref}),
                  QStringLiteral("CI|%1|000").arg(QString::number((-total).toDouble())));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM CostLedgerTransTmp").toLongLong(), 0);
        expectBooks();
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An item whose purchase code is missing or names no account: the form says
// the code is not valid, and as the posting will charge the default purchase
// account (5000, job-costed) once the clerk agrees, the allocation opens on
// that account. A No to the posting's question keeps the document and its
// allocation; accepted again with Yes it posts, the item takes the default
// account, and the cost ledger carries the allocation.
TEST_F(StockLineJobCostingTest, AnItemWithoutAPurchaseAccountIsAllocatedOnTheDefaultAccount)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000' AND BranchCode = '000'");
    const struct Case {
        const char *name;
        Variant purchaseCode;
        DocumentKind kind;
    } cases[] = {
            {"no purchase code", Variant::null(), DocumentKind::SupplierInvoice},
            {"a purchase code naming no account", Variant(QStringLiteral("5999")), DocumentKind::SupplierInvoice},
            {"no purchase code, credit note", Variant::null(), DocumentKind::SupplierCreditNote},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool invoice = c.kind == DocumentKind::SupplierInvoice;
        const QString ref = QStringLiteral("DOC-%1").arg(++n);
        exec("UPDATE StockMast SET PurchaseCode = ? WHERE BranchCode = '000' AND Code = 'N1'", {c.purchaseCode});
        const double qtyBefore = number("SELECT QtyInStock FROM StockMast WHERE BranchCode = '000' AND Code = 'N1'");
        ScriptedMsg msg(gtestMsgFailure());
        Invoice *form = openDocument(c.kind, ref);
        ASSERT_NE(form, nullptr);

        msg.expect(kInvalidCode);
        typeLineUpToPrice(form, QStringLiteral("000"), QStringLiteral("N1"), QStringLiteral("4"),
                          QStringLiteral("2.5"));
        ASSERT_TRUE(msg.done());
        JobCostLedgerCapture *window = capture();
        EXPECT_NE(window, nullptr) << "no allocation offered for the default purchase account";
        if (window) {
            EXPECT_EQ(window->request().line.branchCode, QStringLiteral("000"));
            EXPECT_EQ(window->request().line.ledgerCode, QStringLiteral("5000"));
            EXPECT_EQ(window->request().line.costLedgerCode, QStringLiteral("CL1"));
            allocate(window, QStringLiteral("10"));
        }
        store(form);
        ASSERT_EQ(form->model().lines.size(), 1u);
        EXPECT_EQ(form->model().lines[0].net, cur("10"));

        if (invoice) {
            // A No to the posting's question keeps the document as it stands, its allocation with it.
            msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
            msg.expect(ExpectedBox{QStringLiteral("Invalid account specified"), vbNo});
            form->Accept_Click();
            ASSERT_TRUE(msg.done());
            ASSERT_EQ(documentForm(c.kind), form);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM LedTrans WHERE [Transaction] = ?", {ref}).toLongLong(), 0);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM CostLedgerTransTmp").toLongLong(), 1);

            msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
            msg.expect(ExpectedBox{QStringLiteral("Invalid account specified"), vbYes});
            msg.expect(ExpectedBox{QStringLiteral("Suppliers Invoice Updated Succesfully"), vbOK});
            form->Accept_Click();
        } else {
            msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
            form->Accept_Click();
            Aging *w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
            ASSERT_NE(w, nullptr) << "the credit note was not handed to its allocation";
            msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbYes});
            msg.expect(ExpectedBox{QStringLiteral("Invalid account specified"), vbYes});
            w->ButtonAccept_Click();
        }
        EXPECT_TRUE(msg.done());
        ASSERT_EQ(documentForm(c.kind), nullptr) << "the document was not posted";

        const int s = invoice ? 1 : -1;
        EXPECT_EQ(ledgerRows(ref),
                  (QStringList{QStringLiteral("2100 000 %1").arg((cur("-11.5") * s).toFixed(2)),
                               QStringLiteral("5900 000 0.00"), QStringLiteral("5500 000 0.00"),
                               QStringLiteral("1500 000 %1").arg((cur("1.5") * s).toFixed(2)),
                               QStringLiteral("5000 000 %1").arg((cur("10") * s).toFixed(2))}));
        EXPECT_EQ(costLedgerRows().filter(ref + QLatin1Char(' ')),
                  QStringList{QStringLiteral("%1 000 5000 CL1 JOB1 LAB %2 %3")
                                      .arg(ref, (cur("10") * s).toFixed(2),
                                           invoice ? QStringLiteral("CI") : QStringLiteral("CC"))});
        EXPECT_EQ(row("SELECT PurchaseCode FROM StockMast WHERE BranchCode = '000' AND Code = 'N1'"),
                  QStringLiteral("5000"));
        EXPECT_DOUBLE_EQ(number("SELECT QtyInStock FROM StockMast WHERE BranchCode = '000' AND Code = 'N1'"),
                         qtyBefore + 4 * s);
        EXPECT_EQ(row("SELECT Amount FROM CrsTrans WHERE [Transaction] = ?", {ref}),
                  QString::number((cur("-11.5") * s).toDouble()));
        expectBooks();
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A line allocated, then taken back and changed before the document is
// posted: its item (now on another job-costed account) or its stock branch
// (under strict branch control, another branch's account). Leaving the price
// opens the allocation on the account now charged; the clerk allocates there
// and the document posts with the cost ledger on that account alone, equal to
// the ledger; the first allocation, on the account the line left, is not
// posted beside it.
TEST_F(StockLineJobCostingTest, ALineChangedAfterItsAllocationPostsTheAllocationOfItsNewAccount)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code IN ('5000', '5100')");
    const struct Case {
        const char *name;
        bool strict;
        const char *branch; // the line's stock branch after the change
        const char *code;   // the line's item after the change
        const char *account; // the account and branch charged then
        const char *charged;
    } cases[] = {
            {"item changed to one on another job-costed account", false, "000", "B1", "5100", "000"},
            {"stock branch changed under strict branch control", true, "001", "A1", "5000", "001"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ref = QStringLiteral("CHG-%1").arg(++n);
        setOption("StrictBranchControl", c.strict);
        takeBooks();
        ScriptedMsg msg(gtestMsgFailure());
        Invoice *form = openDocument(DocumentKind::SupplierInvoice, ref);
        ASSERT_NE(form, nullptr);

        typeLineUpToPrice(form, QStringLiteral("000"), QStringLiteral("A1"), QStringLiteral("2"),
                          QStringLiteral("40"));
        JobCostLedgerCapture *window = capture();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->request().line.ledgerCode, QStringLiteral("5000"));
        EXPECT_EQ(window->request().line.branchCode, QStringLiteral("000"));
        allocate(window, QStringLiteral("80"));
        store(form);
        ASSERT_EQ(form->model().lines.size(), 1u);

        form->takeLineBack(0);
        form->findChild<QLineEdit *>(QStringLiteral("StkBranchCode"))->setText(QString::fromLatin1(c.branch));
        type(form, "StkCodeSelect", QString::fromLatin1(c.code));
        type(form, "Supplied", QStringLiteral("2"));
        type(form, "SellPrice", QStringLiteral("30"));
        window = capture();
        ASSERT_NE(window, nullptr) << "no allocation offered on the account now charged";
        EXPECT_EQ(window->request().line.ledgerCode, QString::fromLatin1(c.account));
        EXPECT_EQ(window->request().line.branchCode, QString::fromLatin1(c.charged));
        allocate(window, QStringLiteral("60"));
        store(form);
        ASSERT_EQ(form->model().lines.size(), 1u);

        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Suppliers Invoice Updated Succesfully"), vbOK});
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
        ASSERT_EQ(documentForm(DocumentKind::SupplierInvoice), nullptr) << "the invoice was not posted";

        EXPECT_EQ(ledgerRows(ref).filter(QRegularExpression(QStringLiteral("^5[01]00 "))),
                  QStringList{QStringLiteral("%1 %2 60.00").arg(QString::fromLatin1(c.account),
                                                                 QString::fromLatin1(c.charged))});
        EXPECT_EQ(costLedgerRows().filter(ref + QLatin1Char(' ')),
                  QStringList{QStringLiteral("%1 %2 %3 CL1 JOB1 LAB 60.00 CI")
                                      .arg(ref, QString::fromLatin1(c.charged), QString::fromLatin1(c.account))});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM CostLedgerTransTmp").toLongLong(), 0);
        expectBooks();
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A line whose quantity is 0 or blank when its allocation is accepted takes
// one unit, priced at the whole amount allocated, on the supplier invoice and
// on the supplier credit note alike.
TEST_F(StockLineJobCostingTest, ALineWithoutAQuantityTakesOneUnitAtTheAmountAllocated)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000'");
    const struct Case {
        const char *name;
        DocumentKind kind;
        const char *supplied;
    } cases[] = {
            {"invoice, quantity 0", DocumentKind::SupplierInvoice, "0"},
            {"invoice, quantity blank", DocumentKind::SupplierInvoice, ""},
            {"credit note, quantity 0", DocumentKind::SupplierCreditNote, "0"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        Invoice *form = openDocument(c.kind, QStringLiteral("QTY-%1").arg(++n));
        ASSERT_NE(form, nullptr);
        typeLineUpToPrice(form, QStringLiteral("000"), QStringLiteral("A1"), QString::fromLatin1(c.supplied),
                          QStringLiteral("40"));
        JobCostLedgerCapture *window = capture();
        ASSERT_NE(window, nullptr);
        allocate(window, QStringLiteral("75.5"));
        EXPECT_EQ(capture(), nullptr);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(TextToNumber(Variant(form->findChild<QLineEdit *>(QStringLiteral("Supplied"))->text())), 1.0);
        EXPECT_EQ(form->entryLine().supplied, 1.0);
        EXPECT_EQ(form->entryLine().price, cur("75.5"));
        EXPECT_EQ(TextToNumber(Variant(form->findChild<QComboBox *>(QStringLiteral("SellPrice"))->currentText())), 75.5);
        EXPECT_EQ(TextToNumber(Variant(form->findChild<QLineEdit *>(QStringLiteral("Net"))->text())), 75.5);
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
