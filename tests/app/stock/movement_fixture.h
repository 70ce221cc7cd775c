#pragma once
// A company with a calendar for 2024 (period 1 is January) and a first history
// database holding 2023's calendar, branches 000 and 001 of company 00 and the
// main branch of company 01, for the stock movement and stock take tests.

#include "stock/stock_fixture.h"

#include "check_books.h"
#include "stock/core/StockMovement.h"

#include "shell/core/OpenDatabases.h"

#include <QDate>

class StockMovementTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        attachHistory(QStringLiteral("hist1.db"), History1Schema, 2023);
        fillYear(*db, 2024);
        for (const char *row : {"'00', '000'", "'00', '001'", "'01', '000'"})
            db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, EndOfFinPeriod) "
                                       "VALUES (%1, '2024-12-31')")
                                .arg(QLatin1String(row)));
        programState().CurrentCompanyCode = "00";
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, "00"));
    }
    void TearDown() override
    {
        books.reset();
        StockDbTest::TearDown();
    }

    static void fillYear(Database &d, int year)
    {
        for (int m = 1; m <= 12; ++m)
            d.execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                     "'00')"),
                      {m, Variant(vb::Date(QDate(year, m, QDate(year, m, 1).daysInMonth())))});
    }
    // A history database holding the calendar of one year, attached under its schema.
    void attachHistory(const QString &file, const QString &schema, int year)
    {
        const QString path = tempPath(file);
        createHistoryDatabase(path);
        {
            auto h = Database::open(path);
            fillYear(*h, year);
        }
        db->attach(path, schema, AttachMode::ReadOnly);
    }
    // Takes the books as they stand now (after a fixture's own rows).
    void snapshot() { books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, "00")); }

    static Currency cur(const char *text)
    {
        Currency c;
        Currency::tryParse(QString::fromLatin1(text), c);
        return c;
    }
    static MovementLine line(const char *code, double qty, double unitCost = 0, const char *totalCost = "0",
                             const char *unitSell = "0", const char *totalSell = "0")
    {
        static std::int64_t nextId = 1;
        MovementLine l;
        l.lineId = nextId++;
        l.stockCode = QString::fromLatin1(code);
        l.quantity = qty;
        l.unitCost = unitCost;
        l.totalCost = cur(totalCost);
        l.unitSell = cur(unitSell);
        l.totalSell = cur(totalSell);
        return l;
    }
    static StockMovement movement(MovementKind kind, StockMovementMode mode, const vb::Date &date,
                                  std::vector<MovementLine> lines, const char *reference = "R1")
    {
        StockMovement m;
        m.kind = kind;
        m.docKey = QStringLiteral("Issues#1");
        m.header.company = "00";
        m.header.branch = "000";
        m.header.reference = QString::fromLatin1(reference);
        m.header.date = date;
        m.header.destination = "C1";
        m.header.mode = mode;
        m.header.user = "clerk";
        m.lines = std::move(lines);
        return m;
    }

    std::unique_ptr<BooksSnapshot> books;
};
