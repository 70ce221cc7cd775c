#include "serials/core/SerialRegister.h"

#include "serials/messages.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/parse.h"
#include "value/rounding.h"

#include <algorithm>

namespace {

std::optional<vb::Date> dateOf(const Variant &v)
{
    if (v.isNull()) return std::nullopt;
    vb::Date d;
    if (vb::Date::fromIso(v.toText(), d)) return d;
    return std::nullopt;
}

// A stored text as the window shows it: a blank text (NonBlankText's single
// space) as nothing.
QString textOf(const Variant &v) { return IsBlank(v) ? QString() : v.toText(); }

std::optional<vb::Date> parseDate(const QString &text)
{
    vb::Date d;
    if (!Locale::parseShortDate(text.trimmed(), d)) return std::nullopt;
    return d.datePart();
}

// A whole number as CInt gives it; none when the text is no number or out of range.
std::optional<int> wholeNumber(const QString &text)
{
    double x = 0;
    if (!vb::TryParseNumber(text, x)) return std::nullopt;
    try {
        return vb::CInt(x);
    } catch (const TavError &) {
        return std::nullopt;
    }
}

SerialUnit unitOf(const Statement &st)
{
    SerialUnit u;
    u.id = st.value(0).toLongLong();
    u.company = textOf(st.value(1));
    u.branch = textOf(st.value(2));
    u.stockCode = textOf(st.value(3));
    u.description = textOf(st.value(4));
    u.serial = st.value(5).toText();
    u.date = dateOf(st.value(6));
    u.warrantyMonths = int(st.value(7).toLongLong());
    u.inStock = st.value(8).toBool();
    u.serviceInterval = int(st.value(9).toLongLong());
    u.scheduledServiceDate = dateOf(st.value(10));
    u.specifications = textOf(st.value(11));
    u.unitType = textOf(st.value(12));
    u.notes = textOf(st.value(13));
    u.budgetNotes = textOf(st.value(14));
    u.budget = st.value(15).isNull() ? Currency() : st.value(15).toCurrency();
    u.location = textOf(st.value(16));
    u.destination = textOf(st.value(17));
    return u;
}

} // namespace

SerialLookup lookUpSerialUnit(Database &db, const QString &company, const QString &serial, const QString &stockCode)
{
    // Prepared once per connection: the window looks units up one after another. A blank
    // stock code looks the serial number up alone.
    Statement &st = db.cached(QStringLiteral(
            "SELECT ID, CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date], WarrantyDurationMonths, InStock, "
            "ServiceInterval, ScheduledServiceDate, Specifications, UnitType, Notes, BudgetNotes, Budget, Location, "
            "Destination FROM SerialNumbers WHERE CompanyCode = ?1 AND SerialNo = ?2 AND (?3 = '' OR StockCode = ?3) "
            "ORDER BY ID LIMIT 2"));
    st.bindAll({company, serial.trimmed(), stockCode.trimmed()});
    SerialLookup out;
    while (st.step()) {
        if (++out.rows == 1) out.unit = unitOf(st);
    }
    if (out.rows != 1) out.unit.reset();
    return out;
}

SerialListQuery duplicateSerialsQuery(const QString &company, const QString &serial)
{
    return {QStringLiteral("SELECT BranchCode, SerialNo, StockCode, ID, CompanyCode FROM SerialNumbers WHERE "
                           "CompanyCode = ? AND SerialNo = ? ORDER BY StockCode, BranchCode, ID"),
            {company, serial.trimmed()}};
}

SerialListQuery serialTrailQuery(const QString &company, const QString &serial, const QString &stockCode)
{
    return {QStringLiteral("SELECT ID, CompanyCode, BranchCode, SerialNo, StockCode, Destination, [Date], Reference, "
                           "DocType, SalesAccount, Period, DestinationType FROM SerialNumberTransactions WHERE "
                           "CompanyCode = ? AND SerialNo = ? AND StockCode = ? ORDER BY [Date], ID"),
            {company, serial.trimmed(), stockCode.trimmed()}};
}

ServiceHistory serviceHistory(Database &db, const QString &company, const QString &serial)
{
    ServiceHistory out;
    Statement st(db, QStringLiteral("SELECT (SELECT MAX([Date]) FROM JobCards WHERE CompanyCode = ?1 AND Details1 = ?2 "
                                    "AND Complete <> 0 AND [Date] IS NOT NULL), (SELECT MIN([Date]) FROM JobCards "
                                    "WHERE CompanyCode = ?1 AND Details1 = ?2 AND Complete = 0 AND [Date] IS NOT "
                                    "NULL)"));
    st.bindAll({company, serial.trimmed()});
    if (st.step()) {
        out.lastService = dateOf(st.value(0));
        out.nextService = dateOf(st.value(1));
    }
    return out;
}

QString warrantyExpiryText(const QString &periodText, const QString &purchaseDateText)
{
    const QString na = QStringLiteral("N / A");
    const QString period = periodText.trimmed();
    if (period.isEmpty()) return na;
    const std::optional<int> months = wholeNumber(period);
    const std::optional<vb::Date> date = parseDate(purchaseDateText);
    if (!months || !date) return na;
    try {
        return vb::Format(Variant(vb::DateAdd(QStringLiteral("m"), *months, *date)), QStringLiteral("Short Date"));
    } catch (const TavError &) {
        return na; // beyond the calendar's years
    }
}

SerialUnitCheck checkSerialUnit(const SerialUnitEntry &e)
{
    SerialUnitCheck out;
    const auto refuse = [&out](MsgRequest box, const char *focus) {
        out.refusal = std::move(box);
        out.focus = QString::fromLatin1(focus);
        return out;
    };
    if (!parseDate(e.dateText)) return refuse(SerialMessages::invalidPurchaseDate(), "txt_Date");
    if (!e.plannedServiceText.trimmed().isEmpty() && !parseDate(e.plannedServiceText))
        return refuse(SerialMessages::invalidServiceDate(), "txt_PlannedServiceDate");
    // The period is stored as a whole number of months; one beyond the column's range is no period.
    if (!wholeNumber(e.periodText)) return refuse(SerialMessages::invalidWarrantyPeriod(), "txt_Period");
    if (e.serial.trimmed().isEmpty()) return refuse(SerialMessages::invalidSerialNumber(), "cbo_SerialNumber");
    if (e.branch.trimmed().isEmpty()) return refuse(SerialMessages::invalidBranchCode(), "txt_BranchCode");
    if (e.company.trimmed().isEmpty()) return refuse(SerialMessages::invalidCompanyCode(), "txt_CompanyCode");
    if (e.stockCode.trimmed().isEmpty()) return refuse(SerialMessages::invalidStockCode(), "txt_StockCode");
    if (e.description.trimmed().isEmpty()) return refuse(SerialMessages::noDescription(), "txt_Description");
    // The service interval need only be a number (kept as whole months); one
    // below 0, like a negative warranty period, is kept as typed.
    const std::optional<int> interval = wholeNumber(e.intervalText);
    if (!interval) return refuse(SerialMessages::invalidServiceInterval(), "");
    out.askZeroInterval = e.summaryShown && *interval == 0;
    return out;
}

SerialUnitSaved saveSerialUnit(Database &db, const SerialUnitEntry &e)
{
    SerialUnitSaved out;
    if (SerialUnitCheck check = checkSerialUnit(e); check.refusal) {
        out.message = std::move(check.refusal);
        out.focus = check.focus;
        return out;
    }
    const QString company = e.company.trimmed();
    // The branch a code typed short names ("1" is "001"): every look-up of the
    // units of a branch (an issue's units in stock, an item's serial numbers)
    // reads it so.
    const QString branch = NormaliseBranchCode(e.branch);
    const QString serial = e.serial.trimmed();
    const QString stockCode = e.stockCode.trimmed();
    const vb::Date date = *parseDate(e.dateText);
    const vb::Date scheduled = e.plannedServiceText.trimmed().isEmpty() ? date : *parseDate(e.plannedServiceText);
    try {
        // A budget beyond the range of an amount fails here (Overflow), as a
        // value the database refuses: reported, nothing written.
        Currency budget;
        if (!vb::TryParseNumber(e.budgetText.trimmed(), budget))
            budget = Currency::fromDouble(TextToNumber(e.budgetText));
        const Binds values{branch,
                           company,
                           stockCode,
                           NonBlankText(e.description),
                           serial,
                           Variant(date),
                           *wholeNumber(e.periodText),
                           e.inStock,
                           *wholeNumber(e.intervalText),
                           Variant(scheduled),
                           NonBlankText(e.specifications),
                           NonBlankText(e.unitType),
                           NonBlankText(e.notes),
                           NonBlankText(e.budgetNotes),
                           Variant(budget),
                           NonBlankText(e.location)};
        Transaction transaction(db);
        // The row written: the unit loaded while it is still there under the serial number
        // saved, else the first row of the serial number and stock code; none: a new row. A
        // serial number typed over a loaded unit is another unit: the loaded one keeps its row.
        Variant id = Variant::null();
        if (e.loadedId != 0)
            id = db.scalar(QStringLiteral("SELECT ID FROM SerialNumbers WHERE ID = ? AND CompanyCode = ? AND "
                                          "SerialNo = ?"),
                           {Variant(qint64(e.loadedId)), company, serial});
        if (!id.isNull()) {
            // The unit moved onto the stock code of another unit of the company under the serial
            // number: one would shadow the other. (Rows of its own pair are the unit held twice.)
            const bool ownPair =
                    !db.scalar(QStringLiteral("SELECT 1 FROM SerialNumbers WHERE ID = ? AND CompanyCode = ? AND "
                                              "StockCode = ?"),
                               {id, company, stockCode})
                             .isNull();
            if (!ownPair &&
                !db.scalar(QStringLiteral("SELECT 1 FROM SerialNumbers WHERE CompanyCode = ? AND SerialNo = ? AND "
                                          "StockCode = ? AND ID <> ?"),
                           {company, serial, stockCode, id})
                         .isNull()) {
                out.message = SerialMessages::serialUsedMoreThanOnce();
                return out;
            }
        }
        if (id.isNull())
            id = db.scalar(
                    QStringLiteral("SELECT MIN(ID) FROM SerialNumbers WHERE CompanyCode = ? AND SerialNo = ? AND "
                                   "StockCode = ?"),
                    {company, serial, stockCode});
        if (!id.isNull()) {
            const QString formerStockCode =
                    db.scalar(QStringLiteral("SELECT StockCode FROM SerialNumbers WHERE ID = ? AND CompanyCode = ?"),
                              {id, company})
                            .toText();
            Binds binds = values;
            // A field the clerk left as the window showed it when loaded takes
            // the value stored now: another clerk's save meanwhile is not written back.
            if (e.loaded && id.toLongLong() == e.loadedId) {
                const SerialUnit &u = *e.loaded;
                const vb::Date shownScheduled =
                        u.scheduledServiceDate ? *u.scheduledServiceDate : u.date.value_or(vb::Date());
                const Binds shown{NonBlankText(u.branch),
                                  u.company.trimmed(),
                                  u.stockCode.trimmed(),
                                  NonBlankText(u.description),
                                  u.serial.trimmed(),
                                  u.date ? Variant(*u.date) : Variant::null(),
                                  u.warrantyMonths,
                                  u.inStock,
                                  u.serviceInterval,
                                  Variant(shownScheduled),
                                  NonBlankText(u.specifications),
                                  NonBlankText(u.unitType),
                                  NonBlankText(u.notes),
                                  NonBlankText(u.budgetNotes),
                                  Variant(u.budget),
                                  NonBlankText(u.location)};
                Statement stored(db, QStringLiteral("SELECT BranchCode, CompanyCode, StockCode, [Desc], SerialNo, "
                                                    "[Date], WarrantyDurationMonths, InStock, ServiceInterval, "
                                                    "ScheduledServiceDate, Specifications, UnitType, Notes, "
                                                    "BudgetNotes, Budget, Location FROM SerialNumbers WHERE ID = ? "
                                                    "AND CompanyCode = ?"));
                stored.bindAll({id, company});
                // The unit's key (company, stock code, serial number) is the clerk's as
                // typed (the save names the unit by it); its status is kept below.
                const std::size_t key[] = {0, 1, 2, 4, 7};
                if (stored.step())
                    for (std::size_t i = 0; i < binds.size(); ++i)
                        if (std::find(std::begin(key), std::end(key), i) == std::end(key) && values[i] == shown[i])
                            binds[i] = stored.value(static_cast<int>(i));
            }
            // The loaded unit's status, in stock or not and at which branch, is the
            // movements' (another clerk's document may have moved it since it was
            // loaded): written only where the clerk changed it on the window.
            if (e.loadedInStock && id.toLongLong() == e.loadedId) {
                Statement stored(db, QStringLiteral("SELECT BranchCode, InStock FROM SerialNumbers WHERE ID = ? AND "
                                                    "CompanyCode = ?"));
                stored.bindAll({id, company});
                if (stored.step()) {
                    if (branch == NormaliseBranchCode(e.loadedBranch)) binds[0] = stored.value(0);
                    if (e.inStock == *e.loadedInStock) binds[7] = stored.value(1);
                }
            }
            binds.push_back(id);
            binds.push_back(company);
            db.execute(
                    QStringLiteral("UPDATE SerialNumbers SET BranchCode = ?, CompanyCode = ?, StockCode = ?, [Desc] = "
                                   "?, SerialNo = ?, [Date] = ?, WarrantyDurationMonths = ?, InStock = ?, "
                                   "ServiceInterval = ?, ScheduledServiceDate = ?, Specifications = ?, UnitType = ?, "
                                   "Notes = ?, BudgetNotes = ?, Budget = ?, Location = ? WHERE ID = ? AND "
                                   "CompanyCode = ?"),
                    binds);
            // The row written replaces any other of the company under the serial number and
            // stock code: a unit held twice is one unit again.
            db.execute(QStringLiteral("DELETE FROM SerialNumbers WHERE CompanyCode = ? AND SerialNo = ? AND StockCode "
                                      "= ? AND ID <> ?"),
                       {company, serial, stockCode, id});
            // A corrected stock code: the unit's movements go with it (they name the unit by serial
            // number and stock code), unless another row still holds the former pair.
            if (formerStockCode != stockCode &&
                db.scalar(QStringLiteral("SELECT 1 FROM SerialNumbers WHERE CompanyCode = ? AND SerialNo = ? AND "
                                         "StockCode = ?"),
                          {company, serial, formerStockCode})
                        .isNull())
                db.execute(QStringLiteral("UPDATE SerialNumberTransactions SET StockCode = ? WHERE CompanyCode = ? "
                                          "AND SerialNo = ? AND StockCode = ?"),
                           {stockCode, company, serial, formerStockCode});
            out.id = id.toLongLong();
        } else {
            // The unit loaded, saved under its own serial number, was deleted by
            // another clerk meanwhile (and no other row holds it): it is not made
            // again; the engine's "Record is deleted." is reported.
            if (e.loaded && e.loadedId != 0 && serial == e.loaded->serial.trimmed())
                throwTavError(3167, QStringLiteral("saveSerialUnit"));
            db.execute(
                    QStringLiteral("INSERT INTO SerialNumbers (BranchCode, CompanyCode, StockCode, [Desc], SerialNo, "
                                   "[Date], WarrantyDurationMonths, InStock, ServiceInterval, ScheduledServiceDate, "
                                   "Specifications, UnitType, Notes, BudgetNotes, Budget, Location) VALUES (?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
            out.id = db.lastInsertRowId();
        }
        // A unit registered at a customer: its first movement takes it there.
        const QString customer = e.customerCode.trimmed();
        if (!customer.isEmpty() &&
            db.scalar(QStringLiteral("SELECT 1 FROM SerialNumberTransactions WHERE CompanyCode = ? AND SerialNo = ? "
                                     "AND StockCode = ?"),
                      {company, serial, stockCode})
                    .isNull()) {
            db.execute(QStringLiteral("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, "
                                      "StockCode, Destination, [Date], Reference, DocType) VALUES (?, ?, ?, ?, ?, ?, "
                                      "'Auto', 'N/A')"),
                       {company, branch, serial, stockCode, customer, Variant(date)});
            out.movementAdded = true;
        }
        transaction.commit();
        out.saved = true;
    } catch (const TavError &err) {
        out.message = SerialMessages::saveFailed(err.description());
        out.movementAdded = false;
        out.id = 0;
    }
    return out;
}
