#include "invoicing/core/DocumentPosters.h"

#include <array>

namespace {
std::array<DocumentPosterFactory, kAllDocumentKinds.size()> &factories()
{
    static std::array<DocumentPosterFactory, kAllDocumentKinds.size()> f;
    return f;
}
} // namespace

namespace DocumentPosters {

DocumentPosterFactory set(DocumentKind kind, DocumentPosterFactory factory)
{
    DocumentPosterFactory &slot = factories()[static_cast<size_t>(kind)];
    DocumentPosterFactory old = std::move(slot);
    slot = std::move(factory);
    return old;
}

bool has(DocumentKind kind) { return static_cast<bool>(factories()[static_cast<size_t>(kind)]); }

std::unique_ptr<DocumentPoster> make(DocumentKind kind, std::shared_ptr<Database> db)
{
    const DocumentPosterFactory &f = factories()[static_cast<size_t>(kind)];
    return f ? f(std::move(db)) : nullptr;
}

} // namespace DocumentPosters
