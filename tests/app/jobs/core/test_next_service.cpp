// The next service date rule and copying a finished card to the unit's next
// service job.

#include "jobs/jobs_fixture.h"

#include "jobs/core/NextService.h"

#include <gtest/gtest.h>

TEST(NextService, DateRule)
{
    const struct {
        vb::Date s, b;
        int interval;
        vb::Date next;
    } cases[] = {
            {vb::Date(2020, 1, 15), vb::Date(2020, 7, 20), 6, vb::Date(2021, 1, 15)},
            {vb::Date(2020, 1, 15), vb::Date(2020, 9, 3), 6, vb::Date(2021, 7, 15)},
            {vb::Date(2020, 1, 15), vb::Date(2020, 1, 15), 6, vb::Date(2020, 7, 15)},
            {vb::Date(2020, 8, 31), vb::Date(2020, 8, 31), 6, vb::Date(2021, 2, 28)},
            {vb::Date(2020, 1, 15), vb::Date(2020, 12, 31), 12, vb::Date(2022, 1, 15)},
            {vb::Date(2021, 12, 15), vb::Date(2021, 3, 10), 6, vb::Date(2021, 6, 15)},
            {vb::Date(2019, 5, 5), vb::Date(2020, 9, 3), 0, vb::Date(2020, 9, 3)},
            {vb::Date(2019, 5, 5), vb::Date(2020, 9, 3), -3, vb::Date(2020, 9, 3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s.toIso().toStdString() + " " + c.b.toIso().toStdString() + " " + std::to_string(c.interval));
        EXPECT_EQ(NextServiceDate(c.s, c.b, c.interval), c.next);
    }
}

TEST_F(JobsTest, CopyingAUnitsFinishedCardMakesItsNextServiceCard)
{
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN1', 6, ?)"),
         {Variant(vb::Date(2020, 1, 15))});
    addCard(QStringLiteral("20"));
    exec(QStringLiteral("UPDATE JobCards SET Details1 = 'SN1', Complete = 1, [Date] = ? WHERE JobCardNo = '20'"),
         {Variant(vb::Date(2020, 9, 3))});
    addLine(QStringLiteral("20"), QStringLiteral("LABOUR"), 2, 10, 15);
    addLine(QStringLiteral("20"), QStringLiteral("FILTER"), 1, 4, 6);
    exec(QStringLiteral("INSERT INTO SerialNumberJobs (BranchCode, CompanyCode, SerialNo, JobCardNo, Cost, SellPrice) "
                        "VALUES ('000', '00', 'SN1', '20', 5, 7), ('000', '00', 'SN2', '20', 5, 7)"));
    const QString ownItems = text(QStringLiteral("SELECT group_concat(ID || Description || UsedYesNo) FROM "
                                                 "JobCardItems WHERE JobCardNo = '20'"));

    const CopyJobCardResult r = copyJobCard(*db, QStringLiteral("00"), QStringLiteral("20"), QString(),
                                            QStringLiteral("21"), vb::Date(2024, 5, 7));
    ASSERT_FALSE(r.refusal.has_value()) << r.refusal->text.toStdString();
    EXPECT_EQ(r.number, QStringLiteral("21"));
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(text(QStringLiteral("SELECT Complete || '|' || Details1 || '|' || date([Date]) || '|' || StockCode || "
                                  "'|' || Quantity || '|' || AuditTrail || '|' || BranchCode FROM JobCards WHERE "
                                  "JobCardNo = '21'")),
              QStringLiteral("0|SN1|2021-07-15|UNIT1|3.0|77|000"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Description || ':' || UsedYesNo || ':' || Quantity, ',') FROM "
                                  "JobCardItems WHERE JobCardNo = '21'")),
              QStringLiteral("LABOUR:0:2.0,FILTER:0:1.0"));
    // The copies are not invoiced, not issued from stock (nothing to return to
    // stock) and carry no brand.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Invoiced || ':' || StockLinked || ':' || IFNULL(Brand, '-'), "
                                  "',') FROM JobCardItems WHERE JobCardNo = '21'")),
              QStringLiteral("0:0:-,0:0:-"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(SerialNo || ':' || Cost, ',') FROM SerialNumberJobs WHERE "
                                  "JobCardNo = '21'")),
              QStringLiteral("SN1:0.0,SN2:0.0"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ID || Description || UsedYesNo) FROM JobCardItems WHERE "
                                  "JobCardNo = '20'")),
              ownItems);
    EXPECT_NE(count(QStringLiteral("SELECT Complete FROM JobCards WHERE JobCardNo = '20'")), 0);
}

TEST_F(JobsTest, ACopyThatFailsOrIsRefusedLeavesNothingNew)
{
    addCard(QStringLiteral("20"));
    addLine(QStringLiteral("20"), QStringLiteral("LABOUR"), 2, 10, 15);
    exec(QStringLiteral("INSERT INTO SerialNumberJobs (BranchCode, CompanyCode, SerialNo, JobCardNo) VALUES ('000', "
                        "'00', 'SN1', '20')"));
    exec(QStringLiteral("CREATE TRIGGER fail_link BEFORE INSERT ON SerialNumberJobs BEGIN SELECT RAISE(ABORT, 'disk "
                        "full'); END"));
    const QString before = dumpAll();
    // A failed write is titled with the program's title; a card deleted
    // meanwhile (or a number taken meanwhile) is refused before any note of
    // the unit's next service.
    const struct {
        const char *from, *number, *title, *notes;
    } cases[] = {{"20", "21", "Tavora", "No Service Interval Specified"},
                 {"99", "21", "Job Card Copy Aborted", ""},
                 {"20", "20", "Specified JobCard Number Already Used", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const CopyJobCardResult r = copyJobCard(*db, QStringLiteral("00"), QString::fromLatin1(c.from),
                                                QStringLiteral(" "), QString::fromLatin1(c.number),
                                                vb::Date(2024, 5, 7));
        EXPECT_EQ(r.number, QStringLiteral("0"));
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        QStringList notes;
        for (const MsgRequest &m : r.notes) notes << m.title;
        EXPECT_EQ(notes.join(QLatin1Char(',')), QString::fromLatin1(c.notes));
        EXPECT_EQ(dumpAll(), before);
    }
}

TEST_F(JobsTest, AUnitWithoutScheduleOrIntervalIsDatedTodayWithTheNotes)
{
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval) "
                        "VALUES ('00', '000', 'UNIT1', 'SN9', 0)"));
    const NextServicePlan plan = planNextService(*db, QStringLiteral("00"), QStringLiteral("SN9"), vb::Date(2024, 5, 7));
    EXPECT_EQ(plan.date, vb::Date(2024, 5, 7));
    QStringList titles;
    for (const MsgRequest &m : plan.notes) titles << m.title;
    EXPECT_EQ(titles.join(QLatin1Char(',')),
              QStringLiteral("No Date In Last Job Card,No Date In Last Job Card,No Service Interval Specified"));
}

TEST_F(JobsTest, TheUnitsLatestFinishedJobDatesItsNextService)
{
    // Schedule 15 Jan 2020, every 6 months. The finished jobs of SN1 on 3 Sep
    // 2020 (the latest), 1 Mar 2020 (keyed later) and one without a date;
    // a later open job of SN1 and a later finished job of SN2 do not count.
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN1', 6, ?)"),
         {Variant(vb::Date(2020, 1, 15))});
    const struct {
        const char *number, *serial;
        bool complete;
        std::optional<vb::Date> date;
    } cards[] = {{"30", "SN1", true, vb::Date(2020, 9, 3)},
                 {"31", "SN1", true, vb::Date(2020, 3, 1)},
                 {"32", "SN1", true, std::nullopt},
                 {"33", "SN1", false, vb::Date(2022, 5, 5)},
                 {"34", "SN2", true, vb::Date(2021, 11, 20)}};
    for (const auto &c : cards) {
        addCard(QString::fromLatin1(c.number));
        exec(QStringLiteral("UPDATE JobCards SET Details1 = ?, Complete = ?, [Date] = ? WHERE JobCardNo = ?"),
             {QString::fromLatin1(c.serial), c.complete, c.date ? Variant(*c.date) : Variant(),
              QString::fromLatin1(c.number)});
    }
    // B = 3 Sep 2020: m = 8, next 15 Jul 2021 (1 Mar 2020 would give 15 Jan
    // 2021, the open job 15 Jan 2023, SN2's job 15 Jul 2022, no date today).
    const NextServicePlan plan = planNextService(*db, QStringLiteral("00"), QStringLiteral("SN1"), vb::Date(2024, 5, 7));
    EXPECT_EQ(plan.date, vb::Date(2021, 7, 15));
    EXPECT_TRUE(plan.notes.empty());
}

// A card with no lines and no unit, copied with a blank serial number: no
// unit is found, so the only note is the missing interval; the new card is
// dated today, carries the blank text it was given and has no lines or links.
TEST_F(JobsTest, ACardWithoutLinesOrUnitIsCopiedBareAndDatedToday)
{
    addCard(QStringLiteral("40"));
    exec(QStringLiteral("UPDATE JobCards SET Details1 = 'OLD', Complete = 1 WHERE JobCardNo = '40'"));
    const CopyJobCardResult r = copyJobCard(*db, QStringLiteral("00"), QStringLiteral("40"), QStringLiteral(" "),
                                            QStringLiteral("41"), vb::Date(2024, 5, 7));
    ASSERT_FALSE(r.refusal.has_value()) << r.refusal->text.toStdString();
    EXPECT_EQ(r.number, QStringLiteral("41"));
    QStringList titles;
    for (const MsgRequest &m : r.notes) titles << m.title;
    EXPECT_EQ(titles.join(QLatin1Char(',')), QStringLiteral("No Service Interval Specified"));
    EXPECT_EQ(text(QStringLiteral("SELECT date([Date]) || '|' || Details1 || '|' || Complete FROM JobCards WHERE "
                                  "JobCardNo = '41'")),
              QStringLiteral("2024-05-07| |0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCardItems WHERE JobCardNo = '41'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SerialNumberJobs WHERE JobCardNo = '41'")), 0);
}

// A unit whose one finished job carries no date: the clerk is told the last
// completed card has none (not that the schedule is missing), and the count
// starts from today within the unit's schedule: 15 Jan 2020 every 6 months,
// today 7 May 2024, gives 15 Jan 2025.
TEST_F(JobsTest, AFinishedJobWithoutADateCountsFromTodayWithItsOwnNote)
{
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN5', 6, ?)"),
         {Variant(vb::Date(2020, 1, 15))});
    addCard(QStringLiteral("50"));
    exec(QStringLiteral("UPDATE JobCards SET Details1 = 'SN5', Complete = 1, [Date] = NULL WHERE JobCardNo = '50'"));
    const NextServicePlan plan =
            planNextService(*db, QStringLiteral("00"), QStringLiteral("SN5"), vb::Date(2024, 5, 7));
    EXPECT_EQ(plan.date, vb::Date(2025, 1, 15));
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_EQ(plan.notes[0].title, QStringLiteral("No Date In Last Job Card"));
    EXPECT_EQ(
            plan.notes[0].text,
            QStringLiteral("A date has not been set in the last completed Job Card for this item!\n\nTodays date will "
                           "be used as the date for this new Job Card.\n\nYou can change this date when the new Job "
                           "Card is presented."));
}

// A blank serial number takes the card's first unit link without the blanks
// around it (a link brought in from elsewhere may carry them): the unit is
// found in the register and dates the card, and Details1 holds the serial
// number as the register keeps it.
TEST_F(JobsTest, TheFirstUnitLinkIsTakenWithoutItsBlanks)
{
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
                        "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN5', 6, ?)"),
         {Variant(vb::Date(2020, 1, 15))});
    addCard(QStringLiteral("60"));
    exec(QStringLiteral("INSERT INTO SerialNumberJobs (BranchCode, CompanyCode, SerialNo, JobCardNo) VALUES ('000', "
                        "'00', ' SN5  ', '60')"));
    const CopyJobCardResult r = copyJobCard(*db, QStringLiteral("00"), QStringLiteral("60"), QString(),
                                            QStringLiteral("61"), vb::Date(2024, 5, 7));
    ASSERT_FALSE(r.refusal.has_value()) << r.refusal->text.toStdString();
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(text(QStringLiteral("SELECT Details1 || '|' || date([Date]) FROM JobCards WHERE JobCardNo = '61'")),
              QStringLiteral("SN5|2020-07-15"));
}
