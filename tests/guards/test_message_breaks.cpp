// A message's lines break with a bare line feed: no text of the main program
// (its message tables, the messages its procedures build, the step texts a
// refusal quotes) holds a carriage return. A "\r\n" shows as a stray box or an
// extra blank line in the message box and makes the texts differ from the
// same message written elsewhere.
//
// The scan reads every string literal of the .h and .cpp files under app/
// and common/errors, outside comments.

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// "file:line: literal" for every string literal under root/folders that holds \r.
QStringList carriageReturns(const QString &root, const QStringList &folders)
{
    // A comment or a literal, whichever comes first; only literals are looked at.
    static const QRegularExpression piece(
            QStringLiteral(R"re(//[^\n]*|/\*.*?\*/|'(?:[^'\\\n]|\\.)*'|"((?:[^"\\\n]|\\.)*)")re"),
            QRegularExpression::DotMatchesEverythingOption);
    const QDir base(root);
    QStringList problems;
    for (const QString &folder : folders) {
        QStringList files;
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        files.sort();
        for (const QString &file : files) {
            const QString text = sqlscan::readText(file);
            auto m = piece.globalMatch(text);
            while (m.hasNext()) {
                const QRegularExpressionMatch found = m.next();
                const QString literal = found.captured(1);
                if (!found.captured(0).startsWith(u'"') || !literal.contains(QStringLiteral("\\r"))) continue;
                const int line = int(text.left(found.capturedStart(0)).count(u'\n')) + 1;
                problems << QStringLiteral("%1:%2: \"%3\"").arg(base.relativeFilePath(file)).arg(line).arg(literal);
            }
        }
    }
    return problems;
}

const QStringList kFolders = {QStringLiteral("app"), QStringLiteral("common/errors")};

class MessageBreaksTest : public PlantedTreeTest {};

TEST_F(MessageBreaksTest, NoMessageTextHoldsACarriageReturn)
{
    const QStringList problems = carriageReturns(sourceDir(), kFolders);
    EXPECT_TRUE(problems.isEmpty()) << "break lines with \\n alone:\n" << problems.join(u'\n').toStdString();
}

TEST_F(MessageBreaksTest, APlantedCarriageReturnIsFoundAndCommentsAreNot)
{
    plant(QStringLiteral("app/sales_orders/messages.cpp"),
          QStringLiteral("// Lines were once joined by \"\\r\\n\".\n"
                         "MsgRequest a() { return {QStringLiteral(\"Title\"), QStringLiteral(\"One\\n\\nTwo\")}; }\n"
                         "MsgRequest b()\n{\n    return {QStringLiteral(\"T\"), QStringLiteral(\"One\\r\\n\\\"Two\\\"\")};\n}\n"
                         "/* \"\\r\" */ const char c = '\\r';\n"));
    plant(QStringLiteral("app/stock/core/Steps.cpp"), QStringLiteral("const QString kBreak = QStringLiteral(\"\\r\\n\");\n"));
    plant(QStringLiteral("dbutility/core/Export.cpp"), QStringLiteral("out += QStringLiteral(\"\\r\\n\");\n"));
    EXPECT_EQ(carriageReturns(plantedRoot(), kFolders),
              (QStringList{QStringLiteral("app/sales_orders/messages.cpp:5: \"One\\r\\n\\\"Two\\\"\""),
                           QStringLiteral("app/stock/core/Steps.cpp:1: \"\\r\\n\"")}));
}

} // namespace
