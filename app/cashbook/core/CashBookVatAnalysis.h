#pragma once
// The settlement-discount VAT analysis of a cash book receipt or payment on a
// control account. Three signed amounts add up to zero: the customer's or
// supplier's side (the allocated buckets), the bank side and the discount
// including VAT. The VAT in the discount is discount x rate / (100 + rate),
// rounded to the cent half away from zero; the discount line carries the
// discount less that VAT, so the lines add up exactly to the account's line.

#include "cashbook/core/CashBookEntry.h"
#include "value/currency.h"

#include <QString>

// The VAT contained in a discount that includes it.
Currency vatInDiscount(const Currency &discount, double rate);

struct VatAnalysis {
    double rate = 0;
    Currency subAccount; // the customer's or supplier's side
    Currency bank;       // the bank side
    Currency discount;   // the discount including VAT

    // As the allocation hands it over: the line's signed amount and its
    // allocated buckets' total S give bank = amount - 2S, discount = bank + S,
    // S and the bank amount taken to the cent.
    static VatAnalysis open(const Currency &lineAmount, const Currency &bucketTotal, double rate);
    // The user changed the bank amount: the discount follows.
    void bankChanged(const Currency &newBank);
    // The user changed the discount: the bank amount follows.
    void discountChanged(const Currency &newDiscount);

    Currency vat() const { return vatInDiscount(discount, rate); }
    Currency discountExVat() const { return discount - vat(); }
    // The three amounts add up to zero within 0.01.
    bool addsUp() const;
};

struct VatAnalysisAccounts {
    QString bank;
    QString bankName;
    QString discount;
    QString discountName;
    QString vat; // DefaultVatOutPut for a customer, DefaultVatInPut for a supplier
};

// Stores the analysed line (lineItem 0: a new line; else the line picked
// back) and appends the discount and VAT lines and the bank line (added into
// the entry's line on the same bank account when there is one). The new lines
// take the analysed line's reference, date, description and branch; a line
// below half a cent is not written. A line analysed before and picked back
// replaces its own lines instead: its discount and VAT lines are written
// again in their places (at zero when no longer needed) and its earlier share
// of the bank line is taken out before the new one goes in. Returns the
// analysed line's number.
int storeAnalysedLine(CashBookEntry &entry, CashBookLine line, int lineItem, const VatAnalysis &analysis,
                      const VatAnalysisAccounts &accounts);
