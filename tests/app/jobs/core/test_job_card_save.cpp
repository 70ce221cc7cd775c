// Saving a job card: the appointment moved or created, the header updated in
// place (columns the window does not show survive), texts with quotes, the
// placeholder line, totals from the stored lines, a changed customer checked
// against the card's branch, and a failure leaving both tables untouched.

#include "jobs/jobs_fixture.h"

#include "jobs/core/JobCardSaver.h"

#include <gtest/gtest.h>

namespace {

JobCardHeader header(const QString &number)
{
    JobCardHeader h;
    h.company = QStringLiteral("00");
    h.branch = QStringLiteral("000");
    h.number = number;
    h.customer = QStringLiteral("C1");
    h.dateText = QStringLiteral("2024-03-05");
    h.description = QStringLiteral("Service \"big\" unit");
    h.notes = QStringLiteral("O'Brien said \"fine\"");
    h.category = QStringLiteral("CAT");
    return h;
}

struct Asked {
    QStringList titles;
    int answer = vbNo;
    std::function<int(const MsgRequest &)> fn()
    {
        return [this](const MsgRequest &m) {
            titles << m.title;
            return answer;
        };
    }
};

} // namespace

TEST_F(JobsTest, SavingMovesTheAppointmentAndKeepsTheHiddenColumns)
{
    addCard(QStringLiteral("30"));
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo, "
                        "CompanyCode, BranchCode) VALUES (?, ?, 'C1', 'old', '30', '00', '000')"),
         {Variant(vb::Date(2024, 3, 5, 10, 30)), Variant(vb::Date(2024, 3, 5, 10, 30))});
    JobCardHeader h = header(QStringLiteral("30"));
    h.hasAppointment = true;
    h.timeText = QStringLiteral("14:00");
    Asked asked;
    JobCardSaver saver(*db, asked.fn());
    saver.setNow(vb::Date(2024, 3, 10));
    ASSERT_EQ(saver.save(h), SaveResult::Saved);
    EXPECT_TRUE(asked.titles.isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT FromDateTime || '|' || ToDateTime || '|' || Details || '|' || CustomerCode "
                                  "FROM Appointments WHERE JobCardNo = '30'")),
              QStringLiteral("2024-03-05 14:00:00|2024-03-05 14:00:00|O'Brien said \"fine\"|C1"));
    EXPECT_EQ(text(QStringLiteral("SELECT date([Date]) || '|' || StockCode || '|' || Quantity || '|' || AuditTrail || "
                                  "'|' || AppointmentID || '|' || RemoteTableID || '|' || Details2 || '|' || Details3 "
                                  "|| '|' || StoreCode || '|' || InternalOrderNo FROM JobCards WHERE JobCardNo = '30'")),
              QStringLiteral("2024-03-05|UNIT1|3.0|77|9|4|Service \"big\" unit|O'Brien said \"fine\"|CAT|CAT"));
}

TEST_F(JobsTest, AppointmentQuestionsDecideWhetherOneIsCreated)
{
    const struct {
        const char *name, *date, *time;
        int answer;
        const char *asked;
        long long appointments;
    } cases[] = {
            {"future, yes", "2024-03-20", "", vbYes, "Create Appointment For Job?", 1},
            {"future, no, time given", "2024-03-20", "09:00", vbNo,
             "Create Appointment For Job?,Create Appointment?", 0},
            {"past with a time, yes", "2024-03-05", "10:30", vbYes, "Create Appointment?", 1},
            {"past without a time", "2024-03-05", "", vbYes, "", 0},
    };
    int n = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::number(n++);
        addCard(number, QStringLiteral("001"), QStringLiteral("C7"));
        JobCardHeader h = header(number);
        h.branch = QStringLiteral("001");
        h.customer = QStringLiteral("C7");
        h.dateText = QString::fromLatin1(c.date);
        h.timeText = QString::fromLatin1(c.time);
        Asked asked;
        asked.answer = c.answer;
        JobCardSaver saver(*db, asked.fn());
        saver.setNow(vb::Date(2024, 3, 10, 12, 0));
        ASSERT_EQ(saver.save(h), SaveResult::Saved);
        EXPECT_EQ(asked.titles.join(QLatin1Char(',')), QString::fromLatin1(c.asked));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointments WHERE JobCardNo = ? AND CompanyCode = '00' "
                                       "AND BranchCode = '001' AND Details = ?"),
                        {number, h.description}),
                  c.appointments);
    }
}

TEST_F(JobsTest, ACardWithoutLinesGetsOnePlaceholderAndTotalsComeFromTheLines)
{
    addCard(QStringLiteral("31"), QStringLiteral("001"), QStringLiteral("C7"));
    JobCardHeader h = header(QStringLiteral("31"));
    h.branch = QStringLiteral("001");
    h.customer = QStringLiteral("C7");
    Asked asked;
    JobCardSaver saver(*db, asked.fn());
    saver.setNow(vb::Date(2024, 3, 10));
    ASSERT_EQ(saver.save(h), SaveResult::Saved);
    ASSERT_EQ(saver.save(h), SaveResult::Saved);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || Description) FROM "
                                  "JobCardItems WHERE JobCardNo = '31'")),
              QStringLiteral("00|001|Blank Record"));

    // The window's pending line is written inside the save and counts in the totals.
    addLine(QStringLiteral("32"), QStringLiteral("LABOUR"), 2, 10.125, 15);
    addCard(QStringLiteral("32"));
    JobCardSaver withPending(*db, asked.fn(), [this] { addLine(QStringLiteral("32"), QStringLiteral("PART"), 1, 0.1, 0.2); });
    withPending.setNow(vb::Date(2024, 3, 10));
    ASSERT_EQ(withPending.save(header(QStringLiteral("32"))), SaveResult::Saved);
    EXPECT_EQ(text(QStringLiteral("SELECT Cost || '|' || SellPrice FROM JobCards WHERE JobCardNo = '32'")),
              QStringLiteral("20.35|30.2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCardItems WHERE JobCardNo = '32'")), 2);
}

TEST_F(JobsTest, RefusalsAndFailuresWriteNothing)
{
    addCard(QStringLiteral("33"));
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, JobCardNo, CompanyCode, BranchCode) "
                        "VALUES (?, ?, '33', '00', '000')"),
         {Variant(vb::Date(2024, 3, 5, 10, 30)), Variant(vb::Date(2024, 3, 5, 10, 30))});
    const QString before = dumpAll();
    const struct {
        const char *name;
        std::function<void(JobCardHeader &)> edit;
        SaveResult result;
        const char *title;
    } cases[] = {
            {"bad date", [](JobCardHeader &h) { h.dateText = QStringLiteral("31/31/2024x"); }, SaveResult::Refused,
             "Invalid Date"},
            {"appointment without time", [](JobCardHeader &h) { h.timeText.clear(); }, SaveResult::Refused,
             "Invalid Time"},
            {"changed customer not in the branch",
             [](JobCardHeader &h) {
                 h.customer = QStringLiteral("C7");
                 h.customerChanged = true;
             },
             SaveResult::Refused, "Invalid Customer Code"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JobCardHeader h = header(QStringLiteral("33"));
        h.hasAppointment = true;
        h.timeText = QStringLiteral("11:00");
        c.edit(h);
        Asked asked;
        JobCardSaver saver(*db, asked.fn());
        saver.setNow(vb::Date(2024, 3, 10));
        EXPECT_EQ(saver.save(h), c.result);
        ASSERT_TRUE(saver.message().has_value());
        EXPECT_EQ(saver.message()->title, QString::fromLatin1(c.title));
        EXPECT_EQ(dumpAll(), before);
    }
    // The header write fails after the appointment was moved: both stay as they were.
    exec(QStringLiteral("CREATE TRIGGER fail_header BEFORE UPDATE ON JobCards BEGIN SELECT RAISE(ABORT, 'disk full'); "
                        "END"));
    const QString armed = dumpAll();
    JobCardHeader h = header(QStringLiteral("33"));
    h.hasAppointment = true;
    h.timeText = QStringLiteral("11:00");
    Asked asked;
    JobCardSaver saver(*db, asked.fn());
    saver.setNow(vb::Date(2024, 3, 10));
    EXPECT_EQ(saver.save(h), SaveResult::Failed);
    ASSERT_TRUE(saver.message().has_value());
    EXPECT_EQ(saver.message()->title, QStringLiteral("Error Updating Job Card"));
    EXPECT_EQ(dumpAll(), armed);
}
