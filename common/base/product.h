#pragma once
// The product's name: the title of most boxes and of the main window.

#include <QStringView>

namespace product {
inline constexpr QStringView Title = u"Tavora";
// The text of the home-page line of the main menu and TavConfig's window, which opens the help window.
inline constexpr QStringView HelpHomePageText = u"Tavora Help - Home Page";
} // namespace product
