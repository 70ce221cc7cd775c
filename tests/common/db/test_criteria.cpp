// The typed criteria: the SQL form and the predicate form must pick the same rows,
// with NOCASE text, Null semantics, numeric and date comparisons, and Booleans
// tested by truth. Evaluated against SQLite itself (no layer in between), so a
// disagreement is the builder's own fault.

#include "tav_test.h"

#include "db/criteria.h"
#include "base/tav_error.h"

#include <sqlite3.h>

#include <set>

namespace {

using CriteriaTest = TavTest;

const char *const kColumns[] = {"ID", "Code", "Name", "Qty", "Price", "Rate", "Flag", "Made", "JobNo"};

struct Fixture {
    sqlite3 *db = nullptr;
    std::vector<std::vector<Variant>> rows;

    Fixture()
    {
        sqlite3_open(":memory:", &db);
        exec("CREATE TABLE T (ID LONG PRIMARY KEY, Code TEXT(20) COLLATE NOCASE, Name TEXT(40) COLLATE NOCASE, "
             "Qty LONG, Price CURRENCY, Rate DOUBLE, Flag BOOLEAN, Made DATETIME, JobNo TEXT(10) COLLATE NOCASE)");
        const Variant N = Variant::null();
        rows = {
                {1, "abc", "Smith", 5, Currency::fromDouble(10.5), 0.25, true, vb::Date(2024, 1, 5), "105"},
                {2, "ABD", "smith", 12, Currency::fromDouble(2.0), 1.5, false, vb::Date(2024, 1, 5, 10, 30), "99"},
                {3, "AB'C\"]", "O'Brien; --x", -3, Currency::fromDouble(0.1), N, true, vb::Date(2023, 12, 31), "0105"},
                {4, N, N, N, N, N, false, N, N},
                {5, "", "   ", 0, Currency(0), 0.0, false, vb::Date(2024, 2, 1), ""},
                {6, "zz1", "Zulu", 100, Currency::fromDouble(99.9999), 1e-3, true, vb::Date(2025, 6, 30), "7A"},
                {7, "Z", "alpha", 7, Currency::fromDouble(7.0), 7.0, false, vb::Date(2024, 1, 6), "106x"},
                {8, "AB", "beta", 12, Currency::fromDouble(12.0), 12.0, true, vb::Date(2024, 1, 4, 23, 59, 59), "-4"},
        };
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T VALUES (?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
        for (const auto &r : rows) {
            bindAll(ins, r);
            EXPECT_EQ(sqlite3_step(ins), SQLITE_DONE);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
    }
    ~Fixture() { sqlite3_close(db); }

    void exec(const char *sql)
    {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }

    static void bind(sqlite3_stmt *s, int i, const Variant &v)
    {
        switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null:
            sqlite3_bind_null(s, i);
            break;
        case Variant::Type::Boolean:
            sqlite3_bind_int(s, i, *v.get<bool>() ? 1 : 0);
            break;
        case Variant::Type::Long:
            sqlite3_bind_int64(s, i, *v.get<std::int64_t>());
            break;
        case Variant::Type::Double:
            sqlite3_bind_double(s, i, *v.get<double>());
            break;
        case Variant::Type::Currency:
            sqlite3_bind_double(s, i, v.get<Currency>()->toDouble());
            break;
        case Variant::Type::Date:
        case Variant::Type::String: {
            const QByteArray t = v.toText().toUtf8();
            sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    static void bindAll(sqlite3_stmt *s, const std::vector<Variant> &vals)
    {
        for (size_t i = 0; i < vals.size(); ++i) bind(s, int(i) + 1, vals[i]);
    }

    std::set<long long> bySql(const Criteria &c)
    {
        const Criteria::Sql sql = c.toSql();
        const QByteArray text = ("SELECT ID FROM T WHERE " + sql.where).toUtf8();
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db) << text.constData();
        EXPECT_EQ(sqlite3_bind_parameter_count(st), int(sql.values.size()));
        bindAll(st, sql.values);
        std::set<long long> ids;
        while (sqlite3_step(st) == SQLITE_ROW) ids.insert(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return ids;
    }

    std::set<long long> byPredicate(const Criteria &c)
    {
        std::set<long long> ids;
        for (const auto &r : rows) {
            const bool m = c.matches([&](const QString &name) {
                for (size_t i = 0; i < std::size(kColumns); ++i)
                    if (name.compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0) return r[i];
                ADD_FAILURE() << "unknown column " << name.toStdString();
                return Variant();
            });
            if (m) ids.insert(r[0].toLongLong());
        }
        return ids;
    }
};

struct Case {
    const char *what;
    Criteria crit;
    std::set<long long> expected;
};

TEST_F(CriteriaTest, SqlAndPredicateAgreeRowForRow)
{
    Fixture f;
    const Variant N = Variant::null();
    const std::vector<Case> cases = {
            {"text equal ignores case", eq("Code", "ABC"), {1}},
            {"text not equal skips Null", ne("Code", "abc"), {2, 3, 5, 6, 7, 8}},
            {"text less: a prefix sorts first", lt("Code", "ab'"), {5, 8}},
            {"text ge ignores case", ge("Code", "ab"), {1, 2, 3, 6, 7, 8}},
            {"text gt", gt("Code", "AB"), {1, 2, 3, 6, 7}},
            {"text le", le("Name", "SMITH"), {1, 2, 3, 5, 7, 8}},
            {"between on text", between("Code", "AB", "ABZ"), {1, 2, 3, 8}},
            {"quotes and brackets", eq("Code", "AB'C\"]"), {3}},
            {"semicolon and comment found unchanged", eq("Name", "O'Brien; --x"), {3}},
            {"equal to Null is never true", eq("Code", N), {}},
            {"not equal to Null is never true", ne("Code", N), {}},
            {"not of unknown stays unknown", !eq("Code", N), {}},
            {"not of a comparison skips Null rows", !eq("Code", "abc"), {2, 3, 5, 6, 7, 8}},
            {"is null", isNull("Code"), {4}},
            {"not is null", !isNull("Name"), {1, 2, 3, 5, 6, 7, 8}},
            {"is blank", isBlank("Name"), {4, 5}},
            {"is blank of empty text", isBlank("Code"), {4, 5}},
            {"numbers numerically", gt("Qty", 10), {2, 6, 8}},
            {"number versus text value", eq("Qty", "12"), {2, 8}},
            {"negative number", lt("Qty", 0), {3}},
            {"between numbers", between("Qty", 0, 7), {1, 5, 7}},
            {"currency equality", eq("Price", Currency::fromDouble(0.1)), {3}},
            {"currency against double", ge("Price", 12.0), {6, 8}},
            {"double column", le("Rate", 0.25), {1, 5, 6}},
            {"boolean true", eq("Flag", true), {1, 3, 6, 8}},
            {"boolean false", eq("Flag", false), {2, 4, 5, 7}},
            {"boolean not equal true", ne("Flag", true), {2, 4, 5, 7}},
            {"date equality is date-only midnight", eq("Made", vb::Date(2024, 1, 5)), {1}},
            {"date ge includes later times", ge("Made", vb::Date(2024, 1, 5)), {1, 2, 5, 6, 7}},
            {"date between covers whole days",
             between("Made", vb::Date(2024, 1, 4), vb::Date(2024, 1, 5, 23, 59, 59)),
             {1, 2, 8}},
            {"date before", lt("Made", vb::Date(2024, 1, 1)), {3}},
            {"castInt reads the leading number", ge(castInt("JobNo"), 105), {1, 3, 7}},
            {"castInt equal", eq(castInt("JobNo"), 0), {5}},
            {"castInt negative", lt(castInt("JobNo"), 0), {8}},
            {"text column against a number compares text", eq("JobNo", 105), {1}},
            {"and", eq("Qty", 12) && eq("Code", "abd"), {2}},
            {"or", eq("Qty", 5) || isNull("Qty"), {1, 4}},
            {"or with unknown side", eq("Qty", 5) || eq("Code", N), {1}},
            {"not of or", !(lt("Qty", 10) || isNull("Qty")), {2, 6, 8}},
            {"tuple ge", tupleGe({"Name", "Code"}, {"smith", "ABD"}), {2, 6}},
            {"tuple ge first column decides", tupleGe({"Qty", "Code"}, {12, "AB"}), {2, 6, 8}},
            {"tuple ge with a Null before the decision", tupleGe({"Code", "Qty"}, {"", 1}), {1, 2, 3, 6, 7, 8}},
            {"tuple ge single column", tupleGe({"Code"}, {"Z"}), {6, 7}},
            {"empty value behaves as Null", eq("Code", Variant()), {}},
            {"match everything", Criteria(), {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.bySql(c.crit), c.expected) << c.crit.toSql().where.toStdString();
        EXPECT_EQ(f.byPredicate(c.crit), c.expected);
    }
}

TEST_F(CriteriaTest, ValuesAreBoundNeverPasted)
{
    const Criteria c = eq("CompanyCode", "00") && eq("BranchCode", "001") && eq("Code", "AB'C\"]; --");
    const Criteria::Sql sql = c.toSql();
    EXPECT_EQ(sql.where, QStringLiteral("((([CompanyCode] = ?) AND ([BranchCode] = ?)) AND ([Code] = ?))"));
    ASSERT_EQ(sql.values.size(), 3u);
    EXPECT_EQ(sql.values[2].toText(), QStringLiteral("AB'C\"]; --"));
    EXPECT_FALSE(sql.where.contains(u'\''));
}

TEST_F(CriteriaTest, BooleanValuesTestTruthNotMinusOne)
{
    // Stored 1/0; a -1 comparison would never match the stored 1.
    EXPECT_EQ(eq("Flag", true).toSql().where, QStringLiteral("([Flag] <> 0)"));
    EXPECT_EQ(eq("Flag", false).toSql().where, QStringLiteral("([Flag] = 0)"));
    EXPECT_EQ(ne("Flag", true).toSql().where, QStringLiteral("([Flag] = 0)"));
}

TEST_F(CriteriaTest, IdentifiersAreCheckedAndColumnsListed)
{
    EXPECT_THROW(eq("Code] = 1 OR [x", 1), TavError);
    EXPECT_THROW(tupleGe({"A", "B"}, {1}), TavError);
    const Criteria c = eq("A", 1) && (gt("b", 2) || isNull("a")) && ge(castInt("C"), 3);
    EXPECT_EQ(c.columns(), (std::vector<QString>{"A", "b", "C"}));
}

TEST_F(CriteriaTest, BoundToPositionsMatchesAsByName)
{
    Fixture f;
    const Criteria c = tupleGe({"Name", "Code"}, {"smith", "ABD"}) || eq("Flag", false);
    const Criteria::Bound b = c.bind([](const QString &name) {
        for (size_t i = 0; i < std::size(kColumns); ++i)
            if (name.compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    });
    std::set<long long> ids;
    for (const auto &r : f.rows)
        if (b.matches([&](int i) { return r[size_t(i)]; })) ids.insert(r[0].toLongLong());
    EXPECT_EQ(ids, f.bySql(c));
    EXPECT_THROW(c.bind([](const QString &) { return -1; }), TavError);
}

} // namespace

// A key made by noCaseKey is equal for two texts exactly when the engine's
// NOCASE collation calls them equal.
TEST_F(CriteriaTest, NoCaseKeyAgreesWithTheEngine)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ? = ? COLLATE NOCASE", -1, &st, nullptr), SQLITE_OK);
    const char *const pairs[][2] = {{"abc", "ABC"},        {"a1-z", "A1-Z"}, {"CAFé", "CAFÉ"},  {"café", "CAFé"},
                                    {"straße", "STRASSE"}, {"Ω1", "ω1"},     {"4000", "4000 "}, {"", ""}};
    for (const auto &p : pairs) {
        SCOPED_TRACE(std::string(p[0]) + " / " + p[1]);
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, p[0], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, p[1], -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const bool engineEqual = sqlite3_column_int(st, 0) != 0;
        EXPECT_EQ(noCaseKey(QString::fromUtf8(p[0])) == noCaseKey(QString::fromUtf8(p[1])), engineEqual);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A chain of many terms of one connective, built one term at a time as a
// window builds the list of the lines it shows, runs in the engine and picks
// the rows the predicate picks.
TEST_F(CriteriaTest, ALongChainOfOneConnectiveRunsInTheEngine)
{
    Fixture f;
    for (const int count : {2, 3, 4, 150, 2500}) {
        SCOPED_TRACE(count);
        Criteria any = eq("ID", 3);
        Criteria all = ge("ID", 0);
        for (int i = 2; i <= count; ++i) {
            any = any || eq("ID", i == count ? 6 : 1000 + i);
            all = all && ne("ID", i == count ? 2 : 1000 + i);
        }
        EXPECT_EQ(f.bySql(any), (std::set<long long>{3, 6}));
        EXPECT_EQ(f.bySql(any), f.byPredicate(any));
        EXPECT_EQ(f.bySql(all), (std::set<long long>{1, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(f.bySql(all), f.byPredicate(all));
    }
}
