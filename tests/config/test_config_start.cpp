// TavConfig's start-up, its two windows and the home-page box.

#include "tavconfig_fixture.h"

#include "platform/platform.h"
#include "ui/testing/frame_checks.h"
#include "ui/testing/help_heading.h"

#include <cmath>

#include <QCoreApplication>
#include <QPointF>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

using namespace tavconfig;

using ConfigStartTest = TavConfigTest;

struct CommandLineCase {
    QStringList arguments;
    bool unattended;
    bool iniOnly;
    QString iniPath;
};

TEST_F(ConfigStartTest, CommandLineWordsAndConfigurationPath)
{
    const CommandLineCase cases[] = {
            {{}, false, false, {}},
            {{"auto"}, true, false, {}},
            {{"AUTO"}, true, false, {}},
            {{"Auto INIONLY"}, true, true, {}},
            {{"Auto", "INIONLY", "INI=/home/a b/TAV.INI"}, true, true, "/home/a b/TAV.INI"},
            // Only the word itself starts an unattended run: a word that holds
            // "auto" inside it (a mistyped option, a file name) starts the
            // interactive run, which writes nothing without the clerk.
            {{"Automatic"}, false, false, {}},
            {{"autoexec.bat", "XAUTO"}, false, false, {}},
            // An underscore joins a word as a letter does.
            {{"auto_backup"}, false, false, {}},
            {{"nightly_AUTO"}, false, false, {}},
            {{"/Auto"}, true, false, {}},
            {{"INIONLY,auto"}, true, true, {}},
            {{"inionly"}, false, true, {}},
            {{"/INI=/etc/tav/TAV.INI", "Auto"}, true, false, "/etc/tav/TAV.INI"},
            {{"INI=/home/autumn/inionly/TAV.INI"},
             false,
             false,
             "/home/autumn/inionly/TAV.INI"}, // the path is not searched
            {{"Auto", "INI="}, true, false, {}},
    };
    for (const CommandLineCase &c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(u'|').toStdString());
        EXPECT_EQ(line.unattended, c.unattended);
        EXPECT_EQ(line.iniOnly, c.iniOnly);
        EXPECT_EQ(line.iniPath, c.iniPath);
    }
}

TEST_F(ConfigStartTest, WithoutArgumentsShowsTheOptionsWindowAndWritesNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});

    ConfigurationOptions *options = ConfigurationOptions::current();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(ConfigurationDetails::current(), nullptr);
    EXPECT_FALSE(state().UnattendedMode);

    auto *configure = options->findChild<QPushButton *>(QStringLiteral("Configure"));
    auto *quit = options->findChild<QPushButton *>(QStringLiteral("QuitConfiguration"));
    ASSERT_NE(configure, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), QStringLiteral("Quit this operation (I may want to return later)"));
    EXPECT_TRUE(configure->text().startsWith(QStringLiteral("I want to configure a new or existing instance of Tav")));
    EXPECT_EQ(options->size(), QSize(408, 360)); // 6120 by 5400 twips

    EXPECT_TRUE(QDir(platform::windowsDirectory()).isEmpty());
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(ConfigStartTest, ConfigureShowsTheDetailsWindowWithTheDefaults)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions::current()->Configure_Click();

    ConfigurationDetails *details = ConfigurationDetails::current();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->height(), 5100 / 15);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ConfigurationOptions::current(), nullptr);

    const QString folder = platform::windowsDirectory();
    EXPECT_EQ(box("INIFileLocation")->text(), folder + "/TAV.INI");
    EXPECT_EQ(box("PrimaryDBLocation")->text(), folder + "/Tav.MDB");
    EXPECT_EQ(box("ReportsDBLocation")->text(), folder + "/TavRepo.MDB");
    EXPECT_EQ(box("ErrorFileLocation")->text(), folder + "/TavErr.TXT");
    EXPECT_EQ(box("ProgramGroupName")->text(), QStringLiteral("Tav"));
    EXPECT_EQ(box("ProgramNameLocation")->text(), QString());
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);
    EXPECT_TRUE(box("CompanyName")->isReadOnly());
    EXPECT_FALSE(box("LabelForIcon")->text().trimmed().isEmpty());

    // Every label whole: its text fits its place, and its place lies in the window.
    for (QLabel *label : details->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(details->rect().contains(label->geometry())) << label->y() + label->height();
        const QRect needed = label->fontMetrics().boundingRect(
                label->contentsRect(), int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                label->text());
        EXPECT_LE(needed.height(), label->contentsRect().height());
        EXPECT_LE(needed.width(), label->contentsRect().width());
    }

    // The captions of the window's controls.
    EXPECT_EQ(details->findChild<QPushButton *>(QStringLiteral("Exit"))->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(details->findChild<QPushButton *>(QStringLiteral("CreateConfiguration"))->text(),
              QStringLiteral("&Create"));
    for (const char *chooser :
         {"ChangeINIFilePath", "ChangePrimaryDBPAth", "ChangeReportsDBPAth", "ChangeError", "ChangeProgram"})
        EXPECT_EQ(details->findChild<QPushButton *>(QString::fromLatin1(chooser))->text(), QStringLiteral("..."))
                << chooser;
    EXPECT_EQ(details->findChild<QLabel *>(QStringLiteral("PrimaryDBLocationLabel"))->text(),
              QStringLiteral("Primary Database file Name and location"));
    EXPECT_EQ(box("LabelForIcon")->toolTip(),
              QStringLiteral("Capture a name or label for the shortcut that you may want created."));
    EXPECT_TRUE(QDir(folder).isEmpty()); // nothing written before Create
}

// The eight rows of the configuration window, top to bottom: each label's
// caption beside its box, the box's tooltip and the "..." button of a path
// with its own tooltip, as the clerk reads them. Tooltips the window leaves
// to its own wording are not listed.
TEST_F(ConfigStartTest, EachRowHasItsCaptionTooltipAndChooser)
{
    struct Row {
        const char *box;
        int topTwips;
        const char *caption;
        const char *toolTip; // nullptr: the window's own wording
        const char *chooser; // nullptr: no "..." button
        const char *chooserToolTip;
    };
    const Row rows[] = {
            {"CompanyName", 1320, "Name of new company", nullptr, nullptr, nullptr},
            {"LabelForIcon", 1800, "Label for icon on Start bar",
             "Capture a name or label for the shortcut that you may want created.", nullptr, nullptr},
            {"INIFileLocation", 2280, ".Ini file name and location",
             "Select or type the name and location of the .ini file to be created here.", "ChangeINIFilePath",
             "Select the name and location of the .ini file to be created here."},
            {"PrimaryDBLocation", 2760, "Primary Database file Name and location",
             "Select or type the name and location of the primary database here.", "ChangePrimaryDBPAth",
             "Select the name and location of the primary database here."},
            {"ReportsDBLocation", 3240, "Reports Database file Name and location",
             "Select or type the name and location of the reports database here.", "ChangeReportsDBPAth",
             "Select the name and location of the reports database here."},
            {"ErrorFileLocation", 3720, "Error file Name and location",
             "Select or type the name and location of the error file here.", "ChangeError",
             "Select the name and location of the error file here."},
            {"ProgramGroupName", 4200, "Program Group Name", nullptr, nullptr, nullptr},
            {"ProgramNameLocation", 4680, "Program file Name and location", nullptr, "ChangeProgram", nullptr},
    };
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    EXPECT_EQ(ConfigurationOptions::current()->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Select one of the options below"));
    ConfigurationOptions::current()->Configure_Click();
    ConfigurationDetails *details = ConfigurationDetails::current();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->findChild<QLabel *>(QStringLiteral("Heading"))->text(), QStringLiteral("Tavora"));
    int choosers = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.box);
        QLineEdit *b = box(r.box);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->y(), (r.topTwips + 7) / 15);
        const QLabel *label = details->findChild<QLabel *>(QString::fromLatin1(r.box) + QStringLiteral("Label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(r.caption));
        EXPECT_EQ(label->buddy(), b);
        if (r.toolTip) { EXPECT_EQ(b->toolTip(), QString::fromLatin1(r.toolTip)); }
        if (!r.chooser) continue;
        ++choosers;
        const auto *chooser = details->findChild<QPushButton *>(QString::fromLatin1(r.chooser));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->text(), QStringLiteral("..."));
        // Beside its own box.
        EXPECT_LT(std::abs(chooser->geometry().center().y() - b->geometry().center().y()), 2);
        EXPECT_GT(chooser->x(), b->geometry().right());
        if (r.chooserToolTip) { EXPECT_EQ(chooser->toolTip(), QString::fromLatin1(r.chooserToolTip)); }
    }
    // No other row has a "..." button.
    int buttons = 0;
    for (const QPushButton *p : details->findChildren<QPushButton *>())
        if (p->text() == QStringLiteral("...")) ++buttons;
    EXPECT_EQ(buttons, choosers);
}

// Both windows have a fixed frame without minimise or maximise buttons; the
// options window stands in the middle of the screen.
TEST_F(ConfigStartTest, BothWindowsAreFixedWithoutMinimiseOrMaximiseAndTheOptionsCentred)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions *options = ConfigurationOptions::current();
    ASSERT_NE(options, nullptr);
    const QScreen *screen = options->screen();
    ASSERT_NE(screen, nullptr);
    const QPointF off = options->frameGeometry().toRectF().center() - screen->availableGeometry().toRectF().center();
    EXPECT_LE(std::abs(off.x()), 2.0);
    EXPECT_LE(std::abs(off.y()), 2.0);
    options->Configure_Click();
    ConfigurationDetails *details = ConfigurationDetails::current();
    ASSERT_NE(details, nullptr);
    for (QWidget *w : {static_cast<QWidget *>(options), static_cast<QWidget *>(details)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        // As the window manager draws the title bar: a title bar the program
        // does not customise gets every button.
        const tavtest::FrameShown frame = tavtest::frameShown(w);
        EXPECT_TRUE(frame.fixed);
        EXPECT_FALSE(frame.minimise);
        EXPECT_FALSE(frame.maximise);
        EXPECT_TRUE(frame.closeBox);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ConfigStartTest, ClosingTheDetailsWindowAsksFirst)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions::current()->Configure_Click();
    ConfigurationDetails *details = ConfigurationDetails::current();
    setBox("LabelForIcon", QStringLiteral("Changed"));

    const ExpectedBox question{QStringLiteral("Exit TavConfig?"), vbNo,
                               QStringLiteral("Are you sure that you want to exit?"), MsgIcon::Question,
                               MsgButtons::YesNo};
    msg.expect(question);
    details->Exit_Click();
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(box("LabelForIcon")->text(), QStringLiteral("Changed"));

    ExpectedBox yes = question;
    yes.answer = vbYes;
    msg.expect(yes);
    details->close(); // the window's close box asks the same
    EXPECT_FALSE(details->isVisible());
    EXPECT_TRUE(msg.done());
}

TEST_F(ConfigStartTest, QuitEndsTheProgramWithoutAQuestion)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions::current()->QuitConfiguration_Click();
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_TRUE(state().ended);
    EXPECT_FALSE(ConfigurationOptions::current() && ConfigurationOptions::current()->isVisible());
}

// Leaving ends the program even while its help window is open (a window of
// its own, which would otherwise keep the program running): the options
// window's close box without a question, the details window through it.
// Configure closes the options window and the program goes on.
TEST_F(ConfigStartTest, ClosingTheOptionsWindowEndsTheProgramWithTheHelpOpen)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ASSERT_TRUE(showHelp());
    ConfigurationOptions::current()->close();
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_TRUE(state().ended);
}

TEST_F(ConfigStartTest, LeavingTheDetailsWindowEndsTheProgramWithTheHelpOpen)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions::current()->Configure_Click();
    EXPECT_TRUE(exitCodes.isEmpty());
    ConfigurationDetails *details = ConfigurationDetails::current();
    details->TavHomePage_Click();
    ASSERT_NE(HelpWindow::current(), nullptr);

    msg.expect({QStringLiteral("Exit TavConfig?"), vbNo, std::nullopt, MsgIcon::Question, MsgButtons::YesNo});
    details->Exit_Click();
    EXPECT_TRUE(exitCodes.isEmpty());
    msg.expect({QStringLiteral("Exit TavConfig?"), vbYes, std::nullopt, MsgIcon::Question, MsgButtons::YesNo});
    details->Exit_Click();
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_TRUE(msg.done());
}

TEST_F(ConfigStartTest, HomePageOpensTheHelpWindow)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions::current()->Configure_Click();
    ConfigurationDetails *details = ConfigurationDetails::current();
    QLineEdit *home = box("TavHomePage");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isReadOnly());
    // A line to click, not a file address.
    EXPECT_EQ(home->text(), QStringLiteral("Tavora Help - Home Page"));

    // The program's own help window, on the local start page: no web browser is asked.
    details->TavHomePage_Click();
    HelpWindow *help = HelpWindow::current();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Tavora Help"));
    EXPECT_EQ(help->pageName(), QStringLiteral("index.html"));
    EXPECT_TRUE(details->isVisible());
}

TEST_F(ConfigStartTest, F1OpensTheHelpAtTheWindowsSection)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({});
    ConfigurationOptions *options = ConfigurationOptions::current();
    ASSERT_NE(options, nullptr);
    auto *key = options->findChild<QShortcut *>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    emit key->activated();
    HelpWindow *help = HelpWindow::current();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->pageName() + u'#' + help->anchor(), QStringLiteral("tavconfig.html#ConfigurationOptions"));
    // The section is the window's: its heading holds the window's caption.
    EXPECT_TRUE(tavtest::helpHeadingShownIn(*help).contains(options->windowTitle(), Qt::CaseInsensitive))
            << tavtest::helpHeadingShownIn(*help).toStdString() << " / " << options->windowTitle().toStdString();

    options->Configure_Click();
    ConfigurationDetails *details = ConfigurationDetails::current();
    ASSERT_NE(details, nullptr);
    key = details->findChild<QShortcut *>();
    ASSERT_NE(key, nullptr);
    emit key->activated();
    EXPECT_EQ(help->pageName() + u'#' + help->anchor(), QStringLiteral("tavconfig.html#ConfigurationDetails"));
    EXPECT_TRUE(tavtest::helpHeadingShownIn(*help).contains(details->windowTitle(), Qt::CaseInsensitive))
            << tavtest::helpHeadingShownIn(*help).toStdString() << " / " << details->windowTitle().toStdString();
}
