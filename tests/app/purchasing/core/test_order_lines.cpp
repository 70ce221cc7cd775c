// The order line's arithmetic while a cell is edited, and the stock cover
// figures of a line filled from a stock item.

#include "tav_test.h"

#include "purchasing/core/LineArithmetic.h"

#include <map>

namespace {

using Cells = std::map<QString, Variant>;

std::map<QString, double> numbers(const LineEdit &e)
{
    std::map<QString, double> out;
    for (const CellWrite &w : e.writes)
        if (w.field != QLatin1String("Notes")) out[w.field] = w.value.toDouble();
    return out;
}

LineEdit edit(const char *field, const Variant &value, const Cells &cells, const LineEditSettings &s = {})
{
    return lineArithmetic(QString::fromLatin1(field), value,
                          [&](const QString &f) {
                              const auto it = cells.find(f);
                              return it == cells.end() ? Variant(Variant::Null) : it->second;
                          },
                          s);
}

const Cells kLine = {{"QtyToOrder", 10.0}, {"ForeignPri", 2.5}, {"SurchDisc", 1.1},
                     {"OrdPrice", 30.0},   {"Notes", "old"},    {"QtyReceived", 0.0}};

TEST(OrderLineArithmetic, EachEditedColumnRecomputesItsCellsAtFullPrecision)
{
    struct Case {
        const char *field;
        Variant value;
        std::map<QString, double> expected;
    };
    const Case cases[] = {
            {"QtyToOrder", 10.0, {{"ForeignFob", 25.0}, {"ForeignTot", 27.5}, {"ExpTotC", 300.0}}},
            {"QtyToOrder", "3", {{"ForeignFob", 7.5}, {"ForeignTot", 8.25}, {"ExpTotC", 90.0}}},
            {"QtyToOrder", "abc", {{"ForeignFob", 0.0}, {"ForeignTot", 0.0}, {"ExpTotC", 0.0}}},
            {"OrdPrice", 1.2345, {{"ExpTotC", 12.345}}},
            {"ForeignPri", 0.333, {{"ForeignFob", 3.33}, {"ForeignTot", 3.663}}},
            {"SurchDisc", 0.0, {{"ForeignTot", 0.0}}},
            {"SurchDisc", 0.9, {{"ForeignTot", 22.5}}},
            {"QtyReceived", 12.0, {{"BalOwing", -2.0}}},
            {"QtyReceived", 4.0, {{"BalOwing", 6.0}}},
            {"DutyRate", 15.0, {}},
            {"StockCode", "A1", {}},
    };
    for (const Case &c : cases) {
        const std::map<QString, double> got = numbers(edit(c.field, c.value, kLine));
        ASSERT_EQ(got.size(), c.expected.size()) << c.field;
        for (const auto &[field, value] : c.expected)
            EXPECT_DOUBLE_EQ(got.at(field), value) << c.field << " -> " << field.toStdString();
    }
}

TEST(OrderLineArithmetic, BlankFactorsCountAsZero)
{
    const LineEdit e = edit("QtyToOrder", 4.0, Cells{{"ForeignPri", Variant(Variant::Null)}, {"OrdPrice", " "}});
    for (const CellWrite &w : e.writes) EXPECT_EQ(w.value.toDouble(), 0.0) << w.field.toStdString();
}

TEST(OrderLineArithmetic, TheUserNameReplacesTheNoteOnQuantityAndLocalPriceEditsOnly)
{
    const LineEditSettings on{true, false, "CLERK"};
    struct Case {
        const char *field;
        bool writesNote;
    };
    for (const Case &c : {Case{"QtyToOrder", true}, Case{"OrdPrice", true}, Case{"ForeignPri", false},
                          Case{"SurchDisc", false}, Case{"QtyReceived", false}}) {
        const LineEdit e = edit(c.field, 5.0, kLine, on);
        const bool note = !e.writes.empty() && e.writes.back().field == "Notes";
        EXPECT_EQ(note, c.writesNote) << c.field;
        if (note) {
            EXPECT_EQ(e.writes.back().value.toString(), "CLERK");
        }
        const LineEdit off = edit(c.field, 5.0, kLine);
        for (const CellWrite &w : off.writes) EXPECT_NE(w.field, "Notes") << c.field;
    }
}

TEST(OrderLineArithmetic, OnlyAReceivedQuantityWithTrackingOnCapturesSerials)
{
    EXPECT_TRUE(edit("QtyReceived", 2.0, kLine, {false, true, "U"}).captureSerials);
    EXPECT_FALSE(edit("QtyReceived", 2.0, kLine, {false, false, "U"}).captureSerials);
    EXPECT_FALSE(edit("QtyToOrder", 2.0, kLine, {false, true, "U"}).captureSerials);
}

TEST(OrderLineStockCover, StockAgainstSixMonthsSales)
{
    struct Case {
        double sales, stock, over, under;
    };
    for (const Case &c : {Case{10, 3, -7, 7}, Case{4, 10, 0, 0}, Case{5, 5, 0, 0}, Case{0, 0, 0, 0},
                          Case{2.5, -1, -3.5, 3.5}}) {
        const StockCover cover = stockCover(c.sales, c.stock);
        EXPECT_DOUBLE_EQ(cover.overSixMonths, c.over) << c.sales << "/" << c.stock;
        EXPECT_DOUBLE_EQ(cover.underSixMonths, c.under) << c.sales << "/" << c.stock;
    }
}

} // namespace
