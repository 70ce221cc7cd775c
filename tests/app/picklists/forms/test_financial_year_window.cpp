#include "picklists/picklists_fixture.h"

#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"

#include "value/vbdate.h"

#include <QPushButton>

namespace {

// The New Year button of the calendar window, against today's date: the
// roll-over may run once period 12 has begun.
class FinancialYearWindowTest : public PickListsFixture {
protected:
    // Twelve periods, the last ending at the end of the month `lastMonthFromNow`
    // months from today's.
    void calendarEndingIn(int lastMonthFromNow)
    {
        const QDate first = QDate::currentDate().addMonths(lastMonthFromNow - 11);
        for (int p = 1; p <= 12; ++p) {
            const QDate m = first.addMonths(p - 1);
            sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                {Variant(p), Variant(vb::Date(QDate(m.year(), m.month(), m.daysInMonth())))});
        }
    }
    QString calendar()
    {
        return scalar("SELECT count(*) || ':' || ifnull(min(Period), '') || '..' || ifnull(max(Period), '') || ':' || "
                      "ifnull(max(PeriodEndDate), '') FROM FinancialCalendar")
                .toText();
    }
    static QString monthEnd(int monthsFromNow)
    {
        const QDate m = QDate::currentDate().addMonths(monthsFromNow);
        return QDate(m.year(), m.month(), m.daysInMonth()).toString(Qt::ISODate);
    }
    SalesAgents *newYear()
    {
        SalesAgents *list = ShowFinancialCalendar();
        list->newYearButton()->click();
        return list;
    }
    static ExpectedBox question(int answer)
    {
        return {"Create New Financial Year", answer, std::nullopt, MsgIcon::Critical, MsgButtons::YesNo};
    }
};

TEST_F(FinancialYearWindowTest, NoChangesNothingAndYesAddsTheYearAndSaysSo)
{
    calendarEndingIn(0);
    const QString before = calendar();
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(question(vbNo));
        newYear();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(calendar(), before);
    EXPECT_TRUE(scalar("SELECT EndOfFinPeriod FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'")
                        .isNull());

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(question(vbYes));
    msg.expect({"New Financial Year Succesfully Created", vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    SalesAgents *list = newYear();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(calendar(), "24:-11..12:" + monthEnd(12));
    // The window stays open and shows the new year.
    EXPECT_TRUE(FormRegistry::global().isOpen("FinancialCalendarList"));
    list->model()->ensureRows(100);
    EXPECT_EQ(list->model()->rowCount(), 24);
    EXPECT_EQ(list->model()->cellText(23, 1), "12");
}

TEST_F(FinancialYearWindowTest, ASecondRollOverIsRefusedBeforeItsQuestion)
{
    calendarEndingIn(1);
    const QDate next = QDate::currentDate().addMonths(1);
    const QString from = QStringLiteral("%1/1/%2").arg(next.month()).arg(next.year());
    const QString before = calendar();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Create New Financial Year", vbOK, "A new financial year can only be created from " + from + ".",
                MsgIcon::Exclamation, MsgButtons::OK});
    newYear();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(calendar(), before);
}

TEST_F(FinancialYearWindowTest, AnEmptyCalendarIsNeitherAskedAboutNorToldOf)
{
    ScriptedMsg msg(gtestMsgFailure());
    newYear();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(calendar(), "12:1..12:" + monthEnd(11));
    EXPECT_EQ(scalar("SELECT min(PeriodEndDate) FROM FinancialCalendar").toText(), monthEnd(0));
}

} // namespace
