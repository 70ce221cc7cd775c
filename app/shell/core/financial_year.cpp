#include "shell/core/financial_year.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/format.h"

#include <QDate>

namespace {

const QString kTitle = QStringLiteral("Create New Financial Year");

std::optional<vb::Date> readDate(const Variant &v)
{
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isDate()) return v.toDate();
    vb::Date d;
    if (vb::Date::fromIso(v.toText(), d)) return d;
    return std::nullopt;
}

QDate monthEndAfter(const QDate &from, int months)
{
    const QDate m = QDate(from.year(), from.month(), 1).addMonths(months);
    return QDate(m.year(), m.month(), m.daysInMonth());
}

} // namespace

std::optional<MsgRequest> rollOverRefusal(Database &db, const vb::Date &today)
{
    const auto end11 =
            readDate(db.scalar(QStringLiteral("SELECT PeriodEndDate FROM FinancialCalendar WHERE Period = 11 "
                                              "ORDER BY ID LIMIT 1")));
    if (!end11) return std::nullopt;
    const QDate firstOf12 = end11->toQDate().addDays(1);
    if (today.toQDate() >= firstOf12) return std::nullopt;
    return MsgRequest{kTitle,
                      QStringLiteral("A new financial year can only be created from ") +
                              vb::Format(Variant(vb::Date(firstOf12)), QStringLiteral("Short Date")) + QLatin1Char('.'),
                      MsgIcon::Exclamation, MsgButtons::OK};
}

RollOverResult createNewFinancialYear(Database &db, const QString &companyCode, const vb::Date &today)
{
    RollOverResult result;
    try {
        Transaction t(db);
        // The clerk agreed to create the year that follows the calendar as it
        // stood when asked. Another clerk's roll-over since then began a year
        // whose last period has not begun: this one is refused, writing nothing.
        if (std::optional<MsgRequest> refusal = rollOverRefusal(db, today)) {
            result.refusal = std::move(refusal);
            return result;
        }
        const auto oldEnd = readDate(db.scalar(
                QStringLiteral("SELECT PeriodEndDate FROM FinancialCalendar ORDER BY Period DESC, ID DESC LIMIT 1")));
        const bool empty = db.scalar(QStringLiteral("SELECT 1 FROM FinancialCalendar LIMIT 1")).isNull();
        db.execute(QStringLiteral("UPDATE FinancialCalendar SET Period = Period - 12"));
        QDate base;
        if (!empty && oldEnd) {
            base = oldEnd->toQDate();
        } else {
            const QDate t0 = today.toQDate();
            base = QDate(t0.year(), t0.month(), 1).addDays(-1);
        }
        QDate last;
        for (int i = 1; i <= 12; ++i) {
            last = monthEndAfter(base, i);
            db.execute(
                    QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                   "?)"),
                    {Variant(i), Variant(vb::Date(last)), Variant(NormaliseCompanyCode(companyCode))});
        }
        db.execute(QStringLiteral("UPDATE [Company Setup] SET EndOfFinPeriod = ?"), {Variant(vb::Date(last))});
        db.execute(QStringLiteral("UPDATE CashBookTrans SET PeriodCleared = PeriodCleared - 12 WHERE Cleared <> 0 AND "
                                  "PeriodCleared <> 100"));
        // A supplier entry settled in the year just ended moves back with it
        // whether or not it is reconciled, as a customer entry does below: an
        // invoice paid in last year's period 7 would otherwise read as settled
        // in the new year's period 7 and come back on the new year's
        // remittances. The reconciliation period moves for reconciled entries.
        db.execute(QStringLiteral(
                "UPDATE CrsTrans SET PeriodCleared = CASE WHEN PeriodCleared = 100 THEN 100 ELSE PeriodCleared - 12 "
                "END, PeriodReconciled = CASE WHEN Clear = 0 OR PeriodReconciled = 100 THEN PeriodReconciled ELSE "
                "PeriodReconciled - 12 END WHERE Clear <> 0 OR PeriodCleared <> 100"));
        // Every customer entry cleared in the year just ended moves back with it, those
        // still filed in periods 1 to 12 included: left as they were, an item settled in
        // last year's period 5 would read as settled in the new year's period 5 and come
        // back on the new year's open-item statements.
        db.execute(QStringLiteral("UPDATE DrsTrans SET PeriodCleared = PeriodCleared - 12 WHERE PeriodCleared <> 100"));
        t.commit();
        result.done = true;
        result.calendarWasEmpty = empty;
        result.newYearEnd = vb::Date(last);
    } catch (const TavError &e) {
        result.error = e;
    }
    return result;
}

MsgRequest rollOverQuestion()
{
    return {kTitle,
            QStringLiteral("Are you certain that you want to create a New Financial Year?\n\nThis procedure only needs "
                           "to be run at the beginning of a New Financial Year.\n\nIt is STRONGLY RECOMMENDED that a "
                           "backup be made before running this procedure.\n\nThis will move all periods presently in "
                           "the Financial Calendar a year back and create 12 new periods calculated from the date of "
                           "the most recent period presently in the Financial Calendar.\n\nAre you sure you wish to "
                           "continue with this procedure?"),
            MsgIcon::Critical, MsgButtons::YesNo};
}

MsgRequest rollOverDone()
{
    return {QStringLiteral("New Financial Year Succesfully Created"),
            QStringLiteral("A new Financial Year has been added to the Financial Calendar.\n\nIt is now necessary to "
                           "recalculate the balances on all accounts - select the options from the Procedures Menu "
                           ":\n    Recalculate - Debtors\n                  Creditors\n                  Stock\nand "
                           "then Re Calculate Aging - Debtors\n                             Creditors\n\nThe system "
                           "will then be ready to begin processing entries for the New Financial year."),
            MsgIcon::None, MsgButtons::OK};
}
