#include "tav_test.h"
#include "ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using IniFileTest = TavTest;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

const QByteArray SampleIni = "; written by hand\n"
                             "[DataBases]\n"
                             "PrimaryDataBase=/data/Tav.MDB\n"
                             "  reportsdatabase =  /data/TavRepo.MDB  \n"
                             "Quoted=\"/a b/c\"\n"
                             "Single='x'\n"
                             "Empty=\n"
                             "PrimaryDataBase=/second/ignored.MDB\n"
                             "\n"
                             "[intl]\n"
                             "sCurrency=R\n"
                             "[ Spaced ]\n"
                             "k=v\n"
                             "[DATABASES]\n"
                             "HistoryDataBase1=/in/second/section\n";

} // namespace

TEST_F(IniFileTest, ReadsKeysAsThePlatformDid)
{
    const QString path = tempPath("a.ini");
    writeBytes(path, SampleIni);
    const IniFile ini(path);
    ASSERT_TRUE(ini.fileRead());

    struct Case {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
            {"DataBases", "PrimaryDataBase", "/data/Tav.MDB"},     // first of two keys wins
            {"databases", "PRIMARYDATABASE", "/data/Tav.MDB"},     // names ignore case
            {"DataBases", "ReportsDataBase", "/data/TavRepo.MDB"}, // blanks around name and value
            {"DataBases", "Quoted", "/a b/c"},                     // quotes taken off
            {"DataBases", "Single", "x"},
            {"DataBases", "Empty", ""},                     // present and empty: not the default
            {"DataBases", "HistoryDataBase1", "<default>"}, // a second [DATABASES] is not read
            {"INTL", "sCurrency", "R"},
            {"Spaced", "K", "v"},
            {"Missing", "PrimaryDataBase", "<default>"},
            {"DataBases", "NoSuchKey", "<default>"},
            {"DataBases", "; written by hand", "<default>"}, // comment lines are no keys
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected))
                << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, ValueIsCutToItsFieldWidthLessOne)
{
    const QString longPath = QStringLiteral("/") + QString(84, QLatin1Char('p')); // 85 characters
    const QString path = tempPath("w.ini");
    writeBytes(path, QByteArray("[S]\nlong=") + longPath.toUtf8() + QByteArray("\nshort=abc\nnul=a\0b\n", 19));

    EXPECT_EQ(IniFile::readString(path, "S", "long", "d", 80), longPath.left(79));
    EXPECT_EQ(IniFile::readString(path, "S", "long", "d", 86), longPath);
    EXPECT_EQ(IniFile::readString(path, "S", "long", "d", IniFile::Unlimited), longPath);
    EXPECT_EQ(IniFile::readString(path, "S", "short", "d", 4), QStringLiteral("abc"));
    EXPECT_EQ(IniFile::readString(path, "S", "short", "d", 3), QStringLiteral("ab"));
    EXPECT_EQ(IniFile::readString(path, "S", "short", "d", 1), QString());
    // The default comes back whole, whatever the width.
    EXPECT_EQ(IniFile::readString(path, "S", "none", "Not Specified", 13), QStringLiteral("Not Specified"));
    // Null characters are not part of a value.
    EXPECT_EQ(IniFile::readString(path, "S", "nul", "d", 80), QStringLiteral("ab"));
}

TEST_F(IniFileTest, ReadsCrLfFilesByteOrderMarkAndUtf8)
{
    const QString path = tempPath("crlf.ini");
    writeBytes(path,
               "\xEF\xBB\xBF[DataBases]\r\nPrimaryDataBase=/d/Caf\xC3\xA9.MDB\r\n[intl]\r\nsCurrency=\xE2\x82\xAC\r\n");
    EXPECT_EQ(IniFile::readString(path, "DataBases", "PrimaryDataBase", "x"), QStringLiteral("/d/Café.MDB"));
    EXPECT_EQ(IniFile::readString(path, "intl", "sCurrency", "x"), QStringLiteral("€"));
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    const IniFile ini(tempPath("none.ini"));
    EXPECT_FALSE(ini.fileRead());
    EXPECT_EQ(ini.readString("DataBases", "PrimaryDataBase", "No db Specified", 80), QStringLiteral("No db Specified"));
    EXPECT_FALSE(ini.value("DataBases", "PrimaryDataBase").has_value());
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherLine)
{
    const QString path = tempPath("keep.ini");
    writeBytes(path, "; top comment\n"
                     "[Other]\n"
                     "Colour = blue\n"
                     "# hash comment\n"
                     "\n"
                     "[DataBases]\n"
                     "PrimaryDataBase=/old/Tav.MDB\n"
                     "ReportsDataBase=/old/TavRepo.MDB\n"
                     "\n"
                     "[intl]\n"
                     "sCurrency=R\n");

    ASSERT_TRUE(IniFile::writeString(path, "databases", "primarydatabase", "/new/Tav.MDB"));
    EXPECT_EQ(readBytes(path), QByteArray("; top comment\n"
                                          "[Other]\n"
                                          "Colour = blue\n"
                                          "# hash comment\n"
                                          "\n"
                                          "[DataBases]\n"
                                          "PrimaryDataBase=/new/Tav.MDB\n"
                                          "ReportsDataBase=/old/TavRepo.MDB\n"
                                          "\n"
                                          "[intl]\n"
                                          "sCurrency=R\n"));

    // A new key goes to the end of its section, before the blank line.
    ASSERT_TRUE(IniFile::writeString(path, "DataBases", "PathToErrFile", "/log/TavErr.TXT"));
    // A new section goes to the end of the file.
    ASSERT_TRUE(IniFile::writeString(path, "Added", "Key", "value with = sign"));
    EXPECT_EQ(readBytes(path), QByteArray("; top comment\n"
                                          "[Other]\n"
                                          "Colour = blue\n"
                                          "# hash comment\n"
                                          "\n"
                                          "[DataBases]\n"
                                          "PrimaryDataBase=/new/Tav.MDB\n"
                                          "ReportsDataBase=/old/TavRepo.MDB\n"
                                          "PathToErrFile=/log/TavErr.TXT\n"
                                          "\n"
                                          "[intl]\n"
                                          "sCurrency=R\n"
                                          "\n"
                                          "[Added]\n"
                                          "Key=value with = sign\n"));
    EXPECT_EQ(IniFile::readString(path, "added", "key", "x"), QStringLiteral("value with = sign"));
}

TEST_F(IniFileTest, WritingCreatesTheFileAndRewritesCrLfWithLineFeeds)
{
    const QString fresh = tempPath("fresh.ini");
    ASSERT_TRUE(IniFile::writeString(fresh, "DataBases", "PrimaryDataBase", "/d/Tav.MDB"));
    EXPECT_EQ(readBytes(fresh), QByteArray("[DataBases]\nPrimaryDataBase=/d/Tav.MDB\n"));

    const QString crlf = tempPath("crlf.ini");
    writeBytes(crlf, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(IniFile::writeString(crlf, "B", "y", "3"));
    EXPECT_EQ(readBytes(crlf), QByteArray("[A]\nx=1\n[B]\ny=3\n"));
}

TEST_F(IniFileTest, WritingThroughALinkKeepsTheLink)
{
    const QString target = tempPath("real.ini");
    writeBytes(target, "[A]\nx=1\n");
    ASSERT_TRUE(QFile::link(target, tempPath("TAV.INI")));
    ASSERT_TRUE(IniFile::writeString(tempPath("TAV.INI"), "A", "x", "2"));
    EXPECT_TRUE(QFileInfo(tempPath("TAV.INI")).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("[A]\nx=2\n"));
}

TEST_F(IniFileTest, RefusedWritesChangeNothing)
{
    const QString path = tempPath("refuse.ini");
    const QByteArray before("[A]\nx=1\n");
    writeBytes(path, before);

    EXPECT_FALSE(IniFile::writeString(path, "A", "x", "two\nlines"));
    EXPECT_FALSE(IniFile::writeString(path, "A", "x", "cr\rreturn"));
    EXPECT_FALSE(IniFile::writeString(path, "", "x", "1"));
    EXPECT_FALSE(IniFile::writeString(path, "A", " ", "1"));
    EXPECT_FALSE(IniFile::writeString(path, "A]", "x", "1"));
    EXPECT_FALSE(IniFile::writeString(path, "A", "k=y", "1"));
    EXPECT_FALSE(IniFile::writeString(path, "A", ";k", "1"));
    EXPECT_FALSE(IniFile::writeString(path, "A", "[k", "1"));
    EXPECT_EQ(readBytes(path), before);

    // A folder that does not exist is not created.
    EXPECT_FALSE(IniFile::writeString(tempPath("no/such/folder.ini"), "A", "x", "1"));
    EXPECT_FALSE(QDir(tempPath("no")).exists());
    // A folder where the file should be is left alone.
    QDir(tempDir()).mkdir("dir.ini");
    EXPECT_FALSE(IniFile::writeString(tempPath("dir.ini"), "A", "x", "1"));
}
