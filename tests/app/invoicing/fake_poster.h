#pragma once
// A stand-in for a posting: numbers a document from [Company Setup] LastInvNo,
// writes its header (number, total, rep, internal order number) to InvoiceHistDetails and, for a contract billing
// entry, refuses an entry already billed for its date or sets LastBilledDate, all in one transaction. Customers listed
// in `failFor` are refused.

#include "invoicing/core/DocumentModel.h"

#include "db/database.h"

#include <QSet>
#include <memory>

class FakePoster : public DocumentPoster {
public:
    explicit FakePoster(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

    QSet<QString> failFor;
    std::vector<PostQuestion> questions;
    int checks = 0;
    int posts = 0;
    std::vector<DocumentModel> postedModels;

    PostCheck check(const DocumentModel &model) override;
    PostResult post(const DocumentModel &model, const PostAnswers &answers,
                    const std::optional<AllocationResult> &allocation,
                    const std::optional<ContractEntryRef> &entry) override;

    static MsgRequest failure(const QString &customer);

private:
    std::shared_ptr<Database> m_db;
};
