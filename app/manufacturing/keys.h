#pragma once
// Keys of the manufacturing windows: instance names and captions, compared
// exactly (case-sensitive).

#include <QStringView>

namespace keys::manufacturing {

// The manufacturing menu.
inline constexpr QStringView MenuForm = u"ManufactureMenu";
inline constexpr QStringView MenuCaption = u"Bill Of Materials Menu";

// The production window, one instance for both modes.
inline constexpr QStringView ProductionForm = u"ManufactureWIP";
inline constexpr QStringView ProductionCaption = u"Production Maintenance";

// The stock module whose calendar flags a production date is checked against.
inline constexpr QStringView StockModule = u"Stock";

// DocType of every Issues and Receipts row production writes; Destination and
// Desc of a finished-goods receipt.
inline constexpr QStringView DocType = u"WP";
inline constexpr QStringView FinishedGoodsDestination = u"WIP";

} // namespace keys::manufacturing
