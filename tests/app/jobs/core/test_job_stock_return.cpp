// Returning a job card's stock-linked lines: each line goes into the user's
// receipts batch at the branch whose stock it was issued from, and the
// receipts window opens where the lines go.

#include "jobs/jobs_fixture.h"

#include "jobs/core/JobStockReturn.h"

#include <gtest/gtest.h>

namespace {

class JobStockReturnTest : public JobsTest {
protected:
    long long item(const Variant &branch, const char *code, bool stockLinked)
    {
        exec("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Comments, Quantity, Cost, "
             "SellPrice, StockLinked) VALUES ('00', ?, '12', ?, 'Part', 2, 10.5, 15, ?)",
             {branch, Variant(code), Variant(stockLinked ? 1 : 0)});
        return db->lastInsertRowId();
    }
};

TEST_F(JobStockReturnTest, EachLineGoesBackToTheBranchItWasIssuedFrom)
{
    addCard(QStringLiteral("12"));
    const long long north = item(Variant("001"), "BOLT", true);
    const long long home = item(Variant("000"), "NUT", true);
    const long long unstated = item(Variant::null(), "WASHER", true);
    const long long typed = item(Variant("000"), "Labour", false);
    // The user's earlier batch under the reference at 001 is replaced; another
    // user's, and the user's batch of another reference, stay.
    exec("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, Reference, [User]) VALUES "
         "('00', '001', 'OLD', 'GRN7', 'CLERK'), ('00', '001', 'KEEP', 'GRN7', 'OTHER'), "
         "('00', '001', 'KEEP2', 'GRN8', 'CLERK')");

    const ReceiptsBatchKey key{QStringLiteral("00"), QStringLiteral("GRN7"), QStringLiteral("000"),
                               QStringLiteral("CLERK")};
    const std::vector<JobReturnLine> lines = readJobReturnLines(*db, QStringLiteral("00"), {north, home, unstated, typed});
    EXPECT_EQ(writeJobReturnBatch(*db, key, lines), 3);
    EXPECT_EQ(rows("SELECT BranchCode, StockCode, [User], AuditTrail FROM ReceiptsBatch WHERE Reference = 'GRN7' "
                   "ORDER BY BranchCode, StockCode"),
              QStringLiteral("000|NUT|CLERK|%1 000|WASHER|CLERK|%2 001|BOLT|CLERK|%3 001|KEEP|OTHER|0")
                      .arg(home)
                      .arg(unstated)
                      .arg(north));
    EXPECT_EQ(count("SELECT count(*) FROM ReceiptsBatch WHERE StockCode = 'KEEP2'"), 1);

    // The window opens where the lines go: the card's branch when some go
    // there, else where the first goes.
    const long long south = item(Variant("002"), "PIN", true);
    const struct {
        std::vector<long long> ids;
        const char *branch;
    } cases[] = {{{north}, "001"},    {{north, typed}, "001"}, {{north, home}, "000"}, {{typed}, "000"},
                 {{unstated}, "000"}, {{south, north}, "002"}, {{north, south}, "001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branch);
        EXPECT_EQ(jobReturnWindowBranch(readJobReturnLines(*db, QStringLiteral("00"), c.ids), QStringLiteral("000")),
                  QString::fromLatin1(c.branch));
    }
}

} // namespace
