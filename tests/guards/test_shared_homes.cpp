// One home for each thing every window does, and no copy beside it:
//  - the hourglass is common/ui/WaitCursor.h: no other code sets or restores
//    the override cursor (a raw pair is left up by a throw between them) and
//    no other class is named WaitCursor;
//  - a window taking drops names its boxes to takeDropsOn and is brought
//    forward by bringWindowForward (common/ui/WindowDrops.h): no window's
//    code (app/, dbutility/, config/) sets a control's acceptance of drops or
//    activates an MDI sub-window by hand.
//
// The scan reads the code of every .h and .cpp file, comments and literals
// blanked (sqlscan::codeOnly).

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include <QDir>
#include <QRegularExpression>

namespace {

struct HomeRule {
    QString what;                // the copy found, as the failure names it
    QRegularExpression pattern;  // its mark in the code
    QStringList folders;         // where it is looked for
    QString home;                // the one file allowed to hold it (none when empty)
};

const QStringList kWindowFolders = {QStringLiteral("app"), QStringLiteral("dbutility"), QStringLiteral("config")};
const QStringList kAllFolders = {QStringLiteral("app"), QStringLiteral("common"), QStringLiteral("dbutility"),
                                 QStringLiteral("config")};

const std::vector<HomeRule> &homeRules()
{
    static const std::vector<HomeRule> rules = {
            {QStringLiteral("an override cursor set or restored outside WaitCursor"),
             QRegularExpression(QStringLiteral(R"(\b(set|restore)OverrideCursor\s*\()")), kAllFolders,
             QStringLiteral("common/ui/WaitCursor.h")},
            {QStringLiteral("a second class named WaitCursor"),
             QRegularExpression(QStringLiteral(R"(\b(class|struct)\s+WaitCursor\b)")), kAllFolders,
             QStringLiteral("common/ui/WaitCursor.h")},
            {QStringLiteral("a window's own drop defence (name its boxes to takeDropsOn)"),
             QRegularExpression(QStringLiteral(R"(\bsetAcceptDrops\s*\()")), kWindowFolders, QString()},
            {QStringLiteral("a Select Item picture button made by hand (makeSelectItemPictureButton)"),
             QRegularExpression(QStringLiteral(R"(\bstandardIcon\s*\(\s*QStyle::SP_FileDialogContentsView\b)")),
             kAllFolders, QStringLiteral("common/ui/Controls.cpp")},
            {QStringLiteral("a window brought forward by hand (bringWindowForward)"),
             QRegularExpression(QStringLiteral(R"(\bsetActiveSubWindow\s*\()")), kWindowFolders, QString()},
    };
    return rules;
}

// "file:line: what" for every copy under root.
QStringList copiesOutsideTheirHome(const QString &root)
{
    const QDir base(root);
    QStringList found;
    for (const HomeRule &rule : homeRules()) {
        for (const QString &relative : sqlscan::sourceFiles(root, rule.folders)) {
            if (relative == rule.home) continue;
            const QString code = sqlscan::codeOnly(sqlscan::readText(base.filePath(relative)));
            auto m = rule.pattern.globalMatch(code);
            while (m.hasNext()) {
                const int line = int(code.left(m.next().capturedStart(0)).count(u'\n')) + 1;
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(rule.what);
            }
        }
    }
    return found;
}

class SharedHomesTest : public PlantedTreeTest {};

TEST_F(SharedHomesTest, NoWindowKeepsItsOwnHourglassDropDefenceOrBringForward)
{
    const QStringList found = copiesOutsideTheirHome(sourceDir());
    EXPECT_TRUE(found.isEmpty()) << "use the shared piece in common/ui:\n" << found.join(u'\n').toStdString();
}

TEST_F(SharedHomesTest, PlantedCopiesAreFoundAndTheHomesAndCommentsAreNot)
{
    plant(QStringLiteral("common/ui/WaitCursor.h"),
          QStringLiteral("class WaitCursor {\n    void on() { QApplication::setOverrideCursor(Qt::WaitCursor); }\n};\n"));
    plant(QStringLiteral("common/ui/WindowDrops.cpp"),
          QStringLiteral("void f(QWidget *w, QMdiSubWindow *s) { w->setAcceptDrops(true); "
                         "s->mdiArea()->setActiveSubWindow(s); }\n"));
    plant(QStringLiteral("app/stock/forms/Mark.cpp"),
          QStringLiteral("// QApplication::setOverrideCursor was used here once.\n"
                         "struct WaitCursor {\n"
                         "    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }\n"
                         "};\n"));
    plant(QStringLiteral("dbutility/forms/Copy.cpp"),
          QStringLiteral("void g()\n{\n    QApplication::restoreOverrideCursor();\n}\n"));
    plant(QStringLiteral("app/cashbook/forms/Book.cpp"),
          QStringLiteral("void h(QLineEdit *debit)\n{\n    debit->setAcceptDrops(false);\n"
                         "    const char *s = \"setActiveSubWindow(\";\n}\n"));
    plant(QStringLiteral("app/ledger/forms/Pick.cpp"),
          QStringLiteral("void p(QToolButton *b) { b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView)); }\n"));
    plant(QStringLiteral("config/forms/Pane.cpp"),
          QStringLiteral("void k(QMdiSubWindow *sub) { sub->mdiArea()->setActiveSubWindow(sub); }\n"));
    EXPECT_EQ(copiesOutsideTheirHome(plantedRoot()),
              (QStringList{
                      QStringLiteral("app/stock/forms/Mark.cpp:3: an override cursor set or restored outside "
                                     "WaitCursor"),
                      QStringLiteral("dbutility/forms/Copy.cpp:3: an override cursor set or restored outside "
                                     "WaitCursor"),
                      QStringLiteral("app/stock/forms/Mark.cpp:2: a second class named WaitCursor"),
                      QStringLiteral("app/cashbook/forms/Book.cpp:3: a window's own drop defence (name its boxes "
                                     "to takeDropsOn)"),
                      QStringLiteral("app/ledger/forms/Pick.cpp:1: a Select Item picture button made by hand "
                                     "(makeSelectItemPictureButton)"),
                      QStringLiteral("config/forms/Pane.cpp:1: a window brought forward by hand "
                                     "(bringWindowForward)"),
              }));
}

} // namespace
