#pragma once
// Keys of the configuration menu: its window name, its buttons' object names
// and the captions its two menus give them, compared exactly (case-sensitive).
// The window's instance name and its two captions ("Configuration",
// "Additional Modules") are the main menu's (keys::mainmenu).

#include <QStringView>

namespace keys::setup {

// The menu's buttons (objectNames).
inline constexpr QStringView ExitB = u"ExitB";
inline constexpr QStringView AccountsSetup = u"AccountsSetup";
inline constexpr QStringView ProgEnviro = u"ProgEnviro";
inline constexpr QStringView JobCosting = u"JobCosting";
inline constexpr QStringView Manufacture = u"Manufacture";
inline constexpr QStringView Access = u"Access";
inline constexpr QStringView BtnSerialNumbers = u"Btn_SerialNumbers";
// The configuration menu's button for the attribute tables (colours, sizes, other properties).
inline constexpr QStringView AttributeSetUp = u"AttributeSetUp";

// The foreign exchange rates list: its caption and its two own headings.
inline constexpr QStringView ForeignExchangeRatesCaption = u"Foreign Exchange Rates";
inline constexpr QStringView RateHeading = u"Rate";
inline constexpr QStringView CurrencySymbolHeading = u"Currency Symbol";

// The branch of the row program set-up adds for a company that has none.
inline constexpr QStringView FirstBranchCode = u"000";
// The invoice style a new company's first set-up row starts with, so that a posted invoice prints before
// anyone chooses a style (the A4 VAT layout; its logo shows only when one is put beside the layouts).
inline constexpr QStringView DefaultInvoiceType = u"Logo A4 VAT";

} // namespace keys::setup
