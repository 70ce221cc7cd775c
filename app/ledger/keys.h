#pragma once
// The general ledger's window names.

#include <QStringView>

namespace keys::ledger {
inline constexpr QStringView LedgerMasterFile = u"LedgerMasterFile";
inline constexpr QStringView LedgerMasterCaption = u"General Ledger Master File";
inline constexpr QStringView FixedAssetRegister = u"FixedAssetRegister";
inline constexpr QStringView IncomeStatement = u"IncomeStatement";
// The General Ledger pick list's drag key of a code.
inline constexpr QStringView LedgerCodeDragKey = u"General LedgerCode";
} // namespace keys::ledger
