// Day bounds against stored date-times: every kind of range query keeps the
// first day's 00:00:00 and the last day's 23:59:59 and leaves out the day
// after's 00:00:00, whether a midnight is stored bare ("2024-02-29") or
// written out ("2024-02-29 00:00:00"), in SQL and in the criteria's predicate.

#include "db_fixture.h"

#include "db/criteria.h"
#include "db/statement.h"
#include "value/day_bounds.h"

namespace {

using DayBoundsTest = DbTest;

// The range 28/02/2024 to 29/02/2024 (a leap day last) and the rows around it,
// each as the text stored in the column.
const vb::Date kFirst(2024, 2, 28);

struct Row {
    const char *stored;
    bool inRange;
};
const Row kRows[] = {
        {"2024-02-27 23:59:59", false}, // the day before's last second
        {"2024-02-28", true},           // the first day's midnight, bare
        {"2024-02-28 00:00:00", true},  // the first day's midnight, written out
        {"2024-02-29 12:30:00", true},
        {"2024-02-29 23:59:59", true},  // the last day's last second
        {"2024-03-01", false},          // the day after's midnight, bare
        {"2024-03-01 00:00:00", false}, // the day after's midnight, written out
};

QStringList expectedIn()
{
    QStringList out;
    for (const Row &r : kRows)
        if (r.inRange) out << QString::fromLatin1(r.stored);
    return out;
}

TEST_F(DayBoundsTest, EveryKindOfRangeQueryKeepsTheWholeDaysAndNothingAfter)
{
    auto db = createDb();
    db->execute(QStringLiteral("CREATE TABLE Stamps (Stamp DATETIME)"));
    for (const Row &r : kRows)
        db->execute(QStringLiteral("INSERT INTO Stamps (Stamp) VALUES (?)"), {Variant(QString::fromLatin1(r.stored))});
    // The times of day of the given days do not move the bounds.
    const DayBounds b = dayBounds(vb::Date(2024, 2, 28, 15, 0), vb::Date(2024, 2, 29, 8, 45));

    const struct {
        const char *name;
        QString where;
        Binds binds;
    } queries[] = {
            {"from and through", QStringLiteral("Stamp >= ? AND Stamp <= ?"), {b.from, b.through}},
            {"between", QStringLiteral("Stamp BETWEEN ? AND ?"), {b.from, b.through}},
            {"from and before", QStringLiteral("Stamp >= ? AND Stamp < ?"), {b.from, b.before}},
            {"after the day before, before the day after",
             QStringLiteral("Stamp > ? AND Stamp < ?"),
             {dayBounds(vb::DateAdd(QStringLiteral("d"), -1, kFirst)).through, b.before}},
    };
    for (const auto &q : queries) {
        SCOPED_TRACE(q.name);
        QStringList found;
        Statement s(*db, QStringLiteral("SELECT Stamp FROM Stamps WHERE ") + q.where + QStringLiteral(" ORDER BY Stamp"));
        s.bindAll(q.binds);
        while (s.step()) found << s.readText(0);
        EXPECT_EQ(found, expectedIn());
    }

    // The criteria, in SQL and as a predicate over the dates read back.
    const Criteria c = ge(QStringLiteral("Stamp"), b.from) && le(QStringLiteral("Stamp"), b.through);
    const Criteria::Sql sql = c.toSql();
    QStringList bySql;
    Statement s(*db, QStringLiteral("SELECT Stamp FROM Stamps WHERE ") + sql.where + QStringLiteral(" ORDER BY Stamp"));
    s.bindAll(sql.values);
    while (s.step()) bySql << s.readText(0);
    EXPECT_EQ(bySql, expectedIn());
    for (const Row &r : kRows) {
        vb::Date d;
        ASSERT_TRUE(vb::Date::fromIso(QString::fromLatin1(r.stored), d));
        EXPECT_EQ(c.matches([&](const QString &) { return Variant(d); }), r.inRange) << r.stored;
    }
}

TEST_F(DayBoundsTest, AnInstantBoundKeepsItsInstantInEveryStoredForm)
{
    auto db = createDb();
    db->execute(QStringLiteral("CREATE TABLE Stamps (Stamp DATETIME)"));
    const Row rows[] = {
            {"2024-02-26", true},          {"2024-03-04", true},           // the end's midnight, bare
            {"2024-03-04 00:00:00", true}, {"2024-03-04 00:00:01", false}, // and written out; a second later
            {"2024-03-05", false},
    };
    for (const Row &r : rows)
        db->execute(QStringLiteral("INSERT INTO Stamps (Stamp) VALUES (?)"), {Variant(QString::fromLatin1(r.stored))});
    const struct {
        vb::Date end;
        QString text;
    } ends[] = {{vb::Date(2024, 3, 4), QStringLiteral("2024-03-04 00:00:00")},
                {vb::Date(2024, 3, 3, 23, 59, 59), QStringLiteral("2024-03-03 23:59:59")}};
    EXPECT_EQ(instantBound(ends[0].end).toString(), ends[0].text);
    EXPECT_EQ(instantBound(ends[1].end).toString(), ends[1].text);

    const Criteria c = ge(QStringLiteral("Stamp"), dayBounds(vb::Date(2024, 2, 26)).from) &&
                       le(QStringLiteral("Stamp"), instantBound(vb::Date(2024, 3, 4)));
    const Criteria::Sql sql = c.toSql();
    Statement s(*db, QStringLiteral("SELECT Stamp FROM Stamps WHERE ") + sql.where + QStringLiteral(" ORDER BY Stamp"));
    s.bindAll(sql.values);
    QStringList found;
    while (s.step()) found << s.readText(0);
    EXPECT_EQ(found, (QStringList{QStringLiteral("2024-02-26"), QStringLiteral("2024-03-04"),
                                  QStringLiteral("2024-03-04 00:00:00")}));
    for (const Row &r : rows) {
        vb::Date d;
        ASSERT_TRUE(vb::Date::fromIso(QString::fromLatin1(r.stored), d));
        EXPECT_EQ(c.matches([&](const QString &) { return Variant(d); }), r.inRange) << r.stored;
    }
}

} // namespace
