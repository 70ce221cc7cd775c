#pragma once
// Keys of the diary windows, compared exactly (case-sensitive).

#include <QStringView>

namespace keys::diary {

// The kinds of view the view list offers.
inline constexpr QStringView Day = u"Day";
inline constexpr QStringView Week = u"Week";
inline constexpr QStringView Month = u"Month";

// The diary window's Tag while it serves the job card form as a slot picker.
inline constexpr QStringView JobTag = u"Job";

// The drag of an appointment within the diary grid: the payload is the
// dragging program's own mark, a blank and the appointment's ID as decimal text.
inline constexpr QStringView AppointmentMimeType = u"application/x-tavora-appointment";

} // namespace keys::diary
