// Writing appointments: the editor's checks and save (the customer code of a
// picked list entry, bound values, the linked job card's date in the same
// transaction), the delete (the job card left as it was), and the move of a
// drop (length kept across midnight, the job card following, a vanished
// appointment refused).

#include "diary/diary_fixture.h"

#include "diary/core/Appointments.h"

#include "db/transaction.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

vb::Date at(int d, int m, int h, int n = 0) { return vb::Date(2001, m, d, h, n); }

AppointmentInput input(const vb::Date &from, const vb::Date &to, const QString &customer = QStringLiteral("C1"),
                       const QString &details = QStringLiteral("Visit"))
{
    AppointmentInput in;
    in.from = from;
    in.to = to;
    in.customerText = customer;
    in.details = details;
    return in;
}

const QString kCompany = QStringLiteral("00");

} // namespace

TEST_F(DiaryTest, EditorChecks)
{
    const struct {
        AppointmentInput in;
        bool noDetails, noCustomer, endsBefore;
    } cases[] = {
            {input(at(7, 3, 10), at(7, 3, 11), QStringLiteral("C1"), QStringLiteral("   ")), true, false, false},
            {input(at(7, 3, 10), at(7, 3, 9)), false, false, true},
            {input(at(7, 3, 22), at(8, 3, 2)), false, false, false},
            {input(at(7, 3, 9), at(7, 3, 9)), false, false, false},
            {input(at(7, 3, 9), at(7, 3, 10), QStringLiteral("  ")), false, true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(appointmentDetailsMissing(c.in), c.noDetails);
        EXPECT_EQ(appointmentCustomerMissing(c.in), c.noCustomer);
        EXPECT_EQ(appointmentEndsBeforeStart(c.in), c.endsBefore);
    }
}

TEST_F(DiaryTest, CustomerCodeIsTheTextBeforeTheFirstTab)
{
    EXPECT_EQ(customerCodeOf(QStringLiteral(" C1 \tFirst Customer\tx")), QStringLiteral("C1"));
    EXPECT_EQ(customerCodeOf(QStringLiteral("  Mr Smith  ")), QStringLiteral("Mr Smith"));
    EXPECT_EQ(customerCodeOf(QString()), QString());
}

// The editor's customer list: every customer row of the company, whatever its
// branch, by name: a code kept by two branches under two names is listed under
// both, so either name can be found; another company's customers are not listed.
TEST_F(DiaryTest, TheCustomerListHoldsEveryCustomerRowOfTheCompanyByName)
{
    exec(QStringLiteral(
            "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'C8', NULL)"));
    EXPECT_EQ(appointmentCustomerList(*db, kCompany),
              QStringList({QStringLiteral("C8\t "), QStringLiteral("C1\tFirst Customer"),
                           QStringLiteral("C1\tFirst Customer North"), QStringLiteral("C7\tNorth Customer")}));
}

TEST_F(DiaryTest, SaveInsertsWithBoundValuesAndNoJobCard)
{
    const auto id = saveAppointment(
            *db, kCompany,
            input(at(7, 3, 22), at(8, 3, 2), QStringLiteral("C1\tFirst Customer"), QStringLiteral(" Say \"hi\" ")));
    EXPECT_EQ(text(QStringLiteral("SELECT CustomerCode FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
              QStringLiteral("C1"));
    EXPECT_EQ(text(QStringLiteral("SELECT Details FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
              QStringLiteral("Say \"hi\""));
    EXPECT_EQ(date(QStringLiteral("SELECT ToDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
              at(8, 3, 2));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT JobCardNo FROM Appointments")).isNull());
}

TEST_F(DiaryTest, SavingALinkedAppointmentMovesItsCompanysJobCard)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10), QStringLiteral("C1"), QStringLiteral("Job"), QStringLiteral("123 "));
    AppointmentInput in = input(at(9, 3, 15, 30), at(9, 3, 16));
    in.id = id;
    saveAppointment(*db, kCompany, in);
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 9));
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '01'")), vb::Date(2001, 3, 1));
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments")), at(9, 3, 15, 30));
}

// The diary lists the appointments of every company of the file. One that
// another company's job card made carries that company: saving or moving it
// in a session of this company moves that company's card, not this company's
// card of the same number.
TEST_F(DiaryTest, AnotherCompanysAppointmentMovesItsOwnCompanysJobCard)
{
    const std::function<void(std::int64_t)> changes[] = {
            [&](std::int64_t id) {
                AppointmentInput in = input(at(9, 3, 15, 30), at(9, 3, 16));
                in.id = id;
                saveAppointment(*db, kCompany, in);
            },
            [&](std::int64_t id) { EXPECT_EQ(moveAppointment(*db, kCompany, id, at(9, 3, 8)), MoveResult::Moved); },
    };
    for (const auto &change : changes) {
        exec(QStringLiteral("UPDATE JobCards SET [Date] = ?"), {Variant(vb::Date(2001, 3, 1))});
        const auto id =
                add(at(3, 3, 9), at(3, 3, 10), QStringLiteral("X9"), QStringLiteral("Job"), QStringLiteral("123"));
        exec(QStringLiteral("UPDATE Appointments SET CompanyCode = '01', BranchCode = '000' WHERE AppointmentID = ?"),
             {Variant(id)});
        change(id);
        EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '01'")), vb::Date(2001, 3, 9));
        EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 1));
    }
}

// A new appointment made for a job card (the diary opened by the card) is the
// card's: its number, company and branch are written with it, and the card of
// that company takes its start date and names it in the same transaction.
TEST_F(DiaryTest, ANewAppointmentForAJobCardIsLinkedToIt)
{
    AppointmentInput in = input(at(9, 3, 14), at(9, 3, 14));
    in.jobCardNo = QStringLiteral(" 123 ");
    in.branchCode = QStringLiteral("000");
    const auto id = saveAppointment(*db, kCompany, in);
    EXPECT_EQ(text(QStringLiteral("SELECT JobCardNo || '|' || CompanyCode || '|' || BranchCode FROM Appointments "
                                  "WHERE AppointmentID = ?"),
                   {Variant(id)}),
              QStringLiteral("123|00|000"));
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
              at(9, 3, 14));
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 9));
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '01'")), vb::Date(2001, 3, 1));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AppointmentID FROM JobCards WHERE CompanyCode = '00'")).toLongLong(),
              id);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AppointmentID FROM JobCards WHERE CompanyCode = '01'")).toLongLong(),
              0);
}

TEST_F(DiaryTest, MoveKeepsTheLengthAndTakesTheJobCardAlong)
{
    const struct {
        vb::Date from, to, target, newTo;
        Variant card;
    } cases[] = {
            {at(3, 3, 9), at(3, 3, 10, 30), at(5, 3, 14), at(5, 3, 15, 30), QStringLiteral("123")},
            {at(3, 3, 22), at(4, 3, 1), at(3, 3, 23, 30), at(4, 3, 2, 30), Variant::null()},
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("UPDATE JobCards SET [Date] = ?"), {Variant(vb::Date(2001, 3, 1))});
        const auto id = add(c.from, c.to, QStringLiteral("C1"), QStringLiteral("Job"), c.card);
        EXPECT_EQ(moveAppointment(*db, kCompany, id, c.target), MoveResult::Moved);
        EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
                  c.target);
        EXPECT_EQ(date(QStringLiteral("SELECT ToDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
                  c.newTo);
        const vb::Date card = date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'"));
        EXPECT_EQ(card, c.card.isNull() ? vb::Date(2001, 3, 1) : c.target.datePart());
        EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '01'")), vb::Date(2001, 3, 1));
    }
}

// An appointment stored without an end (ToDateTime Null) moves its start
// alone: the views go on showing it without an end.
TEST_F(DiaryTest, AMovedAppointmentWithoutAnEndKeepsNone)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10));
    exec(QStringLiteral("UPDATE Appointments SET ToDateTime = NULL WHERE AppointmentID = ?"), {Variant(id)});
    EXPECT_EQ(moveAppointment(*db, kCompany, id, at(5, 3, 14)), MoveResult::Moved);
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)}),
              at(5, 3, 14));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT ToDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)})
                        .isNull());
}

TEST_F(DiaryTest, MovingOrReadingADeletedAppointmentChangesNothing)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10));
    deleteAppointment(*db, id);
    EXPECT_FALSE(readAppointment(*db, id));
    EXPECT_EQ(moveAppointment(*db, kCompany, id, at(5, 3, 14)), MoveResult::NotFound);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 0);
}

// Deleting an appointment that belongs to a job card removes the appointment
// alone: the card keeps its date and the appointment it names.
TEST_F(DiaryTest, DeletingALinkedAppointmentLeavesItsJobCardAsItWas)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10), QStringLiteral("C1"), QStringLiteral("Job"), QStringLiteral("123"));
    db->execute(QStringLiteral("UPDATE JobCards SET AppointmentID = ? WHERE CompanyCode = '00'"), {Variant(id)});
    const QString card = QStringLiteral("SELECT [Date] || '/' || AppointmentID FROM JobCards WHERE CompanyCode = '00'");
    const QString before = text(card);
    deleteAppointment(*db, id);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 0);
    EXPECT_EQ(text(card), before);
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 1));
}

// A failure between the appointment's and the job card's write (the program
// killed during a drop) leaves both unmoved: the move is one transaction.
TEST_F(DiaryTest, AMoveInterruptedBeforeItsCommitLeavesAppointmentAndJobCardUnmoved)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10), QStringLiteral("C1"), QStringLiteral("Job"), QStringLiteral("123"));
    exec(QStringLiteral("CREATE TRIGGER fail_card BEFORE UPDATE ON JobCards BEGIN SELECT RAISE(ABORT, 'killed'); END"));
    EXPECT_ANY_THROW(moveAppointment(*db, kCompany, id, at(5, 3, 14)));
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments")), at(3, 3, 9));
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 1));
}

// Two clerks: one has the appointment open in the editor while the other moves
// it in the diary and changes its customer. The editor saved with only the
// details changed keeps the move (and the job card's date) and the customer;
// what the clerk changed in the editor is written.
TEST_F(DiaryTest, AnEditorSaveKeepsAnotherClerksMoveAndCustomer)
{
    exec(QStringLiteral("UPDATE JobCards SET [Date] = ?"), {Variant(vb::Date(2001, 3, 1))});
    const auto id = add(at(3, 3, 9), at(3, 3, 10), QStringLiteral("C1"), QStringLiteral("Job"), QStringLiteral("123"));
    const std::optional<DiaryAppointment> read = readAppointment(*db, id);
    ASSERT_TRUE(read);
    AppointmentInput in = input(read->from, read->to, read->customer.toText(), read->details.toText());
    in.id = id;
    in.read = read;

    ASSERT_EQ(moveAppointment(*db, kCompany, id, at(5, 3, 14)), MoveResult::Moved);
    exec(QStringLiteral("UPDATE Appointments SET CustomerCode = 'C2'"));

    in.details = QStringLiteral("Job and quote");
    saveAppointment(*db, kCompany, in);
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments")), at(5, 3, 14));
    EXPECT_EQ(date(QStringLiteral("SELECT ToDateTime FROM Appointments")), at(5, 3, 15));
    EXPECT_EQ(text(QStringLiteral("SELECT CustomerCode || '|' || Details FROM Appointments")), "C2|Job and quote");
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 5));

    // The times the clerk changes are the clerk's.
    in.from = at(7, 3, 8);
    in.to = at(7, 3, 9);
    saveAppointment(*db, kCompany, in);
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments")), at(7, 3, 8));
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 7));
}
