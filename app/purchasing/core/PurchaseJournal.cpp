#include "purchasing/core/PurchaseJournal.h"

#include "purchasing/core/HeaderDates.h"
#include "purchasing/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "shell/messages.h"
#include "stock/core/MovementRows.h"
#include "value/conversions.h"
#include "value/variant.h"

#include <algorithm>
#include <memory>

namespace {

struct PurchaseGroup {
    QString account, accountName, supplier, supplierBranch;
    double net = 0, vat = 0;
};
struct SupplierGroup {
    QString supplier, supplierName, supplierBranch;
    Currency gross;
};

} // namespace

std::optional<MsgRequest> journalPreconditions(const JournalRequest &r)
{
    if (NonBlankText(Variant(r.indentNo)).trimmed().isEmpty()) return PurchasingMessages::noIndentNumber();
    if (!headerDate(r.receivedDate)) return PurchasingMessages::noReceivedDate();
    if (r.supplierReference.trimmed().isEmpty()) return PurchasingMessages::invalidSupplierReference();
    if (r.lines.empty()) return PurchasingMessages::noOrderLines();
    return std::nullopt;
}

JournalBuild BuildAccountsScreen(Database &db, const JournalRequest &r)
{
    JournalBuild out;
    if ((out.refusal = journalPreconditions(r))) return out;
    const QString company = NormaliseCompanyCode(r.company);
    const vb::Date date = *headerDate(r.receivedDate);
    const std::shared_ptr<Database> shared = db.shared_from_this();
    try {
        const PeriodLookup lookup = stockPostingPeriod(db, CompanySettings(shared, company), date);
        if (lookup.refused()) {
            out.refusal = lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly();
            return out;
        }
        std::vector<PurchaseGroup> purchases;
        std::vector<SupplierGroup> suppliers;
        for (const std::int64_t id : r.lines) {
            // A line that names no supplier branch (the capture keeps a blank
            // one, and placing the order keeps it) is the supplier's in the
            // line's own branch.
            Statement line(db, QStringLiteral("SELECT BranchCode, StockCode, Supplier, "
                                              "COALESCE(NULLIF(TRIM(SupplierBranchCode), ''), BranchCode), OrderNo, "
                                              "LandedCost, SupplierUpdated FROM PurchaseOrders WHERE CompanyCode = ? "
                                              "AND ID = ?"));
            line.bindAll({company, Variant(static_cast<long long>(id))});
            if (!line.step()) continue; // deleted since it was loaded
            const QString branch = NormaliseBranchCode(line.readText(0));
            const QString stockCode = line.readText(1).trimmed();
            const QString supplier = line.readText(2).trimmed();
            const QString supplierBranch = line.readText(3);
            const double landed = line.readDouble(5);
            if (line.readInt64(6) != 0) {
                out.alreadyUpdated.push_back(PurchasingMessages::accountsAlreadyUpdated(supplier, line.readText(4)));
                out.alreadyUpdatedLines.push_back(id);
            }
            out.journal.orderLines.push_back(id);

            Statement item(db, QStringLiteral("SELECT PurchaseCode, VAT FROM StockMast WHERE CompanyCode = ? AND "
                                              "BranchCode = ? AND Code = ?"));
            item.bindAll({company, branch, stockCode});
            if (!item.step()) {
                out.refusal = PurchasingMessages::stockItemNotFound(company, branch, stockCode);
                return out;
            }
            const QString account = item.readText(0).trimmed();
            const double vatPercent = TextToNumber(item.value(1));
            const Variant accountName = db.scalar(QStringLiteral("SELECT coalesce(LedgName, '') FROM GeneralLedger "
                                                                 "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                                                  {company, supplierBranch, account});
            if (account.isEmpty() || accountName.isNull()) {
                out.refusal = PurchasingMessages::purchaseAccountNotFound(account);
                return out;
            }
            Statement creditor(db, QStringLiteral("SELECT VatRate, LedgName FROM Creditors WHERE CompanyCode = ? AND "
                                                  "BranchCode = ? AND Code = ?"));
            creditor.bindAll({company, supplierBranch, supplier});
            if (!creditor.step()) {
                out.refusal = PurchasingMessages::creditorNotFound(supplier);
                return out;
            }
            const bool registered = TextToNumber(creditor.value(0)) != 0;
            const double vat = registered ? landed * vatPercent / 100.0 : 0.0;

            auto p = std::find_if(purchases.begin(), purchases.end(), [&](const PurchaseGroup &g) {
                return g.account == account && g.supplier == supplier && g.supplierBranch == supplierBranch;
            });
            if (p == purchases.end()) {
                purchases.push_back({account, NonBlankText(accountName), supplier, supplierBranch, 0, 0});
                p = purchases.end() - 1;
            }
            p->net += landed;
            p->vat += vat;
            auto s = std::find_if(suppliers.begin(), suppliers.end(), [&](const SupplierGroup &g) {
                return g.supplier == supplier && g.supplierBranch == supplierBranch;
            });
            if (s == suppliers.end())
                suppliers.push_back({supplier, NonBlankText(creditor.value(1)), supplierBranch, Currency()});
        }

        // Every loaded line deleted since it was loaded (another clerk): no
        // journal, as with no loaded lines, rather than an empty one that
        // names no order line to mark.
        if (out.journal.orderLines.empty()) {
            out.refusal = PurchasingMessages::noOrderLines();
            return out;
        }

        PurchaseJournal &j = out.journal;
        j.entryDate = date;
        const QString reference = NonBlankText(Variant(r.supplierReference));
        const QString description = QStringLiteral("Indent ") + r.indentNo;
        auto settingsOf = [&](const QString &branch) {
            CompanySettings own(shared, company, NormaliseBranchCode(branch));
            return own.exists() ? own : CompanySettings(shared, company);
        };
        auto journalLine = [&](const QString &ledger, const QString &sub, const QString &name, const QString &branch,
                               Currency amount) {
            CashBookLine l;
            l.ledgerCode = ledger;
            l.subAccount = sub;
            l.accountName = name;
            l.reference = reference;
            l.date = date;
            l.description = description;
            l.branch = branch;
            l.amount = amount;
            return l;
        };
        for (const PurchaseGroup &g : purchases) {
            const Currency net = roundedToCent(g.net);
            const Currency vat = roundedToCent(g.vat);
            for (SupplierGroup &s : suppliers)
                if (s.supplier == g.supplier && s.supplierBranch == g.supplierBranch) s.gross = s.gross + net + vat;
            if (net != Currency())
                j.lines.push_back(journalLine(g.account, QString(), g.accountName, g.supplierBranch, net));
            if (vat != Currency())
                j.lines.push_back(journalLine(
                        settingsOf(g.supplierBranch).text(QStringLiteral("DefaultVatInPut")).trimmed(), QString(),
                        QStringLiteral("VAT INPUT"), g.supplierBranch, vat));
        }
        for (const SupplierGroup &s : suppliers) {
            if (s.gross == Currency()) continue;
            CashBookLine l = journalLine(settingsOf(s.supplierBranch).text(QStringLiteral("DefaultCrsControl")),
                                         s.supplier, s.supplierName, s.supplierBranch, -s.gross);
            l.buckets[0] = -s.gross;
            l.cleared = false;
            j.lines.push_back(l);
            j.branch = s.supplierBranch;
        }
    } catch (const TavError &e) {
        out.refusal = PurchasingMessages::journalFailed(e.description());
        out.journal = {};
    }
    return out;
}
