#pragma once
// The document form's tests: the invoicing fixture's company database opened
// as the program opens it (PrimaryDB), every right granted, a calendar of the
// year 2024, and a fake poster for the customer invoice. Windows are dropped
// without their closing questions at the end.

#include "invoicing/fake_poster.h"
#include "invoicing/invoicing_fixture.h"

#include "invoicing/core/DocumentPosters.h"
#include "invoicing/forms/Invoice.h"

#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QComboBox>
#include <QLineEdit>

class InvoiceFormTest : public InvoicingDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets a control's text and leaves it (the LostFocus of a Tab).
    static void type(QWidget *form, const char *name, const QString &text);
    static void leave(QWidget *control);
    static QString text(QWidget *form, const char *name);
    static QLineEdit *edit(QWidget *form, const char *name);

    // The customer invoice, set up from the main menu (the fake poster posts it).
    Invoice *openInvoice(DocumentKind kind = DocumentKind::CustomerInvoice);
    // Types an account and one line (code, supplied, price) into the form and stores it.
    void enterLine(Invoice *form, const char *code, const char *supplied, const char *price);

    std::shared_ptr<FakePoster> poster;

private:
    std::vector<DocumentPosterFactory> m_saved; // the program's posters, put back afterwards
};
