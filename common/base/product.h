#pragma once
// The product's name: the title of most boxes and of the main window.

#include <QStringView>

namespace product {
inline constexpr QStringView Title = u"Tavora";
} // namespace product
