#include "customer_posting/core/CustomerPostingAmounts.h"

#include "value/rounding.h"

Currency roundMoney(double amount) { return Currency::fromDouble(vb::RoundHalfAway(amount, 2)); }
Currency roundMoney(Currency amount) { return vb::RoundHalfAway(amount, 2); }

Currency DocumentLedger::controlHome() const
{
    for (const LedgerRowAmount &r : rows)
        if (r.role == LedgerRole::DebtorsControl) return r.home;
    return {};
}

DocumentLedger buildDocumentLedger(const DocumentLedgerInput &in)
{
    DocumentLedger out;

    // Sales entries, in the order of their first lines.
    int lineNo = 0;
    for (const LedgerLine &l : in.lines) {
        ++lineNo;
        const Currency net = roundMoney(l.net);
        const Currency gross = roundMoney(l.quantity * l.price.toDouble());
        out.goods += net;
        out.lineDiscounts += gross - net;
        SalesEntry *entry = nullptr;
        for (SalesEntry &e : out.entries)
            if (e.account == l.account) entry = &e;
        if (!entry) {
            out.entries.push_back({l.account, lineNo, {}, {}, {}});
            entry = &out.entries.back();
        }
        entry->gross += gross;
        entry->net += net;
    }

    // The overall discount shared over the entries; the rounding rest goes to the largest.
    out.overallDiscount = roundMoney(in.overallDiscount);
    if (!out.entries.empty()) {
        Currency shared;
        std::size_t largest = 0;
        for (std::size_t i = 0; i < out.entries.size(); ++i) {
            SalesEntry &e = out.entries[i];
            e.share = roundMoney(e.net.toDouble() * in.overallDiscPerc / 100.0);
            shared += e.share;
            if (e.net.abs() > out.entries[largest].net.abs()) largest = i;
        }
        out.entries[largest].share += out.overallDiscount - shared;
    }
    out.carriage = roundMoney(in.carriage);
    out.vat = roundMoney(in.vat);
    out.total = out.goods - out.overallDiscount + out.carriage + out.vat;

    // Rows as an invoice signs them; a credit note negates each.
    const int sign = in.creditNote ? -1 : 1;
    auto add = [&](LedgerRole role, const LedgerAccountRef &account, Currency invoiceAmount, int entryLine = 0) {
        const Currency document = invoiceAmount * sign;
        out.rows.push_back({role, account, entryLine, document, roundMoney(document.toDouble() * in.exchangeRate)});
    };
    add(LedgerRole::DebtorsControl, in.debtorsControl, out.total);
    if (in.options.debitTradeDisc)
        add(LedgerRole::TradeDiscount, in.tradeDiscount, out.overallDiscount + out.lineDiscounts);
    add(LedgerRole::Carriage, in.carriageAccount, -out.carriage);
    add(LedgerRole::VatOutput, in.vatOutput, -out.vat);
    for (const SalesEntry &e : out.entries) {
        if (in.options.debitTradeDisc) {
            add(LedgerRole::Sales, e.account, -e.gross, e.firstLine);
        } else if (in.options.showTradeDisc) {
            add(LedgerRole::Sales, e.account, -e.gross, e.firstLine);
            add(LedgerRole::SalesDiscount, e.account, e.gross - (e.net - e.share), e.firstLine);
        } else {
            add(LedgerRole::Sales, e.account, -(e.net - e.share), e.firstLine);
        }
    }

    // The control row takes the negated sum of the others, in both currencies.
    Currency otherDocument, otherHome;
    for (std::size_t i = 1; i < out.rows.size(); ++i) {
        otherDocument += out.rows[i].document;
        otherHome += out.rows[i].home;
    }
    out.rows[0].document = -otherDocument;
    out.rows[0].home = -otherHome;
    return out;
}
