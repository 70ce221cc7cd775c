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

namespace {

// The stored counter read as a number; no value when the row is not there.
std::optional<double> readDocumentCounter(Database &db, const CounterStatements &sql, const QString &company,
                                          const QString &branch)
{
    Statement read(db, sql.read);
    read.bindAll({company, branch});
    if (!read.step()) return std::nullopt;
    return TextToNumber(read.value(0));
}

// The whole number a counter stores for number; error 6 past the Long range.
std::int64_t storedCounterNumber(double number)
{
    if (!std::isfinite(number) || number > double(kGreatestDocumentCounter) + 0.5)
        throw TavError(6, QStringLiteral("Overflow"));
    return vb::CLng(number);
}

} // namespace

std::optional<std::int64_t> raiseDocumentCounter(Database &db, DocumentCounter counter, const QString &company,
                                                 const QString &branch)
{
    const CounterStatements sql = counterStatements(counter);
    const std::optional<double> stored = readDocumentCounter(db, sql, company, branch);
    if (!stored) return std::nullopt;
    const std::int64_t number = storedCounterNumber(*stored + 1);
    db.execute(sql.write, {Variant(number), company, branch});
    return number;
}

void raiseDocumentCounterTo(Database &db, DocumentCounter counter, const QString &company, const QString &branch,
                            double number)
{
    const CounterStatements sql = counterStatements(counter);
    const std::int64_t wanted = storedCounterNumber(number);
    const std::optional<double> stored = readDocumentCounter(db, sql, company, branch);
    if (!stored || *stored >= double(wanted)) return;
    db.execute(sql.write, {Variant(wanted), company, branch});
}
