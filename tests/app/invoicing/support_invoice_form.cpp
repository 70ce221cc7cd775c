#include "invoicing/invoice_form_fixture.h"
#include "ui/testing/close_forms.h"

#include "invoicing/core/DocumentPosters.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "db/workspace.h"
#include "ui/FormRegistry.h"

#include <QCoreApplication>
#include <QFocusEvent>

void InvoiceFormTest::SetUp()
{
    InvoicingDbTest::SetUp();
    db.reset();
    OpenDatabases::openPrimary(dbPath);
    OpenDatabases::attachReportWork();
    db = PrimaryDBPtr();
    db->execute(QStringLiteral("UPDATE [Company Setup] SET EndOfFinPeriod = '2024-12-31'"));
    for (int m = 1; m <= 12; ++m)
        db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) "
                                   "VALUES (?, ?, '00')"),
                    {Variant(m), Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
    programState().UserRights = allRightsString();
    // Whatever the program registers, these tests post through their own stand-in only.
    for (DocumentKind k : kAllDocumentKinds)
        for (DocumentLayout l : {DocumentLayout::Stock, DocumentLayout::Professional})
            m_saved.push_back(DocumentPosters::set(k, l, {}));
    auto shared = db;
    DocumentPosters::set(DocumentKind::CustomerInvoice, [this](std::shared_ptr<Database> conn) {
        auto p = std::make_unique<FakePoster>(std::move(conn));
        if (poster) {
            p->failFor = poster->failFor;
            p->questions = poster->questions;
        }
        return p;
    });
    poster = std::make_shared<FakePoster>(shared);
}

void InvoiceFormTest::TearDown()
{
    size_t i = 0;
    for (DocumentKind k : kAllDocumentKinds)
        for (DocumentLayout l : {DocumentLayout::Stock, DocumentLayout::Professional})
            DocumentPosters::set(k, l, i < m_saved.size() ? m_saved[i++] : DocumentPosterFactory{});
    m_saved.clear();
    tavtest::deleteLoadedForms();
    poster.reset();
    db.reset();
    OpenDatabases::closeAll();
    MainWorkspace().closeAll();
    InvoicingDbTest::TearDown();
}

void InvoiceFormTest::leave(QWidget *control)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &out);
}

QLineEdit *InvoiceFormTest::edit(QWidget *form, const char *name)
{
    return form->findChild<QLineEdit *>(QString::fromLatin1(name));
}

void InvoiceFormTest::type(QWidget *form, const char *name, const QString &text)
{
    if (auto *combo = form->findChild<QComboBox *>(QString::fromLatin1(name))) {
        combo->setEditText(text);
        leave(combo);
        return;
    }
    QLineEdit *e = edit(form, name);
    ASSERT_NE(e, nullptr) << name;
    e->setText(text);
    leave(e);
}

QString InvoiceFormTest::text(QWidget *form, const char *name)
{
    if (auto *combo = form->findChild<QComboBox *>(QString::fromLatin1(name))) return combo->currentText();
    QLineEdit *e = edit(form, name);
    return e ? e->text() : QStringLiteral("<none>");
}

Invoice *InvoiceFormTest::openInvoice(DocumentKind kind)
{
    if (kind == DocumentKind::CustomerInvoice)
        EXPECT_TRUE(SetUpCustomerInvoiceForm(QStringLiteral("MainMenu")));
    else
        EXPECT_TRUE(SetUpDocumentForm(kind));
    return documentForm(kind);
}

void InvoiceFormTest::enterLine(Invoice *form, const char *code, const char *supplied, const char *price)
{
    type(form, "StkCodeSelect", QString::fromLatin1(code));
    type(form, "Supplied", QString::fromLatin1(supplied));
    type(form, "SellPrice", QString::fromLatin1(price));
    leave(edit(form, "Total"));
}
