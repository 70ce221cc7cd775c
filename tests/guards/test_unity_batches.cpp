// The program's libraries are compiled in unity batches (cmake/TavTargets.cmake):
// up to TAV_UNITY_BATCH_SIZE sources included into one translation unit, with no
// namespace of their own around each. Two file-local functions of one name (a
// `static` function, or one in an anonymous namespace) in two sources of one
// batch then share that unit: with the same parameters the build fails, with
// different ones they overload each other silently, and a call in one source
// may pick the other source's helper. No two sources of a batch define a
// file-local function of the same name.
//
// The batches are read from the build itself: CMake writes each one as a file
// (<target>.dir/Unity/unity_<n>_cxx.cxx) that includes its sources, in the
// order and grouping it compiles them, so the guard groups exactly as the
// build does (the sources of cmake/unity_alone.txt, compiled alone, are in
// none). The tests' own sources are batched differently (each in a namespace
// of its own, cmake/tav_test_batch.cmake) and are not looked at here.

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The name of the function a declaration before a `{` at namespace scope
// defines, with whether it is `static`; no name when it defines none (a class,
// a variable's braced initialiser, a qualified name: a member or a function of a
// named namespace, defined elsewhere than here).
struct DefinedFunction {
    QString name;
    bool isStatic = false;
};

std::optional<DefinedFunction> functionDefinedBy(QString head)
{
    head = head.trimmed();
    static const QRegularExpression templatePrefix(QStringLiteral(R"(^template\s*<)"));
    if (templatePrefix.match(head).hasMatch()) {
        // Drops the template's parameter list (its angle brackets balanced).
        int depth = 0;
        qsizetype k = head.indexOf(u'<');
        for (; k < head.size(); ++k) {
            if (head[k] == u'<') ++depth;
            if (head[k] == u'>' && --depth == 0) break;
        }
        head = head.mid(k + 1).trimmed();
    }
    static const QRegularExpression typeKey(QStringLiteral(R"(^(class|struct|union|enum)\b)"));
    if (typeKey.match(head).hasMatch() || !head.contains(u')')) return std::nullopt;

    static const QSet<QString> notNames = {QStringLiteral("decltype"), QStringLiteral("alignas"),
                                           QStringLiteral("__attribute__"), QStringLiteral("noexcept"),
                                           QStringLiteral("requires"), QStringLiteral("sizeof")};
    static const QRegularExpression macroName(QStringLiteral(R"(^[A-Z][A-Z0-9_]+$)"));
    int angle = 0;
    for (qsizetype k = 0; k < head.size(); ++k) {
        const QChar c = head[k];
        if (c == u'<') ++angle;
        if (c == u'>' && !(k > 0 && head[k - 1] == u'-') && angle > 0) --angle;
        if (c == u'=' && angle == 0) return std::nullopt; // a variable with its initialiser
        if (c != u'(' || angle != 0) continue;
        qsizetype e = k;
        while (e > 0 && head[e - 1].isSpace()) --e;
        qsizetype b = e;
        while (b > 0 && isIdentifierChar(head[b - 1])) --b;
        const QString name = head.mid(b, e - b);
        // The matching parenthesis, for a name that is none.
        qsizetype close = k;
        for (int depth = 0; close < head.size(); ++close) {
            if (head[close] == u'(') ++depth;
            if (head[close] == u')' && --depth == 0) break;
        }
        if (name.isEmpty() || name.at(0).isDigit() || notNames.contains(name) || macroName.match(name).hasMatch()) {
            k = close;
            continue;
        }
        if (head.left(b).trimmed().endsWith(QStringLiteral("::"))) return std::nullopt;
        if (head.left(b).trimmed().endsWith(QStringLiteral("operator"))) return std::nullopt;
        // After the parameters only qualifiers may follow (a constructor's
        // initialisers follow a qualified name, left out above).
        static const QRegularExpression tail(
                QStringLiteral(R"(^\s*((const|noexcept|override|final|mutable|volatile|&&|&)\s*|noexcept\s*\(.*\)\s*|->.*|requires.*)*$)"));
        if (!tail.match(head.mid(close + 1)).hasMatch()) return std::nullopt;
        static const QRegularExpression staticWord(QStringLiteral(R"(\bstatic\b)"));
        return DefinedFunction{name, staticWord.match(head.left(b)).hasMatch()};
    }
    return std::nullopt;
}

// A function a source defines at namespace scope: its name, the named
// namespaces around it ("" at the outermost; anonymous ones add none) and
// whether it is file-local (`static`, or in an anonymous namespace).
struct FunctionDefinition {
    QString name;
    QString space;
    bool fileLocal = false;
};

// The functions a source defines at namespace scope (at any depth of namespaces).
QList<FunctionDefinition> definedFunctions(const QString &text)
{
    enum class Scope { Namespace, Anonymous, Function, Other };
    const QString code = sqlscan::codeOnly(text);
    QList<Scope> scopes;
    QStringList spaceNames; // per scope: a named namespace's name, else ""
    QList<bool> inParens; // a brace opened inside parentheses (a default argument `= {}`)
    QString head;         // the declaration read since the last ; { or } at this level
    int parens = 0;
    QList<FunctionDefinition> found;
    auto atNamespaceScope = [&] {
        for (Scope s : scopes)
            if (s != Scope::Namespace && s != Scope::Anonymous) return false;
        return true;
    };
    static const QRegularExpression anonymous(QStringLiteral(R"((^|\s)(inline\s+)?namespace\s*$)"));
    static const QRegularExpression named(QStringLiteral(R"((^|\s)namespace\s+([\w:]+)\s*$)"));
    static const QRegularExpression linkage(QStringLiteral(R"((^|\s)extern\s*"\s*"\s*$)"));
    for (const QChar c : code) {
        if (c == u'(') ++parens;
        if (c == u')') parens = std::max(0, parens - 1);
        if (c == u'{') {
            if (parens > 0) {
                scopes.append(Scope::Other);
                spaceNames.append(QString());
                inParens.append(true);
                head += c;
                continue;
            }
            Scope kind = Scope::Other;
            QString spaceName;
            if (atNamespaceScope()) {
                if (anonymous.match(head).hasMatch()) {
                    kind = Scope::Anonymous;
                } else if (const QRegularExpressionMatch n = named.match(head); n.hasMatch()) {
                    kind = Scope::Namespace;
                    spaceName = n.captured(2);
                } else if (linkage.match(head).hasMatch()) {
                    kind = Scope::Namespace;
                } else if (const std::optional<DefinedFunction> f = functionDefinedBy(head)) {
                    kind = Scope::Function;
                    QStringList space = spaceNames;
                    space.removeAll(QString());
                    found.append({f->name, space.join(QStringLiteral("::")), f->isStatic || scopes.contains(Scope::Anonymous)});
                }
            }
            scopes.append(kind);
            spaceNames.append(spaceName);
            inParens.append(false);
            head.clear();
        } else if (c == u'}') {
            if (scopes.isEmpty()) continue;
            scopes.removeLast();
            spaceNames.removeLast();
            const bool wasInParens = inParens.takeLast();
            if (wasInParens)
                head += c;
            else
                head.clear();
        } else if (c == u';' && parens == 0) {
            head.clear();
        } else {
            head += c;
        }
    }
    return found;
}

struct UnityBatch {
    QString file;        // the batch's file, relative to the build folder
    QStringList sources; // the sources it includes, in order
};

// Every unity batch of the build under buildRoot.
QList<UnityBatch> unityBatchesOf(const QString &buildRoot)
{
    static const QRegularExpression batchName(QStringLiteral(R"(/Unity/unity_\d+_cxx\.cxx$)"));
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList files;
    QDirIterator it(buildRoot, {QStringLiteral("unity_*_cxx.cxx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (batchName.match(f).hasMatch()) files << f;
    }
    files.sort();
    QList<UnityBatch> batches;
    for (const QString &f : files) {
        UnityBatch b{QDir(buildRoot).relativeFilePath(f), {}};
        auto m = include.globalMatch(sqlscan::readText(f));
        while (m.hasNext()) b.sources << m.next().captured(1);
        batches.append(b);
    }
    return batches;
}

// "batch: name in a.cpp, b.cpp" for every name of a file-local function that
// two sources of one batch define, and "batch: name file-local in a.cpp and
// program-wide in b.cpp" for a file-local function of one source and a
// function of the program (not file-local) of another source, in the same
// namespace, of one name: in the batch they overload each other too.
QStringList sharedFileLocalNames(const QList<UnityBatch> &batches, const QString &sourceRoot)
{
    QStringList found;
    const QDir root(sourceRoot);
    for (const UnityBatch &b : batches) {
        QMap<QString, QStringList> fileLocalIn;                       // name -> sources
        QMap<QString, QList<std::pair<QString, QString>>> localSpaces; // name -> (source, namespace) of file-local ones
        QList<std::pair<QString, FunctionDefinition>> programWide;     // (source, definition)
        for (const QString &src : b.sources) {
            const QString file = root.relativeFilePath(src);
            QSet<QString> localHere;
            for (const FunctionDefinition &f : definedFunctions(sqlscan::readText(src))) {
                if (!f.fileLocal) {
                    programWide.append({file, f});
                    continue;
                }
                localSpaces[f.name].append({file, f.space});
                if (!localHere.contains(f.name)) fileLocalIn[f.name] << file;
                localHere.insert(f.name);
            }
        }
        for (auto it = fileLocalIn.constBegin(); it != fileLocalIn.constEnd(); ++it)
            if (it.value().size() > 1)
                found << QStringLiteral("%1: %2 in %3").arg(b.file, it.key(), it.value().join(QStringLiteral(", ")));
        QSet<QString> reported;
        for (const auto &[file, f] : programWide)
            for (const auto &[localFile, space] : localSpaces.value(f.name)) {
                if (localFile == file || space != f.space) continue;
                const QString name = f.space.isEmpty() ? f.name : f.space + QStringLiteral("::") + f.name;
                const QString line = QStringLiteral("%1: %2 file-local in %3 and program-wide in %4").arg(b.file, name, localFile, file);
                if (!reported.contains(line)) found << line;
                reported.insert(line);
            }
    }
    return found;
}

class UnityBatchesTest : public PlantedTreeTest {
protected:
    // A planted build: one batch file including the planted sources.
    void plantBatch(const QString &file, const QStringList &sources)
    {
        QString text = QStringLiteral("/* generated by CMake */\n\n");
        for (const QString &s : sources) text += QStringLiteral("#include \"%1\"\n").arg(plantedRoot() + u'/' + s);
        plant(QStringLiteral("build/") + file, text);
    }
    QStringList plantedFindings()
    {
        return sharedFileLocalNames(unityBatchesOf(plantedRoot() + QStringLiteral("/build")), plantedRoot());
    }
};

} // namespace

TEST_F(UnityBatchesTest, NoTwoSourcesOfABatchDefineAFileLocalFunctionOfOneName)
{
    const QList<UnityBatch> batches = unityBatchesOf(QStringLiteral(TAV_BINARY_DIR));
#ifdef TAV_UNITY_BUILD_ON
    // A unity build writes its batches at configure time: none found means the guard reads the wrong place.
    ASSERT_FALSE(batches.isEmpty()) << "no unity batch under " TAV_BINARY_DIR;
#endif
    const QStringList found = sharedFileLocalNames(batches, QStringLiteral(TAV_SOURCE_DIR));
    EXPECT_TRUE(found.isEmpty()) << "file-local functions of one name in one unity batch (rename one of them):\n"
                                 << found.join(u'\n').toStdString();
}

TEST_F(UnityBatchesTest, APlantedPairInOneBatchIsFound)
{
    plant(QStringLiteral("a/one.cpp"), QStringLiteral("#include <QString>\n"
                                                      "namespace {\n"
                                                      "QString label(int n) { return QString::number(n); }\n"
                                                      "} // namespace\n"
                                                      "QString one() { return label(1); }\n"));
    plant(QStringLiteral("a/two.cpp"), QStringLiteral("// static QString label(double) in a comment is none\n"
                                                      "static QString label(const QString &s, const Opts &o = {})\n"
                                                      "{\n    return s + \"{\";\n}\n"
                                                      "QString two() { return label(QString()); }\n"));
    plant(QStringLiteral("a/three.cpp"), QStringLiteral("namespace tav { namespace {\n"
                                                        "template <typename T> std::function<void(T)> label(T) { return {}; }\n"
                                                        "} }\n"));
    plantBatch(QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx"),
               {QStringLiteral("a/one.cpp"), QStringLiteral("a/two.cpp"), QStringLiteral("a/three.cpp")});
    EXPECT_EQ(plantedFindings(),
              QStringList{QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx: label in a/one.cpp, a/two.cpp, a/three.cpp")});
}

TEST_F(UnityBatchesTest, AFileLocalHelperAndAProgramFunctionOfOneNameInOneBatchAreFound)
{
    plant(QStringLiteral("a/one.cpp"), QStringLiteral("static QString label(int n) { return QString::number(n); }\n"
                                                      "QString one() { return label(1); }\n"));
    plant(QStringLiteral("a/two.cpp"), QStringLiteral("QString label(const QString &s) { return s; }\n"));
    plant(QStringLiteral("a/three.cpp"), QStringLiteral("namespace tav {\nnamespace {\nint count(int n) { return n; }\n}\n}\n"));
    plant(QStringLiteral("a/four.cpp"), QStringLiteral("namespace tav {\nint count(double d) { return int(d); }\n}\n"
                                                       // The same name in another namespace is another function.
                                                       "namespace other { QString label(double) { return {}; } }\n"));
    plantBatch(QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx"), {QStringLiteral("a/one.cpp"), QStringLiteral("a/two.cpp"),
                                                                 QStringLiteral("a/three.cpp"), QStringLiteral("a/four.cpp")});
    EXPECT_EQ(plantedFindings(),
              (QStringList{QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx: label file-local in a/one.cpp and program-wide in a/two.cpp"),
                           QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx: tav::count file-local in a/three.cpp and program-wide in a/four.cpp")}));
}

TEST_F(UnityBatchesTest, NamesThatAreNotFileLocalFunctionsOfOneBatchAreLeftAlone)
{
    // Each row: a second source beside one that defines the file-local `label(int)`.
    struct Case {
        const char *what;
        const char *text;
    };
    const Case cases[] = {
            {"a member function", "QString Form::label(int n) const { return {}; }\n"},
            {"a static member declared in its class", "struct Form { static QString label(int) { return {}; } };\n"},
            {"a function of a named namespace", "namespace tav { QString label(double) { return {}; } }\n"},
            {"a function of the program in another namespace", "namespace tav { QString label(const QString &s) { return s; } }\n"},
            {"a declaration only", "namespace { QString label(double); }\n"},
            {"a variable", "namespace { const QString label = makeLabel(1); }\nstatic int label2{3};\n"},
            {"a lambda", "namespace { const auto label = [](int) { return 1; }; }\n"},
            {"a local call in a body", "void f() { static int n = label(2); { label(3); } }\n"},
            {"a string", "const char *t = \"static QString label(int) {\";\n"},
    };
    plant(QStringLiteral("a/one.cpp"), QStringLiteral("static QString label(int n) { return QString::number(n); }\n"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plant(QStringLiteral("a/two.cpp"), QString::fromUtf8(c.text));
        plantBatch(QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx"), {QStringLiteral("a/one.cpp"), QStringLiteral("a/two.cpp")});
        EXPECT_EQ(plantedFindings(), QStringList());
    }
    // The same file-local name in two batches: each is its own translation unit.
    plant(QStringLiteral("a/two.cpp"), QStringLiteral("namespace { QString label(double) { return {}; } }\n"));
    plantBatch(QStringLiteral("lib.dir/Unity/unity_0_cxx.cxx"), {QStringLiteral("a/one.cpp")});
    plantBatch(QStringLiteral("lib.dir/Unity/unity_1_cxx.cxx"), {QStringLiteral("a/two.cpp")});
    EXPECT_EQ(plantedFindings(), QStringList());
}
