// How pages read: bands break on their bottom edge and never over the page
// footer, long texts wrap and every character prints, groups that run over
// pages repeat their heading marked "(continued)", a footer never opens a page,
// headings never stand over no lines, an empty selection says so, money prints
// as money summed exactly, and dates and numbers follow the regional settings.

#include "report_test_support.h"

#include "report/report_document.h"

#include "value/locale.h"

#include <QRegularExpression>

namespace {

class PaginationTest : public ReportTestBase {
protected:
    // A table T of the numbers 1..n in column N (and the group 'A' in column G).
    std::shared_ptr<Database> numbers(int n)
    {
        auto db = openDb(QStringLiteral("t.tdb"));
        db->executeScript(QStringLiteral("CREATE TABLE T (G TEXT(1), N LONG);"
                                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                         " INSERT INTO T SELECT 'A', i FROM n;")
                                  .arg(n));
        return db;
    }

    std::shared_ptr<ReportDocument> runToPdf(const QString &layout, const std::shared_ptr<Database> &db,
                                             const QString &pdf, std::optional<Criteria> selection = std::nullopt)
    {
        ReportJob job;
        job.open(layout);
        if (selection) job.setSelection(*selection);
        EXPECT_TRUE(job.ConnectReportToCompanyDB(db));
        job.outputToPdf(tempPath(pdf));
        EXPECT_TRUE(job.run());
        return job.document();
    }
};

// Word boxes of a PDF page by page (pdftotext -bbox), in points.
struct WordBox {
    double xMin, yMin, xMax, yMax;
    QString text;
};
std::vector<std::vector<WordBox>> pdfWordBoxes(const QString &pdf)
{
    const QString xml = pdfText(pdf, {QStringLiteral("-bbox")});
    std::vector<std::vector<WordBox>> pages;
    const QRegularExpression page(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = page.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                m.captured(4).toDouble(), m.captured(5)});
    }
    return pages;
}

constexpr double kPtPerMm = 72 / 25.4;

} // namespace

// 12 bands of 50 mm on A4 with 10 mm margins: 5 fit on a page (250 of the 269
// mm above the footer), so 3 pages; nothing is drawn over the footer or the
// bottom margin.
TEST_F(PaginationTest, BandsBreakOnTheirBottomEdgeAboveTheFooter)
{
    writeLayout(QStringLiteral("Tall.rpt"), QStringLiteral(R"([report]
page A4
margins 10 10 10 10
[data]
sql SELECT N FROM T
order N
[detail height=50]
text "Top" x=0 y=0 w=20
field N x=30 y=20 w=20
text "Bottom" x=0 y=45 w=20
[page-footer height=8]
page "Page %1 of %2" x=100 y=2 w=90 align=right
)"));
    auto db = numbers(12);
    const auto doc = runToPdf(QStringLiteral("Tall"), db, QStringLiteral("tall.pdf"));
    ASSERT_EQ(doc->pageCount(), 3);
    const auto pages = pdfWordBoxes(tempPath(QStringLiteral("tall.pdf")));
    ASSERT_EQ(pages.size(), 3u);
    const double footerTop = (297 - 10 - 8) * kPtPerMm;
    const double pageBottom = (297 - 10) * kPtPerMm;
    int bands = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const WordBox &w : pages[p]) {
            if (w.text == u"Page" || w.text == u"of" || w.yMin >= footerTop) {
                EXPECT_GE(w.yMin, footerTop) << "page " << p + 1 << " footer text " << w.text.toStdString();
                EXPECT_LE(w.yMax, pageBottom) << "page " << p + 1 << " footer text " << w.text.toStdString();
                continue;
            }
            EXPECT_LE(w.yMax, footerTop) << "page " << p + 1 << ": " << w.text.toStdString() << " over the footer";
            if (w.text == u"Bottom") ++bands;
        }
    }
    EXPECT_EQ(bands, 12);
    EXPECT_EQ(doc->pageTexts(2).count(QStringLiteral("Top")), 2);
}

// Money without a format prints as money; its totals are the exact Currency sums,
// also over a million lines of 0.01.
TEST_F(PaginationTest, MoneyTotalsPrintAsMoneyAndSumExactly)
{
    writeLayout(QStringLiteral("Money.rpt"), QStringLiteral(R"([report]
[data]
sql SELECT Grp, Amount FROM M
order Grp
group Grp
[detail height=5]
field Grp x=0 w=20
field Amount x=30 w=40 align=right
[group-footer Grp height=5]
text "Group total" x=0 w=25
total sum Amount x=30 w=40 align=right
[report-footer height=5]
text "Total" x=0 w=25
total sum Amount x=30 w=40 align=right
)"));
    auto db = openDb(QStringLiteral("m.tdb"));
    db->executeScript(QStringLiteral("CREATE TABLE M (Grp TEXT(5), Amount CURRENCY);"
                                     "INSERT INTO M VALUES ('A', -1.2), ('B', 1000.15), ('B', 0.1), ('B', 0.2),"
                                     " ('B', -0.3), ('C', 0.05), ('C', -0.05);"));
    const auto doc = runToPdf(QStringLiteral("Money"), db, QStringLiteral("money.pdf"));
    const QString text = pdfText(tempPath(QStringLiteral("money.pdf")));
    const QStringList texts = doc->pageTexts(0);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{QStringLiteral("A"), QStringLiteral("-1.20"), QStringLiteral("Group total"),
                                            QStringLiteral("-1.20")}));
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("B|0.20|B|-0.30|Group total|1,000.15|")));
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Group total|0.00|Total|998.95")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Total\\s+998\\.95")).match(text).hasMatch()) << text.toStdString();

    // A million lines of 0.01: the total is 10,000.00 exactly (a sum of doubles drifts).
    writeLayout(QStringLiteral("Cents.rpt"), QStringLiteral(R"([report]
[data]
sql SELECT Amount FROM Cents
[report-footer height=5]
text "Total" x=0 w=25
total sum Amount x=30 w=40 align=right
total count Amount x=80 w=40 align=right
)"));
    db->executeScript(QStringLiteral("CREATE TABLE Cents (Amount CURRENCY);"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
                                     " INSERT INTO Cents SELECT 0.01 FROM n;"));
    const auto cents = runToPdf(QStringLiteral("Cents"), db, QStringLiteral("cents.pdf"));
    EXPECT_EQ(cents->pageTexts(0),
              (QStringList{QStringLiteral("Total"), QStringLiteral("10,000.00"), QStringLiteral("1000000")}));
    EXPECT_TRUE(pdfText(tempPath(QStringLiteral("cents.pdf"))).contains(QStringLiteral("10,000.00")));
}

// 10,000 lines with descriptions of 300 characters that wrap: every character is
// printed, no line is cut, the totals are the sums of the lines; a branch over
// several pages repeats its heading with "(continued)" at the top of each page
// it continues on; no page opens with a footer, no page ends with a heading.
TEST_F(PaginationTest, LongTextsWrapAndGroupsContinueOverPages)
{
    writeLayout(QStringLiteral("Wrapped.rpt"), QStringLiteral(R"([report]
title "Long Descriptions"
margins 15 12 15 12
font 9
[data]
sql SELECT Branch, Code, Description, Amount FROM Lines
order Branch, Code
group Branch
[page-header height=13]
text "Long Descriptions" x=0 y=0 w=100 size=11 style=bold
page "Page %1 of %2" x=120 y=0 w=60 align=right
text "Code" x=0 y=7 w=20 style=bold
text "Description" x=22 y=7 w=118 style=bold
text "Amount" x=145 y=7 w=35 style=bold align=right
[group-header Branch height=7 repeat=yes]
text "Branch" x=0 y=1 w=15 style=bold
field Branch x=15 y=1 w=20 style=bold
continued x=40 y=1 w=30 style=italic
[detail height=5]
field Code x=0 y=0.5 w=20
field Description x=22 y=0.5 w=118 wrap=yes
field Amount x=145 y=0.5 w=35 align=right
line 0 4.8 180 4.8 width=0.1
[group-footer Branch height=7]
text "Branch total" x=22 y=1 w=40 style=bold
field Branch x=62 y=1 w=20 style=bold
total sum Amount x=145 y=1 w=35 align=right style=bold
[report-footer height=8]
text "Grand total" x=22 y=2 w=40 style=bold
total sum Amount x=145 y=2 w=35 align=right style=bold
[page-footer height=6]
page "Page %1 of %2" x=120 y=1 w=60 align=right size=7
)"));
    auto db = openDb(QStringLiteral("w.tdb"));
    db->executeScript(QStringLiteral(
            "CREATE TABLE Lines (Branch TEXT(3), Code TEXT(10), Description LONGTEXT, Amount CURRENCY)"));
    // Words of varied length, some longer than a line's width, blanks doubled here and there.
    const QStringList words = {QStringLiteral("pump"),       QStringLiteral("stainless"),
                               QStringLiteral("M12"),        QStringLiteral("x"),
                               QStringLiteral("galvanised"), QStringLiteral("fittings,"),
                               QStringLiteral("(boxed)"),    QStringLiteral("Überdruckventil"),
                               QStringLiteral("0.75kW"),     QStringLiteral("assembly")};
    std::vector<QString> descriptions;
    std::map<QString, ::Currency> branchTotals;
    ::Currency grand;
    db->beginTrans();
    for (int i = 0; i < 10000; ++i) {
        QString d = QStringLiteral("Row%1:").arg(i, 5, 10, QLatin1Char('0'));
        for (int w = 0; d.size() < 300; ++w) {
            d += QLatin1Char(' ');
            if ((i + w) % 37 == 0)
                d += QStringLiteral("PARTNUMBER") + QString(60, QLatin1Char('9'));
            else
                d += words[(i * 7 + w * 3) % words.size()];
        }
        d.truncate(300);
        const QString branch = QStringLiteral("%1").arg(i / 2500, 3, 10, QLatin1Char('0'));
        const ::Currency amount = ::Currency::fromRaw((std::int64_t(i) * 7919 % 200001 - 100000) * 100);
        branchTotals[branch] += amount;
        grand += amount;
        descriptions.push_back(d);
        db->execute(QStringLiteral("INSERT INTO Lines VALUES (?, ?, ?, ?)"),
                    {Variant(branch), Variant(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'))), Variant(d),
                     Variant(amount)});
    }
    db->commitTrans();

    const QString pdf = tempPath(QStringLiteral("wrapped.pdf"));
    const auto doc = runToPdf(QStringLiteral("Wrapped"), db, QStringLiteral("wrapped.pdf"));
    ASSERT_GT(doc->pageCount(), 100);

    // Every character of every description, in order (blanks aside), and nothing cut.
    const QString raw = pdfText(pdf, {QStringLiteral("-raw")});
    EXPECT_FALSE(raw.contains(QChar(0x2026))) << "a text was cut with an ellipsis";
    // The font's ligatures ("ﬁ") read as their letters. Line by line: a text of
    // this size with many ligatures normalises in quadratic time as a whole.
    QString printed;
    printed.reserve(raw.size());
    for (const QStringView line : QStringTokenizer(raw, u'\n')) {
        for (const QChar c : line.toString().normalized(QString::NormalizationForm_KC))
            if (!c.isSpace()) printed += c;
    }
    qsizetype at = 0;
    for (const QString &d : descriptions) {
        const QString bare = QString(d).remove(QLatin1Char(' ')).normalized(QString::NormalizationForm_KC);
        const qsizetype found = printed.indexOf(bare, at);
        ASSERT_GE(found, 0) << "not printed whole: " << d.toStdString()
                            << "\nprinted from there: " << printed.mid(at, 700).toStdString();
        at = found + bare.size();
    }

    // Totals as summed from the lines.
    const QString layoutText = pdfText(pdf);
    for (const auto &[branch, total] : branchTotals)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Branch total\\s+%1\\s+%2\\s*$")
                                               .arg(branch, QRegularExpression::escape(money(total))),
                                       QRegularExpression::MultilineOption)
                            .match(layoutText)
                            .hasMatch())
                << branch.toStdString() << " " << money(total).toStdString();
    EXPECT_TRUE(
            QRegularExpression(QStringLiteral("Grand total\\s+%1\\s*$").arg(QRegularExpression::escape(money(grand))),
                               QRegularExpression::MultilineOption)
                    .match(layoutText)
                    .hasMatch());

    // Page by page: after the page header (5 texts) either the branch's first
    // heading, or its heading again marked continued; never a footer first.
    QString branchRunning;
    int continuedPages = 0;
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QStringList t = doc->pageTexts(p);
        ASSERT_GE(t.size(), 8) << "page " << p + 1;
        EXPECT_EQ(t[0], QStringLiteral("Long Descriptions"));
        const QString first = t[5];
        EXPECT_NE(first, QStringLiteral("Branch total")) << "page " << p + 1 << " opens with a footer";
        EXPECT_NE(first, QStringLiteral("Grand total")) << "page " << p + 1 << " opens with a footer";
        if (!branchRunning.isEmpty()) {
            EXPECT_EQ(first, QStringLiteral("Branch")) << "page " << p + 1;
            if (t[6] == branchRunning) {
                EXPECT_EQ(t[7], QStringLiteral("(continued)")) << "page " << p + 1;
                ++continuedPages;
            } else {
                EXPECT_NE(t[7], QStringLiteral("(continued)")) << "page " << p + 1;
            }
        }
        // A branch's heading is followed by a line of the branch on its page.
        const qsizetype lastHeading = t.lastIndexOf(QStringLiteral("Branch"));
        if (lastHeading >= 5) {
            qsizetype next = lastHeading + 2;
            if (next < t.size() && t[next] == u"(continued)") ++next;
            ASSERT_LT(next, t.size()) << "page " << p + 1;
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^C\\d{5}$")).match(t[next]).hasMatch())
                    << "page " << p + 1 << " ends with a heading: " << t[next].toStdString();
            branchRunning = t[lastHeading + 1];
        }
        const qsizetype ended = t.lastIndexOf(QStringLiteral("Branch total"));
        if (ended > lastHeading) branchRunning.clear();
        EXPECT_FALSE(t.contains(QStringLiteral("(continued)")) && t.indexOf(QStringLiteral("(continued)")) != 7);
    }
    EXPECT_GT(continuedPages, 100);
    EXPECT_EQ(doc->rowCount(), 10000);
}

// Repeated headings over no lines are left out: a footer too tall to go with
// its last line onto the next page stands there without the heading.
TEST_F(PaginationTest, NoHeadingsOnAPageWithoutLines)
{
    writeLayout(QStringLiteral("TallFooter.rpt"), QStringLiteral(R"([report]
margins 10 10 10 10
[data]
sql SELECT G, N FROM T
order G, N
group G
[group-header G height=8 repeat=yes]
text "Quantity heading" x=0 y=1 w=60
[detail height=10]
field N x=0 y=1 w=20
[group-footer G height=265]
text "Notes" x=0 y=1 w=60
)"));
    auto db = numbers(20);
    const auto doc = runToPdf(QStringLiteral("TallFooter"), db, QStringLiteral("tf.pdf"));
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(doc->pageTexts(0).first(), QStringLiteral("Quantity heading"));
    EXPECT_EQ(doc->pageTexts(1), QStringList{QStringLiteral("Notes")});
}

// A selection with no rows prints the layout's nodata line under the headings.
TEST_F(PaginationTest, EmptySelectionPrintsTheNoDataLine)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 3);
    ReportJob job;
    openLedgerJob(job, db);
    job.setSelection(eq("BranchCode", Variant("999")));
    job.outputToPdf(tempPath(QStringLiteral("none.pdf")));
    ASSERT_TRUE(job.run());
    EXPECT_EQ(job.document()->rowCount(), 0);
    EXPECT_EQ(job.document()->pageCount(), 1);
    const QString text = pdfText(tempPath(QStringLiteral("none.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("No records match this selection"))) << text.toStdString();
    const QStringList t = job.document()->pageTexts(0);
    EXPECT_LT(t.indexOf(QStringLiteral("Opening Balance")),
              t.indexOf(QStringLiteral("No records match this selection")));
    // With rows, no nodata line.
    ReportJob some;
    openLedgerJob(some, db);
    some.outputToPdf(tempPath(QStringLiteral("some.pdf")));
    ASSERT_TRUE(some.run());
    EXPECT_FALSE(some.document()->pageTexts(0).contains(QStringLiteral("No records match this selection")));
}

// Dates and numbers on the pages follow the regional settings.
TEST_F(PaginationTest, DatesAndNumbersFollowTheRegionalSettings)
{
    writeLayout(QStringLiteral("Regional.rpt"), QStringLiteral(R"([report]
[data]
sql SELECT D, Amount, Qty FROM R
[detail height=5]
field D x=0 w=30
field Amount x=40 w=30 align=right
field Qty x=80 w=20 align=right format=0.00
[report-footer height=5]
total sum Amount x=40 w=30 align=right
)"));
    auto db = openDb(QStringLiteral("r.tdb"));
    db->executeScript(QStringLiteral("CREATE TABLE R (D DATETIME, Amount CURRENCY, Qty DOUBLE);"
                                     "INSERT INTO R VALUES ('2026-07-01', 1500.25, 2.5), ('2026-12-31', -0.25, 1);"));
    const QByteArray before = qgetenv("TAV_LOCALE");
    qputenv("TAV_LOCALE", "de_DE");
    Locale::reset();
    const auto doc = runToPdf(QStringLiteral("Regional"), db, QStringLiteral("de.pdf"));
    const QString text = pdfText(tempPath(QStringLiteral("de.pdf")));
    if (before.isEmpty())
        qunsetenv("TAV_LOCALE");
    else
        qputenv("TAV_LOCALE", before);
    Locale::reset();
    for (const char *s : {"01.07.2026", "1.500,25", "2,50", "31.12.2026", "-0,25", "1.500,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " not in " << text.toStdString();
}

// A subreport's first line stays with its parent's band: a parent never stands
// alone at the bottom of a page.
TEST_F(PaginationTest, ParentBandStaysWithTheFirstLineOfItsSubreport)
{
    writeLayout(QStringLiteral("Parents.rpt"), QStringLiteral(R"([report]
margins 10 10 10 10
[data]
sql SELECT DISTINCT G FROM T
order G
[detail height=130]
text "Parent" x=0 y=1 w=20
field G x=25 y=1 w=20
subreport Lines x=10
[Lines.data]
sql SELECT N FROM T WHERE G = :G
order N
[Lines.detail height=10]
field N x=0 y=1 w=20
)"));
    auto db = openDb(QStringLiteral("t.tdb"));
    db->executeScript(QStringLiteral("CREATE TABLE T (G TEXT(1), N LONG);"
                                     "INSERT INTO T VALUES ('A', 1), ('B', 2), ('B', 3);"));
    const auto doc = runToPdf(QStringLiteral("Parents"), db, QStringLiteral("parents.pdf"));
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(doc->pageTexts(0), (QStringList{QStringLiteral("Parent"), QStringLiteral("A"), QStringLiteral("1")}));
    EXPECT_EQ(doc->pageTexts(1),
              (QStringList{QStringLiteral("Parent"), QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("3")}));
}
