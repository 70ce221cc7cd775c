// The layout format: every layout in Reports/ parses and prints its fixed texts
// whole; faults name the file and the line; layouts are found without regard to
// case, folder or extension, and a family name opens its file with the family's
// flags.

#include "tav_test.h"

#include "report/layout.h"
#include "report/report_format.h"
#include "report/report_job.h"
#include "report/report_text.h"

#include "base/tav_error.h"
#include "value/currency.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>

using LayoutTest = TavTest;

namespace {
const char *kMinimal = R"([report]
title "T"
[data]
sql SELECT 1 AS A
[detail height=5]
field A x=0 w=20
)";
}

TEST_F(LayoutTest, EveryLayoutInReportsParses)
{
    const QDir dir(sourceDir() + QStringLiteral("/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        try {
            const ReportLayout l = loadLayoutFile(dir.filePath(f));
            EXPECT_FALSE(l.main.sql.isEmpty()) << f.toStdString();
        } catch (const LayoutError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

// The fixed texts of every layout (headings, labels, captions) print whole: the
// painter cuts a text wider than its item with an ellipsis, measuring it in the
// item's font on the device it draws on, so each text is measured that way at
// the resolutions the preview, the PDF and the printer draw at. Wrapped texts
// are left out (they wrap, never cut).
TEST_F(LayoutTest, EveryFixedTextFitsItsItem)
{
    const QDir dir(sourceDir() + QStringLiteral("/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    // The preview at each of its zooms on a 96 dpi screen, the PDF and print spool
    // files, the reference measure the pages are laid out with.
    const double resolutions[] = {48, 72, 96, 120, 144, 192, 600, 1200};
    int checked = 0;
    for (const QString &f : files) {
        const ReportLayout layout = loadLayoutFile(dir.filePath(f));
        std::vector<const ReportBand *> bands{&layout.noDataBand};
        for (const ReportBand &b : layout.main.bands) bands.push_back(&b);
        for (const auto &sub : layout.subreports)
            for (const ReportBand &b : sub.second.bands) bands.push_back(&b);
        for (const ReportBand *band : bands)
            for (const ReportItem &it : band->items) {
                if (it.kind != ItemKind::Text || it.wrap || it.text.isEmpty()) continue;
                ++checked;
                const QFont font = reportFont(layout, it);
                for (const double dpi : resolutions) {
                    QImage device(QSize(4, 4), QImage::Format_RGB32);
                    device.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
                    device.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
                    const double needed = QFontMetricsF(font, &device).horizontalAdvance(it.text) * 25.4 / dpi;
                    if (needed > it.w) {
                        ADD_FAILURE() << f.toStdString() << ":" << it.line << " \"" << it.text.toStdString()
                                      << "\" needs " << needed << " mm, its item is " << it.w << " mm wide (at " << dpi
                                      << " dpi)";
                        break;
                    }
                }
            }
    }
    EXPECT_GT(checked, 0);
}

// The widths of the figures a layout prints: every field that prints an amount,
// a quantity, a date or a document number must hold a clerk's large value in its
// own format, measured as the painter measures it, or the figure prints cut with
// an ellipsis. Names, descriptions and other texts are left out (they may be cut
// by design, or wrap), and so are wrapped fields.
namespace {

enum class FigureKind { None, Money, Quantity, Date, DocumentNumber };

bool isDateFormat(const QString &format)
{
    const QString f = format.trimmed().toLower();
    if (f.endsWith(QLatin1String(" date")) || f.endsWith(QLatin1String(" time"))) return true;
    if (f.contains(QLatin1Char('#')) || f.contains(QLatin1Char('0'))) return false;
    return f.contains(QLatin1String("yy")) || f.contains(QLatin1String("dd")) || f.contains(QLatin1String("mm"));
}

bool hasTimeFormat(const QString &format)
{
    const QString f = format.trimmed().toLower();
    return f.endsWith(QLatin1String(" time")) || f == u"general date" || f.contains(QLatin1String("hh")) ||
           f.contains(QLatin1String("nn"));
}

bool isNumberFormat(const QString &format)
{
    const QString f = format.trimmed().toLower();
    return f == u"standard" || f == u"fixed" || f == u"currency" || f == u"general number" ||
           f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#'));
}

// What a printed value is, from the item's format and its column's name.
FigureKind figureKind(const ReportItem &it)
{
    if (it.kind != ItemKind::Field && it.kind != ItemKind::Param && it.kind != ItemKind::Calc &&
        it.kind != ItemKind::Total)
        return FigureKind::None;
    if (it.wrap || (it.kind == ItemKind::Total && it.function == TotalFunction::Count)) return FigureKind::None;
    const QString name = it.name.startsWith(QLatin1Char('@')) ? it.name.mid(1) : it.name;
    const QString lower = name.toLower();
    if (isDateFormat(it.format)) return FigureKind::Date;
    // Rates and percentages are short figures of their own (an invoice line's
    // discount and VAT columns are its percentages).
    if (lower.contains(QLatin1String("rate")) || lower.contains(QLatin1String("percent")) || lower == u"linediscount" ||
        lower == u"vat")
        return FigureKind::None;
    // Counts and other quantities; every other figure is taken to be money.
    static const char *const quantities[] = {"qty",      "quantity",  "stockcount", "eoq",      "purchased",
                                             "received", "invoiced",  "complete",   "makequan", "finishedgoodsrequired",
                                             "months",   "difference"};
    if (isNumberFormat(it.format) || (it.format.isEmpty() && lower.startsWith(QLatin1String("quantity")))) {
        for (const char *q : quantities)
            if (lower.contains(QLatin1String(q))) return FigureKind::Quantity;
        return FigureKind::Money;
    }
    if (!it.format.isEmpty()) return FigureKind::None; // Yes/No and other texts
    // Without a format a date column prints as the short date.
    if (lower.endsWith(QLatin1String("date")) || lower.startsWith(QLatin1String("dateof"))) return FigureKind::Date;
    // The system's own document numbers (the customer's or carrier's are their text).
    static const char *const documents[] = {"jobcardno",       "thisjobcardno",  "invno",      "orderno",
                                            "quoteno",         "indentno",       "issueno",    "jobno",
                                            "internalorderno", "intordernumber", "stocktakeid"};
    for (const char *d : documents)
        if (lower == QLatin1String(d)) return FigureKind::DocumentNumber;
    return FigureKind::None;
}

bool isTotalsBand(BandKind kind) { return kind == BandKind::GroupFooter || kind == BandKind::ReportFooter; }

} // namespace

TEST_F(LayoutTest, EveryFigureFitsItsItem)
{
    const QDir dir(sourceDir() + QStringLiteral("/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const double resolutions[] = {48, 72, 96, 120, 144, 192, 600, 1200};
    // A clerk's large values; a totals band sums many rows. Dates with two-digit
    // days and months (ten characters as a short date), in the widest months.
    const Currency money = -Currency(9999999) - Currency::fromRaw(9900);
    const Currency moneyTotal = -Currency(99999999) - Currency::fromRaw(9900);
    const double quantity = -999999.99;
    const double quantityTotal = -9999999.99;
    const std::vector<Variant> dates{Variant(vb::Date(2025, 12, 28)), Variant(vb::Date(2025, 9, 27))};
    // A date and time: the widest hour and the afternoon.
    const std::vector<Variant> dateTimes{Variant(vb::Date(2025, 12, 28, 23, 58, 59)),
                                         Variant(vb::Date(2025, 9, 27, 23, 58, 59))};
    const Variant documentNumber(QStringLiteral("9999999"));
    int checked = 0;
    for (const QString &f : files) {
        const ReportLayout layout = loadLayoutFile(dir.filePath(f));
        std::vector<const ReportBand *> bands;
        for (const ReportBand &b : layout.main.bands) bands.push_back(&b);
        for (const auto &sub : layout.subreports)
            for (const ReportBand &b : sub.second.bands) bands.push_back(&b);
        for (const ReportBand *band : bands)
            for (const ReportItem &it : band->items) {
                const FigureKind kind = figureKind(it);
                if (kind == FigureKind::None) continue;
                const bool total = isTotalsBand(band->kind);
                std::vector<Variant> samples;
                switch (kind) {
                case FigureKind::Money:
                    samples = {Variant(total ? moneyTotal : money)};
                    break;
                case FigureKind::Quantity:
                    samples = {Variant(total ? quantityTotal : quantity)};
                    break;
                case FigureKind::Date:
                    samples = hasTimeFormat(it.format) ? dateTimes : dates;
                    break;
                case FigureKind::DocumentNumber:
                    samples = {documentNumber};
                    break;
                case FigureKind::None:
                    break;
                }
                ++checked;
                const QFont font = reportFont(layout, it);
                // The widest sample at the resolution that needs the most room.
                QString widest;
                double needed = 0;
                for (const Variant &sample : samples) {
                    const QString text = reportValueText(sample, it.format);
                    for (const double dpi : resolutions) {
                        QImage device(QSize(4, 4), QImage::Format_RGB32);
                        device.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
                        device.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
                        const double mm = QFontMetricsF(font, &device).horizontalAdvance(text) * 25.4 / dpi;
                        if (mm > needed) {
                            needed = mm;
                            widest = text;
                        }
                    }
                }
                if (needed > it.w)
                    ADD_FAILURE() << f.toStdString() << ":" << it.line << " " << it.name.toStdString() << " \""
                                  << widest.toStdString() << "\" needs " << needed << " mm, its item is " << it.w
                                  << " mm wide";
            }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(LayoutTest, ParsesBandsItemsGroupsAndSubreports)
{
    const ReportLayout l = parseLayout(QStringLiteral(R"(# comment
[report]
title "Sales"
page A4
orientation landscape
margins 10 10 10 10
flag ShowCosts=yes
alias SalesNoCosts ShowCosts=no
param CompanyName
[data]
sql SELECT Branch, Code, Amount
    FROM Sales WHERE X = :CompanyName
order Branch, Code
group Branch
[group-header Branch height=7 newpage=yes]
field Branch x=0 w=30 style=bold,italic
[detail height=5]
field Code x=0 w=20
field Amount x=100 w=30 align=right format="#,##0.00" if=ShowCosts
subreport Lines x=5
[group-footer Branch]
total sum Amount x=100 w=30 align=right
[Lines.data]
sql SELECT 1 AS L
link Code=Code
[Lines.detail height=4]
field L x=0 w=10
)"),
                                       QStringLiteral("Sales.rpt"));
    EXPECT_EQ(l.title, QStringLiteral("Sales"));
    EXPECT_EQ(l.orientation, QPageLayout::Landscape);
    EXPECT_DOUBLE_EQ(l.pageSizeMM().width(), 297.0);
    EXPECT_EQ(l.main.sql, QStringLiteral("SELECT Branch, Code, Amount\nFROM Sales WHERE X = :CompanyName"));
    EXPECT_EQ(l.main.order, QStringLiteral("Branch, Code"));
    ASSERT_EQ(l.main.groups, QStringList{QStringLiteral("Branch")});
    const ReportBand *gh = l.main.band(BandKind::GroupHeader, QStringLiteral("branch"));
    ASSERT_NE(gh, nullptr);
    EXPECT_TRUE(gh->newPage);
    EXPECT_TRUE(gh->items[0].bold && gh->items[0].italic);
    const ReportBand *detail = l.main.band(BandKind::Detail);
    ASSERT_EQ(detail->items.size(), 3u);
    EXPECT_EQ(detail->items[1].format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(detail->items[1].align, Qt::AlignRight);
    EXPECT_EQ(detail->items[1].condition.flag.toLower(), QStringLiteral("showcosts"));
    EXPECT_EQ(detail->items[2].kind, ItemKind::Subreport);
    ASSERT_NE(l.subreport(QStringLiteral("lines")), nullptr);
    EXPECT_EQ(l.subreport(QStringLiteral("Lines"))->links.size(), 1u);
    EXPECT_TRUE(l.aliases.count(QStringLiteral("SALESNOCOSTS")));
}

TEST_F(LayoutTest, FaultsNameTheFileLineAndProblem)
{
    struct Case {
        const char *text;
        int line;
        const char *message;
    } cases[] = {
            {"[report]\ntitle \"T\n", 2, "unterminated quoted text"},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\nfield A x=0\n", 5, "field needs w="},
            {"[report]\n[data]\nsql SELECT 1\n[detial]\n", 4, "unknown section [detial]"},
            {"[report]\n[data]\nsql SELECT 1\n[group-header Branch]\n", 4, "group Branch is not declared"},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\ntotal sum A x=0 w=10\n", 5, "totals belong to a group footer"},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\nfield A x=0 w=10 if=Costs\n", 5, "unknown flag \"Costs\""},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\nparam Company x=0 w=10\n", 5,
             "parameter Company is not declared"},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\nsubreport Lines\n", 5, "subreport Lines has no sections"},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\nline 0 0 10\n", 5, "line needs x1 y1 x2 y2"},
            {"[report]\npage B7\n", 2, "unknown page size"},
            {"title \"T\"\n", 1, "outside any section"},
            {"[report]\n[detail]\nfield A x=0 w=10\n", 1, "the report has no sql"},
            {"[report]\n[data]\nsql SELECT 1\n[detail height=5\nfield A x=0 w=10\n", 4, "a section line ends with ]"},
            {"[report]\n[data]\nsql SELECT 1\n[page-header]\nfield A x=0 w=10 wrap=yes\n", 5,
             "wrap cannot be used in a page header"},
            {"[report]\n[data]\nsql SELECT 1\ngroup A\n[group-header A]\ncontinued x=0 w=10\n", 6,
             "continued belongs to a group header with repeat=yes"},
            {"[report]\n[data]\nsql SELECT 1\n[detail]\nline 0 0 10 10 wrap=yes\n", 5, "unknown line attribute"},
    };
    for (const Case &c : cases) {
        try {
            parseLayout(QString::fromUtf8(c.text), QStringLiteral("Bad.rpt"));
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const LayoutError &e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.description().toStdString();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Bad.rpt:%1: ").arg(c.line)))
                    << e.description().toStdString();
            // A report failure, never the number the error handler ends the program on.
            EXPECT_EQ(e.number(), LayoutErrorNumber);
        }
    }
}

TEST_F(LayoutTest, LayoutsAreFoundWithoutRegardToCaseFolderOrExtension)
{
    QDir(tempDir()).mkdir(QStringLiteral("Reports"));
    const QString folder = tempPath(QStringLiteral("Reports"));
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("purchord.rpt"), kMinimal);
    write(QStringLiteral("StMaBrCS.rpt"),
          QByteArray("[report]\nflag ShowCosts=yes\nalias StMaBrCSNoCosts ShowCosts=no\n") +
                  QByteArray(kMinimal).mid(9));
    ReportEngine::setReportsFolder(folder);
    const QString purchord = folder + QStringLiteral("/purchord.rpt");
    for (const char *name :
         {"purchord.rpt", "PURCHORD.RPT", "Purchord", "REPORTS\\purchord.rpt", "Reports/PurchOrd.Rpt"})
        EXPECT_EQ(ReportEngine::findLayout(QString::fromUtf8(name)), purchord) << name;

    std::map<QString, bool> flags;
    EXPECT_EQ(ReportEngine::findLayout(QStringLiteral("StMaBrCSNoCosts.rpt"), &flags),
              folder + QStringLiteral("/StMaBrCS.rpt"));
    EXPECT_EQ(flags[QStringLiteral("showcosts")], false);

    ReportJob job;
    job.open(QStringLiteral("stmabrcsnocosts"));
    EXPECT_EQ(job.layout().name, QStringLiteral("StMaBrCS"));

    try {
        job.open(QStringLiteral("Reports\\NoSuchReport.rpt"));
        ADD_FAILURE() << "a missing layout opened";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 20504);
    }
    EXPECT_FALSE(job.isOpen());
    ReportEngine::setReportsFolder(QString());
}

// wrap, continued and nodata as the layout README describes them.
TEST_F(LayoutTest, WrapContinuedAndNoData)
{
    const ReportLayout l = parseLayout(QStringLiteral(R"L([report]
margins 20 10 15 10
nodata "No records match this selection"
[data]
sql SELECT A, B FROM T
group A
[group-header A height=6 repeat=yes]
field A x=0 w=30
continued "(vervolg)" x=40 w=30
[detail]
field B x=0 w=100 wrap=yes
text "Fixed" x=110 w=20
)L"),
                                       QStringLiteral("Wrap.rpt"));
    const ReportBand *detail = l.main.band(BandKind::Detail);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->items[0].wrap);
    EXPECT_FALSE(detail->items[1].wrap);
    const ReportBand *header = l.main.band(BandKind::GroupHeader, QStringLiteral("A"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->items[1].kind, ItemKind::Continued);
    EXPECT_EQ(header->items[1].text, QStringLiteral("(vervolg)"));
    EXPECT_EQ(l.noData, QStringLiteral("No records match this selection"));
    ASSERT_EQ(l.noDataBand.items.size(), 1u);
    EXPECT_EQ(l.noDataBand.items[0].text, l.noData);
    EXPECT_DOUBLE_EQ(l.noDataBand.items[0].w, 210.0 - 20 - 15);
    // The key=value spelling of nodata is the same statement.
    EXPECT_EQ(parseLayout(QStringLiteral("[report]\nnodata=\"Nothing\"\n[data]\nsql SELECT 1\n[detail]\n"),
                          QStringLiteral("N.rpt"))
                      .noData,
              QStringLiteral("Nothing"));
}

// A layout saved in another encoding is refused at its first line that is not UTF-8.
TEST_F(LayoutTest, LayoutThatIsNotUtf8IsRefusedWithItsLine)
{
    QDir(tempDir()).mkdir(QStringLiteral("Reports"));
    QFile f(tempPath(QStringLiteral("Reports/Latin.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[report]\ntitle \"Caf\xe9 sales\"\n[data]\nsql SELECT 1\n[detail]\n");
    f.close();
    try {
        loadLayoutFile(tempPath(QStringLiteral("Reports/Latin.rpt")));
        ADD_FAILURE() << "a Latin-1 layout was read";
    } catch (const LayoutError &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.number(), LayoutErrorNumber);
        EXPECT_EQ(e.description(), QStringLiteral("Latin.rpt:2: the file is not UTF-8 text (save it as UTF-8)"));
    }
    // The same text in UTF-8, with a byte-order mark, reads.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\xef\xbb\xbf[report]\ntitle \"Caf\xc3\xa9 sales\"\n[data]\nsql SELECT 1\n[detail]\n");
    f.close();
    EXPECT_EQ(loadLayoutFile(tempPath(QStringLiteral("Reports/Latin.rpt"))).title, QStringLiteral("Café sales"));
}
