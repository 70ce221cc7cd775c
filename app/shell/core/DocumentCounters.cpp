#include "shell/core/DocumentCounters.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/rounding.h"

#include <cmath>

namespace {

struct CounterStatements {
    QString read, write;
};

CounterStatements counterStatements(DocumentCounter counter)
{
    switch (counter) {
    case DocumentCounter::Invoice:
        return {QStringLiteral("SELECT LastInvNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                QStringLiteral("UPDATE [Company Setup] SET LastInvNo = ? WHERE CompanyCode = ? AND BranchCode = ?")};
    case DocumentCounter::CreditNote:
        return {QStringLiteral("SELECT LastCreditNoteNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                QStringLiteral(
                        "UPDATE [Company Setup] SET LastCreditNoteNo = ? WHERE CompanyCode = ? AND BranchCode = ?")};
    case DocumentCounter::SalesOrder:
        return {QStringLiteral("SELECT LastSalesOrdNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                QStringLiteral(
                        "UPDATE [Company Setup] SET LastSalesOrdNo = ? WHERE CompanyCode = ? AND BranchCode = ?")};
    case DocumentCounter::Issue:
        return {QStringLiteral("SELECT LastIssueNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                QStringLiteral("UPDATE [Company Setup] SET LastIssueNo = ? WHERE CompanyCode = ? AND BranchCode = ?")};
    case DocumentCounter::Journal:
        break;
    }
    return {QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
            QStringLiteral("UPDATE [Company Setup] SET LastJournalNo = ? WHERE CompanyCode = ? AND BranchCode = ?")};
}

} // namespace

std::optional<std::int64_t> raiseDocumentCounter(Database &db, DocumentCounter counter, const QString &company,
                                                 const QString &branch)
{
    const CounterStatements sql = counterStatements(counter);
    Variant stored;
    {
        Statement read(db, sql.read);
        read.bindAll({company, branch});
        if (!read.step()) return std::nullopt;
        stored = read.value(0);
    }
    const double next = TextToNumber(stored) + 1;
    if (!std::isfinite(next) || next > double(kGreatestDocumentCounter) + 0.5)
        throw TavError(6, QStringLiteral("Overflow"));
    const std::int64_t number = vb::CLng(next);
    db.execute(sql.write, {Variant(number), company, branch});
    return number;
}
