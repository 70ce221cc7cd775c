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
    // The window works in the cent amounts it shows: an allocation that left
    // a fraction of a cent unspread does not put that fraction in the bank.
    a.subAccount = vb::RoundHalfAway(bucketTotal, 2);
    a.bank = vb::RoundHalfAway(lineAmount - bucketTotal - bucketTotal, 2);
    a.discount = a.bank + a.subAccount;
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

namespace {

// A discount or VAT line of the analysis with that key: written in the place
// of the one an earlier analysis of the line wrote (at zero when no longer
// needed), else added when worth a line.
void storeAnalysisPart(CashBookEntry &entry, int key, CashBookLine::Analysis part, const CashBookLine &model,
                       const QString &code, const QString &name, const Currency &amount)
{
    const int existing = entry.lineOfAnalysis(key, part);
    const bool worth = worthALine(amount);
    if (!worth && !existing) return;
    CashBookLine l = lineLike(model, code, name, worth ? amount : Currency());
    l.analysis = part;
    l.analysisKey = key;
    entry.store(std::move(l), existing);
}

} // namespace

int storeAnalysedLine(CashBookEntry &entry, CashBookLine line, int lineItem, const VatAnalysis &analysis,
                      const VatAnalysisAccounts &accounts)
{
    // A line analysed before and picked back replaces its own lines: its
    // share of the bank line is taken out before the new one goes in, and its
    // discount and VAT lines are written again in their places.
    int key = entry.newAnalysisKey();
    if (lineItem >= 1 && lineItem <= entry.lineCount()) {
        const CashBookLine &earlier = entry.line(lineItem);
        if (earlier.analysis == CashBookLine::Analysis::Analysed) {
            key = earlier.analysisKey;
            const Currency share = earlier.analysisBankAmount;
            if (const int bankLine = entry.lineOfAccount(earlier.analysisBank)) entry.line(bankLine).amount -= share;
        }
    }
    const bool bankWorth = worthALine(analysis.bank);
    line.analysis = CashBookLine::Analysis::Analysed;
    line.analysisKey = key;
    line.analysisBank = accounts.bank;
    line.analysisBankAmount = bankWorth ? analysis.bank : Currency();
    const CashBookLine model = line;
    const int stored = entry.store(std::move(line), lineItem);
    const Currency vat = analysis.vat();
    const Currency discount = vb::RoundHalfAway(analysis.discount - vat, 2);
    storeAnalysisPart(entry, key, CashBookLine::Analysis::Discount, model, accounts.discount, accounts.discountName,
                      discount);
    storeAnalysisPart(entry, key, CashBookLine::Analysis::Vat, model, accounts.vat, QString(), vat);
    if (bankWorth) {
        const int existing = entry.lineOfAccount(accounts.bank);
        const Currency amount = existing ? entry.line(existing).amount + analysis.bank : analysis.bank;
        entry.store(lineLike(model, accounts.bank, accounts.bankName, amount), existing);
    }
    return stored;
}
