#pragma once
// The supplier posting tests run on the customer posting's company (see
// customer_posting/posting_fixture.h: suppliers V1 in 000 and V2 in 001, the
// creditor defaults and purchase accounts) with documents built the way the
// document form builds a supplier invoice or credit note.

#include "customer_posting/posting_fixture.h"

namespace supplier {
// A supplier document for supplier code/branch with a supplier reference;
// lines added with fresh ids and the totals recomputed.
DocumentModel document(DocumentKind kind, const std::vector<DocumentLine> &lines,
                       const QString &reference = QStringLiteral("SUP-1"), const QString &supplier = QStringLiteral("V1"),
                       const QString &branch = QStringLiteral("000"), vb::Date date = posting::period4Date());
} // namespace supplier

class SupplierPostingTest : public PostingTest {
public:
    PostCheck checkDoc(const DocumentModel &model);
    PostResult postDoc(const DocumentModel &model, const PostAnswers &answers = {},
                       const std::optional<AllocationResult> &allocation = std::nullopt);
    // check, answer every question Yes, post; expects the document posted.
    void postOk(const DocumentModel &model, const std::optional<AllocationResult> &allocation = std::nullopt);
    // The ledger rows of a supplier reference, "code branch amount" in row order.
    QStringList rowsOf(const QString &reference);
};
