// The suppliers' orders of a job card: which orders each list shows (none of
// another company; "serves no card" is empty, blank, Null or "0"; an order
// with a line not yet issued still waits to be issued), the order-list work
// table (each line once with its supplier of the line's supplier branch, the
// names both tables have kept twice), and which layouts print a card.

#include "jobs/jobs_fixture.h"

#include "jobs/core/JobCardPrinting.h"
#include "jobs/core/JobSupplierOrders.h"

#include "shell/core/OpenDatabases.h"

#include "db/field_info.h"
#include "db/recordset.h"

#include <gtest/gtest.h>

namespace {

class JobSupplierOrdersTest : public JobsTest {
protected:
    void line(const char *company, const char *order, const char *supplier, const Variant &job, bool billed = false,
              const char *branch = "000", const char *stock = "BOLT")
    {
        exec("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier, SupplierBranchCode, JobOrBatchNo, "
             "BilledToJob, StockCode, QtyToOrder, ExpTotC) VALUES (?, ?, ?, ?, '000', ?, ?, ?, 2, 21.5)",
             {Variant(company), Variant(branch), Variant(order), Variant(supplier), job, Variant(billed ? 1 : 0),
              Variant(stock)});
    }
    QString listed(JobOrderList list, const QString &card)
    {
        const JobOrderRows q = jobOrderListRows(list, QStringLiteral("00"), card);
        QStringList out;
        for (Recordset rs(*db, q.sql, RecordsetType::Snapshot, q.binds); !rs.eof(); rs.moveNext())
            out << rs.value(QStringLiteral("OrderNo")).toText() + QLatin1Char('/') +
                           rs.value(QStringLiteral("Supplier")).toText();
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(JobSupplierOrdersTest, EachListShowsItsOrdersOfTheCompanyOnly)
{
    line("00", "P1", "S1", Variant(""));
    line("00", "P2", "S1", Variant::null());
    line("00", "P3", "S1", Variant("0"));
    line("00", "P4", "S1", Variant(" "));
    line("00", "P5", "S1", Variant("12"), true);
    line("00", "P5", "S1", Variant("12"), false);
    line("00", "P6", "S1", Variant("12"), true);
    line("00", "P7", "S1", Variant("13"));
    line("00", "P8", "S1", Variant("12"));
    line("00", "P8", "S2", Variant("12")); // one order, two suppliers: listed once per supplier
    line("01", "P9", "S1", Variant(""));
    line("01", "P10", "S1", Variant("12"));
    const struct {
        JobOrderList list;
        const char *card;
        const char *orders;
    } cases[] = {
            {JobOrderList::Unassigned, "12", "P1/S1 P2/S1 P3/S1 P4/S1"},
            {JobOrderList::OfCard, "12", "P5/S1 P6/S1 P8/S1 P8/S2"},
            {JobOrderList::OfCard, " 12 ", "P5/S1 P6/S1 P8/S1 P8/S2"},
            {JobOrderList::NotIssued, "12", "P5/S1 P8/S1 P8/S2"},
            {JobOrderList::OfCard, "1", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.list));
        EXPECT_EQ(listed(c.list, QString::fromLatin1(c.card)), QString::fromLatin1(c.orders));
    }
}

TEST_F(JobSupplierOrdersTest, TheOrderListTableHoldsEachLineOnceWithItsSupplier)
{
    openAsPrimary();
    OpenDatabases::attachReportWork();
    // S1 also has an account in branch 001 under another name: the line's supplier branch decides.
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'S1', 'North Supplier'), "
         "('01', '000', 'S1', 'Other Company Supplier')");
    line("00", "P5", "S1", Variant("12"), false, "000", "BOLT");
    line("00", "P5", "S1", Variant("12"), true, "000", "NUT");
    line("00", "P6", "SX", Variant("12"), false, "001", "WASHER"); // a supplier with no account
    line("00", "P7", "S1", Variant("13"));
    line("01", "P8", "S1", Variant("12"));
    exec("CREATE TABLE rpt.JobSupplierOrdersList (Stale TEXT)");
    EXPECT_EQ(stageJobSupplierOrdersList(*db, QStringLiteral("00"), QStringLiteral("12")), 3);
    EXPECT_EQ(rows("SELECT OrderNo, StockCode, Supplier, LedgName, PurchaseOrders_CompanyCode, Creditors_CompanyCode, "
                   "PurchaseOrders_BranchCode, Creditors_BranchCode, BilledToJob, ExpTotC "
                   "FROM rpt.JobSupplierOrdersList ORDER BY OrderNo, StockCode"),
              QStringLiteral("P5|BOLT|S1|First Supplier|00|00|000|000|False|21.5 "
                             "P5|NUT|S1|First Supplier|00|00|000|000|True|21.5 P6|WASHER|SX||00||001||False|21.5"));
    // Money keeps its declared type; a name of one table only keeps its name.
    const std::vector<FieldInfo> fields = tableFields(*db, QStringLiteral("rpt.JobSupplierOrdersList"));
    ASSERT_NE(findField(fields, QStringLiteral("ExpTotC")), nullptr);
    EXPECT_EQ(findField(fields, QStringLiteral("ExpTotC"))->type, FieldType::Currency);
    EXPECT_EQ(findField(fields, QStringLiteral("CompanyCode")), nullptr);
    EXPECT_EQ(findField(fields, QStringLiteral("Stale")), nullptr);
    // A card without orders: an empty table.
    EXPECT_EQ(stageJobSupplierOrdersList(*db, QStringLiteral("00"), QStringLiteral("99")), 0);
    EXPECT_EQ(count("SELECT count(*) FROM rpt.JobSupplierOrdersList"), 0);
}

// A line that names no supplier branch (blank, a blank kept by the capture,
// or Null), or names one where the supplier has no account, still prints with
// its supplier: the account of the line's supplier branch, else of the line's
// own branch, else the supplier's account in any branch. Each line once.
TEST_F(JobSupplierOrdersTest, ALineWithoutItsSupplierBranchStillPrintsItsSupplier)
{
    openAsPrimary();
    OpenDatabases::attachReportWork();
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'S1', 'North Supplier'), "
         "('00', '002', 'S7', 'South Only'), ('00', '001', 'S7', 'North Seven'), "
         "('01', '000', 'S8', 'Other Company Supplier')");
    const struct {
        const char *stock;
        const char *branch;
        Variant supplierBranch;
        const char *supplier;
    } lines[] = {
            {"A", "000", Variant(""), "S1"},     // blank: the line's branch 000
            {"B", "001", Variant(" "), "S1"},    // the capture's blank: the line's branch 001
            {"C", "000", Variant::null(), "S1"}, // Null: the line's branch
            {"D", "000", Variant("003"), "S1"},  // no account at 003: the line's branch 000
            {"E", "000", Variant("000"), "S7"},  // only elsewhere: the first branch that has it
            {"F", "000", Variant("000"), "S8"},  // another company's supplier: none
    };
    for (const auto &l : lines)
        exec("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier, SupplierBranchCode, "
             "JobOrBatchNo, StockCode) VALUES ('00', ?, 'P1', ?, ?, '12', ?)",
             {Variant(l.branch), Variant(l.supplier), l.supplierBranch, Variant(l.stock)});
    EXPECT_EQ(stageJobSupplierOrdersList(*db, QStringLiteral("00"), QStringLiteral("12")), 6);
    EXPECT_EQ(rows("SELECT StockCode, Supplier, LedgName FROM rpt.JobSupplierOrdersList ORDER BY StockCode"),
              QStringLiteral("A|S1|First Supplier B|S1|North Supplier C|S1|First Supplier D|S1|First Supplier "
                             "E|S7|North Seven F|S8|"));
}

TEST_F(JobSupplierOrdersTest, TheOrdersBranchIsItsLinesBranch)
{
    line("00", "P5", "S1", Variant("12"), false, "001");
    EXPECT_EQ(jobOrderBranch(*db, QStringLiteral("00"), QStringLiteral("P5"), QStringLiteral("000")),
              QStringLiteral("001"));
    EXPECT_EQ(jobOrderBranch(*db, QStringLiteral("00"), QStringLiteral("P9"), QStringLiteral("000")),
              QStringLiteral("000"));
}

TEST_F(JobSupplierOrdersTest, ACardPrintsTheUnitsListOnlyWithAUnit)
{
    addCard(QStringLiteral("12"));
    addCard(QStringLiteral("13"));
    exec("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', 'SN1', '13'), "
         "('01', '000', 'SN9', '12')");
    const QString card = QStringLiteral("JobCard"), none = QStringLiteral("JobCardNoSerials"),
                  units = QStringLiteral("JobCardSerialNumbers");
    const struct {
        const char *number;
        const char *serial;
        QStringList layouts;
    } cases[] = {
            {"12", "", {none}},          // neither (a unit of another company does not count)
            {"12", "  ", {none}},        // a blank serial number is none
            {"13", "", {card, units}},   // units linked
            {"12", "SN1", {card, units}}, // a serial number, no units: the units list prints empty
            {"013", "", {none}},         // the number as text: "013" is not "13"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(jobCardLayouts(*db, QStringLiteral("00"), QString::fromLatin1(c.number),
                                 QString::fromLatin1(c.serial)),
                  c.layouts);
    }
}

} // namespace
