#pragma once
// Professional documents over the customer posting's company (see
// customer_posting/posting_fixture.h): service lines of hours x rate, VAT at
// the document's tax rate, posted through ProfessionalDocumentPoster.

#include "customer_posting/posting_fixture.h"

#include "professional/core/ProfessionalDocumentPoster.h"

struct Service {
    const char *details;
    double hours;
    double rate;
    const char *typedTotal = "0";
    bool unreadable = false;
};

inline DocumentModel proDocument(DocumentKind kind, const std::vector<Service> &lines, double taxRate,
                                 const QString &customer = QStringLiteral("C1"),
                                 vb::Date date = posting::period4Date())
{
    DocumentModel m = posting::document(kind, {}, customer, QStringLiteral("000"), date);
    m.layout = DocumentLayout::Professional;
    m.header.description = QStringLiteral("Consulting");
    m.serviceTaxRate = taxRate;
    for (const Service &s : lines) {
        ServiceLine l;
        l.details = QString::fromLatin1(s.details);
        l.hours = s.hours;
        l.rate = s.rate;
        l.typedTotal = posting::cur(s.typedTotal);
        l.hoursOrRateUnreadable = s.unreadable;
        m.serviceLines.push_back(l);
    }
    m.totals = computeTotals(m);
    return m;
}

class ProfessionalTest : public PostingTest {
public:
    PostCheck proCheck(const DocumentModel &m) { return ProfessionalDocumentPoster(db).check(m); }
    PostResult proPost(const DocumentModel &m, const std::optional<AllocationResult> &a = std::nullopt)
    {
        return ProfessionalDocumentPoster(db).post(m, {}, a, std::nullopt);
    }
    // check, post; expects the document posted and returns its number.
    QString proPostOk(const DocumentModel &m, const std::optional<AllocationResult> &a = std::nullopt)
    {
        const PostCheck c = proCheck(m);
        EXPECT_FALSE(c.refused()) << (c.refused() ? c.refusal.front().text.toStdString() : std::string());
        const PostResult r = proPost(m, a);
        EXPECT_TRUE(r.posted()) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
        return r.outcome ? r.outcome->number : QString();
    }
};
