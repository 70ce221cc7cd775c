#pragma once
// The small shared conversions every form and posting uses to move values
// between controls, record fields and the report layer.

#include "variant.h"

#include <QString>
#include <QStringList>
#include <optional>

// The value as text for writing to a text field: trimmed of blanks, and a
// single blank " " when it is Null, Empty or nothing is left (so no text column
// receives Null or ""). Numbers and dates come back as their regional text.
QString NonBlankText(const Variant &value);

// The text without the blanks (spaces) at its ends; tabs and line breaks stay.
QStringView trimBlanks(QStringView s);

// True for Null, Empty, "" and text of blanks only: the one test for "no value"
// (never compare with " " or ""). IsBlank(NonBlankText(x)) holds exactly when
// x had no text.
bool IsBlank(const Variant &value);

// Any value as a number, never failing: Null and Empty 0, True -1, False 0,
// numbers their value, text by the regional number rules ("1,234.50", "(5)",
// "1,5" in a decimal-comma locale); text that is no number has the first
// occurrence of the currency symbol (case-sensitive, the whole symbol) taken
// out and is read again; anything else, dates included, gives 0.
double TextToNumber(const Variant &value);

// The report layer's section code: kind * 1000 + (group mod 25) +
// (section mod 40) * 25 in 16-bit arithmetic, mod keeping the sign of its left
// operand. Leaving the 16-bit range (a kind of 33 or more) raises error 6.
int MakeReportSectionCode(int kind, int group, int section);

// Customer price lists: the customer's PriceList text "List A" .. "List F"
// (compared exactly, case and blanks count) chooses entry 1..6 of a stock
// item's prices; anything else, Null included, entry 0 (the selling price).
int CustomerPriceListEntry(const Variant &priceList);

// A stock item's seven prices in price-combo order.
struct StockPrices {
    Variant sellPrice, listA, listB, listC, listD, listE, listF;
    // Entry 0 (SellPrice) .. 6 (ListF); Null outside that range.
    Variant entry(int index) const;
};

// The text of the price combo's entry chosen by the customer's PriceList; the
// combo holds the stock item's prices in StockPrices order. "" when the combo
// has no such entry.
QString GetCustomerListPrice(const Variant &customerPriceList, const QStringList &priceCombo);
// The same choice made on the stock item's prices themselves.
Variant GetCustomerListPrice(const Variant &customerPriceList, const StockPrices &prices);

// Sets the price combo's text to the entry chosen by the current customer's
// PriceList. `currentCustomerPriceList` is empty when the customer recordset
// holds no record; the combo text is then left as it was.
void SetInvoiceCustomerListPrice(QString &comboText, const QStringList &priceCombo,
                                 const std::optional<Variant> &currentCustomerPriceList);
