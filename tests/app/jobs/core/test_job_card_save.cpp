// Saving a job card: the appointment moved or created, the header updated in
// place (columns the window does not show survive), texts with quotes, the
// placeholder line, totals from the stored lines, a changed customer checked
// against the card's branch, and a failure leaving both tables untouched.

#include "jobs/jobs_fixture.h"

#include "jobs/core/JobCardRecord.h"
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
              QStringLiteral("2024-03-05|UNIT1|3.0|77|1|4|Service \"big\" unit|O'Brien said \"fine\"|CAT|CAT"));
}

TEST_F(JobsTest, SavingMovesTheCardsAppointmentWithItsLengthAndItsDetails)
{
    // Appointments of card 60 (and one of card 61) as the diary left them; the
    // card is saved with a day, a time and notes; then the card's appointments.
    struct Appt {
        const char *card, *from, *to, *details;
    };
    const struct {
        const char *name;
        std::vector<Appt> appointments;
        int named; // JobCards.AppointmentID before the save: the n-th appointment (1-based), 0 none
        const char *date, *time, *notes;
        const char *after;  // card 60's appointments after the save, by AppointmentID
        int namedAfter;     // the n-th appointment named by the card after the save
        bool withoutSeconds = false; // the moments stored as another tool writes them ("2024-03-05 09:00")
    } cases[] = {
            {"an hour's appointment saved where it stands: its length and details stay",
             {{"60", "2024-03-05 09:00", "2024-03-05 10:00", "Fit bolts on site"}}, 1, "2024-03-05", "09:00", "",
             "2024-03-05 09:00|2024-03-05 10:00|Fit bolts on site", 1},
            {"moved to another day and time: the hour moves with it",
             {{"60", "2024-03-05 09:00", "2024-03-05 10:00", "Fit bolts on site"}}, 1, "2024-03-07", "14:30", "",
             "2024-03-07 14:30|2024-03-07 15:30|Fit bolts on site", 1},
            {"notes on the card: they become the details",
             {{"60", "2024-03-05 09:00", "2024-03-05 10:00", "Fit bolts on site"}}, 1, "2024-03-05", "09:00",
             " Bring the long ladder ", "2024-03-05 09:00|2024-03-05 10:00|Bring the long ladder", 1},
            {"an appointment over midnight keeps its length",
             {{"60", "2024-03-05 22:00", "2024-03-06 01:00", "Night shift"}}, 1, "2024-03-05", "23:00", "",
             "2024-03-05 23:00|2024-03-06 02:00|Night shift", 1},
            {"the card not yet naming its appointment: the one carrying its number, which it then names",
             {{"60", "2024-03-05 09:00", "2024-03-05 09:45", "Quote"}}, 0, "2024-03-06", "08:00", "",
             "2024-03-06 08:00|2024-03-06 08:45|Quote", 1},
            {"two appointments carry the card's number: the one the card names moves",
             {{"60", "2024-03-04 08:00", "2024-03-04 08:30", "First visit"},
              {"60", "2024-03-05 09:00", "2024-03-05 11:00", "Second visit"}},
             2, "2024-03-08", "13:00", "",
             "2024-03-04 08:00|2024-03-04 08:30|First visit 2024-03-08 13:00|2024-03-08 15:00|Second visit", 2},
            {"the card names another card's appointment: its own is moved and named",
             {{"61", "2024-03-05 09:00", "2024-03-05 10:00", "Other card"},
              {"60", "2024-03-05 12:00", "2024-03-05 12:30", "Own"}},
             1, "2024-03-05", "16:00", "", "2024-03-05 16:00|2024-03-05 16:30|Own", 2},
            {"an appointment stored without seconds keeps its length",
             {{"60", "2024-03-05 09:00", "2024-03-05 10:30", "Typed elsewhere"}}, 1, "2024-03-06", "08:00", "",
             "2024-03-06 08:00|2024-03-06 09:30|Typed elsewhere", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM Appointments"));
        exec(QStringLiteral("DELETE FROM JobCards WHERE JobCardNo = '60'"));
        addCard(QStringLiteral("60"));
        std::vector<long long> ids;
        const QString seconds = c.withoutSeconds ? QString() : QStringLiteral(":00");
        for (const Appt &a : c.appointments) {
            exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo, "
                                "CompanyCode, BranchCode) VALUES (?, ?, 'C1', ?, ?, '00', '000')"),
                 {QString::fromLatin1(a.from) + seconds, QString::fromLatin1(a.to) + seconds,
                  QString::fromLatin1(a.details),
                  QString::fromLatin1(a.card)});
            ids.push_back(db->lastInsertRowId());
        }
        exec(QStringLiteral("UPDATE JobCards SET AppointmentID = ? WHERE JobCardNo = '60'"),
             {Variant(c.named > 0 ? ids[size_t(c.named - 1)] : 0LL)});
        JobCardHeader h = header(QStringLiteral("60"));
        h.hasAppointment = true;
        h.dateText = QString::fromLatin1(c.date);
        h.timeText = QString::fromLatin1(c.time);
        h.notes = QString::fromLatin1(c.notes);
        Asked asked;
        JobCardSaver saver(*db, asked.fn());
        saver.setNow(vb::Date(2024, 3, 1));
        ASSERT_EQ(saver.save(h), SaveResult::Saved) << (saver.message() ? saver.message()->text.toStdString() : "");
        EXPECT_EQ(rows(QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M', FromDateTime), strftime('%Y-%m-%d %H:%M', "
                                      "ToDateTime), Details FROM Appointments WHERE JobCardNo = '60' ORDER BY "
                                      "AppointmentID")),
                  QString::fromLatin1(c.after));
        EXPECT_EQ(count(QStringLiteral("SELECT AppointmentID FROM JobCards WHERE JobCardNo = '60'")),
                  ids[size_t(c.namedAfter - 1)]);
        // What the window shows at the next load is the appointment the card names.
        const std::optional<JobCardRecord> card = readJobCard(*db, QStringLiteral("00"), QStringLiteral("60"));
        ASSERT_TRUE(card.has_value());
        EXPECT_TRUE(card->header.hasAppointment);
        EXPECT_EQ(card->header.timeText, QString::fromLatin1(c.time));
    }
}

TEST_F(JobsTest, AppointmentQuestionsDecideWhetherOneIsCreated)
{
    const struct {
        const char *name, *date, *time;
        int answer;
        const char *asked;
        long long appointments;
        const char *from = ""; // the new appointment's start and end
    } cases[] = {
            {"future, yes", "2024-03-20", "", vbYes, "Create Appointment For Job?", 1, "2024-03-20"},
            {"future, no, time given", "2024-03-20", "09:00", vbNo,
             "Create Appointment For Job?,Create Appointment?", 0},
            {"past with a time, yes", "2024-03-05", "10:30", vbYes, "Create Appointment?", 1, "2024-03-05 10:30:00"},
            // The appointment is made to the minute, as the time is written "hh:mm".
            {"past with a time to the second, yes", "2024-03-05", "10:30:45", vbYes, "Create Appointment?", 1,
             "2024-03-05 10:30:00"},
            {"past with a time after noon, yes", "2024-03-05", "2:15 PM", vbYes, "Create Appointment?", 1,
             "2024-03-05 14:15:00"},
            {"past without a time", "2024-03-05", "", vbYes, "", 0},
            // Today's date is no date in the future, whatever time of today is
            // typed: only the question about a time already set is asked.
            {"today, later time, yes", "2024-03-10", "14:00", vbYes, "Create Appointment?", 1, "2024-03-10 14:00:00"},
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
        if (c.appointments > 0) {
            EXPECT_EQ(text(QStringLiteral("SELECT FromDateTime || '|' || ToDateTime FROM Appointments WHERE JobCardNo = ?"),
                           {number}),
                      QString::fromLatin1(c.from) + u'|' + QString::fromLatin1(c.from));
        }
        // A card with an appointment names it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JobCards c JOIN Appointments a ON a.AppointmentID = "
                                       "c.AppointmentID AND a.JobCardNo = c.JobCardNo WHERE c.JobCardNo = ?"),
                        {number}),
                  c.appointments);
    }
}

// The questions offer to create the appointment of a card that has none. A
// card that has one by the time it is saved (another clerk's save of the card
// answered Yes, or the diary made one for it) is not asked about again, and a
// Yes does not give it a second one: its one appointment stays the card's.
TEST_F(JobsTest, ACardGivenAnAppointmentSinceItWasReadIsNotGivenASecond)
{
    const struct {
        const char *name;
        const char *made; // the appointment made since the card was read
        const char *at;   // where the card's appointment stands after the save
    } cases[] = {
            {"another save of the card", nullptr, "2024-03-20"},
            {"the diary", "2024-03-20 09:00:00", "2024-03-20 09:00:00"},
    };
    int n = 50;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::number(n++);
        addCard(number);
        // The card as both windows read it, with no appointment; the clerk
        // dates it in the future.
        const std::optional<JobCardRecord> record = readJobCard(*db, QStringLiteral("00"), number);
        ASSERT_TRUE(record);
        const JobCardHeader read = record->header;
        ASSERT_FALSE(read.hasAppointment);
        JobCardHeader shown = read;
        shown.dateText = QStringLiteral("2024-03-20");
        if (c.made) {
            exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo, "
                                "CompanyCode, BranchCode) VALUES (?, ?, 'C1', 'Diary', ?, '00', '000')"),
                 {Variant(QString::fromLatin1(c.made)), Variant(QString::fromLatin1(c.made)), number});
        } else {
            Asked first;
            first.answer = vbYes;
            JobCardSaver other(*db, first.fn());
            other.setNow(vb::Date(2024, 3, 10, 12, 0));
            ASSERT_EQ(other.save(shown, read), SaveResult::Saved);
            ASSERT_EQ(first.titles.join(QLatin1Char(',')), QStringLiteral("Create Appointment For Job?"));
        }
        Asked asked;
        asked.answer = vbYes;
        JobCardSaver saver(*db, asked.fn());
        saver.setNow(vb::Date(2024, 3, 10, 12, 0));
        ASSERT_EQ(saver.save(shown, read), SaveResult::Saved);
        EXPECT_EQ(asked.titles.join(QLatin1Char(',')), QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointments WHERE JobCardNo = ?"), {number}), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT a.FromDateTime FROM JobCards c JOIN Appointments a ON a.AppointmentID = "
                                      "c.AppointmentID AND a.JobCardNo = c.JobCardNo WHERE c.JobCardNo = ?"),
                       {number}),
                  QString::fromLatin1(c.at));
    }
}

// The header's texts go to the card as the other writers of its text columns
// leave them: trimmed, and a single blank where nothing was typed; the notes
// and the technician are written as typed.
TEST_F(JobsTest, TheHeadersTextsAreWrittenTrimmedWithABlankForNothing)
{
    const QString columns = QStringLiteral(
            "SELECT '[' || Details1 || '][' || Details2 || '][' || Details3 || '][' || Technicians || '][' || "
            "JobCostCentre || '][' || CustomerOrderNo || '][' || InternalOrderNo || '][' || SalesAgent || '][' || "
            "StoreCode || ']' FROM JobCards WHERE JobCardNo = ?");
    const struct {
        const char *name;
        const char *typed; // every text box of the header
        const char *stored;
    } cases[] = {
            {"nothing typed", "", "[ ][ ][][][ ][ ][ ][ ][ ]"},
            {"blanks only", "  ", "[ ][ ][  ][  ][ ][ ][ ][ ][ ]"},
            {"text between blanks", " Pump ", "[Pump][Pump][ Pump ][ Pump ][Pump][Pump][Pump][Pump][Pump]"},
    };
    int n = 80;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::number(n++);
        addCard(number);
        JobCardHeader h = header(number);
        const QString typed = QString::fromLatin1(c.typed);
        for (QString *t : {&h.serial, &h.description, &h.notes, &h.technician, &h.costCentre, &h.customerOrderNo,
                           &h.category, &h.salesAgent})
            *t = typed;
        Asked asked;
        JobCardSaver saver(*db, asked.fn());
        saver.setNow(vb::Date(2024, 3, 10));
        ASSERT_EQ(saver.save(h), SaveResult::Saved);
        EXPECT_EQ(text(columns, {number}), QString::fromLatin1(c.stored));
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
    // The placeholder stands in the card's branch, where an invoice of the card posts.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || Description || '|' "
                                  "|| UsedYesNo) FROM JobCardItems WHERE JobCardNo = '31'")),
              QStringLiteral("00|001|Blank Record|0"));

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

// Another clerk saved the card while this clerk had it open: the fields this
// clerk left as read keep the other clerk's values; a field both changed
// takes this clerk's (the last save wins).
TEST_F(JobsTest, ASaveKeepsAnotherClerksChangesToFieldsLeftAsRead)
{
    const QString columns = QStringLiteral("SELECT CustCode || '|' || date([Date]) || '|' || Details2 || '|' || "
                                           "Details3 || '|' || Technicians || '|' || Complete || '|' || Invoiced || "
                                           "'|' || CustomerOrderNo || '|' || StoreCode FROM JobCards WHERE "
                                           "JobCardNo = '33'");
    struct Case {
        const char *name;
        std::function<void(JobCardHeader &)> clerk;
        const char *stored;
    } cases[] = {
            {"nothing changed", [](JobCardHeader &) {}, "C2|2024-03-09|Other's job|Other's notes|Ben|0|1|PO-9|CAT2"},
            {"notes changed by both", [](JobCardHeader &h) { h.notes = QStringLiteral("Mine"); },
             "C2|2024-03-09|Other's job|Mine|Ben|0|1|PO-9|CAT2"},
            {"complete ticked", [](JobCardHeader &h) { h.complete = true; },
             "C2|2024-03-09|Other's job|Other's notes|Ben|1|1|PO-9|CAT2"},
            {"description changed by both", [](JobCardHeader &h) { h.description = QStringLiteral("My job"); },
             "C2|2024-03-09|My job|Other's notes|Ben|0|1|PO-9|CAT2"},
            {"date changed by both", [](JobCardHeader &h) { h.dateText = QStringLiteral("2024-03-07"); },
             "C2|2024-03-07|Other's job|Other's notes|Ben|0|1|PO-9|CAT2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM JobCards"));
        addCard(QStringLiteral("33"));
        const JobCardHeader read = header(QStringLiteral("33"));
        // The other clerk's save.
        exec(QStringLiteral("UPDATE JobCards SET CustCode = 'C2', [Date] = '2024-03-09', Details2 = 'Other''s job', "
                            "Details3 = 'Other''s notes', Technicians = 'Ben', Invoiced = 1, CustomerOrderNo = 'PO-9', "
                            "StoreCode = 'CAT2', InternalOrderNo = 'CAT2' WHERE JobCardNo = '33'"));
        JobCardHeader h = read;
        c.clerk(h);
        Asked asked;
        JobCardSaver saver(*db, asked.fn());
        saver.setNow(vb::Date(2024, 3, 10));
        ASSERT_EQ(saver.save(h, read), SaveResult::Saved);
        EXPECT_EQ(text(columns), QString::fromUtf8(c.stored));
    }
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

// The card's appointment is one of its own company: another company's card of
// the same number, with an appointment of a lower ID, lends it none, whether
// the card names that appointment or names none.
TEST_F(JobsTest, TheCardsAppointmentIsLookedUpInItsOwnCompany)
{
    const struct {
        const char *name;
        bool namesTheOther; // JobCards.AppointmentID names the other company's appointment
    } cases[] = {
            {"the card names none", false},
            {"the card names the other company's", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM Appointments"));
        exec(QStringLiteral("DELETE FROM JobCards WHERE JobCardNo = '70'"));
        addCard(QStringLiteral("70"));
        exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, JobCardNo, CompanyCode, BranchCode) "
                            "VALUES ('2024-03-05 09:00:00', '2024-03-05 10:00:00', '70', '01', '000')"));
        const long long other = db->lastInsertRowId();
        exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, JobCardNo, CompanyCode, BranchCode) "
                            "VALUES ('2024-03-06 09:00:00', '2024-03-06 10:00:00', '70', '00', '000')"));
        const long long own = db->lastInsertRowId();
        ASSERT_LT(other, own);
        exec(QStringLiteral("UPDATE JobCards SET AppointmentID = ? WHERE JobCardNo = '70'"),
             {Variant(c.namesTheOther ? other : 0LL)});
        EXPECT_EQ(jobCardAppointment(*db, QStringLiteral("00"), QStringLiteral("70")), std::optional<std::int64_t>(own));
        EXPECT_EQ(jobCardAppointment(*db, QStringLiteral("01"), QStringLiteral("70")), std::optional<std::int64_t>(other));
    }
}
