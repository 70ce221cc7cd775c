#pragma once
// Keys of the start-up, the main window and the common services: window texts,
// captions, Tags and the location texts the error handler writes into the log.
// They are compared exactly (case-sensitive), so they are written once here and
// used by name. Later parts of this subsystem add their keys to this file; every
// other subsystem has its own keys_<subsystem>.h beside it.

#include <QStringView>

namespace keys::startup {

// The product title: the title of most boxes and the main window's design-time caption.
inline constexpr QStringView ProductTitle = u"Tavora";

// The splash window TaLoad: its window text and the first caption of its panel.
inline constexpr QStringView SplashWindowText = u"Tav is loading ....";
inline constexpr QStringView SplashLoadingCaption = u"Tav is loading....";

// Window captions of this subsystem.
inline constexpr QStringView LoginCaption = u"Tavora Login";
inline constexpr QStringView MainMenuCaption = u"Tavora -  Main Menu";
inline constexpr QStringView FinancialCalendarCaption = u"Financial Calendar";
inline constexpr QStringView ProgramEnvironmentCaption = u"Program Environment";

// The Tag a master-file opener gives a pick list.
inline constexpr QStringView MasterFileTag = u"Master File";

} // namespace keys::startup

// Location texts handed to HandleError by the trapping procedures of this
// subsystem; they appear in the error log.
namespace keys::location {
inline constexpr QStringView StartProgram = u"OrvaneInit Main";
inline constexpr QStringView MainMenuLoad = u"MainMenu Form_Load";
inline constexpr QStringView MainMenuAdditionalModules = u"MainMenu AdditionalModules";
inline constexpr QStringView CreateNewFinancialYear = u"Create New Financial Year";
inline constexpr QStringView ReportDdeCall = u"Report DDE Call";
inline constexpr QStringView InvoiceUpdate = u"Invoice Update";
} // namespace keys::location
