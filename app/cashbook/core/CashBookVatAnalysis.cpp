#include "cashbook/core/CashBookVatAnalysis.h"

#include "value/rounding.h"

Currency vatInDiscount(const Currency &discount, double rate)
{
    if (rate <= -100) return Currency();
    return Currency::fromDouble(vb::RoundHalfAway(discount.toDouble() * rate / (100.0 + rate), 2));
}

VatAnalysis VatAnalysis::open(const Currency &lineAmount, const Currency &bucketTotal, double rate)
{
    VatAnalysis a;
    a.rate = rate;
    a.subAccount = bucketTotal;
    a.bank = lineAmount - bucketTotal - bucketTotal;
    a.discount = a.bank + bucketTotal;
    return a;
}

void VatAnalysis::bankChanged(const Currency &newBank)
{
    bank = newBank;
    discount = -subAccount - bank;
}

void VatAnalysis::discountChanged(const Currency &newDiscount)
{
    discount = newDiscount;
    bank = -discount - subAccount;
}

bool VatAnalysis::addsUp() const { return (discount + bank + subAccount).abs() <= Currency::fromRaw(100); }

namespace {

bool worthALine(const Currency &amount) { return amount.abs() >= Currency::fromRaw(49); }

CashBookLine lineLike(const CashBookLine &model, const QString &code, const QString &name, const Currency &amount)
{
    CashBookLine l;
    l.ledgerCode = code;
    l.accountName = name;
    l.reference = model.reference;
    l.date = model.date;
    l.description = model.description;
    l.branch = model.branch;
    l.amount = amount;
    return l;
}

} // namespace

int storeAnalysedLine(CashBookEntry &entry, CashBookLine line, int lineItem, const VatAnalysis &analysis,
                      const VatAnalysisAccounts &accounts)
{
    const CashBookLine model = line;
    const int stored = entry.store(std::move(line), lineItem);
    const Currency vat = analysis.vat();
    const Currency discount = vb::RoundHalfAway(analysis.discount - vat, 2);
    if (worthALine(discount)) entry.store(lineLike(model, accounts.discount, accounts.discountName, discount));
    if (worthALine(vat)) entry.store(lineLike(model, accounts.vat, QString(), vat));
    if (worthALine(analysis.bank)) {
        const int existing = entry.lineOfAccount(accounts.bank);
        const Currency amount = existing ? entry.line(existing).amount + analysis.bank : analysis.bank;
        entry.store(lineLike(model, accounts.bank, accounts.bankName, amount), existing);
    }
    return stored;
}
