#include "tav_test.h"

#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

int g_made = 0;

class Invoice : public MdiChild {
public:
    Invoice() : MdiChild(QStringLiteral("Invoice")) { ++g_made; }
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

class CustPickList : public MdiChild {
public:
    CustPickList() : MdiChild(QStringLiteral("CustPickList")) {}
};

} // namespace

using FormRegistryTest = TavTest;

TEST_F(FormRegistryTest, NamedInstanceIsReusedUntilClosedThenMadeAfresh)
{
    FormRegistry reg;
    g_made = 0;
    Invoice *a = reg.instance<Invoice>(QStringLiteral("Invoice"));
    EXPECT_EQ(reg.instance<Invoice>(QStringLiteral("Invoice")), a);
    EXPECT_EQ(g_made, 1);
    EXPECT_TRUE(reg.isOpen(QStringLiteral("Invoice")));

    // A second named instance of the same form is a separate window.
    Invoice *credit = reg.instance<Invoice>(QStringLiteral("CustomerCreditNoteForm"));
    EXPECT_NE(credit, a);
    EXPECT_EQ(g_made, 2);

    QPointer<Invoice> guard(a);
    a->show();
    EXPECT_TRUE(a->close());
    // Forgotten at once, before the deferred delete runs.
    EXPECT_FALSE(reg.isOpen(QStringLiteral("Invoice")));
    EXPECT_TRUE(reg.isOpen(QStringLiteral("CustomerCreditNoteForm")));
    Invoice *again = reg.instance<Invoice>(QStringLiteral("Invoice"));
    EXPECT_EQ(g_made, 3);
    EXPECT_NE(again, guard.data());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // deleted on close
    EXPECT_EQ(reg.find(QStringLiteral("Invoice")), again);
    delete again;
    delete credit;
    EXPECT_FALSE(reg.isOpen(QStringLiteral("Invoice")));
}

TEST_F(FormRegistryTest, RefusedCloseKeepsTheFormOpen)
{
    FormRegistry reg;
    Invoice *a = reg.instance<Invoice>(QStringLiteral("Invoice"));
    a->refuseClose = true;
    EXPECT_FALSE(a->close());
    EXPECT_TRUE(reg.isOpen(QStringLiteral("Invoice")));
    EXPECT_FALSE(reg.close(QStringLiteral("Invoice")));
    a->refuseClose = false;
    EXPECT_TRUE(reg.close(QStringLiteral("Invoice")));
    EXPECT_FALSE(reg.isOpen(QStringLiteral("Invoice")));
    // Closing a form that is not open does nothing.
    EXPECT_TRUE(reg.close(QStringLiteral("Invoice")));
}

TEST_F(FormRegistryTest, PerClickWindowsAreNewEachTimeAndCountAsLoaded)
{
    FormRegistry reg;
    g_made = 0;
    Invoice *one = reg.create<Invoice>();
    Invoice *two = reg.create<Invoice>();
    EXPECT_NE(one, two);
    EXPECT_EQ(g_made, 2);
    EXPECT_FALSE(reg.isOpen(QString()));
    EXPECT_TRUE(reg.isFormLoaded(QStringLiteral("Invoice")));
    // The window name is compared exactly.
    EXPECT_FALSE(reg.isFormLoaded(QStringLiteral("invoice")));
    EXPECT_FALSE(reg.isFormLoaded(QStringLiteral("Invoice ")));
    EXPECT_EQ(reg.loadedForms().size(), 2);
    one->close();
    EXPECT_TRUE(reg.isFormLoaded(QStringLiteral("Invoice")));
    two->close();
    EXPECT_FALSE(reg.isFormLoaded(QStringLiteral("Invoice")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FormRegistryTest, IsFormLoadedSeesOtherSubWindowsOfTheMdiArea)
{
    FormRegistry reg;
    QMdiArea area;
    reg.setMdiArea(&area);
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("TaMainMenu"));
    area.addSubWindow(other);
    EXPECT_TRUE(reg.isFormLoaded(QStringLiteral("TaMainMenu")));
    EXPECT_FALSE(reg.isFormLoaded(QStringLiteral("tamainmenu")));
}

TEST_F(FormRegistryTest, AnotherTypeUnderTheSameNameIsRefused)
{
    FormRegistry reg;
    Invoice *a = reg.instance<Invoice>(QStringLiteral("Invoice"));
    EXPECT_THROW(reg.instance<CustPickList>(QStringLiteral("Invoice")), std::logic_error);
    delete a;
}

TEST_F(FormRegistryTest, PickListHidesOnCloseWithEmptyTagAndStaysLoaded)
{
    FormRegistry reg;
    auto *list = new CustPickList;
    reg.adopt(QStringLiteral("CustPickList"), list, FormFlag::PickList);
    list->show();
    list->setTag(QStringLiteral("Invoice"));

    EXPECT_FALSE(list->close());
    EXPECT_TRUE(reg.isOpen(QStringLiteral("CustPickList")));
    EXPECT_TRUE(list->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(list->tag(), QString());

    // Minimised by anyone: the Tag empties too.
    list->showNormal();
    list->setTag(QStringLiteral("Master File"));
    list->showMinimized();
    EXPECT_EQ(list->tag(), QString());

    // The program's end closes it for real.
    QPointer<CustPickList> guard(list);
    EXPECT_TRUE(reg.closeAll());
    EXPECT_FALSE(reg.isOpen(QStringLiteral("CustPickList")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (guard) delete guard.data();
}

TEST_F(FormRegistryTest, PickListInMdiAreaHidesOnCloseOfItsSubWindow)
{
    FormRegistry reg;
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    reg.setMdiArea(&area);
    auto *list = new CustPickList;
    reg.adopt(QStringLiteral("SupplierPickList"), list, FormFlag::PickList);
    showForm(list, &area);
    ASSERT_NE(list->subWindow(), nullptr);
    list->setTag(QStringLiteral("SuppInvoice"));
    EXPECT_FALSE(list->subWindow()->close());
    EXPECT_TRUE(reg.isOpen(QStringLiteral("SupplierPickList")));
    EXPECT_TRUE(list->subWindow()->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(list->tag(), QString());
    reg.beginQuit();
    EXPECT_TRUE(list->subWindow()->close());
    EXPECT_FALSE(reg.isOpen(QStringLiteral("SupplierPickList")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FormRegistryTest, PickListNeverBlocksTheApplicationsQuit)
{
    FormRegistry reg;
    auto *list = new CustPickList;
    QPointer<CustPickList> guard(list);
    reg.adopt(QStringLiteral("CustPickList"), list, FormFlag::PickList);
    list->show();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    // Should the quit be refused, the loop is ended by force and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    const int rc = QCoreApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(reg.isOpen(QStringLiteral("CustPickList")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (guard) delete guard.data();
}

TEST_F(FormRegistryTest, ShowFormPlacesFormsInTheMdiAreaWhenThereIsOne)
{
    FormRegistry reg;
    Invoice *top = reg.instance<Invoice>(QStringLiteral("Invoice"));
    showForm(top, nullptr);
    EXPECT_TRUE(top->isWindow());
    EXPECT_EQ(formSubWindow(top), nullptr);

    QMdiArea area;
    area.resize(900, 700);
    area.show();
    Invoice *child = reg.instance<Invoice>(QStringLiteral("CustomerCreditNoteForm"));
    resizeTwips(child, 3000, 1500);
    showForm(child, &area);
    ASSERT_NE(formSubWindow(child), nullptr);
    EXPECT_EQ(child->size(), QSize(200, 100));
    moveFormTwips(child, 1500, 750);
    EXPECT_EQ(formLeftTwips(child), 1500);
    EXPECT_EQ(formTopTwips(child), 750);
    EXPECT_TRUE(reg.closeAll());
    EXPECT_TRUE(reg.loadedForms().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TwipsTest, ConvertAtFifteenTwipsToThePixel)
{
    EXPECT_EQ(twipsToPixels(2328), 155); // 155.2
    EXPECT_EQ(twipsToPixels(2448), 163); // 163.2
    EXPECT_EQ(twipsToPixels(7.5), 1);    // halves away from zero
    EXPECT_EQ(twipsToPixels(0), 0);
    EXPECT_EQ(pixelsToTwips(20), 300);
}
