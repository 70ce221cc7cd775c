#include "invoicing/core/DocumentLookups.h"

#include "shell/core/CompanySettings.h"
#include "shell/core/master_lookups.h"

#include "db/database.h"
#include "db/statement.h"

namespace {

QString columnText(const Statement &st, int col) { return st.value(col).toText(); }
double number(const Statement &st, int col) { return st.isNull(col) ? 0.0 : st.readDouble(col); }
Currency money(const Statement &st, int col) { return st.isNull(col) ? Currency() : st.value(col).toCurrency(); }
bool flag(const Statement &st, int col) { return !st.isNull(col) && st.readInt64(col) != 0; }

} // namespace

std::optional<DocumentAccount> findDocumentAccount(Database &db, AccountMaster master, const QString &companyCode,
                                                   const QString &branchCode, const QString &code)
{
    const bool customers = master == AccountMaster::Customers;
    Statement &st = db.cached(
            customers
                    ? QStringLiteral(
                              "SELECT ID, CompanyCode, BranchCode, Code, LedgName, PostAdd1, PostAdd2, PostAdd3, "
                              "PostAdd4, PostCode, DelAdd1, DelAdd2, DelAdd3, DelAdd4, VatRate, Telephone, Facsimile, "
                              "CreditTerms, Rep, PriceList, Suspended, MonthlyContract, InvoiceGroup, GroupOfCompanies "
                              "FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                    : QStringLiteral(
                              "SELECT ID, CompanyCode, BranchCode, Code, LedgName, PostAdd1, PostAdd2, PostAdd3, "
                              "PostAdd4, PostCode, DelAdd1, DelAdd2, DelAdd3, DelAdd4, VATRate, Telephone, Facsimile, "
                              "CreditTerms, Rep FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    st.bindAll({Variant(companyCode), Variant(branchCode), Variant(code)});
    if (!st.step()) {
        st.reset();
        return std::nullopt;
    }
    DocumentAccount a;
    a.id = st.readInt64(0);
    a.companyCode = columnText(st, 1);
    a.branchCode = columnText(st, 2);
    a.code = columnText(st, 3);
    a.name = columnText(st, 4);
    for (int i = 0; i < 4; ++i) a.postAdd[i] = columnText(st, 5 + i);
    a.postCode = columnText(st, 9);
    for (int i = 0; i < 4; ++i) a.delAdd[i] = columnText(st, 10 + i);
    a.vatRate = number(st, 14);
    a.telephone = columnText(st, 15);
    a.facsimile = columnText(st, 16);
    a.creditTerms = columnText(st, 17);
    a.rep = columnText(st, 18);
    if (customers) {
        a.priceList = columnText(st, 19);
        a.suspended = flag(st, 20);
        a.monthlyContract = flag(st, 21);
        a.invoiceGroup = flag(st, 22);
        a.groupOfCompanies = columnText(st, 23);
    }
    st.reset();
    return a;
}

std::optional<StockItemRecord> findStockItem(Database &db, const QString &companyCode, const QString &branchCode,
                                             const QString &code)
{
    Statement &st = db.cached(QStringLiteral(
            "SELECT ID, CompanyCode, BranchCode, Code, StockName, UNIT, SellPrice, ListA, ListB, ListC, ListD, ListE, "
            "ListF, VAT, AvgCost, PurchaseCode, Summarise, SummaryOrder FROM StockMast "
            "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    st.bindAll({Variant(companyCode), Variant(branchCode), Variant(code)});
    if (!st.step()) {
        st.reset();
        return std::nullopt;
    }
    StockItemRecord r;
    r.id = st.readInt64(0);
    r.companyCode = columnText(st, 1);
    r.branchCode = columnText(st, 2);
    r.code = columnText(st, 3);
    r.name = columnText(st, 4);
    r.unit = columnText(st, 5);
    for (int i = 0; i < 7; ++i) r.prices[i] = money(st, 6 + i);
    r.vat = number(st, 13);
    r.avgCost = number(st, 14);
    r.purchaseCode = columnText(st, 15);
    r.summarise = flag(st, 16);
    r.summaryOrder = columnText(st, 17);
    st.reset();
    return r;
}

QString supplierPurchaseBranch(bool strictBranchControl, const QString &lineBranch, const QString &documentBranch)
{
    return strictBranchControl ? lineBranch : documentBranch;
}

SupplierPurchaseAccount supplierPurchaseAccount(Database &db, const QString &companyCode,
                                                const QString &documentBranch, const QString &lineBranch,
                                                const QString &purchaseCode)
{
    const CompanySettings settings(db.shared_from_this(), companyCode, documentBranch);
    SupplierPurchaseAccount a;
    a.branch = supplierPurchaseBranch(settings.flag(QStringLiteral("StrictBranchControl")),
                                      NormaliseBranchCode(lineBranch), settings.branchCode());
    const auto lookUp = [&](const QString &code) {
        a.code = code.trimmed();
        // A blank code names no account.
        const LedgerCodeCheck check = a.code.isEmpty() ? LedgerCodeCheck{}
                                                       : ValidateLedgerCode(db, companyCode, a.branch, a.code);
        a.found = check.found;
        a.costLedgerCode = check.costLedgerCode.trimmed();
    };
    lookUp(purchaseCode);
    a.itemCodeFound = a.found;
    if (!a.found) lookUp(settings.text(QStringLiteral("DefaultPurchaseAccount")));
    return a;
}

bool companyHasStockItems(Database &db, const QString &companyCode)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM StockMast WHERE CompanyCode = ? LIMIT 1"), {Variant(companyCode)})
                    .isNull();
}

bool companyHasCustomers(Database &db, const QString &companyCode)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Debtors WHERE CompanyCode = ? LIMIT 1"), {Variant(companyCode)})
                    .isNull();
}
