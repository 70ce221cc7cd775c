// Money in the program's SQL.
//
// CURRENCY columns are stored as REAL, so SQL arithmetic on them leaves binary
// residue. Every assignment to a money column that adds or subtracts
// (SET Paid = Paid + ?) goes through money_add, and every SUM or TOTAL over a
// money column is money_sum (both registered on every connection by the
// database layer). The money columns are the CURRENCY columns of the company
// and reports templates, read from freshly created files, so a new column
// joins the check by itself; a statement is judged by the columns of the tables
// it names (every money column when a table is named at run time or is not in
// the templates, as a report work table).

#include "tav_test.h"

#include "sql_scan.h"

#include "schema/schema_builder.h"

using namespace sqlscan;

namespace {

// Statements rightly left as they are, one reviewed entry each: a file, a
// fragment of the statement as the scanner reads it and the reason. An entry
// that no longer matches a flagged statement fails the test.
const std::vector<Exemption> kMoneyAllowlist = {};

class MoneySqlGuard : public TavTest {
protected:
    MoneyColumns templateMoneyColumns()
    {
        const QString company = tempPath(QStringLiteral("company.db"));
        const QString reports = tempPath(QStringLiteral("reports.db"));
        createCompanyDatabase(company);
        createReportsDatabase(reports);
        return moneyColumns({company, reports});
    }

    // The flagged statements no entry exempts, one line each.
    static QStringList unexempted(const QList<SqlText> &texts, const MoneyColumns &money,
                                  std::vector<bool> *used = nullptr)
    {
        QStringList out;
        for (const SqlText &t : texts) {
            const QStringList problems = moneyProblems(t.sql, money);
            if (problems.isEmpty()) continue;
            bool exempt = false;
            for (size_t i = 0; i < kMoneyAllowlist.size(); ++i) {
                if (!covers(kMoneyAllowlist[i], t)) continue;
                exempt = true;
                if (used) (*used)[i] = true;
            }
            if (!exempt) out << describe(t) + QStringLiteral("\n    ") + problems.join(QStringLiteral("\n    "));
        }
        return out;
    }
};

} // namespace

TEST_F(MoneySqlGuard, MoneyColumnsAreTheCurrencyColumnsOfTheTemplates)
{
    const MoneyColumns money = templateMoneyColumns();
    EXPECT_TRUE(money.value(QStringLiteral("drstrans")).contains(QStringLiteral("paid")));
    EXPECT_TRUE(money.value(QStringLiteral("ledtrans")).contains(QStringLiteral("amount")));
    // Cost is money in Issues and a unit cost (a double) in Receipts.
    EXPECT_TRUE(money.value(QStringLiteral("issues")).contains(QStringLiteral("cost")));
    EXPECT_FALSE(money.value(QStringLiteral("receipts")).contains(QStringLiteral("cost")));
    EXPECT_TRUE(money.contains(QStringLiteral("sessions"))); // a table without money is known too
    EXPECT_TRUE(money.value(QStringLiteral("sessions")).isEmpty());
}

TEST_F(MoneySqlGuard, EveryRelativeUpdateAndSumOfMoneyUsesTheMoneyFunctions)
{
    const MoneyColumns money = templateMoneyColumns();
    const QList<SqlText> texts = extractTree(sourceDir(), {QStringLiteral("common"), QStringLiteral("app"),
                                                           QStringLiteral("config"), QStringLiteral("dbutility")});
    ASSERT_GT(texts.size(), 40); // the reader finds the program's SQL at all
    std::vector<bool> used(kMoneyAllowlist.size(), false);
    const QStringList faults = unexempted(texts, money, &used);
    EXPECT_TRUE(faults.isEmpty()) << "money added or summed in REAL arithmetic (write SET x = money_add(x, ?) and "
                                     "money_sum(x), or add an allowlist entry with its reason):\n"
                                  << faults.join(u'\n').toStdString();
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_TRUE(used[i]) << "allowlist entry no longer matches a flagged statement; remove it: "
                             << kMoneyAllowlist[i].file << ": " << kMoneyAllowlist[i].fragment;
}

TEST_F(MoneySqlGuard, APlantedRelativeUpdateFailsTheGuard)
{
    const MoneyColumns money = templateMoneyColumns();
    const QString planted = QStringLiteral(R"cpp(
void allocate(Database &db, Currency amount, long long id)
{
    db.execute(QStringLiteral("UPDATE DrsTrans SET Paid = Paid + ? WHERE CompanyCode = ? AND ID = ?"),
               {amount, CurrentCompanyCode(), id});
    db.execute(QStringLiteral("UPDATE DrsTrans SET Paid = money_add(Paid, ?) WHERE CompanyCode = ? AND ID = ?"),
               {amount, CurrentCompanyCode(), id});
}
)cpp");
    const QList<SqlText> texts = extractSql(planted, QStringLiteral("app/planted.cpp"));
    ASSERT_EQ(texts.size(), 2);
    const QStringList faults = unexempted(texts, money);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("app/planted.cpp:4: UPDATE DrsTrans SET Paid = Paid + ?")))
            << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("use money_add"))) << faults[0].toStdString();
}

TEST_F(MoneySqlGuard, RuleOnExampleStatements)
{
    const MoneyColumns money = templateMoneyColumns();
    struct Case {
        const char *sql;
        bool flagged;
    };
    const Case cases[] = {
            // relative updates
            {"UPDATE DrsTrans SET Paid = Paid + ? WHERE CompanyCode = ?", true},
            {"UPDATE DrsTrans SET Paid = Paid - ? WHERE CompanyCode = ?", true},
            {"UPDATE DrsTrans SET [Paid] = [Paid] + ?", true},
            {"UPDATE DrsTrans SET Paid = ? + Paid", true},
            {"UPDATE DrsTrans SET Allocate = 0, Paid = Paid + ? WHERE ID = ?", true},
            {"UPDATE DrsTrans SET Paid = Amount - Allocate", true}, // computed from two amounts
            {"UPDATE DrsTrans SET Paid = money_add(Paid, ?) WHERE CompanyCode = ?", false},
            {"UPDATE DrsTrans SET Paid = money_add(Paid, ?, -?), Allocate = 0 WHERE ID = ?", false},
            {"UPDATE DrsTrans SET Paid = ? WHERE ID = ?", false},
            {"UPDATE DrsTrans SET Paid = -? WHERE ID = ?", false},
            {"UPDATE DrsTrans SET Paid = CASE WHEN ? THEN -1 ELSE 0 END", false},
            {"UPDATE DrsTrans SET PeriodCleared = PeriodCleared + 1 WHERE ID = ?", false}, // not money
            {"UPDATE Receipts SET Cost = Cost + ? WHERE ID = ?", false},                   // a double in Receipts
            {"UPDATE Issues SET Cost = Cost + ? WHERE ID = ?", true},                      // money in Issues
            {"UPDATE {table} SET Amount = Amount + ? WHERE ID = ?", true},                 // named at run time
            {"SET Paid = Paid + ?", true},                                                 // a piece of a statement
            // sums
            {"SELECT SUM(Amount) FROM LedTrans WHERE CompanyCode = ?", true},
            {"SELECT sum(t.Amount) FROM LedTrans AS t", true},
            {"SELECT TOTAL(Paid) FROM DrsTrans", true},
            {"SELECT SUM(Amount * -1) FROM LedTrans", true},
            {"INSERT INTO rpt.Totals (Total) SELECT SUM(Amount) FROM LedTrans", true},
            {"SELECT money_sum(Amount) FROM LedTrans WHERE CompanyCode = ?", false},
            {"SELECT SUM(QtyIssued) FROM Issues", false},
            {"SELECT count(*), money_sum(Paid) FROM DrsTrans", false},
    };
    for (const Case &c : cases) {
        const QStringList problems = moneyProblems(QString::fromLatin1(c.sql), money);
        EXPECT_EQ(!problems.isEmpty(), c.flagged) << c.sql << "\n" << problems.join(u'\n').toStdString();
    }
}
