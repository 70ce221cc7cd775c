#include "cashbook/core/CashBookPosting.h"

#include "accounts/core/AccountKey.h"
#include "accounts/core/OpenItemWrite.h"
#include "cashbook/core/CostLedgerCheck.h"
#include "cashbook/messages.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/DocumentCounters.h"
#include "shell/core/PostingPeriods.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/tolerances.h"

#include <algorithm>
#include <map>

namespace {

struct ModeSpec {
    bool journal = false;       // the journal's messages
    QString type;               // LedTrans, CashBookTrans, CrsTrans and cost-ledger rows
    QString customerType;       // DrsTrans rows
    bool supplierPaidZero = false;
    // Whether the supplier row moves the supplier's purchases column.
    bool purchases = false;
};

ModeSpec specOf(const CashBookEntry &entry)
{
    ModeSpec m;
    m.type = entry.typeCode();
    switch (entry.mode()) {
    case CashBookMode::CashBook:
        m.customerType = QStringLiteral("CB");
        break;
    case CashBookMode::Journal:
        m.journal = true;
        m.customerType = QStringLiteral("JN");
        m.purchases = true;
        break;
    case CashBookMode::PurchaseOrder:
        m.journal = true;
        m.customerType = QStringLiteral("JN");
        m.supplierPaidZero = true;
        m.purchases = true;
        break;
    }
    return m;
}

struct Controls {
    QString debtors;
    QString creditors;
};

// A refusal found inside the transaction: the scope rolls back on the way out.
struct Refusal {
    MsgRequest message;
    std::optional<CashBookRefusedLine> line;
};

class Poster {
public:
    Poster(Database &db, const CashBookEntry &entry, const CashBookPostRequest &request)
            : m_db(db), m_entry(entry), m_req(request), m_mode(specOf(entry))
    {}

    std::optional<long long> run();

private:
    void refuseLinesUpdatedMeanwhile(const PurchaseOrderRef &order);
    const Controls &controlsOf(const QString &branch);
    long long reserveJournalNumber();
    void postLine(int lineItem, const CashBookLine &line, const QString &reference);
    void moveLedger(const QString &branch, const QString &code, const Currency &amount);
    void moveSupplierPurchases(const QString &branch, const QString &code, const Currency &amount);
    void applyAllocations();
    int exec(const QString &sql, const Binds &binds);

    Database &m_db;
    const CashBookEntry &m_entry;
    const CashBookPostRequest &m_req;
    ModeSpec m_mode;
    std::map<QString, Controls> m_controls;
};

int Poster::exec(const QString &sql, const Binds &binds)
{
    Statement &s = m_db.cached(sql);
    s.reset();
    s.bindAll(binds);
    const int n = s.execute();
    s.reset();
    return n;
}

const Controls &Poster::controlsOf(const QString &branch)
{
    auto it = m_controls.find(branch);
    if (it != m_controls.end()) return it->second;
    Controls c;
    Statement &s = m_db.cached(QStringLiteral("SELECT DefaultDrsControl, DefaultCrsControl FROM [Company Setup] "
                                              "WHERE CompanyCode = ? AND BranchCode = ?"));
    s.reset();
    s.bindAll({m_req.company, branch});
    if (s.step()) {
        c.debtors = NonBlankText(s.value(0)).trimmed();
        c.creditors = NonBlankText(s.value(1)).trimmed();
    }
    s.reset();
    return m_controls.emplace(branch, c).first->second;
}

long long Poster::reserveJournalNumber()
{
    const std::optional<std::int64_t> number =
            raiseDocumentCounter(m_db, DocumentCounter::Journal, m_req.company, MainBranchCode);
    if (!number) throw TavError(3021, QStringLiteral("The company's main branch settings row does not exist."));
    return *number;
}

void Poster::moveLedger(const QString &branch, const QString &code, const Currency &amount)
{
    const int p = m_req.period;
    if (Periods::isCurrentYear(p)) {
        const QString column = sqlName(*Periods::periodColumn(QStringLiteral("Actual"), p));
        exec(QStringLiteral("UPDATE GeneralLedger SET %1 = money_add(%1, ?) WHERE CompanyCode = ? AND BranchCode = ? "
                            "AND Code = ?")
                     .arg(column),
             {Variant(amount), m_req.company, branch, code});
    } else if (const auto previous = Periods::previousYearColumn(QStringLiteral("Actual"), p)) {
        const QString column = sqlName(*previous);
        exec(QStringLiteral("UPDATE GeneralLedger SET Actual0 = money_add(Actual0, ?), %1 = money_add(%1, ?) "
                            "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                     .arg(column),
             {Variant(amount), Variant(amount), m_req.company, branch, code});
    }
}

void Poster::moveSupplierPurchases(const QString &branch, const QString &code, const Currency &amount)
{
    const int p = m_req.period;
    const std::optional<QString> period = Periods::postingColumn(QStringLiteral("Actual"), p);
    if (!period) return;
    const QString column = sqlName(*period);
    exec(QStringLiteral("UPDATE Creditors SET %1 = money_add(%1, ?) WHERE CompanyCode = ? AND BranchCode = ? AND "
                        "Code = ?")
                 .arg(column),
         {Variant(amount), m_req.company, branch, code});
}

void Poster::postLine(int lineItem, const CashBookLine &line, const QString &reference)
{
    const QString branch = NormaliseBranchCode(line.branch);
    const QString code = line.ledgerCode.trimmed();
    const QString sub = line.subAccount.trimmed();
    const Currency amount = line.amount;
    const Variant date(line.date);
    const int period = m_req.period;

    exec(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], [Desc], "
                        "Amount, [User], Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {m_req.company, branch, code, reference, date, m_mode.type, line.description, Variant(amount), m_req.user,
          period});

    Statement &account = m_db.cached(QStringLiteral("SELECT [Type], CostLedgerCode FROM GeneralLedger WHERE "
                                                    "CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    account.reset();
    account.bindAll({m_req.company, branch, code});
    if (!account.step()) {
        account.reset();
        throw Refusal{CashBookMessages::missingLedgerAccount(m_mode.journal, branch, code),
                      CashBookRefusedLine{lineItem, CashBookRefusedLine::Code::Ledger}};
    }
    const QString type = NonBlankText(account.value(0)).trimmed();
    const QString costLedgerCode = NonBlankText(account.value(1)).trimmed();
    account.reset();

    moveLedger(branch, code, amount);

    if (type.compare(QLatin1String("Bank"), Qt::CaseInsensitive) == 0)
        exec(QStringLiteral("INSERT INTO CashBookTrans (BranchCode, CompanyCode, Code, [Date], [Transaction], "
                            "TransType, Amount, BankAmount, Difference, [User], [Desc], Period, Cleared, "
                            "PeriodCleared) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 100)"),
             {branch, m_req.company, code, date, reference, m_mode.type, Variant(amount), Variant(amount), m_req.user,
              line.description, period});

    // The cost ledger keeps the line's reference and description trimmed (a
    // blank one as a single blank), as its other texts.
    if (!costLedgerCode.isEmpty())
        postCostLedgerLine(m_db, m_req.user, m_entry.docKey(),
                           CostLedgerDocLine{lineItem, code, costLedgerCode, amount, branch},
                           CostLedgerPosting{line.date, NonBlankText(Variant(reference)), m_mode.type,
                                             NonBlankText(Variant(line.description)), period, 1});

    const Controls &controls = controlsOf(branch);
    const bool customer = !controls.debtors.isEmpty() && code == controls.debtors;
    const bool supplier = !customer && !controls.creditors.isEmpty() && code == controls.creditors;
    if (!customer && !supplier) return;

    // The account moves by the line's amount exactly, as its control account
    // does: the allocation's buckets to the cent, with what they leave of the
    // amount in the newest bucket they use; the line's own transaction is
    // paid by what its buckets add up to, the amount.
    const std::array<Currency, 5> b = line.bucketsMoving();
    const bool paidZero = supplier && m_mode.supplierPaidZero;
    const Currency paid = paidZero ? Currency() : -amount;
    // The line's own transaction is cleared only when its allocation settled it.
    const Currency allocated = paidZero ? Currency() : line.bucketTotal();
    const bool settled = (amount - allocated).abs() < Tolerance::BalancingCurrency;
    const int periodCleared = line.cleared && settled ? period : Periods::Refused;
    const Binds rowBinds{m_req.company, branch, sub, reference, date, customer ? m_mode.customerType : m_mode.type,
                         line.description, Variant(amount), m_req.user, period, Variant(b[0]), Variant(b[1]),
                         Variant(b[2]), Variant(b[3]), Variant(b[4]), Variant(paid), periodCleared};
    const Binds balanceBinds{Variant(b[0]), Variant(b[1]), Variant(b[2]), Variant(b[3]), Variant(b[4]),
                             m_req.company, branch, sub};
    const QString balances = QStringLiteral(
            "UPDATE %1 SET BalCurr = money_add(BalCurr, ?), Bal30Days = money_add(Bal30Days, ?), Bal60Days = "
            "money_add(Bal60Days, ?), Bal90Days = money_add(Bal90Days, ?), Bal120Days = money_add(Bal120Days, ?) "
            "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?");
    if (customer) {
        exec(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                            "[Desc], Amount, [User], Period, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, "
                            "Paid, PeriodCleared) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             rowBinds);
        if (exec(balances.arg(QStringLiteral("Debtors")), balanceBinds) != 1)
            throw Refusal{CashBookMessages::missingCustomer(m_mode.journal, branch, sub),
                          CashBookRefusedLine{lineItem, CashBookRefusedLine::Code::SubAccount}};
    } else {
        exec(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                            "[Desc], Amount, [User], Period, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, "
                            "Paid, PeriodCleared, Clear, PeriodReconciled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, 0, 100)"),
             rowBinds);
        if (exec(balances.arg(QStringLiteral("Creditors")), balanceBinds) != 1)
            throw Refusal{CashBookMessages::missingSupplier(m_mode.journal, branch, sub),
                          CashBookRefusedLine{lineItem, CashBookRefusedLine::Code::SubAccount}};
        // The purchases column keeps the sign of the supplier's transactions,
        // as a supplier invoice moves it (minus its total) and as the
        // recalculation rebuilds it from the rows: a credit raises purchases
        // as a negative figure, a debit takes them back.
        if (m_mode.purchases) moveSupplierPurchases(branch, sub, amount);
    }
}

void Poster::applyAllocations()
{
    for (const CashBookLine &line : m_entry.lines()) {
        if (line.allocations.empty()) continue;
        const QString branch = NormaliseBranchCode(line.branch);
        const QString code = line.ledgerCode.trimmed();
        const Controls &controls = controlsOf(branch);
        const bool customer = !controls.debtors.isEmpty() && code == controls.debtors;
        const bool supplier = !customer && !controls.creditors.isEmpty() && code == controls.creditors;
        if (!customer && !supplier) continue;
        const AccountKey account{m_req.company, branch, line.subAccount.trimmed(), 0};
        const int clearedPeriod = line.cleared ? m_req.period : Periods::Refused;
        for (const AllocatedRow &row : line.allocations) {
            const OpenItemWrite w = writeOpenItem(m_db, customer ? AccountKind::Customer : AccountKind::Supplier,
                                                  account, row.transactionId, row.allocate, clearedPeriod);
            if (!w.written()) throw Refusal{CashBookMessages::agingError(account.code)};
        }
    }
}

void Poster::refuseLinesUpdatedMeanwhile(const PurchaseOrderRef &order)
{
    const auto refuseIfUpdated = [&](const QString &sql, const Binds &binds) {
        Statement updated(m_db, sql);
        updated.bindAll(binds);
        if (updated.step())
            throw Refusal{CashBookMessages::supplierUpdatedMeanwhile(updated.readText(0), updated.readText(1))};
    };
    if (order.lines.empty()) {
        if (!order.updateAgain)
            refuseIfUpdated(QStringLiteral("SELECT Supplier, OrderNo FROM PurchaseOrders WHERE CompanyCode = ? AND "
                                           "SupplierUpdated <> 0 AND BranchCode = ? AND OrderNo = ?"),
                            {m_req.company, NormaliseBranchCode(order.branch), order.orderNo});
        return;
    }
    // The clerk's Yes covers the lines that stood updated when the journal was
    // built; a line another clerk's journal updated since is refused.
    const std::vector<std::int64_t> &agreed = order.updatedWhenBuilt;
    for (const std::int64_t line : order.lines) {
        if (order.updateAgain && std::find(agreed.begin(), agreed.end(), line) != agreed.end()) continue;
        refuseIfUpdated(QStringLiteral("SELECT Supplier, OrderNo FROM PurchaseOrders WHERE CompanyCode = ? AND "
                                       "SupplierUpdated <> 0 AND ID = ?"),
                        {m_req.company, Variant(static_cast<long long>(line))});
    }
}

std::optional<long long> Poster::run()
{
    Transaction transaction(m_db);
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM GeneralLedger WHERE CompanyCode = ?"), {m_req.company})
                .toLongLong() == 0)
        throw Refusal{CashBookMessages::noLedgerAccounts(m_mode.journal)};

    // An entry without a line writes no row: it takes no journal number either.
    if (m_entry.lineCount() == 0) throw Refusal{CashBookMessages::noEntries()};
    // The entry is dated by its first line. Two years back no period column
    // of the ledger or the accounts reaches: the entry would move the
    // customers' and suppliers' balances but not their control accounts, and
    // no brought-forward balance; refused as a date outside the years.
    if (auto beyond = refusalBeyondPostingColumns(m_req.period, m_entry.line(1).date,
                                                  CompanySettings(m_db.shared_from_this(), m_req.company)))
        throw Refusal{*beyond};
    // Each line on an account with a cost-ledger code carries its allocation in full.
    if (auto imbalance = checkCostLedgerBalance(m_db, m_entry, m_req.company, m_req.user)) throw Refusal{*imbalance};

    // Two clerks may build the journal of one order at once: the second to
    // post finds its lines updated and is refused, unless its clerk agreed to
    // update the supplier again for them when the journal was built.
    for (const PurchaseOrderRef &order : m_entry.orders()) refuseLinesUpdatedMeanwhile(order);

    std::optional<long long> number;
    if (m_entry.mode() == CashBookMode::Journal && m_req.systemReference) number = reserveJournalNumber();
    const QString systemReference = number ? QStringLiteral("J%1").arg(*number) : QString();

    for (int i = 1; i <= m_entry.lineCount(); ++i) {
        const CashBookLine &line = m_entry.line(i);
        postLine(i, line, number ? systemReference : line.reference);
    }
    applyAllocations();
    for (const PurchaseOrderRef &order : m_entry.orders()) {
        if (order.lines.empty())
            exec(QStringLiteral("UPDATE PurchaseOrders SET SupplierUpdated = 1 WHERE CompanyCode = ? AND BranchCode = "
                                "? AND OrderNo = ?"),
                 {m_req.company, NormaliseBranchCode(order.branch), order.orderNo});
        for (const std::int64_t line : order.lines)
            exec(QStringLiteral("UPDATE PurchaseOrders SET SupplierUpdated = 1 WHERE CompanyCode = ? AND ID = ?"),
                 {m_req.company, Variant(static_cast<long long>(line))});
    }
    transaction.commit();
    return number;
}

} // namespace

CashBookPostResult postCashBookEntry(Database &db, const CashBookEntry &entry, const CashBookPostRequest &request)
{
    CashBookPostResult result;
    const bool journal = entry.mode() != CashBookMode::CashBook;
    try {
        Poster poster(db, entry, request);
        result.journalNumber = poster.run();
        result.posted = true;
    } catch (const Refusal &r) {
        result.refusal = r.message;
        result.refusedLine = r.line;
    } catch (const TavError &e) {
        result.refusal = CashBookMessages::abortingUpdate(journal, e.description());
    }
    return result;
}
