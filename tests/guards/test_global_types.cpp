// One name, one type: a class or struct defined outside every namespace is
// defined by one file only among the sources linked into one program. Two
// different types under one global name linked into the same program break
// the one-definition rule: the linker keeps one set of inline members and
// type information for both, and the program misbehaves without a word.
//
// The programs and the source folders linked into each:
//   Tav32         app/ and common/
//   TavDBUtility  dbutility/ and common/
//   TavConfig     config/ and common/
//
// The scan reads the .h and .cpp files without comments, string literals and
// preprocessor lines, follows the braces, and takes a definition at the
// outermost level: [template <...>] class|struct|union [MACRO] Name [final]
// [: bases] {. Types inside a namespace (the anonymous one included), inside
// a class or a function, enums and forward declarations are not counted.

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

struct Program {
    QString name;
    QStringList folders;
};

const QList<Program> kPrograms = {
        {QStringLiteral("Tav32"), {QStringLiteral("app"), QStringLiteral("common")}},
        {QStringLiteral("TavDBUtility"), {QStringLiteral("dbutility"), QStringLiteral("common")}},
        {QStringLiteral("TavConfig"), {QStringLiteral("config"), QStringLiteral("common")}},
};

// The names of the types a file defines outside every namespace, class and function.
QStringList globalTypes(const QString &text)
{
    static const QRegularExpression token(QStringLiteral(R"([A-Za-z_][A-Za-z0-9_]*|::|\S)"));
    QStringList names;
    QStringList statement;   // the tokens since the last ; { or } at this level
    QList<bool> transparent; // per open brace: true for a namespace-less extern "C" block
    int depth = 0;           // open braces that are not transparent
    auto typeName = [](const QStringList &s) -> QString {
        qsizetype i = 0;
        if (i < s.size() && s[i] == u"template") { // skip the balanced <...>
            int angle = 0;
            for (++i; i < s.size(); ++i) {
                if (s[i] == u"<") ++angle;
                if (s[i] == u">" && --angle == 0) {
                    ++i;
                    break;
                }
            }
        }
        for (; i < s.size(); ++i) {
            if (s[i] == u"(" || s[i] == u"=" || s[i] == u"<") return {};
            if (s[i] == u"class" || s[i] == u"struct" || s[i] == u"union") {
                if (i > 0 && s[i - 1] == u"enum") return {};
                QString name;
                for (++i; i < s.size() && s[i] != u":"; ++i) {
                    if (s[i] == u"final") continue;
                    if (!(s[i][0].isLetter() || s[i][0] == u'_')) return {}; // a pointer, a specialisation ...
                    name = s[i];
                }
                return name;
            }
        }
        return {};
    };
    auto m = token.globalMatch(sqlscan::codeOnly(text));
    while (m.hasNext()) {
        const QString t = m.next().captured(0);
        if (t == u"{") {
            const bool isNamespace = statement.contains(QStringLiteral("namespace"));
            // extern "C" { (the literal's quotes are what codeOnly leaves of it)
            const bool isExternC = statement == QStringList{QStringLiteral("extern"), QStringLiteral("\""), QStringLiteral("\"")};
            if (depth == 0 && !isNamespace && !isExternC) {
                const QString name = typeName(statement);
                if (!name.isEmpty()) names << name;
            }
            transparent << isExternC;
            if (!isExternC) ++depth;
            statement.clear();
        } else if (t == u"}") {
            if (!transparent.isEmpty() && !transparent.takeLast()) --depth;
            statement.clear();
        } else if (t == u";") {
            statement.clear();
        } else {
            statement << t;
        }
    }
    return names;
}

// The global types defined by more than one file of one program under root:
// "Name: file, file (Program)", sorted.
QStringList typesDefinedTwice(const QString &root)
{
    const QDir base(root);
    QMap<QString, QStringList> definedIn; // "folder" -> sorted files of the folder that define each name
    QMap<QString, QMap<QString, QStringList>> byFolder;
    QSet<QString> folders;
    for (const Program &p : kPrograms)
        for (const QString &f : p.folders) folders << f;
    for (const QString &folder : folders) {
        QStringList files;
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        files.sort();
        for (const QString &file : files)
            for (const QString &name : globalTypes(sqlscan::readText(file)))
                byFolder[folder][name] << base.relativeFilePath(file);
    }
    QSet<QString> seen;
    QStringList problems;
    for (const Program &p : kPrograms) {
        QMap<QString, QStringList> names;
        for (const QString &folder : p.folders)
            for (auto it = byFolder[folder].cbegin(); it != byFolder[folder].cend(); ++it) names[it.key()] += it.value();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QStringList files = it.value();
            files.removeDuplicates();
            files.sort();
            if (files.size() < 2) continue;
            const QString where = it.key() + QStringLiteral(": ") + files.join(QStringLiteral(", "));
            if (seen.contains(where)) continue;
            seen << where;
            problems << where + QStringLiteral(" (") + p.name + u')';
        }
    }
    problems.sort();
    return problems;
}

class GlobalTypesTest : public PlantedTreeTest {};

TEST_F(GlobalTypesTest, NoTwoFilesOfAProgramDefineOneGlobalType)
{
    const QStringList problems = typesDefinedTwice(sourceDir());
    EXPECT_TRUE(problems.isEmpty()) << "one global name, two types:\n" << problems.join(u'\n').toStdString();
}

TEST_F(GlobalTypesTest, DefinitionsAtTheOutermostLevelAreTheOnesTaken)
{
    const struct {
        const char *code;
        QStringList names;
    } cases[] = {
            {"struct Request {\n    int a;\n};\n", {QStringLiteral("Request")}},
            {"class Form final : public QWidget, private Base<int> {\n};\n", {QStringLiteral("Form")}},
            {"class TAV_EXPORT Reader {};\nstruct Pair { int a; } pair;\n",
             {QStringLiteral("Reader"), QStringLiteral("Pair")}},
            {"template <class T, typename U = struct Tag>\nstruct Box {\n    T t;\n};\n", {QStringLiteral("Box")}},
            {"extern \"C\" {\nstruct Handle { void *p; };\n}\n", {QStringLiteral("Handle")}},
            // Not taken: in a namespace (named or not), nested, in a function, an
            // enum, a forward declaration, a specialisation, a function returning one.
            {"namespace tav {\nstruct Request {};\n}\nnamespace {\nclass Form {};\n}\n", {}},
            {"namespace a::b {\nstruct Request {};\n}\n", {}},
            {"class Outer {\n    struct Inner { int x; };\n    class Other {};\n};\n", {QStringLiteral("Outer")}},
            {"void f()\n{\n    struct Local { int x; };\n}\n", {}},
            {"enum class Kind { A, B };\nenum struct Side { Left };\n", {}},
            {"class Request;\nstruct Result;\nfriend class Form;\n", {}},
            {"template <>\nstruct std::hash<Key> {\n};\n", {}},
            {"struct Node *first(struct Node *n) { return n; }\n", {}},
            // Comments, strings and preprocessor lines hide nothing and invent nothing.
            {"// struct Commented {};\n/* class Block {}; */\nconst char *s = \"struct Quoted {\";\n"
             "#define MAKE struct Macro {\nconst char *r = R\"x(class Raw { )x\";\nstruct Real {};\n",
             {QStringLiteral("Real")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(globalTypes(QString::fromUtf8(c.code)), c.names) << c.code;
}

TEST_F(GlobalTypesTest, APlantedTypeOfTwoAreasIsFoundPerProgram)
{
    plant(QStringLiteral("app/cashbook/forms/Request.h"), QStringLiteral("struct Request {\n    int a;\n};\n"));
    plant(QStringLiteral("app/purchasing/core/Header.h"),
          QStringLiteral("struct Request {\n    QString b;\n};\nnamespace purchasing {\nstruct Line {};\n}\n"));
    plant(QStringLiteral("app/stock/core/Line.h"), QStringLiteral("struct Line {};\n"));
    plant(QStringLiteral("common/db/Connection.h"), QStringLiteral("class Connection {};\n"));
    plant(QStringLiteral("dbutility/Connection.cpp"), QStringLiteral("class Connection {\n};\n"));
    // Two programs may each have their own main window: they are never linked together.
    plant(QStringLiteral("dbutility/MainWindow.h"), QStringLiteral("class MainWindow {};\n"));
    plant(QStringLiteral("config/MainWindow.h"), QStringLiteral("class MainWindow {};\n"));
    EXPECT_EQ(typesDefinedTwice(plantedRoot()),
              (QStringList{QStringLiteral("Connection: common/db/Connection.h, dbutility/Connection.cpp (TavDBUtility)"),
                           QStringLiteral("Request: app/cashbook/forms/Request.h, app/purchasing/core/Header.h (Tav32)")}));
}

} // namespace
