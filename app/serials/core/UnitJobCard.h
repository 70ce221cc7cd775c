#pragma once
// A unit's new service job card: an empty card of the customer, under a
// number the clerk typed, dated for the unit's next service, with the unit's
// serial number in Details1 and one link to the unit; every other field keeps
// its default until the clerk saves the card in the job card window. The number is checked before anything is written and again inside
// the one transaction that writes the card and its link.

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct UnitJobCardRequest {
    QString company;                    // CurrentCompanyCode
    QString branch;                     // the customer's branch (normalised here)
    QString customer;                   // the customer's code
    QString serial;                     // the unit's serial number (trimmed here)
    std::optional<QString> typedNumber; // as the input box gave it; nothing for Cancel
    vb::Date today;
};

struct UnitJobCardResult {
    QString number;                    // the new card's number when made
    std::vector<MsgRequest> notes;     // the next-service rule's notes
    std::optional<MsgRequest> refusal; // why nothing was written
    bool created() const { return !refusal.has_value(); }
};

UnitJobCardResult createUnitJobCard(Database &db, const UnitJobCardRequest &request);
