// Accepting a cost-ledger allocation: a document line's rows parked under the
// user, the document and the line and replaced on a second accept, the rows of
// every other line, document and user left alone; a refusal
// keeping what was parked; free entries posted as "CL" rows, never reading a
// document's parked rows.

#include "jobs/jobs_fixture.h"

#include "jobs/core/CostLedgerAccept.h"

#include <gtest/gtest.h>

namespace {

CostLedgerEntryLine entry(const char *contract, const char *sub, const char *amount, const char *ledger = "5100")
{
    CostLedgerEntryLine l;
    l.branchCode = QStringLiteral("000");
    l.ledgerCode = QString::fromLatin1(ledger);
    l.costLedgerCode = QStringLiteral("CL1");
    l.contract = QString::fromLatin1(contract);
    l.subAccount = QString::fromLatin1(sub);
    l.amountText = QString::fromLatin1(amount);
    return l;
}

CostLedgerAcceptRequest documentLine(const QString &docKey, int line, std::vector<CostLedgerEntryLine> lines)
{
    CostLedgerAcceptRequest r;
    r.company = QStringLiteral("00");
    r.user = QStringLiteral("CLERK");
    r.docKey = docKey;
    r.lineItem = line;
    r.lines = std::move(lines);
    return r;
}

const QString kDoc = QStringLiteral("S1:SupplierInvoice:1");

} // namespace

TEST_F(JobsTest, ADocumentLinesAllocationIsParkedReplacedAndKeptOnRefusal)
{
    // Parked rows of the line's neighbours, none of which an accept of line 3
    // of the document may touch.
    const struct {
        const char *name;
        const char *user;
        QString docKey;
        int line;
    } neighbours[] = {
            {"another document's line 3", "CLERK", QStringLiteral("S1:Other:1"), 3},
            {"another line of the document", "CLERK", kDoc, 4},
            {"another user's line 3 of the document", "BOSS", kDoc, 3},
    };
    for (const auto &n : neighbours) {
        CostLedgerAcceptRequest r = documentLine(n.docKey, n.line, {entry("C2", "S1", "9")});
        r.user = QString::fromLatin1(n.user);
        ASSERT_TRUE(acceptCostLedgerAllocation(*db, r).accepted()) << n.name;
    }
    const auto neighboursKept = [&] {
        for (const auto &n : neighbours)
            EXPECT_EQ(text(QStringLiteral("SELECT group_concat(CostCentre || ':' || Amount) FROM CostLedgerTransTmp "
                                          "WHERE [User] = ? AND DocKey = ? AND LineItem = ?"),
                           {QString::fromLatin1(n.user), n.docKey, n.line}),
                      QStringLiteral("C2:9"))
                    << n.name;
    };
    const std::vector<CostLedgerEntryLine> lines = {entry("C1", "S1", "100"), entry("C1", "S2", "-25.50"),
                                                    entry("", "", "0")};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const CostLedgerAcceptResult r = acceptCostLedgerAllocation(*db, documentLine(kDoc, 3, lines));
        ASSERT_TRUE(r.accepted()) << r.refusal->text.toStdString();
        EXPECT_EQ(r.total.toString(), Currency::fromDouble(74.5).toString());
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(CostCentre || ':' || CostLedgCategoryCode || ':' || Amount, "
                                      "',') FROM CostLedgerTransTmp WHERE [User] = 'CLERK' AND DocKey = ? AND LineItem "
                                      "= 3"),
                       {kDoc}),
                  QStringLiteral("C1:S1:100,C1:S2:-25.5"));
        neighboursKept();
    }
    const QString before = dumpAll();
    const CostLedgerAcceptResult refused =
            acceptCostLedgerAllocation(*db, documentLine(kDoc, 3, {entry("C1", "S1", "5"), entry("NOPE", "S1", "1")}));
    ASSERT_FALSE(refused.accepted());
    EXPECT_EQ(refused.refusal->title, QStringLiteral("Invalid Contract Specified"));
    EXPECT_TRUE(refused.total.isZero());
    EXPECT_EQ(dumpAll(), before);
    neighboursKept();
}

TEST_F(JobsTest, AllocationAmountsRoundToTheCentAndLineChecks)
{
    const struct {
        const char *name;
        CostLedgerEntryLine line;
        const char *title; // empty: accepted
        const char *total;
    } cases[] = {
            {"half a cent away from zero", entry("C1", "S1", "0.125"), "", "0.13"},
            {"negative half", entry("C1", "S1", "-0.125"), "", "-0.13"},
            {"rounds to nothing: skipped unchecked", entry("BAD", "BAD", "0.004"), "", "0"},
            {"unknown sub-account", entry("C1", "S9", "1"), "Invalid Cost Ledger Sub Account Code", "0"},
            {"blank contract", entry("", "S1", "1"), "Invalid Contract Specified", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CostLedgerAcceptResult r = acceptCostLedgerAllocation(*db, documentLine(kDoc, 1, {c.line}));
        if (*c.title) {
            ASSERT_FALSE(r.accepted());
            EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        } else {
            ASSERT_TRUE(r.accepted());
            EXPECT_EQ(r.total, costLedgerAmount(QString::fromLatin1(c.total)));
        }
    }
}

TEST_F(JobsTest, FreeEntriesArePostedAsCostLedgerRowsAndNeverTakeParkedRows)
{
    // A cash book's parked row of line 1.
    exec(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                        "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', '5100', 'CL1', 'C1', "
                        "'S1', 40, 'CLERK', 1, 'S1:CashBook:1')"));
    const auto freeRequest = [](const char *desc, const char *ref, const char *date, int period,
                                std::vector<CostLedgerEntryLine> lines) {
        CostLedgerAcceptRequest r = documentLine(QStringLiteral("S1:Unassisted:1"), 1, std::move(lines));
        CostLedgerFreeEntry e;
        e.description = QString::fromLatin1(desc);
        e.reference = QString::fromLatin1(ref);
        e.dateText = QString::fromLatin1(date);
        vb::Date d;
        if (vb::Date::fromIso(e.dateText, d)) e.date = d;
        e.period = period;
        r.freeEntry = e;
        return r;
    };
    const QString before = dumpAll();
    const struct {
        CostLedgerAcceptRequest request;
        const char *title;
    } refusals[] = {
            {freeRequest(" ", "R1", "2024-03-05", 3, {entry("C1", "S1", "5")}), "No Description"},
            {freeRequest("Hire", "", "2024-03-05", 3, {entry("C1", "S1", "5")}), "No Reference"},
            {freeRequest("Hire", "R1", "", 3, {entry("C1", "S1", "5")}), "Invalid Date Specified"},
            {freeRequest("Hire", "R1", "5 May", 3, {entry("C1", "S1", "5")}), "Invalid Date Specified"},
            {freeRequest("Hire", "R1", "2024-03-05", 100, {entry("C1", "S1", "5")}), "Invalid Date Specified"},
            {freeRequest("Hire", "R1", "2024-03-05", 3, {entry("C1", "S1", "5", "9999")}),
             "Invalid General Ledger Account Code"},
            {freeRequest("Hire", "R1", "2024-03-05", 3, {entry("C1", "S1", "5", "5000")}),
             "Invalid General Ledger / Cost Ledger Account"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.title);
        const CostLedgerAcceptResult r = acceptCostLedgerAllocation(*db, c.request);
        ASSERT_FALSE(r.accepted());
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(dumpAll(), before);
    }
    const CostLedgerAcceptResult r = acceptCostLedgerAllocation(
            *db, freeRequest(" Hire ", " R1 ", "2024-03-05", 3, {entry("C1", "S1", "12.5"), entry("C2", "S2", "0")}));
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(date(TransactionDate) || '|' || Period || '|' || TransactionRef "
                                  "|| '|' || Description || '|' || [Type] || '|' || Amount || '|' || CostCentre, ',') "
                                  "FROM CostLedgerTrans")),
              QStringLiteral("2024-03-05|3|R1|Hire|CL|12.5|C1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp WHERE DocKey = 'S1:CashBook:1'")), 1);
}

TEST_F(JobsTest, AnAmountBeyondTheMoneyRangeIsRefusedWithTheErrorAndChangesNothing)
{
    ASSERT_TRUE(acceptCostLedgerAllocation(*db, documentLine(kDoc, 1, {entry("C1", "S1", "9")})).accepted());
    const QString before = dumpAll();
    const struct {
        const char *name;
        std::vector<CostLedgerEntryLine> lines;
    } cases[] = {
            {"one amount too large for money", {entry("C1", "S1", "5"), entry("C1", "S1", "1e30")}},
            {"a negative one", {entry("C1", "S1", "-1e30")}},
            {"amounts whose sum is too large",
             {entry("C1", "S1", "900000000000000"), entry("C1", "S1", "900000000000000")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CostLedgerAcceptResult r;
        ASSERT_NO_THROW(r = acceptCostLedgerAllocation(*db, documentLine(kDoc, 1, c.lines)));
        ASSERT_FALSE(r.accepted());
        EXPECT_TRUE(r.refusal->title.isEmpty()) << r.refusal->title.toStdString();
        EXPECT_FALSE(r.refusal->text.isEmpty());
        EXPECT_EQ(dumpAll(), before);
    }
}
