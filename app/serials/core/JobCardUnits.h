#pragma once
// The units of a job card: the links (SerialNumberJobs) of the card to the
// serial-numbered units of its customer, as the selection window offers and
// writes them, and the card's cost and sell value split over its units.
// Every procedure acts on the card it is given (the JobCardContext taken when
// the window opened), within the card's company.

#include "jobs/core/JobCardContext.h"
#include "stock/core/SerialCapture.h"

#include "errors/message_sink.h"

#include <QStringList>
#include <optional>
#include <vector>

class Database;

// The customer's units, each once (company, serial number and stock code;
// a unit counts when any of its movements went to the customer), in the
// order they were registered: a unit linked to the card is chosen. A unit
// linked to the card that is not among them follows on the chosen side, so
// that Done keeps its link unless the clerk takes it off. Entries read
// "<stock code>-<location> [<serial number>]".
UnitSelection unitsForJobCard(Database &db, const JobCardContext &card);

// "Done": the card's links made equal to the chosen serial numbers in one
// transaction. A link no longer chosen is deleted; a chosen serial number not
// yet linked is inserted once (with the card's branch and company, no shares);
// a link that stays keeps its shares. The messages to show, in order: one
// "Error Updating Serial Number To Job Card" for each serial number the
// database would not link (its field rules), the others still written; or a
// refusal (the database's description) when the write failed: nothing was
// changed.
// Given the links as the window read them (linkedWhenRead), the clerk's own
// changes are written and another clerk's since stand: a link made since is
// not one the clerk took off (it stays), a link removed since that the clerk
// left chosen is not made again.
std::vector<MsgRequest> writeJobCardLinks(Database &db, const JobCardContext &card, const QStringList &serials,
                                          const std::optional<QStringList> &linkedWhenRead = std::nullopt);

// One share of the card's value split over n units: the quotient to 15
// significant digits.
double apportionedShare(double value, int units);

// "Re Apportion": every link of the card gets an equal share of the card's
// sell value (card.sell, as the window shows it) and of its cost as the
// card's stored lines give it now (card.cost is not used). `shownLinks` is the number of links the window shows:
// none gives "No Units To Apportion Costs To" and writes nothing; when the
// update would change another number of links (another clerk linked or
// removed a unit meanwhile), "Error Updating Values" and nothing is written.
std::optional<MsgRequest> apportionJobCard(Database &db, const JobCardContext &card, int shownLinks);

// A share typed by hand, written to the card's link `linkId` (its rowid).
// False when the link is no longer there (another clerk removed it).
enum class LinkShare { Cost, Sell };
bool setLinkShare(Database &db, const JobCardContext &card, long long linkId, LinkShare share, double value);

// The links of the card with their unit's stock code (blank for a link whose
// unit is not registered), in the order they were made: the apportioning
// grid's query and its binds.
QString jobCardLinksSql();
