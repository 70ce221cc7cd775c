#include "invoicing/fake_poster.h"

#include "db/transaction.h"

MsgRequest FakePoster::failure(const QString &customer)
{
    return {QStringLiteral("Aborting Invoice Update"), QStringLiteral("Posting refused for ") + customer,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

PostCheck FakePoster::check(const DocumentModel &)
{
    ++checks;
    PostCheck c;
    c.questions = questions;
    return c;
}

PostResult FakePoster::post(const DocumentModel &model, const PostAnswers &, const std::optional<AllocationResult> &,
                            const std::optional<ContractEntryRef> &entry)
{
    ++posts;
    PostResult r;
    if (failFor.contains(model.header.accountCode)) {
        r.refusal.push_back(failure(model.header.accountCode));
        return r;
    }
    Database &db = *m_db;
    Transaction t(db);
    if (entry) {
        const Variant last =
                db.scalar(QStringLiteral("SELECT LastBilledDate FROM ContractBillingDetails WHERE CompanyCode = ? AND "
                                         "BranchCode = ? AND CustCode = ? AND InvNo = ?"),
                          {Variant(entry->companyCode), Variant(entry->branchCode), Variant(entry->customerCode),
                           Variant(entry->schedule)});
        if (!last.isNull() && last.toDate() == entry->date) {
            r.refusal.push_back({QStringLiteral("Already Billed"), QStringLiteral("Already billed"), MsgIcon::None,
                                 MsgButtons::OK, 0});
            return r;
        }
        db.execute(QStringLiteral("UPDATE ContractBillingDetails SET LastBilledDate = ? WHERE CompanyCode = ? AND "
                                  "BranchCode = ? AND CustCode = ? AND InvNo = ?"),
                   {Variant(entry->date), Variant(entry->companyCode), Variant(entry->branchCode),
                    Variant(entry->customerCode), Variant(entry->schedule)});
    }
    db.execute(QStringLiteral("UPDATE [Company Setup] SET LastInvNo = LastInvNo + 1 WHERE CompanyCode = ? AND "
                              "BranchCode = ?"),
               {Variant(model.companyCode), Variant(model.header.accountBranch)});
    const QString number =
            QStringLiteral("INV") + db.scalar(QStringLiteral("SELECT LastInvNo FROM [Company Setup] WHERE "
                                                             "CompanyCode = ? AND BranchCode = ?"),
                                              {Variant(model.companyCode), Variant(model.header.accountBranch)})
                                            .toText();
    db.execute(QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, DocType, "
                              "OverAllTotal, Rep, IntOrderNo) VALUES (?, ?, ?, ?, 'IN', ?, ?, ?)"),
               {Variant(model.companyCode), Variant(model.header.accountBranch), Variant(model.header.accountCode),
                Variant(number), Variant(model.totals.total), Variant(model.header.rep),
                Variant(model.header.internalOrderNo)});
    t.commit();
    postedModels.push_back(model);
    r.outcome = PostOutcome{number, model.header.accountBranch};
    return r;
}
