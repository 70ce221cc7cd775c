#include "supplier_posting/core/NonStockPosting.h"
#include "supplier_posting/core/NonStockLines.h"

#include "supplier_posting/keys.h"
#include "supplier_posting/messages.h"
#include "customer_posting/messages.h"
#include "accounts/core/OpenItemWrite.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/CostLedgerWork.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "invoicing/messages.h"
#include "invoicing/core/DocumentModel.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_text.h"
#include "value/tolerances.h"

namespace {

namespace Msgs = SupplierPostingMessages;
using namespace keys::supplier_posting;

// An amount written only above half a cent.
bool significant(const Currency &amount) { return amount.abs() > Tolerance::BalancingCurrency; }

NonStockResult refused(std::vector<MsgRequest> boxes)
{
    NonStockResult r;
    r.refusal = std::move(boxes);
    return r;
}

// A refusal inside the transaction: raised, rolled back by the scope.
struct Refusal {
    MsgRequest box;
};

class NonStockWriter {
public:
    NonStockWriter(Database &db, const NonStockEntry &e, int period) : m_db(db), m_e(e), m_period(period) {}

    void ledger(const QString &code, const Currency &amount, const MsgRequest &missing,
                QString *costLedgerCode = nullptr)
    {
        const QString column = periodColumn(QStringLiteral("Actual"));
        const int changed =
                m_period == 0
                        ? m_db.execute(QStringLiteral("UPDATE GeneralLedger SET Actual0 = money_add(Actual0, ?), %1 = "
                                                      "money_add(%1, ?) WHERE CompanyCode = ? AND BranchCode = ? AND "
                                                      "Code = ?")
                                               .arg(column),
                                       {Variant(amount), Variant(amount), m_e.company, m_e.branch, code})
                        : m_db.execute(QStringLiteral("UPDATE GeneralLedger SET %1 = money_add(%1, ?) WHERE "
                                                      "CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                               .arg(column),
                                       {Variant(amount), m_e.company, m_e.branch, code});
        if (changed == 0) throw Refusal{missing};
        m_db.execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                    "Amount, [User], [Desc], Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {m_e.company, m_e.branch, code, Variant(*m_e.date), NonBlankText(m_e.reference), type(),
                      Variant(amount), m_e.user, NonBlankText(m_e.description), m_period});
        if (costLedgerCode)
            *costLedgerCode =
                    NonBlankText(m_db.scalar(QStringLiteral("SELECT CostLedgerCode FROM GeneralLedger WHERE "
                                                            "CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                                             {m_e.company, m_e.branch, code}))
                            .trimmed();
    }

    QString periodColumn(const QString &prefix) const
    {
        return sqlName(*Periods::postingColumn(prefix, m_period));
    }
    QString type() const { return (m_e.creditNote ? TypeCreditNote : TypeInvoice).toString(); }

private:
    Database &m_db;
    const NonStockEntry &m_e;
    int m_period;
};

} // namespace

Currency nonStockVat(const Currency &total, const std::vector<NonStockLine> &lines)
{
    Currency sum;
    for (const NonStockLine &l : lines) sum += l.amount;
    return total - sum;
}

std::vector<NonStockLine> loadNonStockLines(Database &db, const QString &company, const QString &supplier,
                                            const QString &reference)
{
    std::vector<NonStockLine> lines;
    Statement s(db, QStringLiteral("SELECT LedgerCode, Amount FROM DrsCrsNonStock WHERE CompanyCode = ? AND "
                                   "AccountCode = ? AND Reference = ? ORDER BY ID"));
    s.bindAll({company, supplier, reference});
    int n = 0;
    while (s.step()) lines.push_back({NonBlankText(s.value(0)).trimmed(), s.value(1).toCurrency(), n++});
    return lines;
}

std::vector<MsgRequest> checkNonStockHeader(Database &db, const NonStockEntry &e, int *periodOut)
{
    if (e.total.isZero()) return {Msgs::amountNotEntered()};
    if (!e.date) return {InvoicingMessages::invalidDate()};
    CalendarService calendar(db.shared_from_this());
    calendar.setHistoryAttached(1, db.isAttached(History1Schema));
    calendar.setHistoryAttached(2, db.isAttached(History2Schema));
    CompanySettings main(db.shared_from_this(), e.company);
    const PeriodLookup lookup = ClassifyPostingPeriod(*e.date, ModuleCreditors.toString(), false, calendar, main);
    if (lookup.refused() || lookup.period < 0) {
        // No calendar at all: the company goes into set-up mode, as the first box says.
        markSetupModeWhenCalendarEmpty(lookup, main);
        std::vector<MsgRequest> boxes;
        if (lookup.refusal) boxes.push_back(*lookup.refusal);
        boxes.push_back(Msgs::invalidDateSelected());
        return boxes;
    }
    if (e.supplier.trimmed().isEmpty()) return {Msgs::noSupplierCode()};
    if (e.branch.trimmed().isEmpty()) return {Msgs::noBranchCode()};
    if (e.reference.trimmed().isEmpty()) return {Msgs::noReference()};
    if (periodOut) *periodOut = lookup.period;
    return {};
}

NonStockResult postNonStock(Database &db, const NonStockEntry &entry,
                            const std::optional<AllocationResult> &allocation)
{
    // The entry in whole cents, as the window shows its total and lines; the
    // VAT is what that total leaves of those lines. A line or a VAT of a
    // fraction of a cent is then 0 and skipped, leaving no remainder that
    // would put the entry's ledger rows out of balance.
    NonStockEntry e = entry;
    e.total = roundToCent(entry.total.toDouble());
    for (NonStockLine &line : e.lines) line.amount = roundToCent(line.amount.toDouble());
    e.vat = nonStockVat(e.total, e.lines);

    // The header, before anything is written.
    int period = Periods::Refused;
    if (std::vector<MsgRequest> boxes = checkNonStockHeader(db, e, &period); !boxes.empty())
        return refused(std::move(boxes));

    const int sign = e.creditNote ? -1 : 1;
    AllocationResult alloc;
    if (e.creditNote) {
        if (allocation)
            alloc = *allocation;
        else
            alloc.buckets[0] = e.total;
        if ((alloc.bucketTotal() - e.total).abs() >= Tolerance::BalancingCurrency)
            return refused({Msgs::allocationIncomplete(formatMoney(alloc.bucketTotal()), formatMoney(e.total))});
    }

    try {
        Transaction transaction(db);
        NonStockWriter w(db, e, period);
        CompanySettings settings(db.shared_from_this(), e.company, e.branch);

        // The supplier: a purchase owes T more (negative), a return moves the buckets.
        std::array<Currency, 5> buckets{};
        if (e.creditNote)
            buckets = alloc.bucketsMoving(e.total);
        else
            buckets[0] = -e.total;
        const QString column = w.periodColumn(QStringLiteral("Actual"));
        const int changed = db.execute(
                QStringLiteral("UPDATE Creditors SET %1 = money_add(%1, ?), BalCurr = money_add(BalCurr, ?), "
                               "Bal30Days = money_add(Bal30Days, ?), Bal60Days = money_add(Bal60Days, ?), "
                               "Bal90Days = money_add(Bal90Days, ?), Bal120Days = money_add(Bal120Days, ?) "
                               "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                        .arg(column),
                {Variant(e.total * -sign), Variant(buckets[0]), Variant(buckets[1]), Variant(buckets[2]),
                 Variant(buckets[3]), Variant(buckets[4]), e.company, e.branch, e.supplier});
        if (changed == 0) return refused({Msgs::invalidSupplierAccount()});

        if (e.creditNote) {
            const AccountKey account{e.company, e.branch, e.supplier, 0};
            if (!writeDocumentAllocation(db, AccountKind::Supplier, account, alloc, period))
                return refused({CustomerPostingMessages::agingError(e.supplier)});
        }

        Currency paid;
        int periodCleared = Periods::Refused;
        if (e.creditNote) {
            paid = -e.total;
            if (alloc.markAllCleared) periodCleared = period;
        }
        db.execute(QStringLiteral("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                  "Amount, [User], [Desc], Period, [Time], AgeCurr, Age30Days, Age60Days, Age90Days, "
                                  "Age120Days, Paid, PeriodCleared) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)"),
                   {e.company, e.branch, e.supplier, Variant(*e.date), NonBlankText(e.reference), w.type(),
                    Variant(e.total * -sign), e.user, NonBlankText(e.description), period, Variant(vb::Date::now()),
                    Variant(buckets[0]), Variant(buckets[1]), Variant(buckets[2]), Variant(buckets[3]),
                    Variant(buckets[4]), Variant(paid), periodCleared});

        w.ledger(settings.text(QStringLiteral("DefaultCrsControl")).trimmed(), e.total * -sign,
                 Msgs::nonStockControlMissing());
        if (significant(e.vat))
            w.ledger(settings.text(QStringLiteral("DefaultVatInPut")).trimmed(), e.vat * sign,
                     Msgs::nonStockVatMissing());
        // The cost ledger gets each line's allocation under the line's account, which must add up to
        // what the ledger gets for the line.
        const QString docKey = nonStockEntryKey(e.company, e.supplier, e.reference);
        const CostLedgerPosting costPosting{
                *e.date, NonBlankText(e.reference), w.type(), NonBlankText(e.description), period, sign};
        for (const NonStockLine &line : e.lines) {
            if (!significant(line.amount)) continue;
            QString costLedgerCode;
            w.ledger(line.ledgerCode, line.amount * sign, Msgs::nonStockLineAccountMissing(), &costLedgerCode);
            if (costLedgerCode.isEmpty()) continue;
            const CostLedgerDocLine costLine{line.lineItem, line.ledgerCode, costLedgerCode, line.amount, e.branch};
            if (auto imbalance = checkCostLedgerLines(db, e.user, docKey, {costLine})) throw Refusal{*imbalance};
            postCostLedgerLine(db, e.user, docKey, costLine, costPosting);
        }

        // The posted entry's lines and work rows go with it.
        db.execute(QStringLiteral("DELETE FROM DrsCrsNonStock WHERE CompanyCode = ? AND AccountCode = ? AND "
                                  "Reference = ?"),
                   {e.company, e.supplier, e.reference});
        discardNonStockAllocations(db, docKey);

        transaction.commit();
        NonStockResult r;
        r.posted = true;
        return r;
    } catch (const Refusal &r) {
        return refused({r.box});
    } catch (const TavError &err) {
        return refused({Msgs::transactionNotUpdated(err.description().isEmpty() ? errorDescription(err.number())
                                                                                : err.description())});
    }
}
