// Copying template items onto a job card: every item, each in its template
// item's branch, or the chosen ones in the order chosen, in the main branch;
// in the card's company, not used, with the issue date and its period; the
// template unchanged; other companies' template items left out.

#include "jobs/jobs_fixture.h"

#include "jobs/core/JobTemplate.h"

#include "db/statement.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class JobTemplateTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // Three template items of company 00 (one kept in branch 001) and one of company 01.
        exec("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, Comments, "
             "Quantity, Cost, SellPrice, JobCategory) VALUES "
             "('00', '000', 'Template', 'OIL', 1, 'Engine oil \"5W\"', 4, 6.5, 9, 'Parts'), "
             "('00', '001', 'Template', 'LABOUR', 0, 'Service labour', 1.5, 20, 45, 'Labour'), "
             "('00', '000', 'Template', 'FILTER', 0, 'Oil filter', 1, 4.25, 9.99, 'Parts'), "
             "('01', '000', 'Template', 'OTHER', 0, 'Other company', 1, 1, 1, '')");
        card.company = "00";
        card.branch = "001";
        card.number = "12";
    }
    QString lines()
    {
        return rows("SELECT CompanyCode, BranchCode, Description, UsedYesNo, Comments, Quantity, Cost, "
                    "SellPrice, JobCategory, date(IssueDate), FinPeriod, StockLinked FROM JobCardItems "
                    "WHERE JobCardNo = '12' ORDER BY ID",
                    "\n") +
               "\n";
    }
    QString templateRows()
    {
        return rows("SELECT * FROM JobCardItems WHERE JobCardNo = 'Template' ORDER BY ID", "\n") + "\n";
    }
    JobCardContext card;
};

TEST_F(JobTemplateTest, AddAllCopiesEveryTemplateItemOfTheCompanyInItsOwnBranch)
{
    const QString before = templateRows();
    EXPECT_EQ(copyAllTemplateItems(*db, card, vb::Date(2024, 6, 10), 4), 3);
    EXPECT_EQ(lines(), "00|000|FILTER|False|Oil filter|1|4.25|9.99|Parts|2024-06-10|4|False\n"
                       "00|001|LABOUR|False|Service labour|1.5|20|45|Labour|2024-06-10|4|False\n"
                       "00|000|OIL|False|Engine oil \"5W\"|4|6.5|9|Parts|2024-06-10|4|False\n");
    EXPECT_EQ(templateRows(), before);
}

TEST_F(JobTemplateTest, AddItemsWritesTheChosenItemsInTheOrderChosenInTheMainBranch)
{
    const std::vector<long long> ids = templateItemIds(*db, "00"); // FILTER, LABOUR, OIL
    ASSERT_EQ(ids.size(), 3u);
    const long long other = db->scalar("SELECT ID FROM JobCardItems WHERE Description = 'OTHER'").toLongLong();
    EXPECT_EQ(copyTemplateItems(*db, card, {ids[2], ids[1], other}, vb::Date(2024, 3, 7), 3), 2);
    EXPECT_EQ(lines(), "00|000|OIL|False|Engine oil \"5W\"|4|6.5|9|Parts|2024-03-07|3|False\n"
                       "00|000|LABOUR|False|Service labour|1.5|20|45|Labour|2024-03-07|3|False\n");
}

TEST_F(JobTemplateTest, NoTemplateItemsWritesNothing)
{
    exec("DELETE FROM JobCardItems WHERE JobCardNo = 'Template'");
    EXPECT_EQ(copyAllTemplateItems(*db, card, vb::Date(2024, 6, 10), 6), 0);
    EXPECT_EQ(copyTemplateItems(*db, card, {}, vb::Date(2024, 6, 10), 6), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM JobCardItems WHERE JobCardNo = '12'"), 0);
}

} // namespace
