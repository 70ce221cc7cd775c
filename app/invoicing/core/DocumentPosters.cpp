#include "invoicing/core/DocumentPosters.h"

#include <array>

namespace {
constexpr size_t kLayouts = 2;
std::array<DocumentPosterFactory, kAllDocumentKinds.size() * kLayouts> &factories()
{
    static std::array<DocumentPosterFactory, kAllDocumentKinds.size() * kLayouts> f;
    return f;
}
DocumentPosterFactory &slot(DocumentKind kind, DocumentLayout layout)
{
    return factories()[static_cast<size_t>(kind) * kLayouts + static_cast<size_t>(layout)];
}
} // namespace

namespace DocumentPosters {

DocumentPosterFactory set(DocumentKind kind, DocumentPosterFactory factory)
{
    return set(kind, DocumentLayout::Stock, std::move(factory));
}

DocumentPosterFactory set(DocumentKind kind, DocumentLayout layout, DocumentPosterFactory factory)
{
    DocumentPosterFactory old = std::move(slot(kind, layout));
    slot(kind, layout) = std::move(factory);
    return old;
}

bool has(DocumentKind kind, DocumentLayout layout) { return static_cast<bool>(slot(kind, layout)); }

std::unique_ptr<DocumentPoster> make(DocumentKind kind, std::shared_ptr<Database> db)
{
    return make(kind, DocumentLayout::Stock, std::move(db));
}

std::unique_ptr<DocumentPoster> make(DocumentKind kind, DocumentLayout layout, std::shared_ptr<Database> db)
{
    const DocumentPosterFactory &f = slot(kind, layout);
    return f ? f(std::move(db)) : nullptr;
}

} // namespace DocumentPosters

Currency creditNoteAllocationAmount(const DocumentModel &model, std::shared_ptr<Database> db)
{
    Currency total = model.totals.total;
    if (std::unique_ptr<DocumentPoster> poster = DocumentPosters::make(model.kind, model.layout, std::move(db)))
        if (const std::optional<Currency> home = poster->foreignHomeTotal(model)) total = *home;
    return isCustomerKind(model.kind) ? -total : total;
}
