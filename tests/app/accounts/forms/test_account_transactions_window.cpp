// The account transactions window: what it lists for the account it was given
// (its company and branch only), the "Balance BFWD" line and the running
// balance as the period boxes change, and the commands its pop-up menu offers
// per mode and line.

#include "accounts/accounts_fixture.h"

#include "accounts/forms/CustAccTrans.h"
#include "accounts/core/TransactionSearch.h"
#include "shell/core/OpenDatabases.h"
#include "period_end/forms/AgingAdjustment.h"
#include "ledger_reports/reports/LedgerReportPrints.h"
#include "picklists/forms/ListPrinting.h"
#include "accounts/forms/JobCostingEnquiry.h"
#include "invoicing/forms/Invoice.h"
#include "printing/reports/DocumentPrintSteps.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

class TransactionsWindowTest : public AccountsFixture {
protected:
    // The grid's rows as "ref|type|description|amount|balance" (an empty description shows a blank).
    static QStringList rows(const CustAccTrans *form)
    {
        QStringList out;
        const QAbstractItemModel *m = form->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c) cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }
    static void setPeriods(CustAccTrans *form, const QString &from, const QString &to)
    {
        auto *toBox = form->findChild<QLineEdit *>(QStringLiteral("ToPeriod"));
        toBox->setText(to);
        form->ToPeriod_LostFocus();
        form->findChild<QLineEdit *>(QStringLiteral("FromPeriod"))->setText(from); // refills on the change
    }
    // The visible, enabled commands of the pop-up menu on a grid row.
    static QStringList commands(CustAccTrans *form, int row)
    {
        form->grid()->setCurrentIndex(form->grid()->model()->index(row, 2));
        QStringList out;
        // The attached-image commands are the same in every mode (their own test).
        for (QAction *a : form->popupMenu()->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && a->isVisible() && !a->objectName().startsWith(u"ImageMenu"))
                out << a->objectName() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
        out.sort();
        return out;
    }
};

TEST_F(TransactionsWindowTest, ListsTheAccountsRowsWithBroughtForwardAndRunningBalance)
{
    const std::int64_t id = addDebtor("00", "000", "C1", "Cobalt");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 4, 5), "REC1", "CB", Variant(-30.0), 2);
    // The same code in another branch and another company is not this account.
    addTrans("DrsTrans", "00", "001", "C1", vb::DateSerial(2024, 4, 6), "N1", "IN", Variant(7.0), 2);
    addTrans("DrsTrans", "01", "000", "C1", vb::DateSerial(2024, 4, 7), "O1", "IN", Variant(9.0), 2);

    CustAccTrans *form = CustAccTrans::openFor(AccountKind::Customer, {key("C1", "000", "00", id), "Cobalt"});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Customer Account Transactions");
    EXPECT_EQ(rows(form), QStringList({"INV1|IN| |100.00|100.00", "REC1|CB| |-30.00|70.00"}));

    setPeriods(form, "2", "12");
    EXPECT_EQ(rows(form), QStringList({"||Balance BFWD||100.00", "REC1|CB| |-30.00|70.00"}));
    // The line carries its row's ID.
    ASSERT_TRUE(form->lineAt(1).has_value());
    EXPECT_EQ(form->lineAt(1)->reference, "REC1");
    EXPECT_FALSE(form->lineAt(0).has_value());

    // From after To: only the brought-forward line.
    setPeriods(form, "5", "3");
    EXPECT_EQ(rows(form), QStringList({"||Balance BFWD||70.00"}));
}

TEST_F(TransactionsWindowTest, NothingToListShowsNoDataToDisplay)
{
    const std::int64_t id = addDebtor("00", "000", "C2", "Empty");
    CustAccTrans *form = CustAccTrans::openFor(AccountKind::Customer, {key("C2", "000", "00", id), "Empty"});
    ASSERT_NE(form, nullptr);
    auto *label = form->findChild<QLabel *>(QStringLiteral("NoRecords"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "No Data To Display");
    EXPECT_TRUE(form->grid()->isHidden());
}

// Print hands the report the account shown, the periods of the listing and the
// balance brought forward the listing worked out. A period box the window
// cannot read (it lists nothing for it) prints nothing, rather than another
// range's rows.
TEST_F(TransactionsWindowTest, PrintHandsOverThePeriodsAndTheBalanceBroughtForward)
{
    const std::int64_t id = addDebtor("00", "000", "C1", "Cobalt");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 4, 5), "REC1", "CB", Variant(-30.0), 2);
    const AccountEnquiryHooks before = accountEnquiryHooks();
    QStringList printed;
    accountEnquiryHooks().printTransactions = [&printed](AccountKind kind, const EnquirySubject &subject, int from,
                                                         int to, Currency broughtForward) {
        printed << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(int(kind))
                           .arg(subject.key.code)
                           .arg(from)
                           .arg(to)
                           .arg(broughtForward.toString());
    };
    CustAccTrans *form = CustAccTrans::openFor(AccountKind::Customer, {key("C1", "000", "00", id), "Cobalt"});
    ASSERT_NE(form, nullptr);
    auto *print = form->findChild<QPushButton *>(QStringLiteral("PrintB"));
    ASSERT_NE(print, nullptr);
    setPeriods(form, "2", "12");
    print->click();
    EXPECT_EQ(printed, QStringList{QStringLiteral("%1|C1|2|12|100").arg(int(AccountKind::Customer))});

    printed.clear();
    setPeriods(form, "99999", "12");
    EXPECT_TRUE(form->grid()->isHidden());
    print->click();
    EXPECT_TRUE(printed.isEmpty()) << printed.join(u';').toStdString();
    accountEnquiryHooks() = before;
}

// The windows the commands open, as the areas that make them supply them.
class SuppliedHooks {
public:
    SuppliedHooks() : m_before(accountEnquiryHooks())
    {
        AccountEnquiryHooks &h = accountEnquiryHooks();
        h.printTransactions = [](AccountKind, const EnquirySubject &, int, int, Currency) {};
        h.reprintDocument = [](const QString &, const QString &, const QString &, const QString &, const QString &) {};
        h.showAgeingAdjustment = [](const AgeingAdjustmentContext &) {};
        h.showMatchWindow = [](const AccountEnquiryHooks::MatchWindow &) {};
    }
    ~SuppliedHooks() { accountEnquiryHooks() = m_before; }

private:
    AccountEnquiryHooks m_before;
};

TEST_F(TransactionsWindowTest, PopupCommandsFollowTheModeAndTheLine)
{
    const SuppliedHooks supplied;
    const std::int64_t c = addDebtor("00", "000", "C1");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 11), "RC1", "CB", Variant(-10.0), 1);
    CustAccTrans *customer = CustAccTrans::openFor(AccountKind::Customer, {key("C1", "000", "00", c), "C"});
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(commands(customer, 0), QStringList({"AddToContractBilling", "AdjustAging", "MatchTransactions",
                                                  "SearchForTransaction", "ShowLedgerTransactions", "ViewInvoice"}));
    EXPECT_EQ(commands(customer, 1),
              QStringList({"AdjustAging", "MatchTransactions", "SearchForTransaction", "ShowLedgerTransactions"}));

    const std::int64_t s = addCreditor("00", "000", "S1");
    addTrans("CrsTrans", "00", "000", "S1", vb::DateSerial(2024, 3, 10), "GRN1", "IN", Variant(-50.0), 1);
    CustAccTrans *supplier = CustAccTrans::openFor(AccountKind::Supplier, {key("S1", "000", "00", s), "S"});
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(supplier->windowTitle(), "Supplier Account Transactions");
    EXPECT_EQ(commands(supplier, 0),
              QStringList({"AdjustAging", "MatchTransactions", "SearchForTransaction", "ShowLedgerTransactions"}));

    sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', '1000', 'Bank')");
    addTrans("LedTrans", "00", "000", "1000", vb::DateSerial(2024, 3, 10), "J1", "JN", Variant(5.0), 1);
    CustAccTrans *ledger = CustAccTrans::openFor(AccountKind::Ledger, {key("1000"), "Bank"});
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(commands(ledger, 0), QStringList({"AdjustAging(off)", "SearchForTransaction", "ShowLedgerTransactions"}));
}

// Beside the transaction submenu every mode, a search's result window
// included, shows the attached-image submenu; its two commands have no action
// and are never enabled.
TEST_F(TransactionsWindowTest, TheAttachedImageMenuShowsInEveryModeWithoutAction)
{
    const std::int64_t c = addDebtor("00", "000", "C1");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
    sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', '1000', 'Bank')");
    addTrans("LedTrans", "00", "000", "1000", vb::DateSerial(2024, 3, 10), "J1", "JN", Variant(5.0), 1);
    CustAccTrans *customer = CustAccTrans::openFor(AccountKind::Customer, {key("C1", "000", "00", c), "C"});
    CustAccTrans *ledger = CustAccTrans::openFor(AccountKind::Ledger, {key("1000"), "Bank"});
    TransactionListQuery list;
    list.heading = QStringLiteral("Search Results");
    list.sql = QStringLiteral("SELECT ID, Code, [Transaction], [Date], [Desc], Amount, Period FROM DrsTrans");
    CustAccTrans *results = CustAccTrans::openList(PrimaryDBPtr(), list);
    for (CustAccTrans *form : {customer, ledger, results}) {
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(form->windowTitle().toStdString());
        QMenu *popup = form->popupMenu();
        auto *images = popup->findChild<QMenu *>(QStringLiteral("ImageMenu"));
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->title(), "Attached Image Menu");
        EXPECT_TRUE(images->menuAction()->isVisible());
        QStringList items;
        for (QAction *a : images->actions()) items << a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
        EXPECT_EQ(items, QStringList({"Attach Image(off)", "Display Image(off)"}));
    }
    EXPECT_FALSE(results->popupMenu()->findChild<QMenu *>(QStringLiteral("CustAccTransMenu"))->isEnabled());
}

// A command or button whose window another area has not supplied yet is
// disabled and says which area supplies it; it is never enabled and silent.
// Adjust Aging and Match Transactions re-age the account first: they stay
// enabled and name the window still to come. The copy of a posted document
// comes with the program's start-up (the printing area): enabled, no note.
TEST_F(TransactionsWindowTest, CommandsWaitingForTheirWindowsAreDisabledWithTheirPendingNote)
{
    const AccountEnquiryHooks before = accountEnquiryHooks();
    accountEnquiryHooks() = AccountEnquiryHooks{};
    installDocumentPrinting();
    const std::int64_t c = addDebtor("00", "000", "C1");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
    CustAccTrans *customer = CustAccTrans::openFor(AccountKind::Customer, {key("C1", "000", "00", c), "C"});
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(commands(customer, 0), QStringList({"AddToContractBilling", "AdjustAging", "MatchTransactions",
                                                  "SearchForTransaction", "ShowLedgerTransactions", "ViewInvoice"}));
    auto *print = customer->findChild<QPushButton *>(QStringLiteral("PrintB"));
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->toolTip(), QStringLiteral("Pending: the account's transactions report (ledger_reports)"));
    QMap<QString, QString> tips;
    for (QAction *a : customer->popupMenu()->findChildren<QAction *>()) tips[a->objectName()] = a->toolTip();
    EXPECT_EQ(tips["ViewInvoice"], "View Invoice"); // its own text, no pending note
    EXPECT_EQ(tips["AdjustAging"], "Pending: the ageing adjustment window (period_end)");
    EXPECT_EQ(tips["MatchTransactions"], "Pending: the allocation window (cashbook)");
    // With the period-end steps and the ledger report prints installed (as at
    // the program's start-up), Adjust Aging has its window and Print its report.
    installPeriodEndSteps();
    const auto takeOnPrint = openingBalancePrintHook();
    installLedgerReportPrints();
    delete customer;
    customer = CustAccTrans::openFor(AccountKind::Customer, {key("C1", "000", "00", c), "C"});
    ASSERT_NE(customer, nullptr);
    print = customer->findChild<QPushButton *>(QStringLiteral("PrintB"));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(print->toolTip().startsWith(QStringLiteral("Pending")));
    commands(customer, 0);
    tips.clear();
    for (QAction *a : customer->popupMenu()->findChildren<QAction *>()) tips[a->objectName()] = a->toolTip();
    EXPECT_EQ(tips["AdjustAging"], "Adjust Aging"); // its own text, no pending note
    accountEnquiryHooks() = before;
    openingBalancePrintHook() = takeOnPrint;
    setInvoicePrinter({});
    serialNumbersAtLocationPrinter() = {};
}

} // namespace
