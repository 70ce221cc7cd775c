#pragma once
// The next service date of a unit and copying a finished card to the unit's
// next service job.

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

// The next service date from the schedule date S, the base date B (the unit's
// latest finished job) and the interval in months I: with m the months from S
// to B (days ignored), r = m mod I with the sign of m, k = 2 when r > 0 else 1,
// n = floor(m / I) + k, the date is S plus n * I months (clamped to the month's
// end). I of 0 or less gives B.
vb::Date NextServiceDate(const vb::Date &schedule, const vb::Date &base, int interval);

// The date a new service card of the unit gets, with the notes shown on the
// way (no schedule date, an undated finished job, no interval).
struct NextServicePlan {
    vb::Date date;
    std::vector<MsgRequest> notes;
};
NextServicePlan planNextService(Database &db, const QString &company, const QString &serial,
                                const vb::Date &today);

// Copies the company's card `from` to a new card `number` (already checked as
// a number): the header dated for the next service with Complete cleared and
// the serial number in Details1, the lines (not used), the unit links (without
// shares). A blank serial takes the card's first unit link. The number is
// checked again inside the one transaction.
struct CopyJobCardResult {
    QString number;                   // "0" when no card was made
    std::vector<MsgRequest> notes;    // the date rule's notes, shown before the copy
    std::optional<MsgRequest> refusal; // why nothing was made
};
CopyJobCardResult copyJobCard(Database &db, const QString &company, const QString &from, const QString &serial,
                              const QString &number, const vb::Date &today);
