#pragma once
// Which poster posts each document kind. The program registers the posting of
// each kind as it exists (the document form asks here, never names a posting
// itself); a kind without one has its Accept disabled. Tests replace a kind's
// factory with a fake.

#include "invoicing/core/DocumentModel.h"

#include <functional>
#include <memory>

class Database;

using DocumentPosterFactory = std::function<std::unique_ptr<DocumentPoster>(std::shared_ptr<Database> db)>;

namespace DocumentPosters {
// Sets (or, with an empty factory, removes) the factory of a kind and layout
// (the stock layout unless named); returns the one it replaces.
DocumentPosterFactory set(DocumentKind kind, DocumentPosterFactory factory);
DocumentPosterFactory set(DocumentKind kind, DocumentLayout layout, DocumentPosterFactory factory);
bool has(DocumentKind kind, DocumentLayout layout = DocumentLayout::Stock);
// A poster of the kind and layout over db; nullptr when there is none.
std::unique_ptr<DocumentPoster> make(DocumentKind kind, std::shared_ptr<Database> db);
std::unique_ptr<DocumentPoster> make(DocumentKind kind, DocumentLayout layout, std::shared_ptr<Database> db);
} // namespace DocumentPosters

// The amount the open-item allocation window spreads for a credit note, in
// the sign the window takes (a customer's credit negative, a supplier's
// positive): its total, or for an account billed in a foreign currency that
// total in home currency as its poster writes it (the open items the window
// lists and the buckets it fills are in home currency).
Currency creditNoteAllocationAmount(const DocumentModel &model, std::shared_ptr<Database> db);
