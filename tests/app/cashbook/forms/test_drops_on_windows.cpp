// A row dragged from a list and let go over a window's box: the boxes the
// window names take it, every other box refuses it and keeps its text (the
// row's code is never typed into an amount, a reference or a date).

#include "cashbook/cashbook_fixture.h"
#include "ui/testing/close_forms.h"

#include "cashbook/forms/CashBook.h"
#include "picklists/core/PickSelection.h"
#include "picklists/keys.h"
#include "setup/forms/CompanyDetails.h"
#include "stock/forms/Issues.h"
#include "supplier_posting/forms/DrsCrsNonStock.h"

#include "ui/WindowDrops.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <functional>
#include <memory>

namespace {

// The action a box's window takes on a row let go over the box (IgnoreAction
// when it refuses it), the drag entering first as the window system sends it.
Qt::DropAction dropAction(QWidget *box, const QMimeData &mime)
{
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier, QEvent::Drop);
    QCoreApplication::sendEvent(box, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

Qt::DropAction dropAction(QWidget *box, const PickDrag &row)
{
    std::unique_ptr<QMimeData> mime(pickDragMimeData(row));
    return dropAction(box, *mime);
}

PickDrag ledgerRow(const QString &code, const QString &name)
{
    return {keys::picklists::GeneralLedgerCaption.toString() + QStringLiteral("Code"), code, name, QStringLiteral("000")};
}

PickDrag supplierRow(const QString &code, const QString &name)
{
    return {keys::picklists::SuppliersCaption.toString() + QStringLiteral("Code"), code, name, QStringLiteral("000")};
}

PickDrag branchRow(const QString &code, const QString &name)
{
    return {keys::branches::SelectBranchCaption.toString(), code, name, QString()};
}

// One window: how it is opened, a box that refuses a row (with the row let
// go there), and a box named to take one (with its row and the text it then
// shows; none where taking one needs the window's list open, as the company
// details' branch list holding its set-up rows).
struct DropCase {
    const char *window;
    std::function<QWidget *(const std::shared_ptr<Database> &)> open;
    const char *refusingBox;
    PickDrag refusedRow;
    const char *takingBox;
    PickDrag takenRow;
    QString takenText;
};

class DropsOnWindowsTest : public CashBookProgramTest {};

QWidget *openCashBookReceipts(const std::shared_ptr<Database> &db)
{
    CashBook *f = CashBook::openCashBook(db);
    f->Receipts_Click();
    auto *date = f->findChild<QLineEdit *>(QStringLiteral("EntryDate"));
    date->setText(vb::Format(Variant(vb::Date(2024, 3, 15)), QStringLiteral("Short Date")));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(date, &out);
    return f;
}

const std::vector<DropCase> &dropCases()
{
    static const std::vector<DropCase> cases = {
            {"cash book", openCashBookReceipts, "Debit", ledgerRow(QStringLiteral("11000"), QStringLiteral("Bank")),
             "LedgerCode", ledgerRow(QStringLiteral("5000"), QStringLiteral("Expenses")), QStringLiteral("5000")},
            {"non-stock purchases",
             [](const std::shared_ptr<Database> &db) -> QWidget * {
                 return DrsCrsNonStock::open(db, QStringLiteral("Creditors Non Stock Purchases"));
             },
             "TotalTransaction", supplierRow(QStringLiteral("S1"), QStringLiteral("Supplier One")), "Code",
             supplierRow(QStringLiteral("S1"), QStringLiteral("Supplier One")), QStringLiteral("S1")},
            {"company details",
             [](const std::shared_ptr<Database> &db) -> QWidget * {
                 // The accounts set-up loaded beside it shows today's period:
                 // today lies after this company's calendar, so the look-up warns.
                 ScriptedMsg period(gtestMsgFailure());
                 period.expect(QStringLiteral("Invalid Date"), vbOK);
                 return CompanyDetails::open(db);
             },
             "Text1",
             branchRow(QStringLiteral("001"), QStringLiteral("Branch One")), nullptr, {}, {}},
            {"stock issues", [](const std::shared_ptr<Database> &db) -> QWidget * { return Issues::openIssues(db); },
             "Reference", branchRow(QStringLiteral("001"), QStringLiteral("Branch One")), "BranchCode",
             branchRow(QStringLiteral("001"), QStringLiteral("Branch One")), QStringLiteral("001")},
    };
    return cases;
}

TEST_F(DropsOnWindowsTest, ABoxNotNamedRefusesARowAndKeepsItsText)
{
    for (const DropCase &c : dropCases()) {
        SCOPED_TRACE(c.window);
        ScriptedMsg msg(gtestMsgFailure());
        QWidget *form = c.open(db);
        ASSERT_NE(form, nullptr);
        auto *box = form->findChild<QLineEdit *>(QString::fromLatin1(c.refusingBox));
        ASSERT_NE(box, nullptr) << c.refusingBox;
        const QString before = box->text();
        EXPECT_EQ(dropAction(box, c.refusedRow), Qt::IgnoreAction);
        EXPECT_EQ(box->text(), before);
        EXPECT_TRUE(refusesDrops(box));
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

TEST_F(DropsOnWindowsTest, ABoxTheWindowNamesTakesTheRow)
{
    for (const DropCase &c : dropCases()) {
        if (!c.takingBox) continue;
        SCOPED_TRACE(c.window);
        ScriptedMsg msg(gtestMsgFailure());
        QWidget *form = c.open(db);
        ASSERT_NE(form, nullptr);
        auto *box = form->findChild<QLineEdit *>(QString::fromLatin1(c.takingBox));
        ASSERT_NE(box, nullptr) << c.takingBox;
        EXPECT_NE(dropAction(box, c.takenRow), Qt::IgnoreAction);
        EXPECT_EQ(box->text(), c.takenText);
        EXPECT_FALSE(refusesDrops(box));
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

// The cash book's amount as the clerk met it: "0" before, "0" after a ledger
// row is let go over it, whatever the drag holds besides the row.
TEST_F(DropsOnWindowsTest, TheCashBooksDebitKeepsItsZeroUnderAnyDrag)
{
    QWidget *form = openCashBookReceipts(db);
    auto *debit = form->findChild<QLineEdit *>(QStringLiteral("Debit"));
    ASSERT_NE(debit, nullptr);
    ASSERT_EQ(debit->text(), QStringLiteral("0"));
    EXPECT_EQ(dropAction(debit, ledgerRow(QStringLiteral("11000"), QStringLiteral("Bank"))), Qt::IgnoreAction);
    EXPECT_EQ(debit->text(), QStringLiteral("0"));
    // A text dragged in from another program is refused there too.
    QMimeData text;
    text.setText(QStringLiteral("11000"));
    EXPECT_EQ(dropAction(debit, text), Qt::IgnoreAction);
    EXPECT_EQ(debit->text(), QStringLiteral("0"));
}

// A row carries no plain text: a box of no window that names its drops (a
// grid's cell editor made later) has nothing to type in.
TEST_F(DropsOnWindowsTest, ARowCarriesNoPlainText)
{
    std::unique_ptr<QMimeData> mime(pickDragMimeData(ledgerRow(QStringLiteral("11000"), QStringLiteral("Bank"))));
    EXPECT_FALSE(mime->hasText());
    EXPECT_EQ(readPickDrag(mime.get()).code, QStringLiteral("11000"));
    QLineEdit plain;
    plain.setText(QStringLiteral("0"));
    dropAction(&plain, ledgerRow(QStringLiteral("11000"), QStringLiteral("Bank")));
    EXPECT_EQ(plain.text(), QStringLiteral("0"));
}

} // namespace
