#pragma once
// The choice of a line's serial-numbered units from those in stock, as the
// selection window runs it for a line being issued: the units offered (or
// the refusal when there is nothing to choose for), and the choice written
// into the line's capture rows (or the refusal when the line has none).

#include "stock/core/SerialCapture.h"

#include "errors/message_sink.h"

#include <QStringList>
#include <optional>

class Database;

// The units of the line's item in stock at its branch, split by whether the
// line's capture rows hold them; a refusal when the line has no capture rows
// or the units cannot be read (the database's description in it).
struct UnitOffer {
    std::optional<UnitSelection> units;
    std::optional<MsgRequest> refusal;
};
UnitOffer offerUnitsForIssue(Database &db, const CaptureKey &key);

// "Done": the chosen serial numbers written over the line's capture rows from
// the first on. Without capture rows nothing is written and the window stays
// (closes false, the refusal in message); with more units chosen than rows
// the rows take the first ones and message warns of the rest.
struct ChoiceWritten {
    bool closes = false;
    std::optional<MsgRequest> message;
};
ChoiceWritten writeIssueChoice(Database &db, const CaptureKey &key, const QStringList &serials);
