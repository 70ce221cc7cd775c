#include "tav_test.h"

#include "ui/Dispatch.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

struct Picked {
    QString code;
    QString name;
};

// A target form with a code box.
class TargetForm : public MdiChild {
public:
    TargetForm() : MdiChild(QStringLiteral("Invoice"))
    {
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("CodeSelect"));
    }
    QLineEdit *code;
};

class DispatchTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        table.add(QStringLiteral("Customers"), QStringLiteral("Invoice"), QStringLiteral("Invoice"),
                  [this](QWidget *t, const Picked &p) {
                      ++runs;
                      static_cast<TargetForm *>(t)->code->setText(p.code);
                  });
        table.add(QStringLiteral("Customers"), QStringLiteral("CustCreditNote"),
                  QStringLiteral("CustomerCreditNoteForm"), [this](QWidget *t, const Picked &p) {
                      ++runs;
                      static_cast<TargetForm *>(t)->code->setText(p.code);
                  });
        table.add(QStringLiteral("Suppliers"), QStringLiteral("SuppInvoice"), QStringLiteral("SupplierInvoice"),
                  [this](QWidget *, const Picked &) { ++runs; });
    }
    void TearDown() override
    {
        reg.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TavTest::TearDown();
    }

    FormRegistry reg;
    DispatchTable<Picked> table{&reg};
    int runs = 0;
};

} // namespace

TEST_F(DispatchTest, KeysAreExactAndAKeyWithoutRowDoesNothing)
{
    TargetForm *invoice = reg.instance<TargetForm>(QStringLiteral("Invoice"));
    struct Case {
        const char *caption;
        const char *tag;
        DispatchOutcome outcome;
    };
    const Case cases[] = {
            {"Customers", "Invoice", DispatchOutcome::Handled},
            {"Customers", "invoice", DispatchOutcome::NoRow},       // case counts
            {"Customers", "Invoice ", DispatchOutcome::NoRow},      // so do blanks
            {"Customers", "Invoic", DispatchOutcome::NoRow},        // no prefix match
            {"Customers", "", DispatchOutcome::NoRow},              // no caller waits
            {"Customers", "CustomerOrder", DispatchOutcome::NoRow}, // a key with no row
            {"Customers", "SuppInvoice", DispatchOutcome::NoRow},   // another list's key
            {"customers", "Invoice", DispatchOutcome::NoRow},
            {"Ledger", "Invoice", DispatchOutcome::NoRow},
    };
    for (const Case &c : cases) {
        runs = 0;
        invoice->code->clear();
        bool cleared = false;
        const DispatchOutcome got =
                table.dispatch(QString::fromUtf8(c.caption), QString::fromUtf8(c.tag),
                               Picked{QStringLiteral("C001"), QStringLiteral("Acme")}, [&] { cleared = true; });
        SCOPED_TRACE(std::string(c.caption) + " / '" + c.tag + "'");
        EXPECT_EQ(got, c.outcome);
        EXPECT_FALSE(cleared);
        EXPECT_EQ(runs, c.outcome == DispatchOutcome::Handled ? 1 : 0);
        EXPECT_EQ(invoice->code->text(), c.outcome == DispatchOutcome::Handled ? QStringLiteral("C001") : QString());
    }
}

TEST_F(DispatchTest, SelectionForAClosedTargetIsIgnoredAndTheTagCleared)
{
    MdiChild list(QStringLiteral("CustPickList"));
    list.setCaption(QStringLiteral("Customers"));
    list.setTag(QStringLiteral("CustCreditNote"));

    // The credit note was never opened (or has been closed): nothing is loaded.
    EXPECT_EQ(table.dispatch(&list, Picked{QStringLiteral("C001"), QString()}), DispatchOutcome::TargetClosed);
    EXPECT_EQ(list.tag(), QString());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(reg.isOpen(QStringLiteral("CustomerCreditNoteForm")));

    // Opened, then closed again before the choice.
    TargetForm *credit = reg.instance<TargetForm>(QStringLiteral("CustomerCreditNoteForm"));
    credit->close();
    list.setTag(QStringLiteral("CustCreditNote"));
    EXPECT_EQ(table.dispatch(&list, Picked{QStringLiteral("C001"), QString()}), DispatchOutcome::TargetClosed);
    EXPECT_EQ(list.tag(), QString());
    EXPECT_EQ(runs, 0);
}

TEST_F(DispatchTest, RowWritesIntoTheInstanceItNames)
{
    TargetForm *invoice = reg.instance<TargetForm>(QStringLiteral("Invoice"));
    TargetForm *credit = reg.instance<TargetForm>(QStringLiteral("CustomerCreditNoteForm"));
    MdiChild list(QStringLiteral("CustPickList"));
    list.setCaption(QStringLiteral("Customers"));
    list.setTag(QStringLiteral("CustCreditNote"));
    EXPECT_EQ(table.dispatch(&list, Picked{QStringLiteral("D7"), QString()}), DispatchOutcome::Handled);
    EXPECT_EQ(credit->code->text(), QStringLiteral("D7"));
    EXPECT_EQ(invoice->code->text(), QString());
    // Clearing the Tag is the row's business, not the frame's.
    EXPECT_EQ(list.tag(), QStringLiteral("CustCreditNote"));
}

TEST_F(DispatchTest, RegisteringAKeyAgainReplacesItsRow)
{
    reg.instance<TargetForm>(QStringLiteral("SupplierInvoice"));
    int second = 0;
    table.add(QStringLiteral("Suppliers"), QStringLiteral("SuppInvoice"), QStringLiteral("SupplierInvoice"),
              [&](QWidget *, const Picked &) { ++second; });
    EXPECT_EQ(table.tags(QStringLiteral("Suppliers")), QStringList{QStringLiteral("SuppInvoice")});
    EXPECT_EQ(table.dispatch(QStringLiteral("Suppliers"), QStringLiteral("SuppInvoice"), Picked{}),
              DispatchOutcome::Handled);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(runs, 0);
    table.remove(QStringLiteral("Suppliers"), QStringLiteral("SuppInvoice"));
    EXPECT_FALSE(table.hasRow(QStringLiteral("Suppliers"), QStringLiteral("SuppInvoice")));
}
