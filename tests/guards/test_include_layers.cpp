// The layers of the tree, read from the sources' #include lines.
//
// - The areas of common/ (base, value, errors, ini, platform, db, ui, report)
//   include one another without a cycle, and each area's CMakeLists.txt links
//   the library of every other area it includes (tav_<area>).
// - The core/ of an area of the program (app/<area>/core/, with the area's
//   messages and keys beside it, which join its core library) includes no
//   widget: no Qt Widgets or Print Support header, nothing of common/ui or
//   common/report, no area's forms/ or reports/.
//
// The checks run on any tree, so the tests below also prove them on small
// planted trees that break each rule.

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <functional>

namespace {

const QStringList kCommonAreas = {QStringLiteral("base"), QStringLiteral("value"),    QStringLiteral("errors"),
                                  QStringLiteral("ini"),  QStringLiteral("platform"), QStringLiteral("db"),
                                  QStringLiteral("ui"),   QStringLiteral("report")};

struct Include {
    QString file; // relative to the root
    QString name; // as written between the quotes or brackets
};

// The #include lines of the .h and .cpp files under root/folder (with the
// folder's subfolders), or of the one file root/folder names.
QList<Include> includesUnder(const QString &root, const QString &folder)
{
    static const QRegularExpression line(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                         QRegularExpression::MultilineOption);
    const QDir base(root);
    QStringList files;
    const QString path = base.filePath(folder);
    if (QFileInfo(path).isFile()) {
        files << path;
    } else {
        QDirIterator it(path, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    files.sort();
    QList<Include> out;
    for (const QString &file : files) {
        auto m = line.globalMatch(sqlscan::readText(file));
        while (m.hasNext()) out.append({base.relativeFilePath(file), m.next().captured(1)});
    }
    return out;
}

// area -> included area -> the first file that includes it.
using AreaGraph = QMap<QString, QMap<QString, QString>>;

AreaGraph commonGraph(const QString &root)
{
    AreaGraph graph;
    for (const QString &area : kCommonAreas) {
        graph[area];
        for (const Include &inc : includesUnder(root, QStringLiteral("common/") + area)) {
            const QString target = inc.name.section(u'/', 0, 0);
            if (inc.name.contains(u'/') && target != area && kCommonAreas.contains(target) &&
                !graph[area].contains(target))
                graph[area][target] = inc.file;
        }
    }
    return graph;
}

// The first cycle found, as "a -> b (file) -> a (file)"; empty when none.
QString firstCycle(const AreaGraph &graph)
{
    QMap<QString, int> state; // 0 unseen, 1 on the path, 2 done
    QStringList path;
    QString cycle;
    std::function<bool(const QString &)> visit = [&](const QString &area) {
        state[area] = 1;
        path << area;
        for (auto it = graph[area].cbegin(); it != graph[area].cend(); ++it) {
            if (state.value(it.key()) == 1) {
                QStringList steps{path.mid(path.indexOf(it.key()))};
                steps << it.key();
                QStringList described{steps.first()};
                for (int i = 1; i < steps.size(); ++i)
                    described << QStringLiteral("%1 (%2)").arg(steps[i], graph[steps[i - 1]][steps[i]]);
                cycle = described.join(QStringLiteral(" -> "));
                return true;
            }
            if (state.value(it.key()) == 0 && visit(it.key())) return true;
        }
        path.removeLast();
        state[area] = 2;
        return false;
    };
    for (auto it = graph.cbegin(); it != graph.cend(); ++it)
        if (state.value(it.key()) == 0 && visit(it.key())) break;
    return cycle;
}

// Each area's CMakeLists.txt names tav_<x> for every area x it includes.
QStringList undeclaredLibraries(const QString &root, const AreaGraph &graph)
{
    QStringList problems;
    for (auto area = graph.cbegin(); area != graph.cend(); ++area) {
        const QString cmake = sqlscan::readText(QDir(root).filePath(QStringLiteral("common/%1/CMakeLists.txt").arg(area.key())));
        for (auto used = area.value().cbegin(); used != area.value().cend(); ++used) {
            const QRegularExpression lib(QStringLiteral("\\btav_%1\\b").arg(used.key()));
            if (!lib.match(cmake).hasMatch())
                problems << QStringLiteral("common/%1 includes %2/ (%3) but its CMakeLists.txt does not link tav_%2")
                                    .arg(area.key(), used.key(), used.value());
        }
    }
    return problems;
}

// The header names of a Qt module (QWidget, qwidget.h ...), from Qt's include folder.
QSet<QString> qtModuleHeaders(const QString &module)
{
    const QDir dir(QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath)).filePath(module));
    const QStringList names = dir.entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// The widget includes of the areas' core libraries under root/app.
QStringList widgetIncludesInCores(const QString &root, const QSet<QString> &widgetHeaders)
{
    static const QRegularExpression forbidden(
            QStringLiteral(R"(^(QtWidgets/|QtPrintSupport/|ui/|report/|[A-Za-z_]+/(forms|reports)/))"));
    QStringList problems;
    const QDir app(QDir(root).filePath(QStringLiteral("app")));
    for (const QString &area : app.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QList<Include> includes = includesUnder(root, QStringLiteral("app/%1/core").arg(area));
        for (const char *rootFile : {"messages.h", "messages.cpp", "keys.h"})
            if (app.exists(area + u'/' + QLatin1String(rootFile)))
                includes += includesUnder(root, QStringLiteral("app/%1/%2").arg(area, QLatin1String(rootFile)));
        for (const Include &inc : includes)
            if (widgetHeaders.contains(inc.name) || forbidden.match(inc.name).hasMatch())
                problems << QStringLiteral("%1 includes %2").arg(inc.file, inc.name);
    }
    return problems;
}

QSet<QString> widgetHeaders()
{
    return qtModuleHeaders(QStringLiteral("QtWidgets")) + qtModuleHeaders(QStringLiteral("QtPrintSupport"));
}

class IncludeLayersTest : public PlantedTreeTest {};

TEST_F(IncludeLayersTest, CommonAreasIncludeEachOtherWithoutACycle)
{
    const QString cycle = firstCycle(commonGraph(sourceDir()));
    EXPECT_TRUE(cycle.isEmpty()) << "include cycle between common/ areas: " << cycle.toStdString();
}

TEST_F(IncludeLayersTest, EveryCommonLibraryLinksWhatItIncludes)
{
    const QStringList problems = undeclaredLibraries(sourceDir(), commonGraph(sourceDir()));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(IncludeLayersTest, NoCoreIncludesAWidget)
{
    const QSet<QString> widgets = widgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget"))) << "Qt Widgets headers not found";
    const QStringList problems = widgetIncludesInCores(sourceDir(), widgets);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(IncludeLayersTest, APlantedCycleAndAnUndeclaredLibraryAreFound)
{
    plant(QStringLiteral("common/value/currency.h"), QStringLiteral("#include \"base/tav_error.h\"\n"));
    plant(QStringLiteral("common/value/variant.cpp"), QStringLiteral("#include \"errors/handle_error.h\"\n"));
    plant(QStringLiteral("common/errors/handle_error.h"), QStringLiteral("  #  include <value/currency.h>\n"));
    plant(QStringLiteral("common/value/CMakeLists.txt"), QStringLiteral("tav_add_library(tav_value LIBS tav_base)\n"));
    plant(QStringLiteral("common/errors/CMakeLists.txt"),
          QStringLiteral("tav_add_library(tav_errors LIBS tav_base tav_value)\n"));
    const AreaGraph graph = commonGraph(plantedRoot());
    EXPECT_EQ(firstCycle(graph), QStringLiteral("errors -> value (common/errors/handle_error.h) -> errors "
                                                "(common/value/variant.cpp)"));
    EXPECT_EQ(undeclaredLibraries(plantedRoot(), graph),
              QStringList{QStringLiteral("common/value includes errors/ (common/value/variant.cpp) but its "
                                         "CMakeLists.txt does not link tav_errors")});

    // Without the back edge there is no cycle.
    plant(QStringLiteral("common/errors/handle_error.h"), QStringLiteral("#include \"base/tav_error.h\"\n"));
    EXPECT_EQ(firstCycle(commonGraph(plantedRoot())), QString());
}

TEST_F(IncludeLayersTest, APlantedWidgetInACoreIsFound)
{
    plant(QStringLiteral("app/stock/core/StockLevels.cpp"),
          QStringLiteral("#include \"stock/core/StockLevels.h\"\n#include <QLineEdit>\n#include <QString>\n"));
    plant(QStringLiteral("app/stock/core/StockLevels.h"), QStringLiteral("#include \"stock/forms/StockForm.h\"\n"));
    plant(QStringLiteral("app/stock/messages.cpp"), QStringLiteral("#include \"ui/msg.h\"\n"));
    plant(QStringLiteral("app/stock/forms/StockForm.cpp"), QStringLiteral("#include <QDialog>\n"));
    plant(QStringLiteral("app/shell/core/Printing.cpp"), QStringLiteral("#include <QtPrintSupport/QPrinter>\n"));
    EXPECT_EQ(widgetIncludesInCores(plantedRoot(), widgetHeaders()),
              (QStringList{QStringLiteral("app/shell/core/Printing.cpp includes QtPrintSupport/QPrinter"),
                           QStringLiteral("app/stock/core/StockLevels.cpp includes QLineEdit"),
                           QStringLiteral("app/stock/core/StockLevels.h includes stock/forms/StockForm.h"),
                           QStringLiteral("app/stock/messages.cpp includes ui/msg.h")}));
}

} // namespace
