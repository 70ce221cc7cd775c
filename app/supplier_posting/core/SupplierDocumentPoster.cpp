#include "supplier_posting/core/SupplierDocumentPoster.h"

#include "supplier_posting/keys.h"
#include "supplier_posting/messages.h"
#include "customer_posting/messages.h"
#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/core/CustomerDocumentWrites.h"
#include "accounts/core/OpenItemWrite.h"
#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/core/DocumentWorkRows.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/CostLedgerWork.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "shell/messages.h"
#include "stock/core/MovementRows.h"
#include "stock/core/SerialCapture.h"
#include "stock/core/SerialMoves.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_text.h"
#include "value/tolerances.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

namespace Msgs = SupplierPostingMessages;
using namespace keys::supplier_posting;

// --- The two kinds ------------------------------------------------------------

struct KindSpec {
    bool creditNote;
    QStringView type;            // CrsTrans/LedTrans/CostLedgerTrans Type, serial DocType
    QStringView location;        // HandleError's location text
    QStringView destinationType; // serial movements
    UnitArrival arrival;         // where a serial unit is after the move
    int sign;                    // +1 invoice, -1 credit note: stock in, ledger signs reversed
    // The run-time error a failed serial-number step raises (31004).
    QStringView serialErrorSource;
    QStringView serialErrorDescription;
};

const KindSpec kInvoice{false,
                        TypeInvoice,
                        keys::location::SuppliersInvoiceUpdate,
                        u"",
                        UnitArrival::ReceivedIntoBranch,
                        1,
                        u"Update Serial Numbers From Supplier Invoice",
                        u"Error updating Serial Numbers from Supplier Invoice"};
const KindSpec kCreditNote{true,
                           TypeCreditNote,
                           keys::location::SupplierCreditNoteUpdate,
                           DestinationIssueToCreditor,
                           UnitArrival::Issued,
                           -1,
                           u"Update Serial Numbers From Supplier Credit Note",
                           u"Error updating Serial Numbers from Supplier Credit Note"};

const KindSpec &specOf(DocumentKind kind) { return kind == DocumentKind::SupplierCreditNote ? kCreditNote : kInvoice; }

const QString kBreak = QStringLiteral("\n\n");
QString stepText(const char *text) { return QString::fromLatin1(text) + kBreak; }

// --- What the look-ups found ----------------------------------------------------

struct StockItem {
    std::int64_t id = 0;
    QString code;   // as stored
    QString branch; // as stored
    // As read (inside the transaction when posting), then as the lines move them.
    mutable double qtyInStock = 0;
    mutable double avgCost = 0;
    QString stockName;
    QString salesCode;    // SalesAccount of the item's serial movements
    QString purchaseCode; // trimmed
    // Null: the item has no purchase code, and the default is asked for before
    // any account is looked up. A code that is an empty text (or spaces) is
    // looked up as it is, and asked for when it names no account.
    bool purchaseCodeNull = false;
    bool adopted = false; // the default purchase account goes into the item
    std::optional<bool> answeredYes;
};

struct LedgerRef {
    QString code;
    QString branch;
    bool operator==(const LedgerRef &) const = default;
};

struct PlannedLine {
    const DocumentLine *line = nullptr;
    StockItem *item = nullptr;
    LedgerRef purchase;
    QString costLedgerCode; // of the purchase account: not empty, the line carries cost-ledger allocations
    CaptureKey capture;
    std::vector<CapturedUnit> units;
    Currency gross; // round(P x Q)
    Currency net;   // the line's net, rounded
    double unitCost = 0;
};

// The line as the cost ledger sees it: the rows allocated to the line on the
// purchase account and branch the posting charges, against what that account
// gets. Rows left on another account or branch (the item's purchase code or
// strict branch control changed since the allocation was made) are not the
// line's allocation there: they are neither counted nor posted.
CostLedgerDocLine costLedgerLine(const PlannedLine &pl)
{
    return CostLedgerDocLine{static_cast<int>(pl.line->lineId), pl.purchase.code, pl.costLedgerCode, pl.gross,
                             pl.purchase.branch};
}

enum class LedgerRole { CreditorsControl, TradeDiscount, Carriage, VatInput, Purchases };

struct LedgerRow {
    LedgerRole role;
    LedgerRef account;
    Currency amount;
};

struct Plan {
    int period = 0;
    QString company;
    QString docBranch;
    QString supplierCode; // as stored
    bool serialTracking = false;
    bool strict = false;
    std::map<QString, StockItem> items; // by branch and upper-cased code
    std::vector<PlannedLine> lines;
    std::vector<LedgerRow> ledger; // control, trade discount, carriage, VAT, purchases in first-occurrence order
    Currency control;              // the creditors control row (the supplier moves by it)
    // [Company Setup] of the document's branch, read once and held for the
    // posting; the main branch's row when the document is on another branch.
    std::unique_ptr<CompanySettings> settings;
    std::unique_ptr<CompanySettings> mainSettings;
};

// The key of a looked-up record: the same for every spelling the NOCASE look-up
// finds by, different for codes the engine keeps apart.
QString upperKey(const QString &branch, const QString &code) { return branch + QLatin1Char('|') + noCaseKey(code); }

// The period column of a ledger account, supplier or stock item: p for the
// current year, Year1<prefix><p + 12> for the previous one.
QString periodColumn(const QString &prefix, int period)
{
    return sqlName(*Periods::postingColumn(prefix, period));
}

// --- The look-ups --------------------------------------------------------------

enum class Mode { Check, Post };

class Planner {
public:
    // step: the step text a run-time error among the look-ups is named by.
    Planner(Database &db, const DocumentModel &model, const KindSpec &kind, Mode mode, const PostAnswers *answers,
            QString &step)
            : m_db(db), m_model(model), m_kind(kind), m_mode(mode), m_answers(answers), m_step(step)
    {}

    bool build(Plan &plan);

    std::vector<PostQuestion> questions;
    std::vector<MsgRequest> refusal;
    bool stopped = false;  // a No: nothing more to show
    bool deferred = false; // check mode: a refusal that follows an assumed Yes is left to post()

private:
    bool refuse(const MsgRequest &box)
    {
        if (m_mode == Mode::Check && m_assumed)
            deferred = true;
        else
            refusal = {box};
        return false;
    }
    bool ask(const QString &key, const MsgRequest &box, const MsgRequest &unasked);
    bool askPurchaseCode(StockItem &item);
    bool planLine(Plan &plan, const DocumentLine &line);
    bool ledgerAccounts(Plan &plan);
    void openFiles(const Plan &plan);
    StockItem *findItem(Plan &plan, const QString &branch, const QString &code);
    std::optional<LedgerRef> findAccount(const QString &company, const QString &branch, const QString &code,
                                         QString *costLedgerCode = nullptr);

    Database &m_db;
    const DocumentModel &m_model;
    const KindSpec &m_kind;
    Mode m_mode;
    const PostAnswers *m_answers;
    QString &m_step;
    bool m_assumed = false;
    // Accounts found, by branch and upper-cased code: the account and its cost-ledger code.
    std::map<QString, std::optional<std::pair<LedgerRef, QString>>> m_accounts;
};

StockItem *Planner::findItem(Plan &plan, const QString &branch, const QString &code)
{
    const QString k = upperKey(branch, code);
    auto it = plan.items.find(k);
    if (it != plan.items.end()) return &it->second;
    if (IsBlank(code)) return nullptr;
    const std::optional<StockItemRow> row = readStockItem(m_db, plan.company, branch, code);
    if (!row) return nullptr;
    StockItem item;
    item.id = row->id;
    item.qtyInStock = row->qtyInStock;
    item.avgCost = row->avgCost;
    item.code = row->code;
    item.branch = branch;
    item.stockName = row->stockName;
    item.salesCode = row->salesCode;
    item.purchaseCode = row->purchaseCode.trimmed();
    item.purchaseCodeNull = row->purchaseCodeNull;
    return &plan.items.emplace(k, std::move(item)).first->second;
}

std::optional<LedgerRef> Planner::findAccount(const QString &company, const QString &branch, const QString &code,
                                              QString *costLedgerCode)
{
    if (IsBlank(code)) return std::nullopt;
    const QString k = upperKey(branch, code.trimmed());
    if (auto it = m_accounts.find(k); it != m_accounts.end()) {
        if (it->second && costLedgerCode) *costLedgerCode = it->second->second;
        return it->second ? std::optional<LedgerRef>(it->second->first) : std::nullopt;
    }
    Statement &s = m_db.cached(QStringLiteral(
            "SELECT Code, CostLedgerCode FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    s.bindAll({company, branch, code.trimmed()});
    std::optional<LedgerRef> found;
    QString costCode;
    if (s.step()) {
        found = LedgerRef{s.readText(0), branch};
        costCode = NonBlankText(s.value(1)).trimmed();
        if (costLedgerCode) *costLedgerCode = costCode;
    }
    s.reset();
    m_accounts.emplace(k, found ? std::optional(std::pair{*found, costCode}) : std::nullopt);
    return found;
}

bool Planner::ask(const QString &key, const MsgRequest &box, const MsgRequest &unasked)
{
    if (m_mode == Mode::Check) {
        questions.push_back(PostQuestion{key, box, {vbNo}});
        m_assumed = true;
        return true;
    }
    const std::optional<int> answer = m_answers ? m_answers->answer(key) : std::nullopt;
    if (!answer) return refuse(unasked);
    if (*answer != vbYes) {
        stopped = true;
        return false;
    }
    return true;
}

bool Planner::askPurchaseCode(StockItem &item)
{
    if (item.answeredYes) return *item.answeredYes;
    const bool yes = ask(SupplierDocumentPoster::purchaseCodeQuestionKey(item.branch, item.code),
                         Msgs::purchaseCodeQuestion(item.code), Msgs::purchaseCodeChanged(item.code));
    if (yes) item.answeredYes = true;
    return yes;
}

bool Planner::planLine(Plan &plan, const DocumentLine &line)
{
    const CompanySettings &settings = *plan.settings;
    const QString lineBranch = NormaliseBranchCode(line.stockBranch);
    const QString defaultPurchase = settings.text(QStringLiteral("DefaultPurchaseAccount")).trimmed();

    // A line whose branch cell is empty names no branch: its item is not found
    // (it is not taken from the main branch).
    StockItem *item = IsBlank(line.stockBranch) ? nullptr : findItem(plan, lineBranch, line.code);
    if (!item) return refuse(Msgs::stockItemNotFound(line.code));

    // The question asked on this line for a missing code: asked again when the
    // default it put in names no account either.
    bool askedForMissingCode = false;
    if (item->purchaseCodeNull) {
        if (!askPurchaseCode(*item)) return false;
        askedForMissingCode = true;
        if (defaultPurchase.isEmpty()) return refuse(Msgs::noDefaultPurchaseAccount());
        item->purchaseCode = defaultPurchase;
        item->purchaseCodeNull = false;
        item->adopted = true;
    }
    const QString accountBranch = supplierPurchaseBranch(plan.strict, lineBranch, plan.docBranch);
    QString costLedgerCode;
    std::optional<LedgerRef> account = findAccount(plan.company, accountBranch, item->purchaseCode, &costLedgerCode);
    if (!account) {
        const bool yes = askedForMissingCode
                                 ? ask(SupplierDocumentPoster::purchaseCodeAgainQuestionKey(item->branch, item->code),
                                       Msgs::purchaseCodeQuestion(item->code), Msgs::purchaseCodeChanged(item->code))
                                 : askPurchaseCode(*item);
        if (!yes) return false;
        item->purchaseCode = defaultPurchase;
        item->purchaseCodeNull = false;
        item->adopted = true;
        account = findAccount(plan.company, accountBranch, defaultPurchase, &costLedgerCode);
        if (!account) return refuse(Msgs::defaultPurchaseAccountMissing());
    }

    PlannedLine pl;
    pl.line = &line;
    pl.item = item;
    pl.purchase = *account;
    pl.costLedgerCode = costLedgerCode;
    pl.gross = lineGross(line);
    pl.net = roundToCent(line.net.toDouble());
    // The unit cost: the net unit price less the overall discount, plus the
    // unit's share of the carriage (spread by goods value).
    const double n = lineUnitPrice(line) * (1.0 - line.discPerc / 100.0);
    const double goods = m_model.totals.goods.toDouble();
    const double carriage = m_model.header.carriage.toDouble();
    const double share = carriage > 0 && goods != 0 ? n / goods * carriage : 0.0;
    pl.unitCost = n * (1.0 - m_model.header.overallDiscPerc / 100.0) + share;
    if (plan.serialTracking) {
        pl.capture = {plan.company, m_model.docKey, lineWorkReference(line.lineId), item->branch, item->code};
        pl.units = capturedUnits(m_db, pl.capture);
        if (m_mode == Mode::Check)
            if (std::optional<PostQuestion> q = blankSerialWarning(line.lineId, pl.units))
                questions.push_back(std::move(*q));
    }
    plan.lines.push_back(std::move(pl));
    return true;
}

bool Planner::ledgerAccounts(Plan &plan)
{
    const CompanySettings &settings = *plan.settings;
    const QString lastLineBranch = NormaliseBranchCode(plan.lines.back().line->stockBranch);
    const QString otherBranch = plan.strict ? lastLineBranch : plan.docBranch;
    const int s = m_kind.sign;
    const DocumentHeader &h = m_model.header;

    Currency lineDiscounts;
    for (const PlannedLine &pl : plan.lines) lineDiscounts += pl.gross - pl.net;
    const Currency discount = roundToCent(m_model.totals.discount.toDouble());
    const Currency carriage = roundToCent(h.carriage.toDouble());
    const Currency vat = roundToCent(m_model.totals.vat.toDouble());

    struct Entry {
        LedgerRole role;
        const char *field;
        QString branch;
        MsgRequest missing;
        Currency amount;
    };
    const std::vector<Entry> entries{
            {LedgerRole::CreditorsControl, "DefaultCrsControl", plan.docBranch, Msgs::creditorsControlMissing(), {}},
            {LedgerRole::TradeDiscount, "DefaultTradeDiscRec", otherBranch, Msgs::tradeDiscountMissing(),
             (discount + lineDiscounts) * -s},
            {LedgerRole::Carriage, "DefaultCarriage", otherBranch, Msgs::carriageMissing(), carriage * s},
            {LedgerRole::VatInput, "DefaultVatInPut", otherBranch, Msgs::vatInputMissing(), vat * s},
    };
    plan.ledger.clear();
    for (const Entry &e : entries) {
        const std::optional<LedgerRef> account =
                findAccount(plan.company, e.branch, settings.text(QString::fromLatin1(e.field)).trimmed());
        if (!account) return refuse(e.missing);
        plan.ledger.push_back({e.role, *account, e.amount});
    }
    // Purchases: one row per account and branch, in first-occurrence order.
    for (const PlannedLine &pl : plan.lines) {
        auto it = std::find_if(plan.ledger.begin(), plan.ledger.end(), [&](const LedgerRow &r) {
            return r.role == LedgerRole::Purchases && r.account == pl.purchase;
        });
        if (it == plan.ledger.end())
            plan.ledger.push_back({LedgerRole::Purchases, pl.purchase, pl.gross * s});
        else
            it->amount += pl.gross * s;
    }
    Currency others;
    for (std::size_t i = 1; i < plan.ledger.size(); ++i) others += plan.ledger[i].amount;
    plan.ledger.front().amount = -others;
    plan.control = -others;
    return true;
}

// The files the posting reads and writes, in the order it opens them, each
// under the step that names it: a file that cannot be opened (gone, renamed)
// ends the posting before anything is written, with a message that says which.
// The serial-number files, opened only when units are tracked, have no step of
// their own.
void Planner::openFiles(const Plan &plan)
{
    openPostingFiles(m_db,
                     {{"SELECT 1 FROM Creditors LIMIT 0", "Opening Creditors Master File"},
                      {"SELECT 1 FROM CrsTrans LIMIT 0", "Opening Creditors Transaction File"},
                      {"SELECT 1 FROM StockMast LIMIT 0", "Opening Stock Master File"},
                      {"SELECT 1 FROM Receipts LIMIT 0", "Opening Stock Receipts File"},
                      {"SELECT 1 FROM GeneralLedger LIMIT 0", "Opening General Ledger Master File"},
                      {"SELECT 1 FROM LedTrans LIMIT 0", "Opening General Ledger Transaction File"}},
                     m_step);
    if (plan.serialTracking)
        openPostingFiles(m_db,
                         {{"SELECT 1 FROM SerialNumbers LIMIT 0", "Opening General Ledger Transaction File"},
                          {"SELECT 1 FROM SerialNumberTransactions LIMIT 0", "Opening General Ledger Transaction File"},
                          {"SELECT 1 FROM SerialNumberCapture LIMIT 0", "Opening General Ledger Transaction File"}},
                         m_step);
}

bool Planner::build(Plan &plan)
{
    const DocumentHeader &h = m_model.header;
    plan.company = NormaliseCompanyCode(m_model.companyCode);
    plan.docBranch = NormaliseBranchCode(h.accountBranch);
    plan.settings = std::make_unique<CompanySettings>(m_db.shared_from_this(), plan.company, plan.docBranch);

    {
        CalendarService calendar(m_db.shared_from_this());
        calendar.setHistoryAttached(1, m_db.isAttached(History1Schema));
        calendar.setHistoryAttached(2, m_db.isAttached(History2Schema));
        CompanySettings &main = heldMainRow(*plan.settings, plan.mainSettings);
        const PeriodLookup lookup = ClassifyPostingPeriod(h.date, ModuleCreditors.toString(), false, calendar, main);
        if (lookup.refused()) {
            if (m_mode == Mode::Check) markSetupModeWhenCalendarEmpty(lookup, main);
            return refuse(lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly());
        }
        plan.period = lookup.period;
        if (auto beyond = refusalBeyondPostingColumns(plan.period, h.date, main)) return refuse(*beyond);
    }
    const CompanySettings &settings = *plan.settings;
    plan.serialTracking = settings.flag(QStringLiteral("SerialNumberTracking"));
    plan.strict = settings.flag(QStringLiteral("StrictBranchControl"));
    openFiles(plan);

    {
        Statement &s = m_db.cached(
                QStringLiteral("SELECT Code FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
        s.bindAll({plan.company, plan.docBranch, h.accountCode});
        const bool found = s.step();
        if (found) plan.supplierCode = s.readText(0);
        s.reset();
        if (!found) return refuse(Msgs::supplierNotFound(h.accountCode));
    }

    // A document without a line still holds its one empty line, which names
    // no stock item.
    if (m_model.lines.empty()) return refuse(Msgs::stockItemNotFound(QString()));
    for (const DocumentLine &line : m_model.lines)
        if (!planLine(plan, line)) return false;
    if (!ledgerAccounts(plan)) return false;

    // The same supplier reference posted before for this supplier and type.
    const bool duplicate = !m_db.scalar(QStringLiteral("SELECT 1 FROM CrsTrans WHERE CompanyCode = ? AND Code = ? "
                                                       "AND Type = ? AND [Transaction] = ? LIMIT 1"),
                                        {plan.company, plan.supplierCode, m_kind.type.toString(), h.supplierRef})
                                     .isNull();
    if (duplicate &&
        !ask(SupplierDocumentPoster::duplicateReferenceKey(), Msgs::duplicateReference(h.supplierRef, plan.supplierCode),
             Msgs::referencePostedMeanwhile(h.supplierRef, plan.supplierCode)))
        return false;
    return true;
}

// The refusals that are no look-up: the captured total against its rounded
// parts, and carriage over a goods value of 0.
std::optional<MsgRequest> amountsRefusal(const DocumentModel &model)
{
    Currency nets;
    for (const DocumentLine &l : model.lines) nets += roundToCent(l.net.toDouble());
    const Currency computed = nets - roundToCent(model.totals.discount.toDouble()) +
                              roundToCent(model.header.carriage.toDouble()) + roundToCent(model.totals.vat.toDouble());
    if ((computed - model.totals.total).abs() >= Tolerance::BalancingCurrency) return Msgs::documentOutOfBalance();
    if (model.header.carriage > Currency() && model.totals.goods.isZero()) return Msgs::carriageNotApportioned();
    return std::nullopt;
}

// --- The writes ------------------------------------------------------------------

class Writer {
public:
    Writer(Database &db, const DocumentModel &model, const KindSpec &kind, const Plan &plan, QString &step)
            : m_db(db), m_model(model), m_kind(kind), m_plan(plan), m_step(step)
    {}

    void lines();
    void supplier(const AllocationResult &allocation);
    void ledger();
    bool allocations(const AllocationResult &allocation);

private:
    void exec(const QString &sql, const Binds &binds)
    {
        Statement &s = m_db.cached(sql);
        s.bindAll(binds);
        s.execute();
    }
    // Updates one row found by the look-ups; raises 3021 when it has gone.
    void execOne(const QString &sql, const Binds &binds)
    {
        if (m_db.execute(sql, binds) != 1) throw TavError(3021, errorDescription(3021));
    }
    void serials(const PlannedLine &pl);
    // Moves the account's column of the posting period by the amount (and
    // Actual0 with it for a previous year's period).
    void moveAccountPeriod(const LedgerRef &account, Currency amount);

    Database &m_db;
    const DocumentModel &m_model;
    const KindSpec &m_kind;
    const Plan &m_plan;
    QString &m_step;
};

void Writer::serials(const PlannedLine &pl)
{
    const StockItem &item = *pl.item;
    const SerialMove move{.company = m_plan.company,
                          .branch = item.branch,
                          .stockCode = item.code,
                          .stockName = item.stockName,
                          .salesCode = item.salesCode,
                          .date = m_model.header.date,
                          .destination = m_plan.supplierCode,
                          .docType = m_kind.type.toString(),
                          .reference = m_model.header.supplierRef,
                          .period = m_plan.period,
                          .destinationType = m_kind.destinationType.toString()};
    try {
        moveUnits(m_db, move, m_kind.arrival, pl.units);
    } catch (const TavError &e) {
        throw serialStepError(e, m_kind.serialErrorDescription.toString(), m_kind.serialErrorSource.toString());
    }
}

void Writer::lines()
{
    const DocumentHeader &h = m_model.header;
    const int s = m_kind.sign;
    m_step = QStringLiteral("Opening General Ledger Transaction File");
    // Items whose default purchase account has been saved into them.
    std::set<const StockItem *> adoptionSaved;

    for (const PlannedLine &pl : m_plan.lines) {
        const DocumentLine &line = *pl.line;
        const StockItem &item = *pl.item;
        const double q = line.supplied;
        // The item as read inside the transaction, moved by the earlier lines of the same item.

        if (m_plan.serialTracking) serials(pl);
        if (!pl.costLedgerCode.isEmpty())
            postCostLedgerLine(m_db, m_model.userName, m_model.docKey, costLedgerLine(pl),
                               CostLedgerPosting{h.date, NonBlankText(h.supplierRef), m_kind.type.toString(),
                                                 NonBlankText(h.description), m_plan.period, s});

        // The line's ledger step: its receipt row, the item (with a default
        // purchase account taken into it, on the item's first line) and its
        // quantity are saved under it.
        m_step = stepText("Updating General Ledger ");
        // The receipt's totals are money at the currency's own precision: the
        // unit cost (carriage spread by goods value carries fractions of a
        // cent) and the supplier's price times the quantity, not rounded to
        // the cent, and the average takes the total as stored.
        const Currency totalCost = Currency::fromDouble(pl.unitCost * q);
        const Currency totalSell = Currency::fromDouble(lineUnitPrice(line) * q);
        insertReceipt(m_db, ReceiptRow{.company = m_plan.company,
                                       .branch = item.branch,
                                       .stockCode = item.code,
                                       .destination = m_plan.supplierCode,
                                       .salesAccount = item.purchaseCode,
                                       .quantity = s * q,
                                       .reference = h.supplierRef,
                                       .date = h.date,
                                       .unitCost = pl.unitCost,
                                       .totalCost = totalCost * s,
                                       .newSellPrice = line.price,
                                       .totalSell = totalSell * s,
                                       .period = m_plan.period,
                                       .docType = {},
                                       .receiptType = {}});
        if (item.adopted && adoptionSaved.insert(&item).second)
            execOne(QStringLiteral("UPDATE StockMast SET PurchaseCode = ? WHERE CompanyCode = ? AND BranchCode = ? "
                                   "AND Code = ?"),
                    {item.purchaseCode, m_plan.company, item.branch, item.code});

        ReceiptItemUpdate update;
        update.supplier = m_plan.supplierCode;
        if (!m_kind.creditNote) {
            update.avgCost = weightedAverageCost(item.qtyInStock, item.avgCost, q, pl.unitCost, totalCost);
            update.lastPaid = pl.unitCost;
            item.avgCost = *update.avgCost;
        }
        receiveIntoItem(m_db, m_plan.company, item.id, s * q, m_plan.period, update);
        item.qtyInStock += s * q;
        // Last the line's purchase account: its period column moves by the
        // line at the supplier's price (P x Q), as the account's purchases row
        // carries it, so the column follows the rows.
        moveAccountPeriod(pl.purchase, pl.gross * s);
    }
}

void Writer::moveAccountPeriod(const LedgerRef &account, Currency amount)
{
    moveLedgerAccountPeriod(m_db, m_plan.company, account.branch, account.code, m_plan.period, amount);
}

void Writer::supplier(const AllocationResult &allocation)
{
    const DocumentHeader &h = m_model.header;
    // The supplier owes negative, as the creditors control row: an invoice
    // lowers the balance by the total, a credit note raises it.
    const Currency amount = m_plan.control;
    std::array<Currency, 5> buckets{};
    if (!m_kind.creditNote)
        buckets[0] = amount;
    else
        buckets = allocation.bucketsMoving(amount);

    m_step = stepText("Updating suppliers master ");
    const QString column = periodColumn(QStringLiteral("Actual"), m_plan.period);
    execOne(QStringLiteral("UPDATE Creditors SET %1 = money_add(%1, ?), BalCurr = money_add(BalCurr, ?), "
                           "Bal30Days = money_add(Bal30Days, ?), Bal60Days = money_add(Bal60Days, ?), "
                           "Bal90Days = money_add(Bal90Days, ?), Bal120Days = money_add(Bal120Days, ?) "
                           "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                    .arg(column),
            {Variant(amount), Variant(buckets[0]), Variant(buckets[1]), Variant(buckets[2]), Variant(buckets[3]),
             Variant(buckets[4]), m_plan.company, m_plan.docBranch, m_plan.supplierCode});

    m_step = stepText("Appending suppliers transactions ");
    Currency paid;
    int periodCleared = Periods::Refused;
    if (m_kind.creditNote) {
        for (const Currency &b : buckets) paid -= b;
        if (allocation.markAllCleared) periodCleared = m_plan.period;
    }
    exec(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, Amount, "
                        "[User], [Desc], Period, Rep, [Time], AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, "
                        "Paid, PeriodCleared) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {m_plan.company, m_plan.docBranch, m_plan.supplierCode, Variant(h.date), h.supplierRef,
          m_kind.type.toString(), Variant(amount), m_model.userName, h.description, m_plan.period,
          NonBlankText(h.rep).trimmed(), Variant(vb::Date::now()), Variant(buckets[0]), Variant(buckets[1]),
          Variant(buckets[2]), Variant(buckets[3]), Variant(buckets[4]), Variant(paid), periodCleared});
}

void Writer::ledger()
{
    const DocumentHeader &h = m_model.header;
    const QString desc = m_plan.supplierCode + h.description;
    auto steps = [](LedgerRole role) -> std::pair<QString, QString> {
        switch (role) {
        case LedgerRole::CreditorsControl:
            return {stepText("Updating creditors control in general ledger "),
                    stepText("Appending ledger transactions - creditors master ")};
        case LedgerRole::TradeDiscount:
            return {stepText("Updating trade discount received in general ledger "),
                    stepText("Appending ledger transactions - Trade discount ")};
        case LedgerRole::Carriage:
            return {stepText("Updating carriage in general ledger "),
                    stepText("Appending ledger transactions - Carriage in ")};
        case LedgerRole::VatInput:
            return {stepText("Updating VAT input in general ledger "),
                    stepText("Appending ledger transactions - VAT Input ")};
        case LedgerRole::Purchases:
            return {stepText("Updating purchases in general ledger "),
                    stepText("Appending ledger transactions - Purchases ")};
        }
        return {};
    };
    for (const LedgerRow &row : m_plan.ledger) {
        const auto [updateStep, appendStep] = steps(row.role);
        m_step = updateStep;
        // The purchase accounts' columns moved line by line.
        if (row.role != LedgerRole::Purchases) moveAccountPeriod(row.account, row.amount);
        m_step = appendStep;
        exec(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                            "Amount, [User], [Desc], Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {m_plan.company, row.account.branch, row.account.code, Variant(h.date), h.supplierRef,
              m_kind.type.toString(), Variant(row.amount), m_model.userName, desc, m_plan.period});
    }
}

bool Writer::allocations(const AllocationResult &allocation)
{
    m_step = stepText("Updating aging and allocations ");
    const AccountKey account{m_plan.company, m_plan.docBranch, m_plan.supplierCode, 0};
    return writeDocumentAllocation(m_db, AccountKind::Supplier, account, allocation, m_plan.period);
}

PostResult refused(std::vector<MsgRequest> boxes)
{
    PostResult r;
    r.refusal = std::move(boxes);
    return r;
}

} // namespace

// --- The poster -------------------------------------------------------------------

SupplierDocumentPoster::SupplierDocumentPoster(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

QString SupplierDocumentPoster::purchaseCodeQuestionKey(const QString &branchCode, const QString &stockCode)
{
    return QuestionPurchaseCode.toString() + branchCode + QLatin1Char('|') + noCaseKey(stockCode);
}

QString SupplierDocumentPoster::purchaseCodeAgainQuestionKey(const QString &branchCode, const QString &stockCode)
{
    return purchaseCodeQuestionKey(branchCode, stockCode) + QStringLiteral("|again");
}

QString SupplierDocumentPoster::duplicateReferenceKey() { return QuestionDuplicateReference.toString(); }

PostCheck SupplierDocumentPoster::check(const DocumentModel &model)
{
    PostCheck result;
    if (model.posted) {
        result.refusal = {CustomerPostingMessages::alreadyPosted(isCreditNoteKind(model.kind))};
        return result;
    }
    if (const std::optional<MsgRequest> amounts = amountsRefusal(model)) {
        result.refusal = {*amounts};
        return result;
    }
    // The look-ups name their steps as post() does: a run-time error among
    // them ends the posting by its own error path, never the window's.
    const KindSpec &kind = specOf(model.kind);
    QString step = QStringLiteral("Opening Creditors Master File");
    Plan plan;
    Planner planner(*m_db, model, kind, Mode::Check, nullptr, step);
    try {
        if (!planner.build(plan) && !planner.deferred) {
            result.refusal = planner.refusal;
            return result;
        }
    } catch (const TavError &e) {
        result.error = PostError{e.number(), e.description(), kind.location.toString()};
        result.refusal = {Msgs::runTimeError(kind.creditNote, step, errorDescription(e.number()))};
        return result;
    }
    result.questions = std::move(planner.questions);
    return result;
}

PostResult SupplierDocumentPoster::post(const DocumentModel &model, const PostAnswers &answers,
                                        const std::optional<AllocationResult> &allocation,
                                        const std::optional<ContractEntryRef> &)
{
    const KindSpec &kind = specOf(model.kind);
    if (model.posted) return refused({CustomerPostingMessages::alreadyPosted(kind.creditNote)});
    if (const std::optional<MsgRequest> amounts = amountsRefusal(model)) return refused({*amounts});

    QString step = QStringLiteral("Opening Creditors Master File");
    try {
        Transaction transaction(*m_db);

        Plan plan;
        Planner planner(*m_db, model, kind, Mode::Post, &answers, step);
        if (!planner.build(plan)) return refused(planner.refusal);

        // Each line on a purchase account with a cost-ledger code carries its allocation in full.
        std::vector<CostLedgerDocLine> costLines;
        for (const PlannedLine &pl : plan.lines)
            if (!pl.costLedgerCode.isEmpty()) costLines.push_back(costLedgerLine(pl));
        if (auto imbalance = checkCostLedgerLines(*m_db, model.userName, model.docKey, costLines))
            return refused({*imbalance});

        // A credit note without an allocation goes whole into the current bucket.
        AllocationResult alloc;
        if (kind.creditNote) {
            if (allocation) {
                alloc = *allocation;
            } else {
                alloc.buckets[0] = plan.control;
            }
            if ((alloc.bucketTotal() - plan.control).abs() >= Tolerance::BalancingCurrency)
                return refused({Msgs::allocationIncomplete(formatMoney(alloc.bucketTotal()),
                                                           formatMoney(plan.control))});
        }

        Writer writer(*m_db, model, kind, plan, step);
        writer.lines();
        writer.supplier(alloc);
        writer.ledger();
        if (kind.creditNote && !writer.allocations(alloc))
            return refused({CustomerPostingMessages::agingError(plan.supplierCode)});
        DocumentWorkRows::deleteDocument(*m_db, plan.company, model.docKey);

        transaction.commit();
        PostResult result;
        result.outcome = PostOutcome{model.header.supplierRef, plan.docBranch};
        return result;
    } catch (const TavError &e) {
        PostResult result;
        result.error = PostError{e.number(), e.description(), kind.location.toString()};
        const QString text = e.number() == kSerialStepFailed ? e.description() : errorDescription(e.number());
        result.refusal = {Msgs::runTimeError(kind.creditNote, step, text)};
        return result;
    }
}

void registerSupplierDocumentPosters()
{
    auto factory = [](std::shared_ptr<Database> db) -> std::unique_ptr<DocumentPoster> {
        return std::make_unique<SupplierDocumentPoster>(std::move(db));
    };
    DocumentPosters::set(DocumentKind::SupplierInvoice, factory);
    DocumentPosters::set(DocumentKind::SupplierCreditNote, factory);
}
