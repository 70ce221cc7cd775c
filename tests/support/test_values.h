#pragma once
// Values the tests write again and again: an amount from its text, and a
// financial calendar of twelve month-end periods.

#include "db/database.h"
#include "value/currency.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

namespace tavtest {

// An amount as typed ("-1234.56"); a text that is not an amount fails the test.
inline Currency cur(const char *text)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), c)) << text;
    return c;
}

// Periods 1 to 12 of company "00" ending on the last days of January to
// December of the year.
inline void fillCalendarYear(Database &db, int year)
{
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        db.execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                  "'00')"),
                   {m, Variant(vb::Date(QDate(year, m, first.daysInMonth())))});
    }
}

} // namespace tavtest
