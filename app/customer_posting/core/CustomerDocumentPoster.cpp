#include "customer_posting/core/CustomerDocumentPoster.h"

#include "customer_posting/core/CustomerPostingAmounts.h"
#include "customer_posting/core/CustomerDocumentWrites.h"
#include "customer_posting/keys.h"
#include "customer_posting/messages.h"
#include "invoicing/core/DocumentPosters.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "shell/core/program_state.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "stock/core/SerialMoves.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "errors/error_texts.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_text.h"
#include "value/locale.h"
#include "value/tolerances.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

namespace Msgs = CustomerPostingMessages;
using namespace keys::customer_posting;

// --- The two kinds ------------------------------------------------------------

struct KindSpec {
    bool creditNote;
    QStringView type;            // DrsTrans/LedTrans Type, header DocType, serial DocType
    QStringView location;        // HandleError's location text
    QStringView destinationType; // serial movements
    UnitArrival arrival;         // where a serial unit is after the move
    int stockSign;               // QtyInStock and period sales move by -sign x q
    // Step texts.
    QStringView stepNumber;
    QStringView stepLines;
    QStringView stepHeader;
    // The run-time error a failed serial-number step raises (31004).
    QStringView serialErrorSource;
    QStringView serialErrorDescription;
};

const KindSpec kInvoice{false,
                        TypeInvoice,
                        keys::location::InvoiceUpdate,
                        DestinationIssueToDebtor,
                        UnitArrival::Issued,
                        1,
                        u"Updating last invoice number used",
                        u"Appending invoice items to saved invoices - line items\n\n",
                        u"Appending invoice details to invoice history\n\n",
                        u"Update Serial Numbers From Invoice",
                        u"Error updating Serial Numbers from Invoice"};

const KindSpec kCreditNote{true, TypeCreditNote, keys::location::CustomersCreditNoteUpdate, DestinationReceiptDebtor,
                           // A returned unit is back in stock where the credit note takes the stock back.
                           UnitArrival::ReceivedIntoBranch, -1, u"Updating last credit note number used",
                           u"Appending Credit Note items to saved invoices - line items\n\n",
                           u"Appending Credit Note details to invoice history\n\n",
                           u"Update Serial Numbers From Credit Note",
                           u"Error updating Serial Numbers from Credit Note"};

const KindSpec &specOf(DocumentKind kind) { return kind == DocumentKind::CustomerCreditNote ? kCreditNote : kInvoice; }

const QString kStepFindingAccounts = QStringLiteral("Finding ledger accounts\n\n");
const QString kStepLineLedger = QStringLiteral("Updating General Ledger \n\n");
const QString kStepOldOrder = QStringLiteral("Updating Customers Orders - old order");
const QString kStepNewOrder = QStringLiteral("Updating Customers Orders - new order");

// The two step texts of a ledger row: the account update and the new row.
std::pair<QString, QString> ledgerSteps(const LedgerRowAmount &row, bool creditNote)
{
    switch (row.role) {
    case LedgerRole::DebtorsControl:
        return {QStringLiteral("Updating debtors control in general ledger \n\n"),
                QStringLiteral("Appending ledger transactions - debtors master \n\n")};
    case LedgerRole::TradeDiscount:
        return {QStringLiteral("Updating trade discount allowed in general ledger \n\n"),
                QStringLiteral("Appending ledger transactions - Trade discount \n\n")};
    case LedgerRole::Carriage:
        return {QStringLiteral("Updating carriage in general ledger \n\n"),
                QStringLiteral("Appending ledger transactions - Carriage out \n\n")};
    case LedgerRole::VatOutput:
        return {QStringLiteral("Updating VAT output in general ledger \n\n"),
                QStringLiteral("Appending ledger transactions - VAT Output \n\n")};
    case LedgerRole::Sales:
    case LedgerRole::SalesDiscount:
        // A sales account's period total moves with the lines, under their
        // ledger step; the step of the sales rows only adds their rows.
        if (creditNote) return {kStepLineLedger, QStringLiteral("Appending ledger transactions - Sales \n\n")};
        return {kStepLineLedger, QStringLiteral("Appending ledger transactions - Sales line#") +
                                         vb::Str(row.entryLine) + QStringLiteral("\n\n")};
    }
    return {};
}

// --- What the look-ups found ----------------------------------------------------

struct StockItem {
    QString code;   // as stored
    QString branch; // as stored
    QString stockName;
    double avgCost = 0;
    QString salesCode; // "" when it has none or it is blank
    // It has none at all (Null): asked about before the ledger is looked at. A
    // blank code is a code that names no account.
    bool noSalesCode = false;
    bool adopted = false;
    // The answer to the item's sales-account question, once asked.
    std::optional<bool> answeredYes;
};

struct PlannedLine {
    const DocumentLine *line = nullptr;
    int number = 0;     // 1-based
    QString lineBranch; // the invoice line's stock branch; the document branch on a credit note
    StockItem *item = nullptr;
    bool stockLine = false; // an item was found and the line is not non-stock
    LedgerAccountRef account;
    QString ledgerText; // InvoiceHistItems.Ledger
    // Sales orders (invoice).
    std::int64_t orderRowId = 0; // the order row an old-order line delivers to
    bool newOrder = false;
    // A summarised line of the summary mode: its code names the item's
    // attributes after the item's own code (its first six characters).
    bool summaryCode = false;
    // The line's capture rows: its item at the item's branch, blank serials
    // included (the move leaves them out).
    CaptureKey capture;
    std::vector<CapturedUnit> units;
};

// The step a line has reached when its stock item and sales account are
// saved at its end: an invoice line has gone on to its sales ledger entry (the
// step names the line by its number, written with a leading blank) and, on a
// line that delivers to an order or leaves the rest on order, to that order;
// a credit note line is still in its ledger update.
QString lineEndStep(const PlannedLine &pl, bool creditNote)
{
    if (creditNote) return kStepLineLedger;
    if (pl.orderRowId != 0) return kStepOldOrder;
    if (pl.newOrder) return kStepNewOrder;
    return QStringLiteral("Adding invoice line items to update array line# ") + vb::Str(pl.number);
}

// The order row an old-order line delivers to, and what is open on it now.
struct OrderRow {
    std::int64_t rowid = 0;
    double open = 0; // OrderQuantity - QuantityDelivered
};

struct CustomerRow {
    QString code; // as stored
    QString vatReg;
};

struct Plan {
    int period = 0;
    QString company;
    QString docBranch;
    QString userName;
    CustomerRow customer;
    bool foreignCurrency = false; // the customer is billed in a currency of its own
    double rate = 1;
    QString currencySymbol;
    bool serialTracking = false;
    SalesLedgerOptions options;
    std::map<QString, StockItem> items; // by branch and upper-cased search key
    std::vector<PlannedLine> lines;
    DocumentLedger ledger;
    // [Company Setup] of the document's branch, read once and held for the
    // posting (the header's values included); the main branch's row when the
    // document is on another branch.
    std::unique_ptr<CompanySettings> settings;
    std::unique_ptr<CompanySettings> mainSettings;
};

// The key of a looked-up record: the same for every spelling the NOCASE look-up
// finds by, different for codes the engine keeps apart.
QString upperKey(const QString &branch, const QString &code) { return branch + QLatin1Char('|') + noCaseKey(code); }

QString moneyText(Currency c) { return formatMoney(c); }

// --- The look-ups --------------------------------------------------------------

enum class Mode {
    Check, // before the transaction: questions collected, answers assumed Yes
    Post   // inside the transaction: the answers given
};

class Planner {
public:
    Planner(Database &db, const DocumentModel &model, const KindSpec &kind, Mode mode, const PostAnswers *answers,
            bool semiColSizeMode, QString *step)
            : m_db(db), m_model(model), m_kind(kind), m_mode(mode), m_answers(answers), m_semiColSize(semiColSizeMode),
              m_step(step)
    {}

    // Fills plan; false when the posting cannot go on (see refusal(), stopped()).
    bool build(Plan &plan);

    std::vector<PostQuestion> questions;
    std::vector<MsgRequest> refusal;
    bool stopped = false;     // a No: nothing more to show
    bool periodTaken = false; // the posting period has been taken
    // The line (1-based) the look-ups have reached: the line a refusal or a
    // question is about, the last line once all were read; 0 before them.
    int lineReached = 0;
    // Check mode: a refusal that follows an assumed answer is left to post().
    bool deferred = false;

private:
    bool refuse(const MsgRequest &box)
    {
        if (m_mode == Mode::Check && m_assumed) {
            deferred = true;
        } else {
            refusal = {box};
        }
        return false;
    }
    void setStep(const QString &text)
    {
        if (m_step) *m_step = text;
    }
    enum class FileStretch { UpToLedger, Rest, Serials };
    void openFiles(FileStretch stretch);
    bool lines(Plan &plan);
    bool planLine(Plan &plan, const DocumentLine &line, int number);
    // The item's sales-account question: true for Yes; false when the posting
    // cannot go on (No, unanswered, or a refusal already set).
    bool askSalesCode(StockItem &item, bool doesNotExist, bool &ok);
    StockItem *findItem(Plan &plan, const QString &branch, const QString &key);
    std::optional<QString> findAccount(const QString &company, const QString &branch, const QString &code);
    std::optional<OrderRow> findOrderRow(const Plan &plan, const PlannedLine &pl, const QString &stockCode);
    void readSerials(Plan &plan, PlannedLine &pl);
    bool ledgerAccounts(Plan &plan, const QString &lastLineBranch);

    Database &m_db;
    const DocumentModel &m_model;
    const KindSpec &m_kind;
    Mode m_mode;
    const PostAnswers *m_answers;
    bool m_semiColSize;
    QString *m_step;
    bool m_assumed = false;
    std::map<QString, std::optional<QString>> m_accounts; // by branch and upper-cased code
};

StockItem *Planner::findItem(Plan &plan, const QString &branch, const QString &key)
{
    const QString k = upperKey(branch, key);
    auto it = plan.items.find(k);
    if (it != plan.items.end()) return &it->second;
    Statement &s = m_db.cached(QStringLiteral("SELECT Code, BranchCode, StockName, AvgCost, SalesCode FROM StockMast "
                                              "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    s.bindAll({plan.company, branch, key});
    if (!s.step()) return nullptr;
    StockItem item;
    item.code = s.readText(0);
    item.branch = s.readText(1);
    item.stockName = s.readText(2);
    item.avgCost = s.readDouble(3);
    const Variant salesCode = s.value(4);
    item.salesCode = IsBlank(salesCode) ? QString() : salesCode.toString().trimmed();
    item.noSalesCode = salesCode.isNull();
    s.reset();
    return &plan.items.emplace(k, std::move(item)).first->second;
}

std::optional<QString> Planner::findAccount(const QString &company, const QString &branch, const QString &code)
{
    const QString k = upperKey(branch, code);
    auto it = m_accounts.find(k);
    if (it != m_accounts.end()) return it->second;
    std::optional<QString> found;
    if (!IsBlank(code)) {
        Statement &s = m_db.cached(
                QStringLiteral("SELECT Code FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
        s.bindAll({company, branch, code});
        if (s.step()) found = s.readText(0);
        s.reset();
    }
    m_accounts.emplace(k, found);
    return found;
}

bool Planner::askSalesCode(StockItem &item, bool doesNotExist, bool &ok)
{
    ok = true;
    if (item.answeredYes) return *item.answeredYes;
    const QString key = CustomerDocumentPoster::salesCodeQuestionKey(item.branch, item.code);
    if (m_mode == Mode::Check) {
        PostQuestion q;
        q.key = key;
        q.box = Msgs::salesCodeQuestion(item.code, doesNotExist && m_kind.creditNote);
        q.stopAnswers = {vbNo};
        q.line = lineReached;
        questions.push_back(std::move(q));
        m_assumed = true;
        item.answeredYes = true;
        return true;
    }
    const std::optional<int> answer = m_answers ? m_answers->answer(key) : std::nullopt;
    if (!answer) {
        ok = refuse(Msgs::questionNotAnswered(item.code));
        return false;
    }
    if (*answer != vbYes) {
        stopped = true;
        ok = false;
        return false;
    }
    item.answeredYes = true;
    return true;
}

std::optional<OrderRow> Planner::findOrderRow(const Plan &plan, const PlannedLine &pl, const QString &stockCode)
{
    const SalesOrderSource &source = *pl.line->salesOrder;
    // The order line the invoice line was taken from, while it still is that
    // line: of this item, customer and both order numbers, and not cancelled
    // (two lines of one item on one order share every other column, so the
    // numbers alone would find the first). SalesOrders has no key of its own:
    // its rowid may be handed to another row (SQLite gives a deleted last
    // row's rowid to the next insert, a compaction renumbers), so the line's
    // own fields guard the rowid. A line whose item was changed on the
    // invoice is found by the numbers, as a line without its order line's row is.
    const QString internal = source.internalOrderNo.trimmed();
    const auto read = [](Statement &st) {
        std::optional<OrderRow> row;
        if (st.step()) row = OrderRow{st.readInt64(0), st.readDouble(1)};
        st.reset();
        return row;
    };
    if (source.orderLineId != 0) {
        Statement &own = m_db.cached(QStringLiteral(
                "SELECT rowid, OrderQuantity - QuantityDelivered FROM SalesOrders WHERE rowid = ? "
                "AND CompanyCode = ? AND BranchCode = ? AND StockCode = ? AND CustomerCode = ? "
                "AND IFNULL(CustOrderNumber, '') = ? COLLATE NOCASE AND TRIM(IFNULL(IntOrderNumber, '')) = ? "
                "AND Cancelled = 0"));
        own.bindAll({source.orderLineId, plan.company, pl.lineBranch, stockCode, m_model.header.accountCode,
                     source.customerOrderNo, internal});
        if (std::optional<OrderRow> row = read(own)) return row;
    }
    // By the numbers: a line read from its order line knows that line's
    // internal order number, blank included, and keeps to it; a line that
    // names only the customer's order number takes any internal number.
    const bool knownLine = source.orderLineId != 0;
    Statement &s = m_db.cached(QStringLiteral(
            "SELECT rowid, OrderQuantity - QuantityDelivered FROM SalesOrders WHERE CompanyCode = ? "
            "AND BranchCode = ? AND StockCode = ? AND CustomerCode = ? AND IFNULL(CustOrderNumber, '') = ? "
            "COLLATE NOCASE AND (CASE WHEN ? THEN TRIM(IFNULL(IntOrderNumber, '')) = ? "
            "ELSE (? = '' OR IntOrderNumber = ?) END) AND Cancelled = 0 ORDER BY rowid LIMIT 1"));
    s.bindAll({plan.company, pl.lineBranch, stockCode, m_model.header.accountCode, source.customerOrderNo, knownLine,
               internal, internal, internal});
    return read(s);
}

void Planner::readSerials(Plan &plan, PlannedLine &pl)
{
    // The document window captures a line's units under the line's own code and
    // stock branch; they are recorded against the posting's item, which is
    // another record for a summarised line (its first six characters) and for
    // a credit note line picked at another branch (the customer's branch).
    pl.capture = {plan.company, m_model.docKey, lineWorkReference(pl.line->lineId),
                  NormaliseBranchCode(pl.line->stockBranch), pl.line->code.trimmed()};
    pl.units = capturedUnits(m_db, pl.capture);
    if (m_mode == Mode::Check)
        if (std::optional<PostQuestion> q = blankSerialWarning(pl.line->lineId, pl.units)) {
            q->line = pl.number;
            questions.push_back(std::move(*q));
        }
}

bool Planner::planLine(Plan &plan, const DocumentLine &line, int number)
{
    const CompanySettings &settings = *plan.settings;
    PlannedLine pl;
    pl.line = &line;
    pl.number = number;
    pl.lineBranch = m_kind.creditNote ? plan.docBranch : NormaliseBranchCode(line.stockBranch);
    const bool nonStock = line.nonStock;
    const QString key = (m_semiColSize && line.summarise) ? line.code.left(6) : line.code;
    const QString defaultSales = settings.text(QStringLiteral("DefaultSalesAccount")).trimmed();
    const bool strict = settings.flag(QStringLiteral("StrictBranchControl"));

    // A later line starts under the step the line before it reached; an
    // invoice names its own step once the line's item is in hand.
    if (!plan.lines.empty()) setStep(lineEndStep(plan.lines.back(), m_kind.creditNote));
    StockItem *item = IsBlank(key) ? nullptr : findItem(plan, pl.lineBranch, key);
    if (!item && !nonStock) return refuse(Msgs::stockItemNotFound(line.code));
    pl.item = item;
    pl.stockLine = item && !nonStock;
    pl.summaryCode = m_semiColSize && line.summarise;

    bool ok = true;
    if (pl.stockLine && item->noSalesCode) {
        if (!askSalesCode(*item, false, ok)) return false;
        if (defaultSales.isEmpty())
            return refuse(m_kind.creditNote ? Msgs::defaultSalesAccountNotSpecified() : Msgs::noDefaultSalesCode());
        item->salesCode = defaultSales;
        item->noSalesCode = false;
        item->adopted = true;
    }
    if (!m_kind.creditNote) setStep(kStepFindingAccounts);

    QString accountCode;
    if (m_kind.creditNote ? item != nullptr : pl.stockLine) {
        accountCode = item->salesCode;
    } else if (!m_kind.creditNote && !line.account.trimmed().isEmpty()) {
        accountCode = line.account.trimmed();
    } else {
        if (defaultSales.isEmpty()) return refuse(Msgs::noDefaultSalesCode());
        accountCode = defaultSales;
    }

    const QString accountBranch = strict ? pl.lineBranch : plan.docBranch;
    std::optional<QString> account = findAccount(plan.company, accountBranch, accountCode);
    if (!account) {
        if (!pl.stockLine) return refuse(Msgs::nonStockAccountNotFound(m_kind.creditNote));
        if (!askSalesCode(*item, true, ok)) return false;
        item->salesCode = defaultSales;
        item->noSalesCode = false;
        item->adopted = true;
        account = findAccount(plan.company, accountBranch, defaultSales);
        if (!account) return refuse(Msgs::defaultSalesAccountMissing());
    }
    pl.account = {*account, accountBranch};
    // The history line's account: a stock line's sales code; an invoice's
    // non-stock line the account it names itself (empty when it names none and
    // its sales go to the default); a credit note's non-stock line the account
    // its sales are posted to.
    if (pl.stockLine)
        pl.ledgerText = item->salesCode;
    else
        pl.ledgerText = m_kind.creditNote ? *account : line.account.trimmed();

    if (!m_kind.creditNote) {
        if (line.salesOrder) {
            const QString stockCode = item ? item->code : line.code;
            const std::optional<OrderRow> row = findOrderRow(plan, pl, stockCode);
            if (!row) return refuse(Msgs::salesOrderNotFound(stockCode));
            // Less open now than the line delivers (up to what it was
            // offered): another invoice has delivered against the order line
            // since, and posting would deliver (and bill) it twice. A line
            // that delivers no more than is still open posts; more supplied
            // than offered (typed past the order) stays allowed.
            const std::optional<double> offered = line.salesOrder->offered;
            if (offered && !quantityReached(row->open, std::min(line.supplied, *offered)))
                return refuse(Msgs::orderLineDeliveredMeanwhile(stockCode, line.salesOrder->internalOrderNo.trimmed(),
                                                                line.salesOrder->customerOrderNo.trimmed(), *offered,
                                                                std::max(row->open, 0.0)));
            pl.orderRowId = row->rowid;
        } else if (!nonStock && !quantityReached(line.supplied, line.ordered) && quantityReached(line.supplied, 0)) {
            // Only a line that delivers (nothing yet, or part of what was
            // ordered) leaves the rest on order: goods taken back on an
            // invoice (a negative quantity) are no order, and a row of them
            // would stand open by the quantity returned.
            pl.newOrder = true;
        }
    }
    if (plan.serialTracking && pl.stockLine) readSerials(plan, pl);
    plan.lines.push_back(std::move(pl));
    return true;
}

// The files the posting reads and writes, in the order it opens them, each
// under the step that names it: a file that cannot be opened (gone, renamed)
// ends the posting before anything is written, with a message that says which.
// The first stretch ends with the general ledger, the second opens the rest;
// the serial-number files follow once the branch's row asks for them, under
// the last opening step (they have none of their own).
void Planner::openFiles(FileStretch stretch)
{
    static constexpr const char *kOpeningForeignExchange = "Opening foreign exchange file\n\n";
    QString unnamed;
    QString &step = m_step ? *m_step : unnamed;
    if (stretch == FileStretch::Serials) {
        openPostingFiles(m_db,
                         {{"SELECT 1 FROM SerialNumbers LIMIT 0", kOpeningForeignExchange},
                          {"SELECT 1 FROM SerialNumberTransactions LIMIT 0", kOpeningForeignExchange},
                          {"SELECT 1 FROM SerialNumberCapture LIMIT 0", kOpeningForeignExchange}},
                         step);
        return;
    }
    if (stretch == FileStretch::UpToLedger) {
        openPostingFiles(m_db,
                         {{"SELECT 1 FROM Debtors LIMIT 0", "Opening Debtors Master File"},
                          {"SELECT 1 FROM DrsTrans LIMIT 0", "Opening Debtors Transaction File"},
                          {"SELECT 1 FROM InvoiceHistItems LIMIT 0", "Opening Saved Invoices - line items"},
                          {"SELECT 1 FROM StockMast LIMIT 0", "Opening Stock Master File"},
                          {"SELECT 1 FROM Issues LIMIT 0", "Opening Stock Issue File"},
                          {"SELECT 1 FROM GeneralLedger LIMIT 0", "Opening General Ledger Master File"}},
                         step);
        return;
    }
    openPostingFiles(m_db, {{"SELECT 1 FROM LedTrans LIMIT 0", "Opening General Ledger Transaction File"}}, step);
    if (m_kind.creditNote)
        openPostingFiles(m_db,
                         {{"SELECT 1 FROM InvoiceHistDetails LIMIT 0", "Opening Invoice History Details File"},
                          {"SELECT 1 FROM ForeignExchange LIMIT 0", kOpeningForeignExchange}},
                         step);
    else
        openPostingFiles(
                m_db,
                {{"SELECT 1 FROM InvoiceHistDetails LIMIT 0", "Appending invoice details to invoice history\n\n"},
                 {"SELECT 1 FROM SalesOrders LIMIT 0", "Opening sales orders file\n\n"},
                 {"SELECT 1 FROM ForeignExchange LIMIT 0", kOpeningForeignExchange}},
                step);
}

bool Planner::lines(Plan &plan)
{
    setStep(m_kind.stepLines.toString());
    if (m_model.lines.empty()) return refuse(Msgs::documentWithoutLines(m_kind.creditNote));
    int number = 0;
    for (const DocumentLine &line : m_model.lines) {
        lineReached = ++number;
        if (!planLine(plan, line, number)) return false;
    }
    return true;
}

bool Planner::ledgerAccounts(Plan &plan, const QString &lastLineBranch)
{
    const CompanySettings &settings = *plan.settings;
    const bool strict = settings.flag(QStringLiteral("StrictBranchControl"));
    const QString otherBranch = strict ? lastLineBranch : plan.docBranch;
    auto account = [&](const char *field, const QString &branch, const MsgRequest &missing,
                       LedgerAccountRef &out) -> bool {
        const std::optional<QString> code =
                findAccount(plan.company, branch, settings.text(QString::fromLatin1(field)).trimmed());
        if (!code) return refuse(missing);
        out = {*code, branch};
        return true;
    };

    DocumentLedgerInput in;
    if (!account("DefaultDrsControl", plan.docBranch, Msgs::debtorsControlMissing(), in.debtorsControl)) return false;
    if (plan.options.debitTradeDisc &&
        !account("DefaultTradeDisc", otherBranch, Msgs::tradeDiscountMissing(), in.tradeDiscount))
        return false;
    if (!account("DefaultCarriageIn", otherBranch, Msgs::carriageMissing(), in.carriageAccount)) return false;
    if (!account("DefaultVatOutPut", otherBranch, Msgs::vatOutputMissing(), in.vatOutput)) return false;

    for (const PlannedLine &pl : plan.lines)
        in.lines.push_back({pl.account, pl.line->supplied, pl.line->price, pl.line->net});
    in.overallDiscPerc = m_model.header.overallDiscPerc;
    in.overallDiscount = m_model.totals.discount;
    in.carriage = m_model.header.carriage;
    in.vat = m_model.totals.vat;
    in.options = plan.options;
    in.exchangeRate = plan.rate;
    in.creditNote = m_kind.creditNote;
    plan.ledger = buildDocumentLedger(in);
    return true;
}

bool Planner::build(Plan &plan)
{
    const DocumentHeader &h = m_model.header;
    plan.company = NormaliseCompanyCode(m_model.companyCode);
    plan.docBranch = NormaliseBranchCode(h.accountBranch);
    plan.userName = m_model.userName;
    plan.settings = std::make_unique<CompanySettings>(m_db.shared_from_this(), plan.company, plan.docBranch);

    // The posting period of the document date (main-branch settings: set-up mode, year end).
    {
        CompanySettings &main = heldMainRow(*plan.settings, plan.mainSettings);
        const CustomerDocumentPeriod p = customerDocumentPeriod(main, h.date, m_mode == Mode::Check);
        if (p.refusal) return refuse(*p.refusal);
        plan.period = p.period;
        periodTaken = true;
    }
    // Before the transaction the posting opens its files (a credit note holds
    // a blank until then); inside it the number's step stands until the lines
    // name theirs.
    if (m_mode == Mode::Check) {
        if (m_kind.creditNote) setStep(QStringLiteral(" "));
        openFiles(FileStretch::UpToLedger);
    }

    // An invoice needs a general ledger: looked at as soon as its file is open.
    if (!m_kind.creditNote &&
        m_db.scalar(QStringLiteral("SELECT 1 FROM GeneralLedger WHERE CompanyCode = ? LIMIT 1"), {plan.company})
                .isNull())
        return refuse(Msgs::systemNotConfigured());
    if (m_mode == Mode::Check) openFiles(FileStretch::Rest);

    // The [Company Setup] row of the company and the document's branch.
    const CompanySettings &settings = *plan.settings;
    if (!settings.exists()) return refuse(Msgs::branchNotFound(plan.docBranch));
    plan.serialTracking = settings.flag(QStringLiteral("SerialNumberTracking"));
    if (m_mode == Mode::Check && plan.serialTracking) openFiles(FileStretch::Serials);
    plan.options.debitTradeDisc = settings.flag(QStringLiteral("DebitTradeDisc"));
    plan.options.showTradeDisc = settings.flag(QStringLiteral("ShowTradeDisc"));

    // The customer and the exchange rate of its currency.
    const std::optional<DocumentCustomer> customer =
            findDocumentCustomer(m_db, plan.company, plan.docBranch, h.accountCode);
    if (!customer) return refuse(Msgs::customerNotFound(h.accountCode));
    if (customer->rate == 0) return refuse(Msgs::exchangeRateNotSet(customer->currency));
    plan.customer.code = customer->code;
    plan.customer.vatReg = customer->vatReg;
    plan.foreignCurrency = !customer->currency.isEmpty();
    plan.rate = customer->rate;
    plan.currencySymbol = customer->currencySymbol;

    if (!lines(plan)) return false;
    return ledgerAccounts(plan, plan.lines.empty() ? plan.docBranch : plan.lines.back().lineBranch);
}

// The refusal that is not a look-up: the captured total against its rounded parts.
std::optional<MsgRequest> totalsRefusal(const DocumentModel &model)
{
    Currency goods;
    for (const DocumentLine &l : model.lines) goods += roundMoney(l.net);
    const Currency computed = goods - roundMoney(model.totals.discount) + roundMoney(model.header.carriage) +
                              roundMoney(model.totals.vat);
    if ((computed - model.totals.total).abs() < Tolerance::BalancingCurrency) return std::nullopt;
    return Msgs::totalsDisagree(moneyText(model.totals.total), moneyText(computed));
}

// --- The writes ------------------------------------------------------------------

// The stock document's own writes (lines, stock, serials, orders) beside the
// writes every customer document makes.
CustomerDocumentTarget targetOf(const Plan &plan)
{
    return {plan.company, plan.docBranch,      plan.userName, plan.customer.code,  plan.customer.vatReg,
            plan.rate,    plan.currencySymbol, plan.period,   plan.settings.get(), &plan.ledger};
}

CustomerDocumentStyle styleOf(const KindSpec &kind, const Plan &plan)
{
    CustomerDocumentStyle style;
    style.creditNote = kind.creditNote;
    style.type = kind.type.toString();
    style.headerSign = kind.creditNote ? -1 : 1;
    style.nonBlankDescription = !kind.creditNote;
    style.writeTerms = !kind.creditNote;
    style.customerInLedgerDesc = kind.creditNote;
    const bool creditNote = kind.creditNote;
    // A sales account moves by its entry's lines: its update is named by the
    // step the entry's first line had reached.
    const std::vector<PlannedLine> *lines = &plan.lines;
    style.ledgerSteps = [creditNote, lines](const LedgerRowAmount &row) {
        std::pair<QString, QString> steps = ledgerSteps(row, creditNote);
        const bool sales = row.role == LedgerRole::Sales || row.role == LedgerRole::SalesDiscount;
        if (sales && row.entryLine >= 1 && std::size_t(row.entryLine) <= lines->size())
            steps.first = lineEndStep((*lines)[std::size_t(row.entryLine) - 1], creditNote);
        return steps;
    };
    return style;
}

class Writer : public CustomerDocumentWriter {
public:
    Writer(Database &db, const DocumentModel &model, const KindSpec &kind, const Plan &plan, QString &step)
            : CustomerDocumentWriter(db, model, targetOf(plan), styleOf(kind, plan), step), m_kind(kind), m_plan(plan)
    {}

    void lines(const QString &number);
    // The line being written is noted here (a run-time error stops on it).
    void trackLine(int *reached) { m_reached = reached; }

private:
    void serials(const PlannedLine &pl, const QString &number);
    int *m_reached = nullptr;

    const KindSpec &m_kind;
    const Plan &m_plan;
};

void Writer::serials(const PlannedLine &pl, const QString &number)
{
    const StockItem &item = *pl.item;
    const SerialMove move{.company = m_plan.company,
                          .branch = item.branch,
                          .stockCode = item.code,
                          .stockName = item.stockName,
                          .salesCode = item.salesCode,
                          .date = m_model.header.date,
                          .destination = m_model.header.accountCode,
                          .docType = m_kind.type.toString(),
                          .reference = number,
                          .period = m_plan.period,
                          .destinationType = m_kind.destinationType.toString()};
    moveUnits(m_db, move, m_kind.arrival, pl.units);
    if (!pl.units.empty()) deleteCapturedUnits(m_db, pl.capture);
}

void Writer::lines(const QString &number)
{
    const DocumentHeader &h = m_model.header;
    const vb::Date date = h.date;
    const double overallFactor = 1.0 - h.overallDiscPerc / 100.0;
    const QString salesColumn = sqlName(*Periods::postingColumn(QStringLiteral("Sales"), m_plan.period));

    // Items whose sales code adopted from the default has been saved.
    std::set<const StockItem *> adoptionSaved;

    for (const PlannedLine &pl : m_plan.lines) {
        if (m_reached) *m_reached = pl.number;
        const DocumentLine &line = *pl.line;
        const double q = line.supplied;
        const double cost = pl.stockLine ? pl.item->avgCost : 0.0;
        // The line's cost and proceeds are the products as they come, kept
        // to the four decimals of money (not the cent): reports add them up.
        const Currency totalCost = Currency::fromDouble(q * cost);

        // A line's history row, stock issue and serial units name no step of
        // their own: an invoice is still finding its ledger accounts, a credit
        // note in its first line's records or, from the second line on, in the
        // ledger update.
        const QString recordsStep = !m_kind.creditNote             ? kStepFindingAccounts
                                    : &pl == &m_plan.lines.front() ? m_kind.stepLines.toString()
                                                                   : kStepLineLedger;
        m_step = recordsStep;
        exec(QStringLiteral("INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Code, Description, Unit, "
                            "Quantity, SellPrice, LineDiscount, DiscountAmount, TotalSell, CostPrice, TotalCost, "
                            "Reference, Customer, Ledger, [Date], VAT, HeaderID) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {m_plan.company, pl.lineBranch, line.code, line.description, line.unit, q, Variant(line.price),
              line.discPerc, Variant(Currency::fromDouble(line.discAmount)), Variant(roundMoney(line.net)), cost,
              Variant(totalCost), number, h.accountCode, pl.ledgerText, Variant(date), line.vatPerc, m_headerId});

        if (pl.stockLine) {
            const StockItem &item = *pl.item;
            const double unitSell = line.price.toDouble() * (1.0 - line.discPerc / 100.0) * overallFactor * m_plan.rate;
            const int s = m_kind.stockSign;
            // The movement is kept under the item whose stock moves: for a
            // summarised line that is the item of its first six characters,
            // the whole code (the item's attributes) staying on the history
            // line. The item's movements, its period sales and serial units
            // are all found under the item's code.
            exec(QStringLiteral("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, QtyIssued, UnitCost, Cost, "
                                "Destination, SalesAccount, Reference, [Date], UnitSell, Proceeds, Period) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {m_plan.company, pl.lineBranch, pl.summaryCode ? item.code : line.code, s * q, cost,
                  Variant(totalCost * s), h.accountCode, item.salesCode, number, Variant(date),
                  Variant(Currency::fromDouble(unitSell)), Variant(Currency::fromDouble(q * unitSell) * s),
                  m_plan.period});
            m_step = lineEndStep(pl, m_kind.creditNote);
            // The default sales account an item took is saved with the item
            // at the end of its first stock line: an error there stops on
            // that line, under the step the line reached.
            if (item.adopted && adoptionSaved.insert(&item).second)
                execOne(QStringLiteral("UPDATE StockMast SET SalesCode = ? WHERE CompanyCode = ? AND BranchCode = ? "
                                       "AND Code = ?"),
                        {item.salesCode, m_plan.company, item.branch, item.code});
            const QString column = salesColumn;
            execOne(QStringLiteral("UPDATE StockMast SET QtyInStock = QtyInStock - ?, %1 = %1 + ?, LastD = ? "
                                   "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                            .arg(column),
                    {s * q, s * q, Variant(date), m_plan.company, item.branch, item.code});
            if (m_plan.serialTracking) {
                m_step = recordsStep;
                try {
                    serials(pl, number);
                } catch (const TavError &e) {
                    throw serialStepError(e, m_kind.serialErrorDescription.toString(),
                                          m_kind.serialErrorSource.toString());
                }
            }
        }

        if (pl.orderRowId != 0) {
            m_step = kStepOldOrder;
            // Goods taken back (a negative quantity) lower what the order line
            // delivered, but never below nothing: a return of goods the order
            // never delivered would leave it open beyond what was ordered.
            execOne(QStringLiteral("UPDATE SalesOrders SET QuantityDelivered = MAX(QuantityDelivered + ?, 0), "
                                   "Completed = CASE WHEN QuantityDelivered + ? >= OrderQuantity - ? THEN 1 "
                                   "ELSE Completed END WHERE rowid = ? AND CompanyCode = ?"),
                    {q, q, Tolerance::Equality, pl.orderRowId, m_plan.company});
        } else if (pl.newOrder) {
            m_step = kStepNewOrder;
            // The back order of a summarised line is kept as the sales-order
            // window keeps one: under the item's code, with the line's whole
            // code as its summary, so that an invoice that calls the order up
            // finds both the item and the order line again.
            const bool summary = pl.summaryCode && pl.item;
            exec(QStringLiteral(
                         "INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, "
                         "IntOrderNumber, CustOrderNumber, OrderQuantity, OrderDate, CostPrice, QuotedPrice, "
                         "QuantityDelivered, DueDate, CustomerCode, Rep, OrderPeriod, DeliveryPeriod, "
                         "SummaryInfo, Summarise) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {m_plan.company, pl.lineBranch, summary ? pl.item->code : line.code, line.description,
                  h.internalOrderNo, h.customerOrderNo, line.ordered, Variant(date), pl.item ? pl.item->avgCost : 0.0,
                  Variant(Currency::fromDouble(line.price.toDouble() * m_plan.rate)), q, Variant(date), h.accountCode,
                  NonBlankText(h.rep).trimmed(), m_plan.period, m_plan.period,
                  summary ? Variant(line.code.trimmed()) : Variant::null(), summary});
        }
    }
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

PostResult refused(std::vector<MsgRequest> boxes)
{
    PostResult r;
    r.refusal = std::move(boxes);
    return r;
}

} // namespace

// --- The poster -------------------------------------------------------------------

CustomerDocumentPoster::CustomerDocumentPoster(std::shared_ptr<Database> db) : CustomerDocumentPoster(std::move(db), {})
{}

CustomerDocumentPoster::CustomerDocumentPoster(std::shared_ptr<Database> db, Options options)
        : m_db(std::move(db)), m_options(options)
{}

QString CustomerDocumentPoster::salesCodeQuestionKey(const QString &branchCode, const QString &stockCode)
{
    return QuestionSalesCode.toString() + branchCode + QLatin1Char('|') + noCaseKey(stockCode);
}

QString CustomerDocumentPoster::blankSerialWarningKey(std::int64_t lineId)
{
    return WarningBlankSerial.toString() + QString::number(lineId);
}

std::optional<PostQuestion> blankSerialWarning(std::int64_t lineId, const std::vector<CapturedUnit> &units)
{
    if (std::none_of(units.begin(), units.end(), [](const CapturedUnit &u) { return u.serial.isEmpty(); }))
        return std::nullopt;
    PostQuestion q;
    q.key = CustomerDocumentPoster::blankSerialWarningKey(lineId);
    q.box = Msgs::blankSerialNumber();
    return q;
}

PostCheck CustomerDocumentPoster::check(const DocumentModel &model)
{
    PostCheck result;
    const KindSpec &kind = specOf(model.kind);
    if (model.posted) {
        result.refusal = {Msgs::alreadyPosted(kind.creditNote)};
        return result;
    }
    if (const std::optional<MsgRequest> totals = totalsRefusal(model)) {
        result.refusal = {*totals};
        return result;
    }
    // The look-ups name their steps as post() does: a run-time error among
    // them ends the posting by its own error path, never the window's.
    QString step;
    Plan plan;
    Planner planner(*m_db, model, kind, Mode::Check, nullptr, m_options.semiColSizeMode, &step);
    try {
        const bool ok = planner.build(plan);
        if (!ok && !planner.deferred) {
            result.refusal = planner.refusal;
            result.line = planner.lineReached;
            return result;
        }
    } catch (const TavError &e) {
        // Nothing is open to roll back. Before the period is taken the step
        // is separated from the error's text by one blank.
        result.error = PostError{e.number(), e.description(), kind.location.toString()};
        result.refusal = {Msgs::runTimeError(
                kind.creditNote, step, planner.periodTaken ? QStringLiteral("  ") : QStringLiteral(" "), e.number())};
        result.line = planner.lineReached;
        return result;
    }
    result.questions = std::move(planner.questions);
    return result;
}

PostResult CustomerDocumentPoster::post(const DocumentModel &model, const PostAnswers &answers,
                                        const std::optional<AllocationResult> &allocation,
                                        const std::optional<ContractEntryRef> &entry)
{
    const KindSpec &kind = specOf(model.kind);
    if (model.posted) return refused({Msgs::alreadyPosted(kind.creditNote)});
    if (const std::optional<MsgRequest> totals = totalsRefusal(model)) return refused({*totals});

    // The step the posting is in, named by a run-time error's message. The
    // file's write lock is taken where the counter is, so a wait past the
    // timeout names the number's step.
    QString step = kind.stepNumber.toString();
    Planner planner(*m_db, model, kind, Mode::Post, &answers, m_options.semiColSizeMode, &step);
    // A refusal from here on names the line the posting had reached.
    const auto stop = [&planner](std::vector<MsgRequest> boxes) {
        PostResult r = refused(std::move(boxes));
        r.line = planner.lineReached;
        return r;
    };
    try {
        Transaction transaction(*m_db);

        Plan plan;
        if (!planner.build(plan)) return stop(planner.refusal);

        // The allocation spreads the credit as the customer's transaction
        // carries it: in home currency, as the open items it settles.
        const AllocationResult alloc = allocationOf(kind.creditNote ? allocation : std::nullopt, plan.ledger);
        const Currency credit = -plan.ledger.controlHome();
        if (kind.creditNote && (alloc.bucketTotal() + credit).abs() >= Tolerance::BalancingCurrency)
            return stop({Msgs::allocationIncomplete(moneyText(-alloc.bucketTotal()), moneyText(credit))});

        Writer writer(*m_db, model, kind, plan, step);
        writer.trackLine(&planner.lineReached);
        // The number is taken before the lines are gone through: an error
        // there stops before any line.
        const int linesRead = planner.lineReached;
        planner.lineReached = 0;
        const QString number = writer.takeNumber(kind.stepNumber.toString());
        planner.lineReached = linesRead;
        writer.header(number, kind.stepHeader.toString());
        writer.lines(number);
        writer.customer(number, alloc);
        writer.ledger(number);
        if (kind.creditNote && !writer.allocations(alloc)) return stop({Msgs::agingError(plan.customer.code)});

        if (entry) {
            Statement &s = m_db->cached(QStringLiteral(
                    "SELECT ID, LastBilledDate FROM ContractBillingDetails WHERE CompanyCode = ? AND BranchCode = ? "
                    "AND CustCode = ? AND InvNo = ?"));
            s.bindAll({NormaliseCompanyCode(entry->companyCode), NormaliseBranchCode(entry->branchCode),
                       entry->customerCode, entry->schedule.trimmed()});
            const bool found = s.step();
            const std::int64_t id = found ? s.readInt64(0) : 0;
            const Variant last = found ? s.value(1) : Variant::null();
            s.reset();
            if (!found) return stop({Msgs::contractEntryNotFound(entry->schedule.trimmed(), entry->customerCode)});
            if (!last.isNull() && last.toDate().toQDate() == entry->date.toQDate())
                return stop({Msgs::contractEntryAlreadyBilled(
                        entry->schedule.trimmed(), entry->customerCode,
                        vb::Format(Variant(entry->date), QStringLiteral("Short Date")))});
            m_db->execute(QStringLiteral("UPDATE ContractBillingDetails SET LastBilledDate = ? WHERE ID = ? "
                                         "AND CompanyCode = ?"),
                          {Variant(entry->date), id, NormaliseCompanyCode(entry->companyCode)});
        }

        transaction.commit();
        PostResult result;
        result.outcome = PostOutcome{number, plan.docBranch};
        return result;
    } catch (const TavError &e) {
        // The transaction's scope has rolled everything back.
        PostResult result;
        result.error = PostError{e.number(), e.description(), kind.location.toString()};
        result.refusal = {Msgs::runTimeError(kind.creditNote, step, QStringLiteral("  "), e.number())};
        result.line = planner.lineReached;
        return result;
    }
}

std::optional<Currency> CustomerDocumentPoster::foreignHomeTotal(const DocumentModel &model)
{
    const KindSpec &kind = specOf(model.kind);
    if (model.posted || totalsRefusal(model)) return std::nullopt;
    Plan plan;
    Planner planner(*m_db, model, kind, Mode::Check, nullptr, m_options.semiColSizeMode, nullptr);
    try {
        if (!planner.build(plan) || !plan.foreignCurrency) return std::nullopt;
    } catch (const TavError &) {
        return std::nullopt; // the posting meets the error itself
    }
    // The control row carries the customer's side: debited by an invoice, credited by a credit note.
    const Currency home = plan.ledger.controlHome();
    return kind.creditNote ? -home : home;
}

void registerCustomerDocumentPosters()
{
    auto factory = [](std::shared_ptr<Database> db) -> std::unique_ptr<DocumentPoster> {
        CustomerDocumentPoster::Options options;
        options.semiColSizeMode = programState().SemiColSizeMode;
        return std::make_unique<CustomerDocumentPoster>(std::move(db), options);
    };
    DocumentPosters::set(DocumentKind::CustomerInvoice, factory);
    DocumentPosters::set(DocumentKind::CustomerCreditNote, factory);
}
