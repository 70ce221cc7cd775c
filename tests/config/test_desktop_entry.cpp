// The program-group shortcut as a desktop entry.

#include "tav_test.h"

#include "DesktopEntry.h"

#include <QFile>

using namespace desktopentry;

using DesktopEntryTest = TavTest;

TEST_F(DesktopEntryTest, ExecArgumentsAreQuotedForDesktopEntries)
{
    struct Case {
        QString argument;
        QString written; // as it stands in the file
    };
    const Case cases[] = {
            {"/usr/bin/Tav32", "/usr/bin/Tav32"},
            {"/INI=/home/a b/TAV.INI", R"("/INI=/home/a b/TAV.INI")"},
            {"/INI=/data/100%/TAV.INI", "/INI=/data/100%%/TAV.INI"},
            {R"(/x/say "hi"/T.INI)", R"("/x/say \\"hi\\"/T.INI")"},
            {"/x/$HOME/T.INI", R"("/x/\\$HOME/T.INI")"},
            {R"(/x/back\slash)", R"("/x/back\\\\slash")"},
            {"", R"("")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        EXPECT_EQ(quoteExecArgument(c.argument), c.written);
    }
}

TEST_F(DesktopEntryTest, TheEntryIsWrittenInTheGroupFolderAndReadBack)
{
    const Result r = createShortcut(QStringLiteral("Tav"), QStringLiteral("Books 2024/25"),
                                    QStringLiteral("/opt/tav/Tav32"), {QStringLiteral("/INI=/home/a b/TAV.INI")});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.path, tempPath("data/applications/Tav/Books 2024-25.desktop"));
    QFile f(r.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=Books 2024/25\n"
                             "Exec=/opt/tav/Tav32 \"/INI=/home/a b/TAV.INI\"\nTerminal=false\n"
                             "Categories=Office;Finance;\n"));
}

TEST_F(DesktopEntryTest, AFolderThatCannotBeMadeIsReported)
{
    QFile blocker(tempPath("data/applications"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const Result r = createShortcut(QStringLiteral("Tav"), QStringLiteral("Tavora"), QStringLiteral("/opt/tav/Tav32"),
                                    {QStringLiteral("/INI=/x/TAV.INI")});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(DesktopEntryTest, WithoutXdgDataHomeTheHomeFolderIsUsed)
{
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(applicationsFolder(), QDir::homePath() + QStringLiteral("/.local/share/applications"));
    qputenv("XDG_DATA_HOME", before);
}
