#include "tav_test.h"
#include "ini/tav_ini_config.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>

using TavIniConfigTest = TavTest;

namespace {
void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}
} // namespace

TEST_F(TavIniConfigTest, FileWithoutSectionsReadsEveryDefault)
{
    const QString path = tempPath("TAV.INI");
    writeText(path, "[Other]\nPrimaryDataBase=/not/here.MDB\n");
    const TavIniSettings s = readTavIni(path);
    EXPECT_EQ(s.PrimaryDataBase, QStringLiteral("No db Specified"));
    EXPECT_EQ(s.HistoryDataBase1, QStringLiteral("No db Specified"));
    EXPECT_EQ(s.HistoryDataBase2, QStringLiteral("No db Specified"));
    EXPECT_EQ(s.ReportsDataBase, QStringLiteral("No db Specified"));
    EXPECT_EQ(s.PathToReportsProgram, QStringLiteral("No db Specified"));
    EXPECT_EQ(s.PathToErrFile, QStringLiteral("No db Specified"));
    EXPECT_EQ(s.CurrencySymbol, QStringLiteral("Not Specified"));
    EXPECT_FALSE(isDbSpecified(s.PrimaryDataBase));

    // A file that is not there reads the same.
    const TavIniSettings none = readTavIni(tempPath("missing.ini"));
    EXPECT_EQ(none.PrimaryDataBase, QStringLiteral("No db Specified"));
    EXPECT_EQ(none.CurrencySymbol, QStringLiteral("Not Specified"));
}

TEST_F(TavIniConfigTest, ReadsEverySettingWithItsWidth)
{
    const QString db85 = QStringLiteral("/") + QString(80, QLatin1Char('d')) + QStringLiteral(".MDB");    // 85
    const QString log130 = QStringLiteral("/") + QString(125, QLatin1Char('e')) + QStringLiteral(".TXT"); // 130
    ASSERT_EQ(db85.size(), 85);
    ASSERT_EQ(log130.size(), 130);
    const QString path = tempPath("TAV.INI");
    writeText(path, QStringLiteral("[databases]\n"
                                   "primarydatabase=%1\n"
                                   "HistoryDataBase1=/h/Hist1.MDB\n"
                                   "HISTORYDATABASE2=no db specified\n"
                                   "ReportsDataBase=\n"
                                   "PathToReportsProgram=/bin/reports.EXE /x\n"
                                   "PathToErrFile=%2\n"
                                   "[Intl]\n"
                                   "sCurrency=Rands and cents\n")
                            .arg(db85, log130));
    const TavIniSettings s = readTavIni(path);
    EXPECT_EQ(s.PrimaryDataBase, db85.left(79));
    EXPECT_EQ(s.HistoryDataBase1, QStringLiteral("/h/Hist1.MDB"));
    EXPECT_EQ(s.HistoryDataBase2, QStringLiteral("no db specified"));
    EXPECT_EQ(s.ReportsDataBase, QString());
    EXPECT_EQ(s.PathToReportsProgram, QStringLiteral("/bin/reports.EXE /x"));
    EXPECT_EQ(s.PathToErrFile, log130.left(119));
    EXPECT_EQ(s.CurrencySymbol, QStringLiteral("Rands and ce")); // 13-character field: 12 kept
    EXPECT_EQ(readPrimaryDataBase(path), db85.left(79));
}

TEST_F(TavIniConfigTest, OnlyTheExactDefaultTextCountsAsAbsent)
{
    struct Case {
        const char *setting;
        bool specified;
    };
    const Case cases[] = {
            {"No db Specified", false},
            {"No db Specified and more", false}, // the first 15 characters decide
            {"no db specified", true},           // case-sensitive: a path
            {"NO DB SPECIFIED", true},
            {"No db Specifie", true},
            {"", true}, // an empty value is a path
            {" No db Specified", true},
            {"/data/Tav.MDB", true},
    };
    for (const Case &c : cases) EXPECT_EQ(isDbSpecified(QString::fromUtf8(c.setting)), c.specified) << c.setting;
}

TEST_F(TavIniConfigTest, CurrencySymbolFromIntl)
{
    const QString path = tempPath("TAV.INI");
    writeText(path, "[DataBases]\nPrimaryDataBase=/d/Tav.MDB\n[intl]\nsCurrency=R\n");
    EXPECT_EQ(readTavIni(path).CurrencySymbol, QStringLiteral("R"));
    writeText(path, "[DataBases]\nPrimaryDataBase=/d/Tav.MDB\n[intl]\nsOther=R\n");
    EXPECT_EQ(readTavIni(path).CurrencySymbol, QStringLiteral("Not Specified"));
}

TEST_F(TavIniConfigTest, IniPathFromTheCommandLine)
{
    struct Case {
        QStringList args;
        const char *expected;
    };
    const Case cases[] = {
            {{"/INI=/etc/tav/TAV.INI", "Clothing"}, "/etc/tav/TAV.INI"},
            {{"/ini=/home/a b/TAV.INI"}, "/home/a b/TAV.INI"}, // blanks kept within the argument
            {{"INI=/etc/tav/TAV.INI"}, ""},                    // at the very start: no path
            {{"ini=/first", "/INI=/second"}, ""},              // only the first "INI=" counts
            {{"Clothing", "INI=/x/TAV.INI"}, "/x/TAV.INI"},    // second argument: not the start
            {{"/INI="}, ""},
            {{"Clothing", "SemiColSize"}, ""},
            {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(iniPathFromArguments(c.args), QString::fromUtf8(c.expected)) << c.args.join(' ').toStdString();
}

TEST_F(TavIniConfigTest, LocatesTheFileGivenOnTheCommandLine)
{
    const QString ini = tempPath("my.ini");
    writeText(ini, "[DataBases]\n");
    TavIniLocation found = locateTavIni({"/INI=" + ini});
    EXPECT_EQ(found.outcome, TavIniLocation::Outcome::Found);
    EXPECT_EQ(found.path, ini);
    EXPECT_TRUE(found.fromCommandLine);

    // A named file that is missing is not replaced by another one, even when
    // the configuration folder holds a TAV.INI.
    writeText(QDir(platform::windowsDirectory()).filePath("TAV.INI"), "[DataBases]\n");
    const TavIniLocation missing = locateTavIni({"/INI=" + tempPath("gone.ini")});
    EXPECT_EQ(missing.outcome, TavIniLocation::Outcome::NamedFileMissing);
    EXPECT_EQ(missing.path, tempPath("gone.ini"));

    // A relative path is taken in the program folder.
    const TavIniLocation relative = locateTavIni({"/INI=sub/x.ini"});
    EXPECT_EQ(relative.path, platform::programFolder() + "/sub/x.ini");
    EXPECT_EQ(relative.outcome, TavIniLocation::Outcome::NamedFileMissing);

    // A folder is not a configuration file.
    QDir(tempDir()).mkdir("folder.ini");
    EXPECT_EQ(locateTavIni({"/INI=" + tempPath("folder.ini")}).outcome, TavIniLocation::Outcome::NamedFileMissing);
}

TEST_F(TavIniConfigTest, LocatesTavIniInTheConfigurationFolder)
{
    // Nothing on the command line and no TAV.INI anywhere.
    ASSERT_FALSE(QFile::exists(QDir(platform::programFolder()).filePath("TAV.INI")));
    EXPECT_EQ(locateTavIni({"Clothing"}).outcome, TavIniLocation::Outcome::NotFound);

    const QString inWindir = QDir(platform::windowsDirectory()).filePath("TAV.INI");
    writeText(inWindir, "[DataBases]\n");
    // "INI=" at the very start gives no path, so the configuration folder is searched.
    const TavIniLocation loc = locateTavIni({"INI=/somewhere/else.ini"});
    EXPECT_EQ(loc.outcome, TavIniLocation::Outcome::Found);
    EXPECT_EQ(loc.path, inWindir);
    EXPECT_FALSE(loc.fromCommandLine);
}
