// F1 in each of the utility's windows opens the help about that window: the
// heading of the section shown holds the window's own caption. The windows are
// opened as the utility opens them, their captions read from the built windows,
// and F1 pressed in each through the utility's own key.

#include "forms/DatabaseForm.h"
#include "forms/TableModification.h"
#include "forms/TableView.h"
#include "forms/TavDBTableStructure.h"
#include "forms/TavUtilsMainMenu.h"
#include "core/UtilityState.h"
#include "db/database.h"
#include "tav_test.h"
#include "ui/HelpWindow.h"
#include "ui/testing/help_heading.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <functional>

namespace {

class UtilityHelpByWindowTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        path = tempPath(QStringLiteral("db.MDB"));
        templatePath = tempPath(QStringLiteral("template.MDB"));
        OpenOptions o;
        o.create = true;
        for (const QString &file : {path, templatePath})
            Database::open(file, o)->executeScript(
                    QStringLiteral("CREATE TABLE Parts (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(10));"));
        openUtilityDatabase(path);
    }
    void TearDown() override
    {
        delete HelpWindow::current();
        for (QWidget *w : opened)
            if (w) w->hide();
        TableView::closeAll();
        QApplication::processEvents();
        closeUtilityDatabase();
        // The main menu is the run's one window of its kind (the start-up shows
        // it again): hidden above, never deleted.
        for (const QPointer<QWidget> &w : opened)
            if (!dynamic_cast<TavUtilsMainMenu *>(w.data())) delete w.data();
        TavTest::TearDown();
    }

    // Runs the opener, then presses F1 in every window it showed (the window
    // active, a field of it with the focus) and returns the caption and the
    // heading of the section shown, one pair a window.
    std::vector<std::pair<QString, QString>> f1InWindowsOpenedBy(const std::function<void()> &open, QShortcut *f1)
    {
        QWidgetList before;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible()) before << window;
        open();
        QApplication::processEvents();
        std::vector<std::pair<QString, QString>> shown;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (before.contains(window) || !window->isVisible() || window->objectName() == HelpWindow::FormName)
                continue;
            opened << window;
            window->activateWindow();
            QApplication::processEvents();
            QWidget *field = window;
            for (QWidget *w = window->nextInFocusChain(); w != window && window->isAncestorOf(w);
                 w = w->nextInFocusChain())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                    field = w;
                    break;
                }
            field->setFocus(Qt::MouseFocusReason);
            emit f1->activated();
            HelpWindow *help = HelpWindow::current();
            shown.emplace_back(window->windowTitle(), help ? tavtest::helpHeadingShownIn(*help) : QString());
            delete help;
        }
        return shown;
    }

    QString path;
    QString templatePath;
    QList<QPointer<QWidget>> opened;
};

} // namespace

TEST_F(UtilityHelpByWindowTest, F1InAWindowOpensTheSectionThatNamesIt)
{
    TavUtilsMainMenu &menu = TavUtilsMainMenu::instance();
    auto *f1 = menu.findChild<QShortcut *>();
    ASSERT_NE(f1, nullptr);
    ASSERT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
    DatabaseForm *database = nullptr;
    const struct {
        const char *opens;
        std::function<void()> open;
        // The heading must hold the caption, or where the window shares its
        // section this text (and why it is shared).
        const char *sharedHeading;
        const char *why;
    } windows[] = {
            {"the main menu", [&] { menu.show(); }, "", ""},
            {"the database window",
             [&] {
                 OpenDatabaseForm(path);
                 database = DatabaseForm::mainInstance();
                 const QList<QTableWidgetItem *> parts =
                         database->grid()->findItems(QStringLiteral("Parts"), Qt::MatchExactly);
                 if (!parts.isEmpty()) database->grid()->setCurrentItem(parts.first());
             },
             "The database window", "its caption is the database file's path"},
            {"the table", [&] { database->openTable(); }, "The database window",
             "its caption is the table's query; the database window's section describes the table view"},
            {"the structure", [&] { database->listStructure(); }, "The database window",
             "its caption is the table's name; the database window's section describes the structure window"},
            {"Execute SQL", [&] { database->findChild<QPushButton *>(QStringLiteral("BExecuteSQL"))->click(); }, "",
             ""},
            {"Import Data",
             [&] { TableView::instance()->findChild<QPushButton *>(QStringLiteral("Command1"))->click(); }, "", ""},
            {"the equalisation", [&] { openTableModification(nullptr, templatePath, path); }, "", ""},
    };
    ScriptedMsg msg(gtestMsgFailure());
    for (const auto &w : windows) {
        SCOPED_TRACE(w.opens);
        const auto shown = f1InWindowsOpenedBy(w.open, f1);
        EXPECT_FALSE(shown.empty()) << "no window opened";
        for (const auto &[caption, heading] : shown) {
            const QString expected = *w.sharedHeading ? QString::fromLatin1(w.sharedHeading) : caption;
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_TRUE(heading.contains(expected, Qt::CaseInsensitive))
                    << '"' << caption.toStdString() << "\": F1 opened the section headed \"" << heading.toStdString()
                    << '"' << (*w.why ? std::string(" (a shared section: ") + w.why + ')' : std::string());
        }
    }
    EXPECT_TRUE(msg.shown().isEmpty());
}
