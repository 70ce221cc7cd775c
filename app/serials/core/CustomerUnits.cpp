#include "serials/core/CustomerUnits.h"

#include "accounts/core/SideViews.h"

#include "db/database.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/vbdate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <map>

QStringList customerUnitSerials(Database &db, const QString &company, const QString &customerCode)
{
    // The units of the customer's unit list (their last movement went to the
    // customer), each serial number once, ascending: a unit that has left the
    // customer since is not offered.
    AccountKey customer;
    customer.company = company;
    customer.code = customerCode;
    const PagedQuery units = accountUnitsQuery(AccountKind::Customer, customer);
    QStringList serials;
    Statement st(db, units.allSql());
    st.bindAll(units.binds);
    while (st.step()) serials << st.value(2).toText().trimmed();
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    return serials;
}

UnitJobTable unitJobCards(Database &db, const QString &company, const QString &serial)
{
    const Binds binds{company, serial.trimmed()};
    UnitJobTable out;
    // The cards linked to the unit that have lines, each once, by the value of
    // their number and then as stored: the number is kept as typed, so "7" and
    // "007" are two cards and keep a column each.
    std::vector<Variant> numbers;
    Statement st(db, QStringLiteral("SELECT DISTINCT j.JobCardNo, j.[Date] FROM JobCards AS j JOIN SerialNumberJobs "
                                    "AS l ON l.CompanyCode = j.CompanyCode AND l.JobCardNo = j.JobCardNo WHERE "
                                    "j.CompanyCode = ?1 AND l.SerialNo = ?2 AND EXISTS (SELECT 1 FROM JobCardItems AS "
                                    "i WHERE i.CompanyCode = j.CompanyCode AND i.JobCardNo = j.JobCardNo) ORDER BY "
                                    "CAST(j.JobCardNo AS INTEGER), j.JobCardNo"));
    st.bindAll(binds);
    while (st.step()) {
        UnitJobColumn c;
        c.number = st.value(0).toText().trimmed();
        // The caption: the card's number as stored and its date.
        vb::Date d;
        const QString date = vb::Date::fromIso(st.value(1).toText(), d)
                                     ? vb::Format(Variant(d), QStringLiteral("Short Date"))
                                     : QString();
        c.caption = c.number + QStringLiteral(" :") + date;
        c.field = QStringLiteral("Card%1").arg(out.columns.size() + 1);
        numbers.push_back(st.value(0));
        out.columns.push_back(c);
    }
    PivotSpec spec;
    spec.rowKeys = {QStringLiteral("ServiceItem")};
    spec.columnKey = QStringLiteral("CardNumber");
    spec.value = QStringLiteral("Expr1");
    spec.aggregate = PivotAggregate::Min;
    spec.fixedColumns = numbers;
    // A line's cell: its used flag, comments and quantity as the desktop writes
    // a number (its decimal separator; whole quantities without decimals).
    out.table = pivot(
            db,
            QStringLiteral(
                    "SELECT DISTINCT COALESCE(i.Description, '') AS ServiceItem, j.JobCardNo AS CardNumber, "
                    "'Used:' || CASE WHEN i.UsedYesNo <> 0 THEN 'Yes' ELSE 'No' END || ' ' || "
                    "COALESCE(i.Comments, '') || ' Qty:' || CASE WHEN i.Quantity = CAST(i.Quantity AS INTEGER) THEN "
                    "CAST(CAST(i.Quantity AS INTEGER) AS TEXT) ELSE replace(CAST(i.Quantity AS TEXT), '.', ?3) END AS "
                    "Expr1 "
                    "FROM "
                    "JobCardItems AS i JOIN (SELECT DISTINCT c.CompanyCode, c.JobCardNo FROM JobCards AS c JOIN "
                    "SerialNumberJobs AS l ON l.CompanyCode = c.CompanyCode AND l.JobCardNo = c.JobCardNo WHERE "
                    "c.CompanyCode = ?1 AND l.SerialNo = ?2) AS j ON i.CompanyCode = j.CompanyCode AND i.JobCardNo = "
                    "j.JobCardNo WHERE i.CompanyCode = ?1 ORDER BY ServiceItem"),
            Binds{company, serial.trimmed(), QString(Locale::decimalSeparator())}, spec);
    return out;
}

UnitJobQuery unitJobCardsQuery(const UnitJobTable &t)
{
    UnitJobQuery q;
    // The rows travel as one bound JSON array of rows, each field read back by
    // its position: one value is bound however many service items and cards
    // the unit has (a statement may join only so many SELECTs and bind only
    // so many values). The field names are fixed; the captions (data) stay
    // out of the statement.
    QStringList fields{QStringLiteral("json_extract(value, '$[0]') AS ServiceItem")};
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        fields << QStringLiteral("json_extract(value, '$[%1]') AS %2").arg(c + 1).arg(t.columns[c].field);
    const auto json = [](const Variant &v) { return v.isNull() ? QJsonValue() : QJsonValue(v.toText()); };
    QJsonArray rows;
    for (const PivotRow &row : t.table.rows) {
        QJsonArray cells{json(row.keys.front())};
        for (const Variant &cell : row.cells) cells.append(json(cell));
        rows.append(cells);
    }
    q.sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM json_each(?) ORDER BY key");
    q.binds.push_back(Variant(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))));
    return q;
}
