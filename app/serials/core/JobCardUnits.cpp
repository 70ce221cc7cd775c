#include "serials/core/JobCardUnits.h"

#include "serials/messages.h"

#include "jobs/core/JobCardRecord.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/transaction.h"
#include "value/variant.h"

#include <set>

namespace {

// A unit as the selection lists show it: "<stock code>-<location> [<serial number>]".
QString unitEntry(const QString &stock, const QString &location, const QString &serial)
{
    return stock + QStringLiteral("-") + location + QStringLiteral(" [") + serial + QStringLiteral("]");
}

} // namespace

UnitSelection unitsForJobCard(Database &db, const JobCardContext &card)
{
    UnitSelection out;
    std::set<QString> linked;
    std::vector<QString> linkOrder;
    Recordset links(db,
                    QStringLiteral("SELECT SerialNo FROM SerialNumberJobs WHERE CompanyCode = ? AND JobCardNo = ? "
                                   "ORDER BY rowid"),
                    RecordsetType::Snapshot, Binds{card.company, card.number});
    for (; !links.eof(); links.moveNext()) {
        const QString serial = links.value(QStringLiteral("SerialNo")).toText().trimmed();
        if (linked.insert(serial).second) linkOrder.push_back(serial);
    }
    Recordset units(db,
                    QStringLiteral("SELECT s.StockCode, s.Location, s.SerialNo FROM SerialNumbers s WHERE "
                                   "s.CompanyCode = ? AND EXISTS (SELECT 1 FROM SerialNumberTransactions t WHERE "
                                   "t.CompanyCode = s.CompanyCode AND t.SerialNo = s.SerialNo AND t.StockCode = "
                                   "s.StockCode AND t.Destination = ?) GROUP BY s.StockCode, s.SerialNo "
                                   "ORDER BY MIN(s.ID)"),
                    RecordsetType::Snapshot, Binds{card.company, card.customer});
    for (; !units.eof(); units.moveNext()) {
        SelectableUnit u;
        u.serial = units.value(QStringLiteral("SerialNo")).toText().trimmed();
        u.entry = unitEntry(units.value(QStringLiteral("StockCode")).toText(),
                            units.value(QStringLiteral("Location")).toText(), u.serial);
        (linked.count(u.serial) ? out.selected : out.unselected).push_back(u);
    }
    // A unit linked to the card but not offered as the customer's (the card's
    // customer was changed since, or the unit's movement went elsewhere) is
    // listed as chosen too: Done makes the links equal to the right list, and
    // would otherwise remove a link, with its shares, the clerk never saw.
    std::set<QString> offered;
    for (const SelectableUnit &u : out.selected) offered.insert(u.serial);
    for (const QString &serial : linkOrder) {
        if (serial.isEmpty() || offered.count(serial)) continue;
        SelectableUnit u;
        u.serial = serial;
        Recordset unit(db,
                       QStringLiteral("SELECT StockCode, Location FROM SerialNumbers WHERE CompanyCode = ? AND "
                                      "SerialNo = ? ORDER BY ID LIMIT 1"),
                       RecordsetType::Snapshot, Binds{card.company, serial});
        u.entry = unit.eof() ? unitEntry(QString(), QString(), serial)
                             : unitEntry(unit.value(QStringLiteral("StockCode")).toText(),
                                         unit.value(QStringLiteral("Location")).toText(), serial);
        out.selected.push_back(u);
    }
    return out;
}

std::vector<MsgRequest> writeJobCardLinks(Database &db, const JobCardContext &card, const QStringList &serials,
                                          const std::optional<QStringList> &linkedWhenRead)
{
    std::vector<MsgRequest> messages;
    std::set<QString> chosen;
    for (const QString &s : serials) chosen.insert(s.trimmed());
    try {
        Transaction transaction(db);
        std::set<QString> linked;
        {
            Recordset links(db,
                            QStringLiteral("SELECT DISTINCT SerialNo FROM SerialNumberJobs WHERE CompanyCode = ? AND "
                                           "JobCardNo = ?"),
                            RecordsetType::Snapshot, Binds{card.company, card.number});
            for (; !links.eof(); links.moveNext()) linked.insert(links.value(QStringLiteral("SerialNo")).toText());
        }
        for (const QString &serial : linked) {
            if (chosen.count(serial.trimmed())) continue;
            if (linkedWhenRead && !linkedWhenRead->contains(serial.trimmed())) continue;
            db.execute(QStringLiteral("DELETE FROM SerialNumberJobs WHERE CompanyCode = ? AND JobCardNo = ? AND "
                                      "SerialNo = ?"),
                       {card.company, card.number, serial});
        }
        std::set<QString> kept;
        for (const QString &serial : linked) kept.insert(serial.trimmed());
        for (const QString &s : serials) {
            const QString serial = s.trimmed();
            if (serial.isEmpty() || kept.count(serial)) continue;
            // Linked when read and gone now: another clerk took it off, and it stays off.
            if (linkedWhenRead && linkedWhenRead->contains(serial)) continue;
            // A link the field rules refuse (a text too long for its field, an
            // empty one) is reported and passed over, the others still written;
            // any other failure undoes the whole pass.
            try {
                db.execute(QStringLiteral("INSERT INTO SerialNumberJobs (BranchCode, CompanyCode, SerialNo, "
                                          "JobCardNo) VALUES (?, ?, ?, ?)"),
                           {card.branch, card.company, serial, card.number});
            } catch (const TavError &e) {
                if (e.number() != 3163 && e.number() != 3315) throw;
                messages.push_back(SerialMessages::linkNotAdded());
            }
            kept.insert(serial);
        }
        transaction.commit();
    } catch (const TavError &e) {
        return {SerialMessages::selectionFailed(e.description())};
    }
    return messages;
}

double apportionedShare(double value, int units)
{
    return QString::number(value / double(units), 'g', 15).toDouble();
}

std::optional<MsgRequest> apportionJobCard(Database &db, const JobCardContext &card, int shownLinks)
{
    if (shownLinks <= 0) return SerialMessages::noUnitsToApportion();
    try {
        Transaction transaction(db);
        // The card's cost as its lines stand now: lines changed since the window opened count.
        const Currency cost = jobCardTotals(db, card.company, card.number).cost;
        const int changed = db.execute(QStringLiteral("UPDATE SerialNumberJobs SET SellPrice = ?, Cost = ? WHERE "
                                                      "CompanyCode = ? AND JobCardNo = ?"),
                   {apportionedShare(card.sell.toDouble(), shownLinks), apportionedShare(cost.toDouble(), shownLinks),
                    card.company, card.number});
        // Another clerk linked or removed a unit since the window read the
        // links: a split by the shown count would not add up to the card's
        // value, so nothing is written and the clerk tries again.
        if (changed != shownLinks) {
            transaction.rollback();
            return SerialMessages::apportionFailed();
        }
        transaction.commit();
    } catch (const TavError &e) {
        return SerialMessages::selectionFailed(e.description());
    }
    return std::nullopt;
}

bool setLinkShare(Database &db, const JobCardContext &card, long long linkId, LinkShare share, double value)
{
    if (share == LinkShare::Cost)
        return db.execute(QStringLiteral("UPDATE SerialNumberJobs SET Cost = ? WHERE rowid = ? AND CompanyCode = ? AND "
                                         "JobCardNo = ?"),
                          {value, linkId, card.company, card.number}) > 0;
    return db.execute(QStringLiteral("UPDATE SerialNumberJobs SET SellPrice = ? WHERE rowid = ? AND CompanyCode = ? "
                                     "AND JobCardNo = ?"),
                      {value, linkId, card.company, card.number}) > 0;
}

QString jobCardLinksSql()
{
    return QStringLiteral("SELECT j.rowid AS LinkID, j.SerialNo, (SELECT s.StockCode FROM SerialNumbers s WHERE "
                          "s.CompanyCode = j.CompanyCode AND s.SerialNo = j.SerialNo ORDER BY s.ID LIMIT 1) AS "
                          "StockCode, j.Cost, j.SellPrice FROM SerialNumberJobs j WHERE j.CompanyCode = ? AND "
                          "j.JobCardNo = ? ORDER BY j.rowid");
}
