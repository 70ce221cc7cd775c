#include "tav_test.h"

#include "shell/messages.h"

using StartupMessagesTest = TavTest;

TEST_F(StartupMessagesTest, TitlesIconsButtonsAndHelp)
{
    struct Case {
        MsgRequest box;
        const char *title;
        MsgIcon icon;
        MsgButtons buttons;
        int help;
    };
    using namespace StartupMessages;
    const Case cases[] = {
            {noIniFile(), "Missing INI Configuration", MsgIcon::None, MsgButtons::OK, 30},
            {iniFileNotFound(QStringLiteral("/x/TAV.INI")), "Missing INI Configuration", MsgIcon::None, MsgButtons::OK,
             30},
            {iniFileNotFound(QStringLiteral("/x/TAV.INI"), true), "Missing INI Configuration", MsgIcon::Exclamation,
             MsgButtons::OK, 30},
            {reportsDbNotFound(QStringLiteral("/x/TavRepo.MDB")), "Reporting Database Could Not Be Located",
             MsgIcon::Exclamation, MsgButtons::OK, 0},
            {firstRunQuestion(QStringLiteral("/x/Tav.MDB")), "Cannot Locate Primary Database File",
             MsgIcon::Information, MsgButtons::YesNo, 30},
            {checkRegionalSettings(), "Check Your Regional Settings", MsgIcon::Information, MsgButtons::OK, 30},
            {noPrimaryDb(), "Invalid INI Configuration", MsgIcon::None, MsgButtons::OK, 30},
            {continueWithoutReports(), "Invalid INI Configuration", MsgIcon::Question, MsgButtons::YesNo, 30},
            {repairWarning(), "WARNING - Tavora Shutdown", MsgIcon::Critical, MsgButtons::YesNo, 0},
            {repairDone(QStringLiteral("/x/Tav.MDB")), "Repair Succesfull", MsgIcon::Information, MsgButtons::OK, 0},
            {history1NotSpecified(), "Invalid INI Configuration", MsgIcon::Exclamation, MsgButtons::OK, 0},
            {history2NotSpecified(), "Invalid INI Configuration", MsgIcon::Exclamation, MsgButtons::OK, 0},
            {exitAfterRepair(), "Exit Tavora", MsgIcon::Information, MsgButtons::OK, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.box.title, QString::fromUtf8(c.title));
        EXPECT_EQ(c.box.icon, c.icon) << c.title;
        EXPECT_EQ(c.box.buttons, c.buttons) << c.title;
        EXPECT_EQ(c.box.helpContext, c.help) << c.title;
        // The configuration file is always called TAV.INI.
        EXPECT_FALSE(c.box.text.contains(QStringLiteral("Vorn.INI")));
        EXPECT_FALSE(c.box.text.contains(QStringLiteral("Tav16.INI")));
    }
}

TEST_F(StartupMessagesTest, TextsWithValues)
{
    EXPECT_EQ(StartupMessages::iniFileNotFound(QStringLiteral("/x/TAV.INI")).text,
              QStringLiteral("The ini file specified on the command line cannot be found.\n/x/TAV.INI\n\n"
                             "Tavora will now terminate."));
    EXPECT_EQ(StartupMessages::repairDone(QStringLiteral("/x/Tav.MDB")).text,
              QStringLiteral("/x/Tav.MDB\n\nsuccesfully repaired!\n\n"
                             "You should compact your database from within Tavora as soon as possible."));
    EXPECT_TRUE(StartupMessages::history2NotSpecified().text.contains(QStringLiteral("2nd history database")));
    // A message about a database file names it on a line of its own after the text.
    EXPECT_EQ(StartupMessages::reportsDbNotFound(QStringLiteral("/srv/tav/TavRepo.MDB")).text,
              QStringLiteral("The Reports database can not be located!\n\nUse the TavConfig program included with "
                             "Tavora to specify the correct location to the reports database.\n"
                             "/srv/tav/TavRepo.MDB"));
    EXPECT_TRUE(StartupMessages::firstRunQuestion(QStringLiteral("/srv/tav/Tav.MDB"))
                        .text.endsWith(QStringLiteral("Tavora will exit after notifying you of the problem.\n"
                                                      "/srv/tav/Tav.MDB")));
    // No file configured (TAV.INI's "No db Specified", or nothing): the boxes name none.
    for (const QString &none : {QStringLiteral("No db Specified"), QString()}) {
        EXPECT_TRUE(StartupMessages::firstRunQuestion(none).text.endsWith(
                QStringLiteral("Tavora will exit after notifying you of the problem.")))
                << none.toStdString();
        EXPECT_TRUE(StartupMessages::reportsDbNotFound(none).text.endsWith(
                QStringLiteral("to specify the correct location to the reports database.")))
                << none.toStdString();
    }
}

// Advice that only fits Windows ("Start - Settings - Control Panel") is replaced by
// a neutral line; the rest of the text stays as written.
TEST_F(StartupMessagesTest, RegionalSettingsAdviceNamesNoWindowsTool)
{
    const MsgRequest box = StartupMessages::checkRegionalSettings();
    EXPECT_EQ(box.title, QStringLiteral("Check Your Regional Settings"));
    EXPECT_EQ(box.text,
              QStringLiteral("This is probably the first time that Tavora has been run on this system.\n\n"
                             "Please ensure that your Regional Settings for Date and Currency are correct according to "
                             "your environment as these have an important impact on the operation of Tav.\n\n"
                             "You can change or check your Regional settings in the region and language settings of "
                             "your desktop."));
    EXPECT_FALSE(box.text.contains(QStringLiteral("Control Panel")));
}
