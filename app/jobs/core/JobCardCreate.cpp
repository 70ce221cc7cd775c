#include "jobs/core/JobCardCreate.h"

#include "jobs/core/JobCardNumbers.h"
#include "jobs/keys.h"

#include "picklists/core/list_sources.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/variant.h"

namespace {

bool customerInBranch(Database &db, const QString &company, const QString &branch, const QString &code)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                      {company, branch, code})
                    .isNull();
}

} // namespace

namespace {

// The checks of a new card, in the order the clerk meets them: the number,
// then the customer in the card's branch.
std::optional<MsgRequest> refuseNewJobCard(Database &db, const NewJobCardRequest &request, QString &number,
                                           QString &customer, QString &branch)
{
    if (std::optional<MsgRequest> refusal = refuseNewJobCardNumber(db, request.company, request.typedNumber, number))
        return refusal;
    customer = request.customer.trimmed();
    branch = NormaliseBranchCode(request.pickedBranch.trimmed().isEmpty() ? request.windowBranch
                                                                         : request.pickedBranch);
    if (customer.isEmpty() || !customerInBranch(db, request.company, branch, customer))
        return JobMessages::noCustomerCode();
    return std::nullopt;
}

} // namespace

std::optional<MsgRequest> checkNewJobCard(Database &db, const NewJobCardRequest &request)
{
    QString number, customer, branch;
    return refuseNewJobCard(db, request, number, customer, branch);
}

CreateResult createJobCard(Database &db, const NewJobCardRequest &request)
{
    CreateResult result;
    QString number, customer, branch;
    if ((result.refusal = refuseNewJobCard(db, request, number, customer, branch))) return result;
    try {
        Transaction transaction(db);
        if (JobCardExists(db, request.company, number)) {
            transaction.rollback();
            result.refusal = JobMessages::jobCardNumberUsed(number);
            return result;
        }
        db.execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date]) VALUES "
                                  "(?, ?, ?, ?, ?)"),
                   {request.company, branch, number, customer, Variant(request.today.datePart())});
        transaction.commit();
    } catch (const TavError &e) {
        // A clash on the unique number of a clerk who wrote between the check and the insert.
        if (JobCardExists(db, request.company, number))
            result.refusal = JobMessages::jobCardNumberUsed(number);
        else
            result.refusal = JobMessages::unableToCreateJobCard(e.description());
        return result;
    }
    result.number = number;
    return result;
}

namespace {

// The largest number the Long counters LastQuoteNo and LastSupplierQuoteNo hold.
constexpr qint64 kLastQuoteNumberMost = 2147483647;

QString kindText(QuoteKind kind)
{
    return (kind == QuoteKind::Customer ? keys::jobs::CustomerQuoteKind : keys::jobs::SupplierQuoteKind).toString();
}

} // namespace

// Quotes are found by number alone (whatever their branch), so a number held
// in another branch is taken too.
bool CheckIfQuoteNumberExists(Database &db, const QString &company, const QString &prefix, const QString &number)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Quotes WHERE CompanyCode = ? AND QuoteNo = ?"),
                      {company, prefix + number})
                    .isNull();
}

bool CheckIfSupplierQuoteNumberExists(Database &db, const QString &company, const QString &number)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Quotes WHERE CompanyCode = ? AND QuoteNo = ? AND StockCode = ?"),
                      {company, number, kindText(QuoteKind::Supplier)})
                    .isNull();
}

namespace {

bool quoteNumberTaken(Database &db, QuoteKind kind, const QString &company, const QString &prefix,
                      const QString &number)
{
    return kind == QuoteKind::Customer ? CheckIfQuoteNumberExists(db, company, prefix, number)
                                       : CheckIfSupplierQuoteNumberExists(db, company, number);
}

} // namespace

QString nextQuoteNumber(Database &db, QuoteKind kind, const QString &company, const QString &branch)
{
    if (kind == QuoteKind::Customer) return GetNextQuoteNo(db, company, NormaliseBranchCode(branch));
    const Variant last = db.scalar(QStringLiteral("SELECT LastSupplierQuoteNo FROM [Company Setup] WHERE CompanyCode = "
                                                  "? AND BranchCode = ?"),
                                   {company, NormaliseBranchCode(branch)});
    // The counter read as a number: Null, or a text that holds none, counts as 0.
    return vb::CStr(Variant(TextToNumber(last) + 1));
}

namespace {

// The checks of a new quotation or request, in the order the clerk meets
// them: the number, the branch, the number free, then the account.
std::optional<MsgRequest> refuseNewQuote(Database &db, const NewQuoteRequest &request, QString &number,
                                         QString &prefix, QString &branch, QString &code)
{
    const QuoteKind kind = request.kind;
    const std::optional<QString> typed = parseTypedNumber(request.typedNumber);
    if (!typed) return JobMessages::invalidQuoteNumber(kind);
    number = *typed;
    branch = NormaliseBranchCode(request.branch);
    Statement setup(db, QStringLiteral("SELECT QuotePrefix FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"));
    setup.bindAll({request.company, branch});
    if (!setup.step()) return JobMessages::noQuoteBranch();
    prefix = kind == QuoteKind::Customer ? quotePrefix(setup.value(0).toText(), request.today.month()) : QString();
    setup.reset();
    if ((prefix + number).size() > 15) return JobMessages::invalidQuoteNumber(kind);
    if (quoteNumberTaken(db, kind, request.company, prefix, number)) return JobMessages::quoteNumberUsed(kind, number);
    code = request.code.trimmed();
    if (code.isEmpty()) return JobMessages::noQuoteCode(kind);
    return std::nullopt;
}

} // namespace

std::optional<MsgRequest> checkNewQuote(Database &db, const NewQuoteRequest &request)
{
    QString number, prefix, branch, code;
    return refuseNewQuote(db, request, number, prefix, branch, code);
}

CreateResult createQuote(Database &db, const NewQuoteRequest &request)
{
    CreateResult result;
    const QuoteKind kind = request.kind;
    QString number, prefix, branch, code;
    if ((result.refusal = refuseNewQuote(db, request, number, prefix, branch, code))) return result;
    const QString quoteNo = prefix + number;
    QString contact, telephone;
    {
        Statement c(db, kind == QuoteKind::Customer
                                ? QStringLiteral("SELECT ContactPerson1, Telephone FROM Debtors WHERE CompanyCode = ? "
                                                 "AND BranchCode = ? AND Code = ?")
                                : QStringLiteral("SELECT ContactPerson1, Telephone FROM Creditors WHERE CompanyCode = ? "
                                                 "AND BranchCode = ? AND Code = ?"));
        c.bindAll({request.company, branch, code});
        if (c.step()) {
            // A blank contact or telephone of the account is kept as one space.
            contact = NonBlankText(c.value(0));
            telephone = NonBlankText(c.value(1));
        }
    }
    try {
        Transaction transaction(db);
        if (quoteNumberTaken(db, kind, request.company, prefix, number)) {
            transaction.rollback();
            result.refusal = JobMessages::quoteNumberUsed(kind, number);
            return result;
        }
        db.execute(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, CustCode, [Date], "
                                  "Technicians, Details1, Details2, StockCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {request.company, branch, quoteNo, code, Variant(request.today.datePart()), request.user, contact,
                    telephone, kindText(kind)});
        // The counter takes the number typed, also one below it: a clerk who
        // starts the numbers again (a new month under a monthly prefix) is
        // offered the next one after it. The counter is a Long: a number past
        // what it holds cannot be kept, and the quote goes with it.
        const qint64 counter = number.toLongLong();
        if (counter > kLastQuoteNumberMost) throw TavError(6, QStringLiteral("Overflow"));
        db.execute(kind == QuoteKind::Customer
                           ? QStringLiteral("UPDATE [Company Setup] SET LastQuoteNo = ? WHERE CompanyCode = ? AND "
                                            "BranchCode = ?")
                           : QStringLiteral("UPDATE [Company Setup] SET LastSupplierQuoteNo = ? WHERE CompanyCode = ? "
                                            "AND BranchCode = ?"),
                   {Variant(counter), request.company, branch});
        transaction.commit();
    } catch (const TavError &e) {
        result.refusal = JobMessages::unableToCreateQuote(e.description());
        return result;
    }
    result.number = quoteNo;
    return result;
}
