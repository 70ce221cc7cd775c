#pragma once
// The supplier invoice and credit note forms on the posting tests' company:
// the supplier posters registered and the open-item allocation window that a
// credit note's Accept hands over to installed.

#include "customer_posting/forms/accept_fixture.h"
#include "supplier_posting/supplier_fixture.h"

#include "supplier_posting/core/SupplierDocumentPoster.h"
#include "cashbook/forms/Aging.h"

class SupplierFormTest : public DocumentAcceptTest {
protected:
    void SetUp() override
    {
        DocumentAcceptTest::SetUp();
        registerSupplierDocumentPosters();
        installAgingWindow();
    }
    void TearDown() override
    {
        setAllocationWindowOpener({});
        DocumentPosters::set(DocumentKind::SupplierInvoice, {});
        DocumentPosters::set(DocumentKind::SupplierCreditNote, {});
        DocumentAcceptTest::TearDown();
    }

    // The form of the kind set up for V1, dated 15 April 2024, with reference ref.
    Invoice *openDocument(DocumentKind kind, const QString &ref)
    {
        if (!SetUpDocumentForm(kind)) return nullptr;
        Invoice *form = documentForm(kind);
        posting::type(form, "CodeSelect", QStringLiteral("V1"));
        posting::type(form, "InvDate", QStringLiteral("4/15/2024"));
        posting::type(form, "SupplierRef", ref);
        return form;
    }
};
