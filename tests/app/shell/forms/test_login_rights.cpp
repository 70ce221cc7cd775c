#include "test_login_fixture.h"

#include "db/recordset.h"
#include "shell/forms/HasAccess.h"

namespace {

using RightsTest = LoginFixture;

TEST_F(RightsTest, CatalogueFollowsTheTemplateColumnPositions)
{
    // Rights are positional in Users: right n is column n + 3.
    Recordset users(*db, QStringLiteral("Users"), RecordsetType::Snapshot);
    ASSERT_EQ(users.fieldCount(), 4 + kRightCount);
    const char *leading[] = {"CompanyCode", "UserName", "PassWord", "BranchCode"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(users.field(i).name(), QString::fromLatin1(leading[i]));
    for (const RightInfo &info : rightsCatalogue()) {
        const int n = rightNumber(info.right);
        EXPECT_EQ(users.field(n + 3).name(), QString::fromUtf16(info.fieldName)) << "right " << n;
        EXPECT_EQ(rightFieldName(info.right), QString::fromUtf16(info.fieldName));
    }
    // Spot checks against the numbers callers use.
    EXPECT_EQ(rightNumber(Right::CustMasterView), 1);
    EXPECT_EQ(rightNumber(Right::StockMasterEdit), 27);
    EXPECT_EQ(rightNumber(Right::StockViewCosts), 42);
    EXPECT_EQ(rightNumber(Right::SerialNumbers), 44);
    EXPECT_EQ(rightNumber(Right::ReOpenJobs), 45);
}

TEST_F(RightsTest, HasAccessRefusesWithAMessageExceptWhereSilent)
{
    programState().UserRights = rightsStringWithout({3, 27, 42, 45});
    const ExpectedBox denied{QStringLiteral("Access Denied"), vbOK,
                             QStringLiteral("You do not have access to this area!"), MsgIcon::Exclamation,
                             MsgButtons::OK};
    struct Case {
        int right;
        bool warn;
        bool granted;
        bool message;
    };
    const Case cases[] = {
            {1, true, true, false},    {3, true, false, true},    {3, false, false, false}, {27, true, false, true},
            {27, false, false, false}, {42, true, false, false},  {45, true, false, false}, {44, true, true, false},
            {46, true, false, true},   {46, false, false, false}, {0, true, false, true},   {-1, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.right);
        ScriptedMsg msg(gtestMsgFailure());
        if (c.message) msg.expect(denied);
        EXPECT_EQ(HasAccess(c.right, c.warn), c.granted);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.shown().size(), c.message ? 1 : 0);
    }
}

TEST_F(RightsTest, RightsBeyondAShortStringAreRefused)
{
    // A Users table with fewer right columns gives a shorter string.
    programState().UserRights = QStringLiteral("-1").repeated(40);
    EXPECT_TRUE(HasAccess(40, false));
    EXPECT_FALSE(HasAccess(41, false));
    programState().UserRights.clear();
    EXPECT_FALSE(HasAccess(1, false));
    EXPECT_TRUE(HasAccess(Right::CustMasterView, false) == false);
}

TEST_F(RightsTest, RightsStringIsTwoCharactersPerRightInOrder)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"), {1, 45});
    Recordset users(*db, QStringLiteral("SELECT * FROM Users"), RecordsetType::Snapshot);
    const QString rights = buildUserRights(users);
    ASSERT_EQ(rights.size(), 90);
    EXPECT_EQ(rights.mid(0, 2), QStringLiteral(" 0"));
    EXPECT_EQ(rights.mid(2, 2), QStringLiteral("-1"));
    EXPECT_EQ(rights.mid(88, 2), QStringLiteral(" 0"));
    EXPECT_EQ(rights, rightsStringWithout({1, 45}));
}

TEST_F(RightsTest, PasswordHashIsSaltedAndCaseInsensitive)
{
    const QString a = PasswordHash::hash(QStringLiteral("Secret"));
    const QString b = PasswordHash::hash(QStringLiteral("Secret"));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(QStringLiteral("SECRET"), Qt::CaseInsensitive));
    for (const char *typed : {"Secret", "SECRET", "secret"})
        EXPECT_TRUE(PasswordHash::verify(QString::fromLatin1(typed), Variant(a)));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("Secret "), Variant(a)));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("Secre"), Variant(a)));
    // Nothing but a hash ever matches: Null, empty, or a readable password.
    EXPECT_FALSE(PasswordHash::verify(QString(), Variant::null()));
    EXPECT_FALSE(PasswordHash::verify(QString(), Variant(QString())));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("vole"), Variant(QStringLiteral("vole"))));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("x"), Variant(QStringLiteral("$argon2id$garbage"))));
    // The stored text fits the column.
    EXPECT_LE(a.size(), 128);
}

} // namespace
