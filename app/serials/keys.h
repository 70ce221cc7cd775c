#pragma once
// Keys of the serial-number windows: window names, captions and Tags,
// compared exactly (case-sensitive).

#include <QStringView>

namespace keys::serials {

// The register window (one instance) and its caption.
inline constexpr QStringView SerialNumbersForm = u"SerialNumbers";

// The job summary list keeps, per grid column, the job card number it shows
// (the service-item column holds none): a window property of this name.
inline constexpr const char *JobCardNumbersProperty = "jobCardNumbers";
// ... and the serial number of the unit it shows (the customer is its ListContext).
inline constexpr const char *UnitSerialProperty = "unitSerial";

// The two-list selection window, its design caption and the caption and Tag
// it is given to choose the units of a line being issued.
inline constexpr QStringView SelectionListsForm = u"SelectionLists";
inline constexpr QStringView SelectionListsDesignCaption = u"Select Units To Add To Job Card";
inline constexpr QStringView SelectUnitsCaption = u"Select Units";
inline constexpr QStringView IssuesTag = u"Issues";

// The capture list: the list window's Caption is this text and the stock code.
inline constexpr QStringView CaptureCaptionPrefix = u"Serial Numbers - ";

} // namespace keys::serials
