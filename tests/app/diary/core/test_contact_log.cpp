// The contact status: delete plus insert of the log's own customer, blanks
// for empty boxes, the old row kept when the save fails.

#include "diary/diary_fixture.h"

#include "diary/core/ContactLog.h"

#include "accounts/core/SideViews.h"

#include <gtest/gtest.h>

namespace {
const AccountKey kCustomer{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C7"), 0};
}

TEST_F(DiaryTest, SavingTwiceLeavesOneStatusRowWithTheLastTexts)
{
    saveContactStatus(*db, kCustomer, QStringLiteral("Hot"), QStringLiteral("Call back"));
    saveContactStatus(*db, kCustomer, QStringLiteral(" Cold \"x\" "), QStringLiteral("Lost"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ContactsStatus")).toLongLong(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Status || '|' || Comments || '|' || BranchCode || '|' || Code FROM "
                                  "ContactsStatus")),
              QStringLiteral("Cold \"x\"|Lost|001|C7"));
}

TEST_F(DiaryTest, EmptyBoxesStoreSingleBlanks)
{
    saveContactStatus(*db, kCustomer, QString(), QStringLiteral("   "));
    EXPECT_EQ(text(QStringLiteral("SELECT '[' || Status || '][' || Comments || ']' FROM ContactsStatus")),
              QStringLiteral("[ ][ ]"));
}

TEST_F(DiaryTest, AFailedStatusSaveKeepsTheOldRow)
{
    saveContactStatus(*db, kCustomer, QStringLiteral("Hot"), QStringLiteral("Call back"));
    exec(QStringLiteral("CREATE TRIGGER fail_status BEFORE INSERT ON ContactsStatus BEGIN SELECT RAISE(ABORT, 'no'); "
                        "END"));
    EXPECT_ANY_THROW(saveContactStatus(*db, kCustomer, QStringLiteral("Cold"), QString()));
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM ContactsStatus")), QStringLiteral("Hot"));
}

// A customer code or branch with blanks about it: the old row is found by the
// same trimmed values the new one is written with, so saving again replaces it
// (before, the delete missed it and the insert ran into the row left behind).
TEST_F(DiaryTest, SavingAgainForAPaddedCodeReplacesTheRow)
{
    const AccountKey padded{QStringLiteral("00"), QStringLiteral("001 "), QStringLiteral(" C7 "), 0};
    saveContactStatus(*db, padded, QStringLiteral("Hot"), QStringLiteral("Call back"));
    ASSERT_NO_THROW(saveContactStatus(*db, padded, QStringLiteral("Cold"), QStringLiteral("Lost")));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) || '|' || Status || '|' || Comments || '|' || BranchCode || '|' || "
                                  "Code FROM ContactsStatus")),
              QStringLiteral("1|Cold|Lost|001|C7"));
}

// The status saved for a customer whose code or branch has blanks about it
// (a row brought in from another file) is the one read back when the log is
// opened for that customer again.
TEST_F(DiaryTest, AStatusSavedForAPaddedCodeIsReadBack)
{
    const AccountKey padded{QStringLiteral("00"), QStringLiteral("001 "), QStringLiteral(" C7 "), 0};
    saveContactStatus(*db, padded, QStringLiteral("Hot"), QStringLiteral("Call back"));
    const ContactStatus read = readContactStatus(*db, padded);
    EXPECT_EQ(read.status + QLatin1Char('|') + read.comments, QStringLiteral("Hot|Call back"));
}

// Two clerks with one customer's contact log open: one saves a new status,
// the other, whose boxes still show the status as read, changes the comments
// and saves. Both changes stand; a box both changed is the later save's.
TEST_F(DiaryTest, AStatusSaveKeepsAnotherClerksChangeMadeMeanwhile)
{
    saveContactStatus(*db, kCustomer, QStringLiteral("Hot"), QStringLiteral("Call back"));
    const ContactStatus read = readContactStatus(*db, kCustomer);
    saveContactStatus(*db, kCustomer, QStringLiteral("Cold"), read.comments, read);
    saveContactStatus(*db, kCustomer, read.status, QStringLiteral("Quote sent"), read);
    EXPECT_EQ(text(QStringLiteral("SELECT Status || '|' || Comments FROM ContactsStatus")),
              QStringLiteral("Cold|Quote sent"));
    saveContactStatus(*db, kCustomer, QStringLiteral("Warm"), QStringLiteral("Quote sent"), read);
    EXPECT_EQ(text(QStringLiteral("SELECT Status || '|' || Comments FROM ContactsStatus")),
              QStringLiteral("Warm|Quote sent"));
}
