#include "professional/core/ProfessionalDocumentPoster.h"

#include "customer_posting/core/CustomerDocumentWrites.h"
#include "customer_posting/core/CustomerPostingAmounts.h"
#include "customer_posting/keys.h"
#include "customer_posting/messages.h"
#include "invoicing/core/DocumentPosters.h"
#include "professional/messages.h"
#include "shell/core/CompanySettings.h"
#include "shell/keys.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "value/conversions.h"
#include "value/money_text.h"
#include "value/tolerances.h"

namespace {

namespace Msgs = ProfessionalMessages;

// --- The two kinds ------------------------------------------------------------

struct KindSpec {
    bool creditNote;
    QStringView type;
    QStringView location; // HandleError's location text
    QStringView stepNumber;
    QStringView stepLines;
    QStringView stepSalesRow;
};

const KindSpec kInvoice{false,
                        keys::customer_posting::TypeInvoice,
                        keys::location::InvoiceUpdate,
                        u"Updating last invoice number used",
                        u"Appending invoice items to saved invoices - line items\n\n",
                        u"Appending ledger transactions - Sales line#\n\n"};

const KindSpec kCreditNote{true,
                           keys::customer_posting::TypeCreditNote,
                           u"Credit Note Update",
                           u"Updating last Credit Note number used",
                           u"Appending Credit Note items to saved invoices - line items\n\n",
                           u"Appending ledger transactions - Sales line# 0\n\n"};

const KindSpec &specOf(DocumentKind kind) { return kind == DocumentKind::CustomerCreditNote ? kCreditNote : kInvoice; }

const QString kStepLineLedger = QStringLiteral("Updating General Ledger \n\n");
constexpr long kTypeMismatch = 13;

std::pair<QString, QString> ledgerSteps(const KindSpec &kind, LedgerRole role)
{
    switch (role) {
    case LedgerRole::DebtorsControl:
        return {QStringLiteral("Updating debtors control in general ledger \n\n"),
                QStringLiteral("Appending ledger transactions - debtors master \n\n")};
    case LedgerRole::VatOutput:
        return {QStringLiteral("Updating VAT output in general ledger \n\n"),
                QStringLiteral("Appending ledger transactions - VAT Output \n\n")};
    default:
        return {QStringLiteral("Updating sales in general ledger \n\n"), kind.stepSalesRow.toString()};
    }
}

// --- The document's money -------------------------------------------------------

// A charged service line: its position (from 1) and rounded value.
struct ChargedLine {
    const ServiceLine *line = nullptr;
    int number = 0;
    Currency value;
};

struct Figures {
    std::vector<ChargedLine> lines;
    Currency sub;
    Currency vat;
    Currency total;
};

Figures figuresOf(const DocumentModel &model)
{
    Figures f;
    int number = 0;
    for (const ServiceLine &l : model.serviceLines) {
        ++number;
        const Currency value = roundMoney(l.value());
        if (value.isZero()) continue;
        f.lines.push_back({&l, number, value});
        f.sub += value;
    }
    f.vat = roundMoney(model.totals.vat);
    f.total = f.sub + f.vat;
    return f;
}

// The refusals that need no look-up: a posted document, totals the lines do
// not give.
std::optional<MsgRequest> documentRefusal(const DocumentModel &model, const KindSpec &kind, const Figures &f)
{
    if (model.posted) return Msgs::alreadyPosted(kind.creditNote);
    if ((f.total - model.totals.total).abs() >= Tolerance::BalancingCurrency ||
        (f.sub - model.totals.goods).abs() >= Tolerance::BalancingCurrency)
        return Msgs::totalsDisagree(kind.creditNote, formatMoney(model.totals.total), formatMoney(f.total));
    return std::nullopt;
}

// A charged line whose hours or rate cannot be read as a number is the line
// rows' type mismatch: a run-time error under the step the line rows are in,
// their own before the first charged line is written, "Updating General
// Ledger " after it.
void throwOnUnreadableLine(const KindSpec &kind, const Figures &f, QString &step)
{
    for (std::size_t i = 0; i < f.lines.size(); ++i)
        if (f.lines[i].line->hoursOrRateUnreadable) {
            step = i == 0 ? kind.stepLines.toString() : kStepLineLedger;
            throw TavError(kTypeMismatch, errorDescription(kTypeMismatch));
        }
}

// --- The look-ups -----------------------------------------------------------------

struct Plan {
    QString company;
    QString branch;
    int period = 0;
    DocumentCustomer customer;
    QString salesAccountText; // InvoiceHistItems.Ledger: the setup's default as stored
    DocumentLedger ledger;
    std::unique_ptr<CompanySettings> settings;
    std::unique_ptr<CompanySettings> mainSettings; // when the document is on another branch
};

// Fills plan; the refusal box when the document cannot be posted. step names
// the look-up under way for a run-time error's message, as the posting names
// it: none before the period (checking), the counter's step for the customer
// and its currency, the line rows' steps for a line that cannot be read (a
// type mismatch, thrown), then the line rows' last step for the sales account
// and each ledger row's own for the debtors control and the VAT output.
std::optional<MsgRequest> lookUp(Database &db, const DocumentModel &model, const KindSpec &kind, const Figures &f,
                                 bool checking, Plan &plan, QString &step)
{
    const DocumentHeader &h = model.header;
    plan.company = NormaliseCompanyCode(model.companyCode);
    plan.branch = NormaliseBranchCode(h.accountBranch);
    if (checking) step.clear();

    // The set-up rows, read once and held for the posting (the header's values included).
    plan.settings = std::make_unique<CompanySettings>(db.shared_from_this(), plan.company, plan.branch);
    const CustomerDocumentPeriod period =
            customerDocumentPeriod(heldMainRow(*plan.settings, plan.mainSettings), h.date, checking);
    if (period.refusal) return period.refusal;
    plan.period = period.period;
    // The posting opens the files it writes, each under its own step, before
    // it takes the counter.
    openPostingFiles(db,
                     {{"SELECT 1 FROM Debtors LIMIT 0", "Opening Debtors Master File"},
                      {"SELECT 1 FROM DrsTrans LIMIT 0", "Opening Debtors Transaction File"},
                      {"SELECT 1 FROM InvoiceHistItems LIMIT 0", "Opening Saved Invoices - line items"},
                      {"SELECT 1 FROM GeneralLedger LIMIT 0", "Opening General Ledger Master File"},
                      {"SELECT 1 FROM LedTrans LIMIT 0", "Opening General Ledger Transaction File"},
                      {"SELECT 1 FROM InvoiceHistDetails LIMIT 0",
                       kind.creditNote ? "Appending Credit Note details to Credit Note history\n\n"
                                       : "Appending invoice details to invoice history\n\n"},
                      {"SELECT 1 FROM ForeignExchange LIMIT 0", "Opening foreign exchange file\n\n"}},
                     step);
    step = kind.stepNumber.toString();

    if (!plan.settings->exists()) return CustomerPostingMessages::branchNotFound(plan.branch);

    const std::optional<DocumentCustomer> customer = findDocumentCustomer(db, plan.company, plan.branch,
                                                                          h.accountCode);
    if (!customer) return Msgs::customerNotFound(kind.creditNote, h.accountCode);
    if (customer->rate == 0) return Msgs::exchangeRateNotSet(kind.creditNote, customer->currency);
    plan.customer = *customer;
    throwOnUnreadableLine(kind, f, step);

    auto account = [&](const char *field) -> std::optional<LedgerAccountRef> {
        const QString code = plan.settings->text(QString::fromLatin1(field)).trimmed();
        if (code.isEmpty()) return std::nullopt;
        Statement &s = db.cached(
                QStringLiteral("SELECT Code FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
        s.bindAll({plan.company, plan.branch, code});
        std::optional<LedgerAccountRef> found;
        if (s.step()) found = LedgerAccountRef{s.readText(0), plan.branch};
        s.reset();
        return found;
    };
    const Variant defaultSales = plan.settings->value(QStringLiteral("DefaultSalesAccount"));
    // Only a missing setting is "no default sales code"; an empty text is an
    // account code that the ledger does not hold.
    if (defaultSales.isNull() || (kind.creditNote && defaultSales.isEmpty()))
        return Msgs::noDefaultSalesCode(kind.creditNote);
    plan.salesAccountText = defaultSales.toText();
    step = f.lines.empty() ? kind.stepLines.toString() : kStepLineLedger;
    const std::optional<LedgerAccountRef> sales = account("DefaultSalesAccount");
    if (!sales) return Msgs::defaultSalesAccountMissing(kind.creditNote);
    step = ledgerSteps(kind, LedgerRole::DebtorsControl).first;
    const std::optional<LedgerAccountRef> control = account("DefaultDrsControl");
    if (!control) return Msgs::debtorsControlMissing(kind.creditNote);
    step = ledgerSteps(kind, LedgerRole::VatOutput).first;
    const std::optional<LedgerAccountRef> vatOutput = account("DefaultVatOutPut");
    if (!vatOutput) return Msgs::vatOutputMissing(kind.creditNote);

    // The ledger rows: an invoice credits VAT and sales, a credit note debits them.
    const int sign = kind.creditNote ? 1 : -1;
    DocumentLedger &l = plan.ledger;
    l.goods = f.sub;
    l.vat = f.vat;
    l.total = f.total;
    const Currency vatHome = roundMoney(f.vat.toDouble() * plan.customer.rate) * sign;
    const Currency salesHome = roundMoney(f.sub.toDouble() * plan.customer.rate) * sign;
    l.rows.push_back({LedgerRole::DebtorsControl, *control, 0, f.total * -sign, -(vatHome + salesHome)});
    l.rows.push_back({LedgerRole::VatOutput, *vatOutput, 0, f.vat * sign, vatHome});
    l.rows.push_back({LedgerRole::Sales, *sales, 0, f.sub * sign, salesHome});
    return std::nullopt;
}

PostResult refused(MsgRequest box)
{
    PostResult r;
    r.refusal = {std::move(box)};
    return r;
}

// The credit note's allocation (home currency), or, without one, the whole
// credit in the current bucket.
AllocationResult allocationOf(const std::optional<AllocationResult> &given, const DocumentLedger &ledger)
{
    if (given) return *given;
    AllocationResult a;
    a.buckets[0] = ledger.controlHome();
    return a;
}

} // namespace

ProfessionalDocumentPoster::ProfessionalDocumentPoster(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

PostCheck ProfessionalDocumentPoster::check(const DocumentModel &model)
{
    PostCheck result;
    const KindSpec &kind = specOf(model.kind);
    const Figures f = figuresOf(model);
    if (std::optional<MsgRequest> box = documentRefusal(model, kind, f)) {
        result.refusal = {*box};
        return result;
    }
    // A run-time error among the look-ups ends the posting by its own error
    // path (the error handler under the posting's location, then the step and
    // the error), never the window's: nothing is open to roll back.
    QString step;
    try {
        Plan plan;
        if (std::optional<MsgRequest> box = lookUp(*m_db, model, kind, f, true, plan, step)) result.refusal = {*box};
    } catch (const TavError &e) {
        result.error = PostError{e.number(), e.description(), kind.location.toString()};
        result.refusal = {Msgs::runTimeError(kind.creditNote, step, e.number())};
    }
    return result;
}

PostResult ProfessionalDocumentPoster::post(const DocumentModel &model, const PostAnswers &,
                                            const std::optional<AllocationResult> &allocation,
                                            const std::optional<ContractEntryRef> &)
{
    const KindSpec &kind = specOf(model.kind);
    const Figures f = figuresOf(model);
    if (std::optional<MsgRequest> box = documentRefusal(model, kind, f)) return refused(*box);

    // The step the posting is in, named by a run-time error's message; the
    // write lock is taken with the counter's step.
    QString step = kind.stepNumber.toString();
    try {
        Transaction transaction(*m_db);
        Plan plan;
        if (std::optional<MsgRequest> box = lookUp(*m_db, model, kind, f, false, plan, step)) return refused(*box);

        // The allocation spreads the credit as the customer's transaction
        // carries it: in home currency, as the open items it settles.
        const AllocationResult alloc = allocationOf(kind.creditNote ? allocation : std::nullopt, plan.ledger);
        const Currency credit = -plan.ledger.controlHome();
        if (kind.creditNote && (alloc.bucketTotal() + credit).abs() >= Tolerance::BalancingCurrency)
            return refused(Msgs::allocationIncomplete(formatMoney(-alloc.bucketTotal()), formatMoney(credit)));

        CustomerDocumentTarget target{plan.company,         plan.branch,          model.userName,
                                      plan.customer.code,   plan.customer.vatReg, plan.customer.rate,
                                      plan.customer.currencySymbol, plan.period, plan.settings.get(),
                                      &plan.ledger};
        // The step the line rows leave: "Updating General Ledger " after a
        // charged line, their own when there is none. The header is written
        // under it, and an invoice moves its sales account under it too (a
        // credit note does so in a step of its own).
        const QString linesLeft = f.lines.empty() ? kind.stepLines.toString() : kStepLineLedger;
        CustomerDocumentStyle style;
        style.creditNote = kind.creditNote;
        style.type = kind.type.toString();
        style.ledgerSteps = [&kind, &linesLeft](const LedgerRowAmount &row) {
            std::pair<QString, QString> steps = ledgerSteps(kind, row.role);
            if (row.role == LedgerRole::Sales && !kind.creditNote) steps.first = linesLeft;
            return steps;
        };
        CustomerDocumentWriter writer(*m_db, model, std::move(target), std::move(style), step);

        const QString number = writer.takeNumber(kind.stepNumber.toString());
        // Written first so that the line rows carry its ID.
        writer.header(number, linesLeft);
        step = kind.stepLines.toString();
        for (const ChargedLine &c : f.lines) {
            Statement &s = m_db->cached(QStringLiteral(
                    "INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Description, Quantity, SellPrice, "
                    "LineDiscount, TotalSell, DiscountAmount, CostPrice, TotalCost, Reference, Customer, Ledger, "
                    "[Date], HeaderID) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, 0, ?, ?, ?, ?, ?)"));
            s.bindAll({plan.company, plan.branch, c.line->details, c.line->hours, c.line->rate, Variant(c.value),
                       number, model.header.accountCode, plan.salesAccountText, Variant(model.header.date),
                       writer.headerId()});
            // The row's fields are filled under the line rows' step; saving it
            // is the ledger step's, the first charged line's too.
            step = kStepLineLedger;
            s.execute();
        }
        writer.customer(number, alloc);
        writer.ledger(number);
        if (kind.creditNote && !writer.allocations(alloc))
            return refused(CustomerPostingMessages::agingError(plan.customer.code));

        transaction.commit();
        PostResult result;
        result.outcome = PostOutcome{number, plan.branch};
        return result;
    } catch (const TavError &e) {
        // The transaction's scope has rolled everything back.
        PostResult result;
        result.error = PostError{e.number(), e.description(), kind.location.toString()};
        result.refusal = {Msgs::runTimeError(kind.creditNote, step, e.number())};
        return result;
    }
}

std::optional<Currency> ProfessionalDocumentPoster::foreignHomeTotal(const DocumentModel &model)
{
    const KindSpec &kind = specOf(model.kind);
    const Figures f = figuresOf(model);
    if (documentRefusal(model, kind, f)) return std::nullopt;
    Plan plan;
    QString step; // the step a run-time error would be met at: the posting reports it itself
    try {
        if (lookUp(*m_db, model, kind, f, true, plan, step) || plan.customer.currency.isEmpty()) return std::nullopt;
    } catch (const TavError &) {
        return std::nullopt; // the posting meets the error itself
    }
    // The control row carries the customer's side: debited by an invoice, credited by a credit note.
    const Currency home = plan.ledger.controlHome();
    return kind.creditNote ? -home : home;
}

void registerProfessionalDocumentPosters()
{
    auto factory = [](std::shared_ptr<Database> db) -> std::unique_ptr<DocumentPoster> {
        return std::make_unique<ProfessionalDocumentPoster>(std::move(db));
    };
    DocumentPosters::set(DocumentKind::CustomerInvoice, DocumentLayout::Professional, factory);
    DocumentPosters::set(DocumentKind::CustomerCreditNote, DocumentLayout::Professional, factory);
}
