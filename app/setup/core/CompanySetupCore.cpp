#include "setup/core/CompanySetupCore.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "value/locale.h"

#include <array>

namespace {

constexpr std::array<const char16_t *, 5> kCompanyWide{u"DefaultDrsControl", u"DefaultCrsControl",
                                                      u"DefaultVatInPut", u"DefaultVatOutPut", u"InSetupMode"};

// The column's name as the table spells it; empty when the table has none.
QString tableColumn(Database &db, const QString &field)
{
    Statement st(db, QStringLiteral("SELECT name FROM pragma_table_info('Company Setup') WHERE name = ? COLLATE NOCASE"));
    st.bindAll({Variant(field)});
    return st.step() ? st.value(0).toText() : QString();
}

} // namespace

bool isCompanyWideColumn(const QString &field)
{
    for (const char16_t *c : kCompanyWide)
        if (field.compare(QString::fromUtf16(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

int applyFieldToAllBranches(Database &db, const QString &company, const QString &field, const Variant &value)
{
    const QString column = tableColumn(db, field);
    if (column.isEmpty()) throwTavError(3265, field);
    Transaction t(db);
    const int written = db.execute(
            QStringLiteral("UPDATE [Company Setup] SET %1 = ? WHERE CompanyCode = ?").arg(sqlName(column)),
            {value, Variant(company)});
    t.commit();
    return written;
}

bool isLedgerAccountOrBlank(Database &db, const QString &company, const QString &branch, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty()) return true;
    return !db.scalar(QStringLiteral("SELECT 1 FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                      {Variant(company), Variant(NormaliseBranchCode(branch)), Variant(c)})
                    .isNull();
}

YearEndCheck checkFinancialYearEnd(Database &db, CalendarService &calendar, const QString &company,
                                   const QString &typed)
{
    YearEndCheck r;
    vb::Date date;
    if (typed.trimmed().isEmpty() || !Locale::parseShortDate(typed.trimmed(), date)) return r;
    calendar.invalidate();
    const std::vector<CalendarPeriod> periods = calendar.current();
    if (periods.empty()) {
        applyFieldToAllBranches(db, company, QStringLiteral("InSetupMode"), Variant(true));
        r.outcome = YearEndOutcome::NoCalendar;
        return r;
    }
    const std::optional<vb::Date> last = periods.back().endDate;
    if (!last || *last != date) {
        r.outcome = YearEndOutcome::Differs;
        r.date = last.value_or(vb::Date());
        return r;
    }
    Transaction t(db);
    db.execute(QStringLiteral("UPDATE [Company Setup] SET EndOfFinPeriod = ? WHERE CompanyCode = ? AND BranchCode = ?"),
               {Variant(date), Variant(company), Variant(MainBranchCode)});
    t.commit();
    r.outcome = YearEndOutcome::Accepted;
    r.date = date;
    return r;
}
