// The login's procedures without a window: the user look-up over the whole of
// Unicode, the first row in branch order, the password, the rights string, the
// refusal, the first-user check, and a damaged Users table raised with its file.

#include "tav_test.h"

#include "shell/core/PasswordHash.h"
#include "shell/core/UserLogin.h"
#include "shell/core/UserRights.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "schema/schema_builder.h"

#include <initializer_list>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

class UserLoginTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        path = tempPath(u"company.db"_s);
        createCompanyDatabase(path);
        db = Database::open(path);
    }
    void TearDown() override
    {
        db->close();
        db.reset();
        TavTest::TearDown();
    }

    // A user row with a hashed password, every right granted except `refused`.
    void addUser(const QString &name, const QString &password, const QString &branch = u"000"_s,
                 const QString &company = u"00"_s, std::initializer_list<int> refused = {})
    {
        db->execute(u"INSERT INTO Users (CompanyCode, UserName, PassWord, BranchCode) VALUES (?, ?, ?, ?)"_s,
                    {Variant(company), Variant(name), Variant(PasswordHash::hash(password)), Variant(branch)});
        for (const RightInfo &info : rightsCatalogue()) {
            bool granted = true;
            for (int n : refused)
                if (n == rightNumber(info.right)) granted = false;
            db->execute(u"UPDATE Users SET ["_s + QString::fromUtf16(info.fieldName) +
                                u"] = ? WHERE CompanyCode = ? AND UserName = ? AND BranchCode = ?"_s,
                        {Variant(granted), Variant(company), Variant(name), Variant(branch)});
        }
    }

    QString path;
    std::shared_ptr<Database> db;
};

TEST_F(UserLoginTest, NamesMatchWithoutRegardToCaseBeyondAscii)
{
    addUser(u"Émile"_s, u"pw"_s);
    addUser(u"STRASSE"_s, u"pw"_s);
    // typed name, found
    const std::pair<QString, bool> cases[] = {
            {u"émile"_s, true},       {u"ÉMILE"_s, true},   {u"Émile"_s, true},
            {u"e\u0301mile"_s, true}, // "é" written as "e" and a combining accent
            {u"emile"_s, false},      {u"strasse"_s, true}, {u"Émile "_s, false},
    };
    for (const auto &[typed, found] : cases) {
        const LoginResult r = CheckLogin(*db, u"00"_s, typed, u"pw"_s);
        EXPECT_EQ(r.accepted(), found) << typed.toStdString();
    }
    const LoginResult r = CheckLogin(*db, u"00"_s, u"émile"_s, u"PW"_s);
    ASSERT_TRUE(r.accepted());
    // The run's name is the name as typed, upper-cased; the row's as stored.
    EXPECT_EQ(r.userName, u"ÉMILE"_s);
    EXPECT_EQ(r.storedName, u"Émile"_s);
    EXPECT_TRUE(SameUserName(u"ǅ"_s, u"ǆ"_s));
}

TEST_F(UserLoginTest, FirstRowInBranchOrderDecidesPasswordAndRights)
{
    addUser(u"anna"_s, u"later"_s, u"002"_s, u"00"_s, {});
    addUser(u"ANNA"_s, u"first"_s, u"001"_s, u"00"_s, {3, 45});
    addUser(u"anna"_s, u"other"_s, u"000"_s, u"01"_s); // another company

    const LoginResult ok = CheckLogin(*db, u"00"_s, u"Anna"_s, u"FIRST"_s);
    ASSERT_TRUE(ok.accepted());
    EXPECT_EQ(ok.branchCode, u"001"_s);
    EXPECT_EQ(ok.rights, rightsStringWithout({3, 45}));
    EXPECT_EQ(ok.userName, u"ANNA"_s);

    // The later branch's password does not open the first row; nor does another company's.
    for (const QString &pw : {u"later"_s, u"other"_s, QString()}) {
        const LoginResult r = CheckLogin(*db, u"00"_s, u"anna"_s, pw);
        ASSERT_FALSE(r.accepted()) << pw.toStdString();
        EXPECT_EQ(r.refusal->title, u"Invalid Login!"_s);
        EXPECT_EQ(r.refusal->text, u"Invalid name or password specified"_s);
        EXPECT_EQ(r.refusal->icon, MsgIcon::Exclamation);
        EXPECT_TRUE(r.rights.isEmpty());
        EXPECT_TRUE(r.userName.isEmpty());
    }
    EXPECT_TRUE(CheckLogin(*db, u"01"_s, u"ANNA"_s, u"other"_s).accepted());
}

TEST_F(UserLoginTest, NullPasswordNeverMatches)
{
    db->execute(u"INSERT INTO Users (CompanyCode, UserName, PassWord) VALUES ('00', 'bob', NULL)"_s);
    EXPECT_FALSE(CheckLogin(*db, u"00"_s, u"bob"_s, QString()).accepted());
    EXPECT_FALSE(CheckLogin(*db, u"00"_s, u"bob"_s, u"bob"_s).accepted());
}

TEST_F(UserLoginTest, FirstUserCheckCreatesTheFirstUserOnceAndRemindsWhileUnchanged)
{
    const std::optional<MsgRequest> created = FirstUserCheck(*db, u"00"_s);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->title, u"First Time Login"_s);
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM Users"_s).toLongLong(), 1);
    // The first user's own row, unchanged: reminded again, nothing added.
    EXPECT_TRUE(FirstUserCheck(*db, u"00"_s));
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM Users"_s).toLongLong(), 1);
    EXPECT_TRUE(CheckLogin(*db, u"00"_s, u"VOLE"_s, u"Vole"_s).accepted());
    // A new password ends the reminder.
    db->execute(u"UPDATE Users SET PassWord = ?"_s, {Variant(PasswordHash::hash(u"new"_s))});
    EXPECT_FALSE(FirstUserCheck(*db, u"00"_s));
}

TEST_F(UserLoginTest, DamagedUsersTableRaisesWithTheDatabaseFile)
{
    db->execute(u"DROP TABLE Users"_s);
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                CheckLogin(*db, u"00"_s, u"anna"_s, u"pw"_s);
            else
                FirstUserCheck(*db, u"00"_s);
            ADD_FAILURE() << "no error raised";
        } catch (const TavError &e) {
            EXPECT_EQ(e.number(), 3078);
            EXPECT_EQ(e.file(), path);
        }
    }
}

} // namespace
