#include "layout.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

LayoutError::LayoutError(const QString &file, int line, const QString &message)
        : TavError(LayoutErrorNumber,
                   QStringLiteral("%1:%2: %3").arg(QFileInfo(file).fileName()).arg(line).arg(message), file),
          m_file(file), m_line(line), m_message(message)
{}

const ReportBand *ReportDataSet::band(BandKind kind, const QString &group) const
{
    for (const ReportBand &b : bands)
        if (b.kind == kind && b.group.compare(group, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

ReportLayout ReportLayout::turned(QPageLayout::Orientation to) const
{
    ReportLayout out = *this;
    out.orientation = to;
    for (ReportItem &item : out.noDataBand.items) item.w = out.printableWidthMM();
    return out;
}

QSizeF ReportLayout::pageSizeMM() const
{
    QSizeF s = pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape) s.transpose();
    return s;
}

const ReportDataSet *ReportLayout::subreport(const QString &name) const
{
    for (const auto &[key, ds] : subreports)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return &ds;
    return nullptr;
}

namespace {

struct Token {
    QString key; // empty for a positional token
    QString value;
    bool quoted = false;
};

class Parser {
public:
    Parser(QString file) : m_file(std::move(file)) {}

    ReportLayout parse(const QString &text);

private:
    [[noreturn]] void fail(const QString &message) const { throw LayoutError(m_file, m_line, message); }
    [[noreturn]] void failAt(int line, const QString &message) const { throw LayoutError(m_file, line, message); }

    std::vector<Token> tokenize(const QString &line) const;
    void section(const std::vector<Token> &tokens);
    void statement(const std::vector<Token> &tokens);
    void reportStatement(const QString &kw, const std::vector<Token> &args);
    void dataStatement(const QString &kw, const std::vector<Token> &args);
    void itemStatement(const QString &kw, const std::vector<Token> &args);
    void validate();

    double number(const QString &text, const QString &what) const;
    bool yesNo(const QString &text) const;
    ReportCondition condition(const QString &text) const;
    ReportDataSet &dataSet(const QString &name);

    QString m_file;
    int m_line = 0;
    ReportLayout m_layout;
    enum class Scope { None, Report, Data, Band } m_scope = Scope::None;
    ReportDataSet *m_ds = nullptr; // the data set of the current section
    int m_bandIndex = -1;
};

std::vector<Token> Parser::tokenize(const QString &line) const
{
    std::vector<Token> out;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace()) ++i;
        if (i >= n) break;
        Token t;
        // A key: letters, digits, '-', '_' followed by '='.
        int j = i;
        while (j < n && (line[j].isLetterOrNumber() || line[j] == QLatin1Char('-') || line[j] == QLatin1Char('_'))) ++j;
        if (j > i && j < n && line[j] == QLatin1Char('=')) {
            t.key = line.mid(i, j - i).toLower();
            i = j + 1;
        }
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            QString v;
            bool closed = false;
            while (i < n) {
                QChar c = line[i];
                if (c == QLatin1Char('\\') && i + 1 < n) {
                    v += line[i + 1];
                    i += 2;
                    continue;
                }
                if (c == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                v += c;
                ++i;
            }
            if (!closed) fail(QStringLiteral("unterminated quoted text"));
            t.value = v;
            t.quoted = true;
        } else {
            int k = i;
            while (k < n && !line[k].isSpace()) ++k;
            t.value = line.mid(i, k - i);
            i = k;
        }
        out.push_back(t);
    }
    return out;
}

double Parser::number(const QString &text, const QString &what) const
{
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok) fail(QStringLiteral("%1 must be a number, not \"%2\"").arg(what, text));
    return v;
}

bool Parser::yesNo(const QString &text) const
{
    const QString t = text.toLower();
    if (t == u"yes" || t == u"true" || t == u"1" || t == u"on") return true;
    if (t == u"no" || t == u"false" || t == u"0" || t == u"off") return false;
    fail(QStringLiteral("expected yes or no, not \"%1\"").arg(text));
}

ReportCondition Parser::condition(const QString &text) const
{
    ReportCondition c;
    c.negated = text.startsWith(QLatin1Char('!'));
    c.flag = c.negated ? text.mid(1) : text;
    if (c.flag.isEmpty()) fail(QStringLiteral("if= needs a flag name"));
    bool known = false;
    for (const auto &[name, def] : m_layout.flags)
        if (name.compare(c.flag, Qt::CaseInsensitive) == 0) known = true;
    if (!known) fail(QStringLiteral("unknown flag \"%1\" (declare it with \"flag %1=yes\" in [report])").arg(c.flag));
    return c;
}

ReportDataSet &Parser::dataSet(const QString &name)
{
    if (name.isEmpty()) return m_layout.main;
    for (auto &[key, ds] : m_layout.subreports)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return ds;
    ReportDataSet &ds = m_layout.subreports[name];
    ds.name = name;
    ds.line = m_line;
    return ds;
}

void Parser::section(const std::vector<Token> &tokens)
{
    if (tokens.empty()) fail(QStringLiteral("empty section name"));
    QString head = tokens[0].value;
    QString sub;
    const int dot = head.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        sub = head.left(dot);
        head = head.mid(dot + 1);
    }
    head = head.toLower();
    m_bandIndex = -1;

    if (head == u"report") {
        if (!sub.isEmpty() || tokens.size() > 1) fail(QStringLiteral("[report] takes no arguments"));
        m_scope = Scope::Report;
        return;
    }
    if (head == u"data") {
        if (tokens.size() > 1) fail(QStringLiteral("[data] takes no arguments (a subreport's data is [Name.data])"));
        m_ds = &dataSet(sub);
        if (m_ds->line == 0) m_ds->line = m_line;
        m_scope = Scope::Data;
        return;
    }

    static const std::map<QString, BandKind> kinds = {
            {QStringLiteral("page-header"), BandKind::PageHeader},
            {QStringLiteral("report-header"), BandKind::ReportHeader},
            {QStringLiteral("group-header"), BandKind::GroupHeader},
            {QStringLiteral("detail"), BandKind::Detail},
            {QStringLiteral("group-footer"), BandKind::GroupFooter},
            {QStringLiteral("report-footer"), BandKind::ReportFooter},
            {QStringLiteral("page-footer"), BandKind::PageFooter},
    };
    auto it = kinds.find(head);
    if (it == kinds.end()) fail(QStringLiteral("unknown section [%1]").arg(tokens[0].value));

    ReportBand band;
    band.kind = it->second;
    band.line = m_line;
    size_t i = 1;
    if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) {
        if (tokens.size() < 2 || !tokens[1].key.isEmpty())
            fail(QStringLiteral("[%1] needs the group column").arg(head));
        band.group = tokens[1].value;
        i = 2;
    }
    if (!sub.isEmpty() && (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter))
        fail(QStringLiteral("a subreport has no page header or footer"));
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.key == u"height")
            band.height = number(t.value, QStringLiteral("height"));
        else if (t.key == u"newpage")
            band.newPage = yesNo(t.value);
        else if (t.key == u"repeat")
            band.repeat = yesNo(t.value);
        else if (t.key == u"if")
            band.condition = condition(t.value);
        else
            fail(QStringLiteral("unknown section attribute \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
    }
    if ((band.newPage || band.repeat) && band.kind != BandKind::GroupHeader)
        fail(QStringLiteral("%1= belongs to a group header")
                     .arg(band.newPage ? QStringLiteral("newpage") : QStringLiteral("repeat")));
    m_ds = &dataSet(sub);
    if (m_ds->band(band.kind, band.group))
        fail(QStringLiteral("section [%1] appears twice")
                     .arg(tokens[0].value + (band.group.isEmpty() ? QString() : QLatin1Char(' ') + band.group)));
    m_ds->bands.push_back(band);
    m_bandIndex = int(m_ds->bands.size()) - 1;
    m_scope = Scope::Band;
}

void Parser::reportStatement(const QString &kw, const std::vector<Token> &args)
{
    auto one = [&]() -> QString {
        if (args.size() != 1) fail(QStringLiteral("%1 takes one value").arg(kw));
        return args[0].value;
    };
    if (kw == u"title") {
        m_layout.title = one();
    } else if (kw == u"page") {
        const QString p = one().toUpper();
        if (p == u"A4")
            m_layout.pageSize = QPageSize(QPageSize::A4);
        else if (p == u"A5")
            m_layout.pageSize = QPageSize(QPageSize::A5);
        else if (p == u"A3")
            m_layout.pageSize = QPageSize(QPageSize::A3);
        else if (p == u"LETTER")
            m_layout.pageSize = QPageSize(QPageSize::Letter);
        else if (p == u"LEGAL")
            m_layout.pageSize = QPageSize(QPageSize::Legal);
        else
            fail(QStringLiteral("unknown page size \"%1\" (A4, A5, A3, Letter, Legal)").arg(args[0].value));
    } else if (kw == u"orientation") {
        const QString o = one().toLower();
        if (o == u"portrait")
            m_layout.orientation = QPageLayout::Portrait;
        else if (o == u"landscape")
            m_layout.orientation = QPageLayout::Landscape;
        else
            fail(QStringLiteral("orientation is portrait or landscape"));
    } else if (kw == u"margins") {
        if (args.size() != 4) fail(QStringLiteral("margins takes four numbers: left top right bottom (mm)"));
        m_layout.margins = QMarginsF(number(args[0].value, kw), number(args[1].value, kw), number(args[2].value, kw),
                                     number(args[3].value, kw));
    } else if (kw == u"font") {
        m_layout.fontSize = number(one(), kw);
    } else if (kw == u"font-family") {
        m_layout.fontFamily = one();
    } else if (kw == u"flag") {
        if (args.empty()) fail(QStringLiteral("flag needs Name=yes or Name=no"));
        for (const Token &t : args) {
            if (t.key.isEmpty()) fail(QStringLiteral("flag needs Name=yes or Name=no"));
            // flag names are kept in lower case: flags are matched without regard to case
            m_layout.flags[t.key] = yesNo(t.value);
        }
    } else if (kw == u"alias") {
        if (args.empty() || !args[0].key.isEmpty()) fail(QStringLiteral("alias needs a name, then Flag=yes|no values"));
        const QString alias = args[0].value;
        std::map<QString, bool> values;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i].key.isEmpty()) fail(QStringLiteral("alias values are Flag=yes|no"));
            if (!m_layout.flags.count(args[i].key))
                fail(QStringLiteral("alias sets unknown flag \"%1\"").arg(args[i].key));
            values[args[i].key] = yesNo(args[i].value);
        }
        m_layout.aliases[alias.toUpper()] = values;
        m_layout.aliasSpelling[alias.toUpper()] = alias;
    } else if (kw == u"nodata") {
        m_layout.noData = one();
    } else if (kw == u"param") {
        if (args.empty()) fail(QStringLiteral("param needs at least one name"));
        for (const Token &t : args) m_layout.params << t.value;
    } else {
        fail(QStringLiteral("unknown [report] setting \"%1\"").arg(kw));
    }
}

void Parser::dataStatement(const QString &kw, const std::vector<Token> &args)
{
    // sql and order lines are taken verbatim by the parser itself.
    if (kw == u"group") {
        if (args.size() != 1) fail(QStringLiteral("group takes one column"));
        m_ds->groups << args[0].value;
    } else if (kw == u"link") {
        if (m_ds->name.isEmpty()) fail(QStringLiteral("link belongs to a subreport's data"));
        for (const Token &t : args) {
            if (t.key.isEmpty()) fail(QStringLiteral("link needs Param=ParentColumn"));
            m_ds->links.emplace_back(t.key, t.value);
        }
    } else {
        fail(QStringLiteral("unknown [data] setting \"%1\"").arg(kw));
    }
}

void Parser::itemStatement(const QString &kw, const std::vector<Token> &args)
{
    ReportItem item;
    item.line = m_line;
    std::vector<QString> positional;
    std::vector<Token> named;
    for (const Token &t : args)
        (t.key.isEmpty() ? positional.emplace_back(t.value), (void)0 : named.push_back(t), (void)0);

    size_t needPositional = 1;
    if (kw == u"text") {
        item.kind = ItemKind::Text;
    } else if (kw == u"field") {
        item.kind = ItemKind::Field;
    } else if (kw == u"param") {
        item.kind = ItemKind::Param;
    } else if (kw == u"calc") {
        item.kind = ItemKind::Calc;
    } else if (kw == u"total") {
        item.kind = ItemKind::Total;
        needPositional = 2;
    } else if (kw == u"page") {
        item.kind = ItemKind::PageNumber;
        needPositional = 0;
        item.text = QStringLiteral("Page %1 of %2");
    } else if (kw == u"line") {
        item.kind = ItemKind::Line;
        needPositional = 4;
    } else if (kw == u"box") {
        item.kind = ItemKind::Box;
        needPositional = 4;
    } else if (kw == u"image") {
        item.kind = ItemKind::Image;
        needPositional = 0;
    } else if (kw == u"subreport") {
        item.kind = ItemKind::Subreport;
    } else if (kw == u"continued") {
        item.kind = ItemKind::Continued;
        needPositional = 0;
        item.text = QStringLiteral("(continued)");
    } else {
        fail(QStringLiteral("unknown item \"%1\" (text, field, param, calc, total, page, continued, line, box, image, "
                            "subreport)")
                     .arg(kw));
    }

    if ((item.kind == ItemKind::PageNumber || item.kind == ItemKind::Continued) && positional.size() == 1) {
        item.text = positional[0];
    } else if (positional.size() != needPositional) {
        switch (item.kind) {
        case ItemKind::Total:
            fail(QStringLiteral("total needs a function (sum, count, min, max) and a column"));
        case ItemKind::Line:
            fail(QStringLiteral("line needs x1 y1 x2 y2"));
        case ItemKind::Box:
            fail(QStringLiteral("box needs x y w h"));
        case ItemKind::Image:
            fail(QStringLiteral("image takes its source as param=, field= or file="));
        case ItemKind::PageNumber:
            fail(QStringLiteral("page takes one template text"));
        case ItemKind::Continued:
            fail(QStringLiteral("continued takes one text"));
        default:
            fail(QStringLiteral("%1 needs exactly one %2")
                         .arg(kw, item.kind == ItemKind::Text ? QStringLiteral("text") : QStringLiteral("name")));
        }
    }

    switch (item.kind) {
    case ItemKind::Text:
        item.text = positional[0];
        break;
    case ItemKind::Field:
    case ItemKind::Param:
    case ItemKind::Calc:
    case ItemKind::Subreport:
        item.name = positional[0];
        break;
    case ItemKind::Total: {
        const QString f = positional[0].toLower();
        if (f == u"sum")
            item.function = TotalFunction::Sum;
        else if (f == u"count")
            item.function = TotalFunction::Count;
        else if (f == u"min")
            item.function = TotalFunction::Min;
        else if (f == u"max")
            item.function = TotalFunction::Max;
        else
            fail(QStringLiteral("unknown total function \"%1\" (sum, count, min, max)").arg(positional[0]));
        item.name = positional[1];
        break;
    }
    case ItemKind::Line:
    case ItemKind::Box:
        item.x = number(positional[0], kw);
        item.y = number(positional[1], kw);
        item.w = number(positional[2], kw);
        item.h = number(positional[3], kw);
        break;
    default:
        break;
    }

    const bool textual = item.kind != ItemKind::Line && item.kind != ItemKind::Box && item.kind != ItemKind::Image &&
                         item.kind != ItemKind::Subreport;
    for (const Token &t : named) {
        const QString &k = t.key;
        if (k == u"if") {
            item.condition = condition(t.value);
            continue;
        }
        if (item.kind == ItemKind::Line || item.kind == ItemKind::Box) {
            if (k == u"width")
                item.penWidth = number(t.value, k);
            else if (k == u"color")
                item.color = QColor(t.value);
            else if (k == u"fill" && item.kind == ItemKind::Box)
                item.fill = QColor(t.value);
            else
                fail(QStringLiteral("unknown %1 attribute \"%2\"").arg(kw, k));
            if ((k == u"color" && !item.color.isValid()) || (k == u"fill" && !item.fill.isValid()))
                fail(QStringLiteral("\"%1\" is not a colour").arg(t.value));
            continue;
        }
        if (k == u"x")
            item.x = number(t.value, k);
        else if (k == u"y")
            item.y = number(t.value, k);
        else if (k == u"w")
            item.w = number(t.value, k);
        else if (k == u"h")
            item.h = number(t.value, k);
        else if (item.kind == ItemKind::Image && (k == u"param" || k == u"field" || k == u"file")) {
            if (!item.name.isEmpty()) fail(QStringLiteral("image has more than one source"));
            item.name = t.value;
            item.imageSource = k == u"param"   ? ReportItem::ImageSource::Param
                               : k == u"field" ? ReportItem::ImageSource::Field
                                               : ReportItem::ImageSource::File;
        } else if (textual && k == u"align") {
            const QString a = t.value.toLower();
            if (a == u"left")
                item.align = Qt::AlignLeft;
            else if (a == u"right")
                item.align = Qt::AlignRight;
            else if (a == u"center" || a == u"centre")
                item.align = Qt::AlignHCenter;
            else
                fail(QStringLiteral("align is left, center or right"));
        } else if (textual && k == u"size")
            item.fontSize = number(t.value, k);
        else if (textual && k == u"style") {
            for (const QString &s : t.value.toLower().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (s == u"bold")
                    item.bold = true;
                else if (s == u"italic")
                    item.italic = true;
                else if (s == u"underline")
                    item.underline = true;
                else
                    fail(QStringLiteral("style is bold, italic and/or underline"));
            }
        } else if (textual && k == u"format")
            item.format = t.value;
        else if (k == u"wrap" && (item.kind == ItemKind::Text || item.kind == ItemKind::Field ||
                                  item.kind == ItemKind::Param || item.kind == ItemKind::Calc))
            item.wrap = yesNo(t.value);
        else if (textual && k == u"zero") {
            if (t.value.toLower() != u"blank") fail(QStringLiteral("zero= takes blank"));
            item.blankIfZero = true;
        } else if (textual && k == u"color") {
            item.color = QColor(t.value);
            if (!item.color.isValid()) fail(QStringLiteral("\"%1\" is not a colour").arg(t.value));
        } else
            fail(QStringLiteral("unknown %1 attribute \"%2\"").arg(kw, k));
    }
    if (item.kind == ItemKind::Image && item.name.isEmpty())
        fail(QStringLiteral("image needs param=, field= or file="));
    if ((item.kind == ItemKind::Image || item.kind == ItemKind::Box) && (item.w <= 0 || item.h <= 0))
        fail(QStringLiteral("%1 needs a width and a height above 0").arg(kw));
    if (textual && item.w <= 0) fail(QStringLiteral("%1 needs w= (its width in mm)").arg(kw));

    ReportBand &band = m_ds->bands[size_t(m_bandIndex)];
    if (item.kind == ItemKind::Total && band.kind != BandKind::GroupFooter && band.kind != BandKind::ReportFooter)
        fail(QStringLiteral("totals belong to a group footer or the report footer"));
    if (item.kind == ItemKind::Subreport && (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter))
        fail(QStringLiteral("a subreport cannot sit in a page header or footer"));
    if (item.wrap && (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter))
        fail(QStringLiteral("wrap cannot be used in a page header or footer (their height is fixed)"));
    if (item.kind == ItemKind::Continued && !(band.kind == BandKind::GroupHeader && band.repeat))
        fail(QStringLiteral("continued belongs to a group header with repeat=yes"));
    band.items.push_back(item);
}

void Parser::statement(const std::vector<Token> &tokens)
{
    if (m_scope == Scope::Report && tokens.size() == 1 && tokens[0].key == u"nodata") {
        // nodata="No records match this selection" reads as the statement nodata "...".
        reportStatement(tokens[0].key, {Token{QString(), tokens[0].value, tokens[0].quoted}});
        return;
    }
    if (!tokens[0].key.isEmpty()) fail(QStringLiteral("a line starts with a keyword, not \"%1=\"").arg(tokens[0].key));
    const QString kw = tokens[0].value.toLower();
    std::vector<Token> args(tokens.begin() + 1, tokens.end());
    switch (m_scope) {
    case Scope::None:
        fail(QStringLiteral("\"%1\" outside any section").arg(tokens[0].value));
    case Scope::Report:
        reportStatement(kw, args);
        break;
    case Scope::Data:
        dataStatement(kw, args);
        break;
    case Scope::Band:
        itemStatement(kw, args);
        break;
    }
}

void Parser::validate()
{
    auto checkDataSet = [&](const ReportDataSet &ds) {
        const QString who =
                ds.name.isEmpty() ? QStringLiteral("the report") : QStringLiteral("subreport %1").arg(ds.name);
        if (ds.sql.trimmed().isEmpty()) failAt(ds.line ? ds.line : 1, QStringLiteral("%1 has no sql").arg(who));
        for (const ReportBand &b : ds.bands) {
            if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) &&
                !ds.groups.contains(b.group, Qt::CaseInsensitive))
                failAt(b.line, QStringLiteral("group %1 is not declared in the data (group %1)").arg(b.group));
            if (b.height <= 0) failAt(b.line, QStringLiteral("a band needs a height above 0"));
            for (const ReportItem &it : b.items) {
                if (it.kind == ItemKind::Subreport && !m_layout.subreport(it.name))
                    failAt(it.line, QStringLiteral("subreport %1 has no sections [%1.data]").arg(it.name));
                if (it.kind == ItemKind::Param && !m_layout.params.contains(it.name, Qt::CaseInsensitive))
                    failAt(it.line, QStringLiteral("parameter %1 is not declared (param %1 in [report])").arg(it.name));
                if (it.kind == ItemKind::Image && it.imageSource == ReportItem::ImageSource::Param &&
                    !m_layout.params.contains(it.name, Qt::CaseInsensitive))
                    failAt(it.line, QStringLiteral("parameter %1 is not declared (param %1 in [report])").arg(it.name));
            }
        }
    };
    checkDataSet(m_layout.main);
    for (const auto &[name, ds] : m_layout.subreports) {
        checkDataSet(ds);
        if (!ds.band(BandKind::Detail)) failAt(ds.line, QStringLiteral("subreport %1 has no [%1.detail]").arg(name));
    }
    if (!m_layout.main.band(BandKind::Detail) && m_layout.main.bands.empty())
        failAt(1, QStringLiteral("the layout has no bands"));
    const QSizeF page = m_layout.pageSizeMM();
    if (m_layout.margins.left() + m_layout.margins.right() >= page.width() ||
        m_layout.margins.top() + m_layout.margins.bottom() >= page.height())
        failAt(1, QStringLiteral("the margins leave no room on the page"));

    // The nodata line: one text across the printable width, a line's space above it.
    ReportBand &nd = m_layout.noDataBand;
    nd.kind = BandKind::NoData;
    nd.height = 9;
    nd.items.clear();
    if (!m_layout.noData.isEmpty()) {
        ReportItem text;
        text.kind = ItemKind::Text;
        text.text = m_layout.noData;
        text.y = 3;
        text.w = m_layout.printableWidthMM();
        text.italic = true;
        nd.items.push_back(text);
    }
}

ReportLayout Parser::parse(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Statements gathered with their line, joining indented continuation lines of sql.
    std::vector<std::pair<int, QString>> stmts;
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        const bool indented = raw.at(0).isSpace();
        if (indented && !stmts.empty()) {
            const QString prevKw = stmts.back().second.section(QLatin1Char(' '), 0, 0).toLower();
            if (prevKw == u"sql" || prevKw == u"order") {
                stmts.back().second += QLatin1Char('\n') + trimmed;
                continue;
            }
        }
        stmts.emplace_back(i + 1, trimmed);
    }
    for (const auto &[line, stmt] : stmts) {
        m_line = line;
        if (stmt.startsWith(QLatin1Char('['))) {
            if (!stmt.endsWith(QLatin1Char(']'))) fail(QStringLiteral("a section line ends with ]"));
            section(tokenize(stmt.mid(1, stmt.size() - 2)));
            continue;
        }
        const QString kw = stmt.section(QLatin1Char(' '), 0, 0).toLower();
        if (m_scope == Scope::Data && (kw == u"sql" || kw == u"order")) {
            // The query is kept verbatim: quotes and '=' belong to SQL, not to the layout syntax.
            if (kw == u"sql") {
                if (!m_ds->sql.isEmpty()) fail(QStringLiteral("the data has two sql statements"));
                QString sql = stmt.mid(3).trimmed();
                while (sql.endsWith(QLatin1Char(';'))) sql = sql.chopped(1).trimmed();
                m_ds->sql = sql;
            } else {
                m_ds->order = stmt.mid(5).trimmed();
            }
            continue;
        }
        const std::vector<Token> tokens = tokenize(stmt);
        statement(tokens);
    }
    m_line = lines.size();
    validate();
    return std::move(m_layout);
}

} // namespace

ReportLayout parseLayout(const QString &text, const QString &fileName)
{
    Parser p(fileName);
    ReportLayout layout = p.parse(text);
    layout.fileName = fileName;
    layout.name = QFileInfo(fileName).completeBaseName();
    if (layout.title.isEmpty()) layout.title = layout.name;
    return layout;
}

ReportLayout loadLayoutFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LayoutError(path, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    // Layouts are UTF-8: a file saved in another encoding is refused at its first
    // line that is not UTF-8, rather than printed with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    int line = 1;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QString decoded = utf8.decode(QByteArrayView(bytes).sliced(start, end - start));
        if (utf8.hasError())
            throw LayoutError(path, line, QStringLiteral("the file is not UTF-8 text (save it as UTF-8)"));
        start = end + 1;
        ++line;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1); // a byte-order mark
    return parseLayout(text, path);
}
