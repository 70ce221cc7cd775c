#include "supplier_posting/supplier_fixture.h"

#include "supplier_posting/core/SupplierDocumentPoster.h"

namespace supplier {

DocumentModel document(DocumentKind kind, const std::vector<DocumentLine> &lines, const QString &reference,
                       const QString &supplier, const QString &branch, vb::Date date)
{
    DocumentModel m = posting::document(kind, lines, supplier, branch, date);
    m.header.accountName = QStringLiteral("Supplier ") + supplier;
    m.header.supplierRef = reference;
    m.header.accountVatRate = 15;
    m.header.description = QStringLiteral("Goods bought");
    return m;
}

} // namespace supplier

PostCheck SupplierPostingTest::checkDoc(const DocumentModel &model) { return SupplierDocumentPoster(db).check(model); }

PostResult SupplierPostingTest::postDoc(const DocumentModel &model, const PostAnswers &answers,
                                        const std::optional<AllocationResult> &allocation)
{
    return SupplierDocumentPoster(db).post(model, answers, allocation, std::nullopt);
}

void SupplierPostingTest::postOk(const DocumentModel &model, const std::optional<AllocationResult> &allocation)
{
    SupplierDocumentPoster poster(db);
    const PostCheck c = poster.check(model);
    ASSERT_FALSE(c.refused()) << c.refusal.front().text.toStdString();
    PostAnswers answers;
    for (const PostQuestion &q : c.questions) answers.set(q.key, vbYes);
    const PostResult r = poster.post(model, answers, allocation, std::nullopt);
    ASSERT_TRUE(r.posted()) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
    EXPECT_EQ(r.outcome->number, model.header.supplierRef);
}

QStringList SupplierPostingTest::rowsOf(const QString &reference) { return ledgerRows(reference); }
