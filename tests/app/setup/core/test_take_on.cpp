// The take-on of opening balances and its check: one "OB" row per master of
// the company, never two; amounts from the ageing columns; the check against
// the control accounts to the exact amount; the posting leaves setup mode on
// every branch row of the company, or sets it back when a step fails.

#include "accounts/accounts_fixture.h"

#include "setup/core/TakeOn.h"
#include "base/tav_error.h"
#include "picklists/core/list_rows.h"

namespace {

class TakeOnTest : public AccountsFixture {
protected:
    int obRows(const char *table, const QString &code, const QString &company = QStringLiteral("00"))
    {
        return int(db->scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE CompanyCode = ? AND Code = ? AND "
                                             "[Type] = 'OB'")
                                      .arg(QString::fromLatin1(table)),
                              {Variant(company), Variant(code)})
                           .toLongLong());
    }
    // One row's columns as text joined by "|", Null as "null".
    QString row(const QString &text)
    {
        Statement s(*db, text);
        if (!s.step()) return QStringLiteral("(no row)");
        QStringList parts;
        for (int c = 0; c < s.columnCount(); ++c) parts << (s.isNull(c) ? QStringLiteral("null") : s.value(c).toText());
        return parts.join(QLatin1Char('|'));
    }
    QStringList titles(const std::vector<MsgRequest> &messages)
    {
        QStringList out;
        for (const MsgRequest &m : messages) out << m.title;
        return out;
    }
    // The check of company "00" balances and its posting succeeds, each with its one message.
    bool checksAndPosts()
    {
        const TakeOnCheck check = checkTakeOnBalances(*db, "00");
        EXPECT_EQ(titles(check.messages), QStringList{QStringLiteral("Check Successfull")});
        if (!check.balanced) return false;
        const std::vector<MsgRequest> done =
                postTakeOn(*db, "00", takeOnPostingSteps(*db, "00", [](const MsgRequest &) { return false; }));
        EXPECT_EQ(titles(done), QStringList{QStringLiteral("Take On Successfull")});
        return titles(done) == QStringList{QStringLiteral("Take On Successfull")};
    }
    // The check of company "00" refuses with these messages in order: each
    // has its title, and a text that holds the part given.
    void expectRefusal(const std::vector<std::pair<const char *, QString>> &expected)
    {
        const TakeOnCheck check = checkTakeOnBalances(*db, "00");
        EXPECT_FALSE(check.balanced);
        ASSERT_EQ(check.messages.size(), expected.size()) << titles(check.messages).join(u'|').toStdString();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(check.messages[i].title, QString::fromLatin1(expected[i].first));
            EXPECT_TRUE(check.messages[i].text.contains(expected[i].second)) << check.messages[i].text.toStdString();
        }
    }
    // Last year's periods as well: the opening balances fall in period 0.
    void lastYearsPeriods()
    {
        for (int p = -11; p <= 0; ++p)
            sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                {Variant(p), Variant(vb::DateAdd(QStringLiteral("d"), -1, vb::DateSerial(2023, 3 + p + 12, 1)))});
    }
    // The North branch (001): its own control and capital accounts, its
    // debtors control opening at 50 against capital.
    void northBranch()
    {
        for (const char *code : {"8000", "9000", "1000"})
            addAccount("GeneralLedger", "00", "001", QString::fromLatin1(code), QStringLiteral("North"));
        const vb::Date d = vb::DateSerial(2024, 2, 29);
        addTrans("LedTrans", "00", "001", "8000", d, "Opening Balance", "OB", Variant(QStringLiteral("50")), 0);
        addTrans("LedTrans", "00", "001", "1000", d, "Opening Balance", "OB", Variant(QStringLiteral("-50")), 0);
    }
    // Customer C1 opening at 150 and supplier S1 at -40, their ageing still nil.
    void customerAndSupplierOpeningRows()
    {
        addDebtor("00", "000", "C1");
        addCreditor("00", "000", "S1");
        const vb::Date d = vb::DateSerial(2024, 2, 29);
        addTrans("DrsTrans", "00", "000", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("150")), 0);
        addTrans("CrsTrans", "00", "000", "S1", d, "Opening Balance", "OB", Variant(QStringLiteral("-40")), 0);
    }
    // Control accounts 8000 (debtors) and 9000 (creditors) with their opening balances.
    void controls(const char *drs, const char *crs)
    {
        sql("UPDATE [Company Setup] SET DefaultDrsControl = '8000', DefaultCrsControl = '9000' WHERE CompanyCode = "
            "'00'");
        addAccount("GeneralLedger", "00", "000", "8000", "Debtors Control");
        addAccount("GeneralLedger", "00", "000", "9000", "Creditors Control");
        addAccount("GeneralLedger", "00", "000", "1000", "Capital");
        const vb::Date d = vb::DateSerial(2024, 2, 29);
        addTrans("LedTrans", "00", "000", "8000", d, "Opening Balance", "OB", Variant(QString::fromLatin1(drs)), 0);
        addTrans("LedTrans", "00", "000", "9000", d, "Opening Balance", "OB", Variant(QString::fromLatin1(crs)), 0);
        Currency a, b;
        Currency::tryParse(QString::fromLatin1(drs), a);
        Currency::tryParse(QString::fromLatin1(crs), b);
        const Currency rest = -(a + b);
        addTrans("LedTrans", "00", "000", "1000", d, "Opening Balance", "OB", Variant(rest), 0);
    }
};

TEST_F(TakeOnTest, TheDateIsTheEndOfPeriodZeroOrOfTheFirstPeriodOrTheTypedDate)
{
    EXPECT_EQ(takeOnDate(*db, "00", "")->toIso(), vb::DateSerial(2024, 3, 31).toIso());
    EXPECT_FALSE(takeOnDate(*db, "01", ""));
    for (int p = -11; p <= 0; ++p)
        sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
            {Variant(p), Variant(vb::DateAdd(QStringLiteral("m"), p, vb::DateSerial(2024, 2, 29)))});
    EXPECT_EQ(takeOnDate(*db, "00", "  ")->toIso(), vb::DateSerial(2024, 2, 29).toIso());
    EXPECT_EQ(takeOnDate(*db, "00", "2024-01-15")->toIso(), vb::DateSerial(2024, 1, 15).toIso());
    EXPECT_EQ(takeOnDate(*db, "00", " 1/31/2024 ")->toIso(), vb::DateSerial(2024, 1, 31).toIso());
    // A company without a calendar has no take-on date, whatever is typed.
    EXPECT_FALSE(takeOnDate(*db, "01", "1/31/2024"));
}

// Text that is no date does not stand for the calendar's date (nor for today):
// it is refused, naming the text, for the menu to show.
TEST_F(TakeOnTest, ATakeOnDateThatIsNoDateIsRefused)
{
    for (const char *typed : {"2/30/2024", "abc", "2/30"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(readTakeOnDate(QString::fromLatin1(typed)).notADate());
        try {
            takeOnDate(*db, "00", QString::fromLatin1(typed));
            ADD_FAILURE() << "a date was given";
        } catch (const TavError &e) {
            EXPECT_EQ(e.description(), invalidTakeOnDate(QString::fromLatin1(typed)).text);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(typed)));
        }
    }
    for (const char *typed : {"", "  ", "2/29/2024"})
        EXPECT_FALSE(readTakeOnDate(QString::fromLatin1(typed)).notADate()) << typed;
}

TEST_F(TakeOnTest, EveryMasterOfTheCompanyGetsOneObRowOnlyOnce)
{
    addDebtor("00", "000", "C1");
    addDebtor("00", "001", "C1");
    addDebtor("01", "000", "C9");
    sql("UPDATE Debtors SET BalCurr = 10, Bal30Days = 20, Bal60Days = 30, Bal90Days = 40, Bal120Days = 50");
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    EXPECT_EQ(createTakeOnRows(*db, TakeOnLedger::Debtors, "00", d), 2);
    // Another transaction does not qualify the master again.
    addTrans("DrsTrans", "00", "000", "C1", d, "Invoice", "IN", Variant(5), 1);
    addDebtor("00", "000", "C2");
    EXPECT_EQ(createTakeOnRows(*db, TakeOnLedger::Debtors, "00", d), 1);
    EXPECT_EQ(obRows("DrsTrans", "C1"), 2); // one per branch
    EXPECT_EQ(obRows("DrsTrans", "C9", "01"), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM DrsTrans WHERE [Type] = 'OB' AND [Transaction] = 'Opening Balance' AND "
                     "Period = 0 AND [Desc] = 'Customer'")
                      .toLongLong(),
              3);

    sql("UPDATE DrsTrans SET Amount = 999 WHERE [Type] = 'OB'");
    const MsgRequest done = setOpeningAmountsFromAgeing(*db, TakeOnLedger::Debtors, "00");
    EXPECT_EQ(done.text, QStringLiteral("Successfully updated Customers balances"));
    EXPECT_EQ(scalar("SELECT Amount FROM DrsTrans WHERE [Type] = 'OB' AND Code = 'C1' AND BranchCode = '000'")
                      .toCurrency()
                      .toString(),
              QStringLiteral("150"));
}

// Only an "OB" row counts as the opening balance: a master whose rows are all
// of other kinds gets its own, on each of the three ledgers.
TEST_F(TakeOnTest, AMasterWithTransactionsButNoObRowGetsOne)
{
    const struct {
        TakeOnLedger ledger;
        const char *master;
        const char *trans;
    } cases[] = {
            {TakeOnLedger::Debtors, "Debtors", "DrsTrans"},
            {TakeOnLedger::Creditors, "Creditors", "CrsTrans"},
            {TakeOnLedger::GeneralLedger, "GeneralLedger", "LedTrans"},
    };
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.master);
        addAccount(c.master, "00", "000", "T1", "Traded");
        addAccount(c.master, "00", "000", "T2", "Taken on");
        addTrans(c.trans, "00", "000", "T1", d, "Invoice", "IN", Variant(5), 1);
        addTrans(c.trans, "00", "000", "T1", d, "Opening Balance", "JN", Variant(7), 0);
        addTrans(c.trans, "00", "000", "T2", d, "Opening Balance", "OB", Variant(3), 0);
        EXPECT_EQ(createTakeOnRows(*db, c.ledger, "00", d), 1);
        EXPECT_EQ(obRows(c.trans, "T1"), 1);
        EXPECT_EQ(obRows(c.trans, "T2"), 1);
    }
}

// What each new row carries: the master's name and the take-on date in period
// 0; customers and suppliers their five balance columns as ageing with the
// amount left at the table's default (zero balances taken on like others),
// ledger accounts their Actual0 as the amount and no ageing.
TEST_F(TakeOnTest, EachRowCarriesItsMastersBalances)
{
    const struct {
        TakeOnLedger ledger;
        const char *master;
        const char *trans;
        const char *balances; // the master's columns set before the take-on
        const char *row;      // Desc|Date|Period|Amount|AgeCurr|Age30Days|Age60Days|Age90Days|Age120Days
    } cases[] = {
            {TakeOnLedger::Debtors, "Debtors", "DrsTrans",
             "BalCurr = 10, Bal30Days = 20, Bal60Days = 30, Bal90Days = 40, Bal120Days = 50",
             "Held|2024-02-29|0|0|10|20|30|40|50"},
            {TakeOnLedger::Debtors, "Debtors", "DrsTrans", "BalCurr = 0", "Held|2024-02-29|0|0|0|0|0|0|0"},
            {TakeOnLedger::Creditors, "Creditors", "CrsTrans",
             "BalCurr = -10, Bal30Days = -20.5, Bal60Days = 0, Bal90Days = 0, Bal120Days = -1",
             "Held|2024-02-29|0|0|-10|-20.5|0|0|-1"},
            {TakeOnLedger::GeneralLedger, "GeneralLedger", "LedTrans", "Actual0 = -250.75, Actual1 = 99",
             "Held|2024-02-29|0|-250.75|null|null|null|null|null"},
    };
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        db->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(c.trans)));
        db->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(c.master)));
        addAccount(c.master, "00", "000", "H1", "Held");
        db->execute(QStringLiteral("UPDATE [%1] SET %2")
                            .arg(QString::fromLatin1(c.master), QString::fromLatin1(c.balances)));
        EXPECT_EQ(createTakeOnRows(*db, c.ledger, "00", d), 1);
        const bool ageing = c.ledger != TakeOnLedger::GeneralLedger;
        const QString ages = ageing ? QStringLiteral("AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days")
                                    : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
        EXPECT_EQ(row(QStringLiteral("SELECT [Desc], [Date], Period, Amount, %1 FROM [%2] WHERE Code = 'H1' AND "
                                     "[Transaction] = 'Opening Balance' AND [Type] = 'OB'")
                              .arg(ages, QString::fromLatin1(c.trans))),
                  QString::fromLatin1(c.row));
    }
}

TEST_F(TakeOnTest, TheLedgerCheckCountsTheCompanysObRowsToTheHundredthOfACent)
{
    EXPECT_EQ(checkLedgerOpeningBalances(*db, "00").title, QStringLiteral("General Ledger Opening Balances"));
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    // Half a hundredth of a cent is no imbalance; half a cent is one.
    addTrans("LedTrans", "00", "000", "1000", d, "Opening Balance", "OB", Variant(QStringLiteral("0.00005")), 0);
    EXPECT_EQ(checkLedgerOpeningBalances(*db, "00").title, QStringLiteral("General Ledger Opening Balances"));
    sql("DELETE FROM LedTrans");
    addTrans("LedTrans", "00", "000", "1000", d, "Opening Balance", "OB", Variant(QStringLiteral("0.005")), 0);
    const MsgRequest imbalance = checkLedgerOpeningBalances(*db, "00");
    EXPECT_EQ(imbalance.title, QStringLiteral("General Ledger Imbalance"));
    EXPECT_TRUE(imbalance.text.startsWith(QStringLiteral("Your General Ledger opening balances do not balance.\n\n"
                                                         "The imbalance on your General Ledger is : ")))
            << imbalance.text.toStdString();
    EXPECT_EQ(checkLedgerOpeningBalances(*db, "01").title, QStringLiteral("General Ledger Opening Balances"));
}

TEST_F(TakeOnTest, CustomersACentAwayFromTheControlAreReportedAndNothingIsWritten)
{
    controls("100", "-40");
    addDebtor("00", "000", "C1");
    addCreditor("00", "000", "S1");
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    addTrans("DrsTrans", "00", "000", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("99.99")), 0);
    addTrans("CrsTrans", "00", "000", "S1", d, "Opening Balance", "OB", Variant(QStringLiteral("-40")), 0);
    addTrans("DrsTrans", "01", "000", "C9", d, "Opening Balance", "OB", Variant(QStringLiteral("500")), 0);
    sql("UPDATE DrsTrans SET AgeCurr = Amount");
    sql("UPDATE CrsTrans SET AgeCurr = Amount");
    const TakeOnCheck check = checkTakeOnBalances(*db, "00");
    EXPECT_FALSE(check.balanced);
    EXPECT_EQ(titles(check.messages), (QStringList{QStringLiteral("Debtors Balances Do Not Balance To Control"),
                                                   QStringLiteral("System Imbalance")}));
    // A fraction of a cent is a difference too; the exact figure balances.
    sql("UPDATE DrsTrans SET Amount = 99.999, AgeCurr = 99.999 WHERE Code = 'C1'");
    EXPECT_FALSE(checkTakeOnBalances(*db, "00").balanced);
    sql("UPDATE DrsTrans SET Amount = 100, AgeCurr = 100 WHERE Code = 'C1'");
    EXPECT_TRUE(checkTakeOnBalances(*db, "00").balanced);
}

// Opening balances on codes that are no account of the company (none of the
// code, or none in the row's branch) are named with their amounts, ledger by
// ledger, and the take-on is not posted, even where every total meets its
// control account; the list's total in the control message stays what the
// list holds. Rows of nil amounts, and rows of another company, are not named.
TEST_F(TakeOnTest, OpeningBalancesOnCodesThatAreNoAccountAreNamedAndNotPosted)
{
    controls("100", "-40");
    addDebtor("00", "000", "C1");
    addCreditor("00", "000", "S1");
    addCreditor("00", "001", "S2");
    addAccount("Debtors", "01", "000", "C7", "Other company");
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    addTrans("DrsTrans", "00", "000", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("75")), 0);
    // Typed as an ageing amount only: its Amount still nil.
    const std::int64_t aged =
            addTrans("DrsTrans", "00", "000", "CX9", d, "Opening Balance", "OB", Variant(QStringLiteral("0")), 0);
    sql("UPDATE DrsTrans SET Age60Days = 30 WHERE ID = ?", {Variant(static_cast<long long>(aged))});
    addTrans("DrsTrans", "00", "000", "CX8", d, "Opening Balance", "OB", Variant(QStringLiteral("30")), 0);
    addTrans("DrsTrans", "00", "000", "CZ0", d, "Opening Balance", "OB", Variant(QStringLiteral("0")), 0);
    addTrans("DrsTrans", "01", "000", "CQ1", d, "Opening Balance", "OB", Variant(QStringLiteral("5")), 0);
    // S2 is a supplier of branch 001, not of 000.
    addTrans("CrsTrans", "00", "000", "S1", d, "Opening Balance", "OB", Variant(QStringLiteral("-30")), 0);
    addTrans("CrsTrans", "00", "000", "S2", d, "Opening Balance", "OB", Variant(QStringLiteral("-10")), 0);
    sql("UPDATE DrsTrans SET AgeCurr = Amount WHERE Code <> 'CX9'");
    sql("UPDATE CrsTrans SET AgeCurr = Amount");
    expectRefusal(
            {{"Debtors Balances Do Not Balance To Control", QStringLiteral("Balance per list of Customers: 105.00\n")},
             {"Debtors Balances On Unknown Accounts",
              QStringLiteral("The list of Customers balances holds amounts on codes that are not customers on "
                             "file!\n\nCX8 in branch 000: 30.00\nCX9 in branch 000: 0.00\n\nOpen these accounts "
                             "or correct their codes, and try again!")},
             {"Debtors Balances Do Not Agree With Ageing", QStringLiteral("\n\nCX9 in branch 000: 0.00, aged 30.00\n\n")},
             {"Creditors Balances On Unknown Accounts", QStringLiteral("\n\nS2 in branch 000: (10.00)\n\n")},
             {"System Imbalance", QString()}});

    // The accounts opened, the take-on balances but for the customers' total.
    addDebtor("00", "000", "CX8");
    addDebtor("00", "000", "CX9");
    addCreditor("00", "000", "S2");
    expectRefusal({{"Debtors Balances Do Not Balance To Control", QString()},
                   {"Debtors Balances Do Not Agree With Ageing", QString()},
                   {"System Imbalance", QString()}});
    sql("UPDATE DrsTrans SET Amount = CASE Code WHEN 'C1' THEN 70 WHEN 'CX9' THEN 30 ELSE 0 END, AgeCurr = CASE Code "
        "WHEN 'C1' THEN 70 ELSE 0 END WHERE Code IN ('C1', 'CX8', 'CX9')");
    EXPECT_TRUE(checkTakeOnBalances(*db, "00").balanced);

    // A ledger amount on a code that is no ledger account, the ledger
    // balancing with it; a long list names the first ten and counts the rest.
    addTrans("LedTrans", "00", "000", "X999", d, "Opening Balance", "OB", Variant(QStringLiteral("12")), 0);
    addTrans("LedTrans", "00", "000", "1000", d, "Opening Balance", "OB", Variant(QStringLiteral("-12")), 0);
    for (int i = 0; i < 11; ++i)
        addTrans("DrsTrans", "00", "000", QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), d, "Opening Balance",
                 "OB", Variant(i % 2 ? QStringLiteral("1") : QStringLiteral("-1")), 0);
    addTrans("DrsTrans", "00", "000", "N99", d, "Opening Balance", "OB", Variant(QStringLiteral("1")), 0);
    sql("UPDATE DrsTrans SET AgeCurr = Amount WHERE Code LIKE 'N%'");
    expectRefusal({{"Debtors Balances On Unknown Accounts", QStringLiteral("N09 in branch 000: 1.00\nand 2 more\n\n")},
                   {"General Ledger Balances On Unknown Accounts",
                    QStringLiteral("The list of General Ledger balances holds amounts on codes that are not ledger "
                                   "accounts on file!\n\nX999 in branch 000: 12.00\n\nOpen these accounts or correct "
                                   "their codes, and try again!")},
                   {"System Imbalance", QString()}});
}

// The accounts take their balances from the ageing columns, the list's total
// from the amounts: a customer or supplier whose opening amounts do not add up
// to its ageing (to the hundredth of a cent) is named with both figures and
// the take-on is not posted, even where every total meets its control
// account. An account whose rows differ one by one but agree together, and
// another company's rows, are not named.
TEST_F(TakeOnTest, AnAmountApartFromItsAgeingIsNamedAndNotPosted)
{
    struct Row {
        const char *table;
        const char *company;
        const char *code;
        const char *amount;
        const char *ages; // AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days
    };
    const struct {
        const char *name;
        std::vector<Row> rows;
        std::vector<std::pair<const char *, QString>> refusal; // none: the check holds
    } cases[] = {
            {"an amount typed with no ageing",
             {{"DrsTrans", "00", "C1", "75", "0, 0, 0, 0, 0"}, {"CrsTrans", "00", "S1", "-40", "-40, 0, 0, 0, 0"}},
             {{"Debtors Balances Do Not Agree With Ageing",
               QStringLiteral("The list of Customers balances holds amounts that are not the sum of their ageing "
                              "columns!\n\nC1 in branch 000: 75.00, aged 0.00\n\nEnter each balance in its ageing "
                              "columns, press \"Recalculate And Check\" on the list, and try again!")},
              {"System Imbalance", QString()}}},
            {"a supplier's amount with no ageing",
             {{"DrsTrans", "00", "C1", "75", "75, 0, 0, 0, 0"}, {"CrsTrans", "00", "S1", "-40", "0, 0, 0, 0, 0"}},
             {{"Creditors Balances Do Not Agree With Ageing",
               QStringLiteral("The list of Suppliers balances holds amounts that are not the sum of their ageing "
                              "columns!\n\nS1 in branch 000: (40.00), aged 0.00\n\n")},
              {"System Imbalance", QString()}}},
            {"a hundredth of a cent apart",
             {{"DrsTrans", "00", "C1", "75", "74.9999, 0, 0, 0, 0"}, {"CrsTrans", "00", "S1", "-40", "-40, 0, 0, 0, 0"}},
             {{"Debtors Balances Do Not Agree With Ageing", QStringLiteral("C1 in branch 000: ")},
              {"System Imbalance", QString()}}},
            {"spread over the five columns",
             {{"DrsTrans", "00", "C1", "75", "10, 20, 30, 10, 5"}, {"CrsTrans", "00", "S1", "-40", "0, -40, 0, 0, 0"}},
             {}},
            {"two rows of one account that agree together",
             {{"DrsTrans", "00", "C1", "75", "0, 0, 0, 0, 0"},
              {"DrsTrans", "00", "C1", "0", "0, 75, 0, 0, 0"},
              {"CrsTrans", "00", "S1", "-40", "-40, 0, 0, 0, 0"}},
             {}},
            {"another company's row",
             {{"DrsTrans", "00", "C1", "75", "75, 0, 0, 0, 0"},
              {"CrsTrans", "00", "S1", "-40", "-40, 0, 0, 0, 0"},
              {"DrsTrans", "01", "C1", "500", "0, 0, 0, 0, 0"}},
             {}},
    };
    controls("75", "-40");
    addDebtor("00", "000", "C1");
    addCreditor("00", "000", "S1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM DrsTrans");
        sql("DELETE FROM CrsTrans");
        for (const Row &r : c.rows)
            db->execute(QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                               "Period, Amount, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) VALUES (?, "
                               "'000', ?, 'Opening Balance', '2024-02-29', 'OB', 0, %2, %3)")
                                .arg(QString::fromLatin1(r.table), QString::fromLatin1(r.amount),
                                     QString::fromLatin1(r.ages)),
                        {Variant(QString::fromLatin1(r.company)), Variant(QString::fromLatin1(r.code))});
        if (c.refusal.empty())
            EXPECT_TRUE(checkTakeOnBalances(*db, "00").balanced);
        else
            expectRefusal(c.refusal);
    }
}

TEST_F(TakeOnTest, AMissingControlAccountStopsTheCheck)
{
    EXPECT_EQ(titles(checkTakeOnBalances(*db, "00").messages),
              QStringList{QStringLiteral("No Debtors Control Specified!")});
    sql("UPDATE [Company Setup] SET DefaultDrsControl = '8000', DefaultCrsControl = '9000' WHERE CompanyCode = '00'");
    addAccount("GeneralLedger", "00", "001", "8000", "Other branch");
    const TakeOnCheck check = checkTakeOnBalances(*db, "00");
    ASSERT_EQ(check.messages.size(), 1u);
    EXPECT_TRUE(check.messages[0].text.startsWith(QStringLiteral("The Debtors Control Account specified")));
}

TEST_F(TakeOnTest, ABalancedTakeOnPostsAndLeavesSetupModeOnEveryRow)
{
    lastYearsPeriods();
    controls("150", "-40");
    sql("UPDATE [Company Setup] SET InSetupMode = 1");
    // The books from before the masters carried their balances over.
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    addDebtor("00", "000", "C1");
    sql("UPDATE Debtors SET BalCurr = 10, Bal30Days = 20, Bal60Days = 30, Bal90Days = 40, Bal120Days = 50");
    addCreditor("00", "000", "S1");
    sql("UPDATE Creditors SET BalCurr = -40");
    const vb::Date d = *takeOnDate(*db, "00", "");
    for (TakeOnLedger l : {TakeOnLedger::Debtors, TakeOnLedger::Creditors}) {
        createTakeOnRows(*db, l, "00", d);
        setOpeningAmountsFromAgeing(*db, l, "00");
    }
    const TakeOnCheck check = checkTakeOnBalances(*db, "00");
    ASSERT_TRUE(check.balanced);
    EXPECT_EQ(check.messages.back().title, QStringLiteral("Check Successfull"));

    const std::vector<MsgRequest> done =
            postTakeOn(*db, "00", takeOnPostingSteps(*db, "00", [](const MsgRequest &) { return false; }));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done.front().title, QStringLiteral("Take On Successfull"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode <> 0").toLongLong(),
              0);
    EXPECT_NE(scalar("SELECT InSetupMode FROM [Company Setup] WHERE CompanyCode = '01'").toLongLong(), 0);
    EXPECT_TRUE(booksHold(*db, before));
}

// The opening balances captured in the take-on lists (the accounts' own
// balance columns still nil) become the accounts' balances as well as their
// ageing, so that later postings add to them and the books hold. A customer
// with a row after period 0, which the period-0 ageing leaves out, keeps its
// balance.
TEST_F(TakeOnTest, TheTakeOnBringsTheCapturedAgeingIntoTheAccountsBalances)
{
    lastYearsPeriods();
    controls("150", "-40");
    sql("UPDATE [Company Setup] SET InSetupMode = 1");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    customerAndSupplierOpeningRows();
    sql("UPDATE DrsTrans SET AgeCurr = 10, Age30Days = 20, Age60Days = 30, Age90Days = 40, Age120Days = 50");
    sql("UPDATE CrsTrans SET Age30Days = -40");

    ASSERT_TRUE(checksAndPosts());
    EXPECT_EQ(row("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days, AgeCurr, Age120Days FROM Debtors "
                  "WHERE Code = 'C1'"),
              QStringLiteral("10|20|30|40|50|10|50"));
    EXPECT_EQ(row("SELECT BalCurr, Bal30Days, Age30Days FROM Creditors WHERE Code = 'S1'"), QStringLiteral("0|-40|-40"));
    EXPECT_TRUE(booksHold(*db, before));

    // Checked again once a customer has been invoiced in period 1.
    addDebtor("00", "000", "C2");
    sql("UPDATE Debtors SET BalCurr = 25 WHERE Code = 'C2'");
    const std::int64_t invoice =
            addTrans("DrsTrans", "00", "000", "C2", vb::DateSerial(2024, 3, 10), "Invoice", "IN", Variant(25), 1);
    sql("UPDATE DrsTrans SET AgeCurr = 25 WHERE ID = ?", {Variant(static_cast<long long>(invoice))});
    ASSERT_TRUE(checksAndPosts());
    EXPECT_EQ(row("SELECT BalCurr, AgeCurr FROM Debtors WHERE Code = 'C2'"), QStringLiteral("25|0"));
    EXPECT_EQ(row("SELECT BalCurr, Bal120Days FROM Debtors WHERE Code = 'C1'"), QStringLiteral("10|50"));
}

// A company of two branches takes on both: each branch's customers stand
// against its own debtors control account, so the customers of every branch
// are compared with the control account's opening balances of every branch,
// and the ledger's opening column is rebuilt in every branch.
TEST_F(TakeOnTest, ATakeOnOfTwoBranchesBalancesAndPostsBoth)
{
    lastYearsPeriods();
    controls("100", "-40");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    addDebtor("00", "000", "C1");
    addDebtor("00", "001", "C2");
    addCreditor("00", "000", "S1");
    sql("UPDATE Debtors SET BalCurr = CASE Code WHEN 'C1' THEN 100 ELSE 50 END WHERE CompanyCode = '00'");
    sql("UPDATE Creditors SET BalCurr = -40 WHERE CompanyCode = '00'");
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    addTrans("DrsTrans", "00", "000", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("100")), 0);
    addTrans("CrsTrans", "00", "000", "S1", d, "Opening Balance", "OB", Variant(QStringLiteral("-40")), 0);
    // The North branch: a customer of 50 against its own control account of 50,
    // its opening balance typed in the take-on list (the account's column still 0).
    for (const char *code : {"8000", "9000", "1000"})
        addAccount("GeneralLedger", "00", "001", QString::fromLatin1(code), QStringLiteral("North"));
    addTrans("DrsTrans", "00", "001", "C2", d, "Opening Balance", "OB", Variant(QStringLiteral("50")), 0);
    addTrans("LedTrans", "00", "001", "8000", d, "Opening Balance", "OB", Variant(QStringLiteral("50")), 0);
    addTrans("LedTrans", "00", "001", "1000", d, "Opening Balance", "OB", Variant(QStringLiteral("-50")), 0);
    sql("UPDATE DrsTrans SET AgeCurr = Amount");
    sql("UPDATE CrsTrans SET AgeCurr = Amount");
    sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE CompanyCode = '00'");

    ASSERT_TRUE(checksAndPosts());
    EXPECT_EQ(scalar("SELECT group_concat(BranchCode || ':' || Code || ':' || Actual0, ',') FROM (SELECT * FROM "
                     "GeneralLedger WHERE CompanyCode = '00' AND Code IN ('8000', '1000') ORDER BY BranchCode, Code)")
                      .toText(),
              QStringLiteral("000:1000:-60,000:8000:100,001:1000:-50,001:8000:50"));
    EXPECT_TRUE(booksHold(*db, before));

    // A North customer out by 10 is still reported, with both branches' figures.
    sql("UPDATE DrsTrans SET Amount = 60 WHERE Code = 'C2'");
    const TakeOnCheck out = checkTakeOnBalances(*db, "00");
    EXPECT_FALSE(out.balanced);
    ASSERT_FALSE(out.messages.empty());
    EXPECT_TRUE(out.messages.front().text.contains(QStringLiteral("Balance per list of Customers: 160.00\nBalance per "
                                                                  "Debtors Control Account: 150.00")))
            << out.messages.front().text.toStdString();
}

// A company whose branches are 001 and 002 (no branch 000) takes on from its
// first branch's row: the control accounts are named there and exist in that
// branch's ledger. The control: the same company with the account missing from
// branch 001 is refused.
TEST_F(TakeOnTest, ACompanyWithoutBranch000TakesOnFromItsFirstBranch)
{
    lastYearsPeriods();
    sql("DELETE FROM [Company Setup] WHERE CompanyCode = '00'");
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, EndOfFinPeriod, "
        "DefaultDrsControl, DefaultCrsControl, InSetupMode) VALUES ('00', '001', 'North', 'Acme', '2025-02-28', "
        "'8000', '9000', 1), ('00', '002', 'South', 'Acme', '2025-02-28', '8000', '9000', 1)");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    for (const char *branch : {"001", "002"})
        for (const char *code : {"8000", "9000", "1000"})
            addAccount("GeneralLedger", "00", QString::fromLatin1(branch), QString::fromLatin1(code),
                       QStringLiteral("Account"));
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    addDebtor("00", "002", "C2");
    sql("UPDATE Debtors SET BalCurr = 50 WHERE Code = 'C2'");
    addTrans("DrsTrans", "00", "002", "C2", d, "Opening Balance", "OB", Variant(QStringLiteral("50")), 0);
    addTrans("LedTrans", "00", "002", "8000", d, "Opening Balance", "OB", Variant(QStringLiteral("50")), 0);
    addTrans("LedTrans", "00", "002", "1000", d, "Opening Balance", "OB", Variant(QStringLiteral("-50")), 0);
    sql("UPDATE DrsTrans SET AgeCurr = Amount");

    ASSERT_TRUE(checksAndPosts());
    EXPECT_EQ(row("SELECT Actual0 FROM GeneralLedger WHERE BranchCode = '002' AND Code = '8000'"),
              QStringLiteral("50"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode <> 0").toLongLong(),
              0);
    EXPECT_TRUE(booksHold(*db, before));

    sql("DELETE FROM GeneralLedger WHERE BranchCode = '001' AND Code = '9000'");
    const TakeOnCheck missing = checkTakeOnBalances(*db, "00");
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_TRUE(missing.messages[0].text.startsWith(QStringLiteral("The Creditors Control Account specified")));
}

TEST_F(TakeOnTest, AFailedStepSetsSetupModeBackAsItWas)
{
    sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE BranchCode = '000'");
    const MsgRequest failure{QStringLiteral("Update Aborted"), QString(), MsgIcon::Critical, MsgButtons::OK, 0};
    bool sawCleared = false;
    const std::vector<TakeOnStep> steps = {
            {[&] {
                 sawCleared =
                         scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode <> 0")
                                 .toLongLong() == 0;
                 return true;
             },
             failure},
            {[] { return false; }, failure}};
    const std::vector<MsgRequest> said = postTakeOn(*db, "00", steps);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front().title, QStringLiteral("Update Aborted"));
    EXPECT_TRUE(sawCleared);
    EXPECT_EQ(scalar("SELECT group_concat(BranchCode || ':' || (InSetupMode <> 0)) FROM [Company Setup] WHERE "
                     "CompanyCode = '00'")
                      .toText(),
              QStringLiteral("000:1,001:0"));
}

// A step that raises an error (a locked table, a full disk) says why before
// its own message; setup mode is set back as for any failed step.
TEST_F(TakeOnTest, AStepThatRaisesAnErrorSaysWhyBeforeItsMessage)
{
    sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE CompanyCode = '00'");
    const MsgRequest failure{QStringLiteral("Recalculation Aborted"),
                             QStringLiteral("Recalculation Of Periods Aborted"), MsgIcon::Critical, MsgButtons::OK, 0};
    const std::vector<TakeOnStep> steps = {
            {[]() -> bool { throw TavError(3218, QStringLiteral("Could not update; currently locked.")); }, failure}};
    const std::vector<MsgRequest> said = postTakeOn(*db, "00", steps);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].title, QString());
    EXPECT_EQ(said[0].text, QStringLiteral("Could not update; currently locked."));
    EXPECT_EQ(said[0].icon, MsgIcon::None);
    EXPECT_EQ(said[1].title, QStringLiteral("Recalculation Aborted"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode = 0").toLongLong(),
              0);
}

// The customers' or the suppliers' ageing that cannot be written stops the
// take-on at its step: the error's own description in a box of no title, then
// that step's message (no icon); setup mode stays on. A stop at the
// suppliers leaves what the customers' step committed.
TEST_F(TakeOnTest, AnAgeingThatFailsStopsTheTakeOnWithItsLedgersMessage)
{
    const struct {
        const char *master;
        const char *title;
        const char *text;
        const char *customersAfter; // the customer's balance and ageing after the stop
    } cases[] = {
            {"Debtors", "Unable To Update Debtors", "A problem occurred updating the Debtors Accounts.", "7|0"},
            {"Creditors", "Unable To Update Creditors", "A problem occurred updating the Creditors Accounts.",
             "150|150"},
    };
    lastYearsPeriods();
    controls("150", "-40");
    customerAndSupplierOpeningRows();
    sql("UPDATE DrsTrans SET AgeCurr = Amount");
    sql("UPDATE CrsTrans SET AgeCurr = Amount");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.master);
        sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE CompanyCode = '00'");
        sql("UPDATE Debtors SET BalCurr = 7, AgeCurr = 0");
        db->execute(QStringLiteral("CREATE TRIGGER ageing_locked BEFORE UPDATE OF AgeCurr ON %1 BEGIN SELECT "
                                   "RAISE(ABORT, 'locked'); END")
                            .arg(QString::fromLatin1(c.master)));
        const std::vector<MsgRequest> said =
                postTakeOn(*db, "00", takeOnPostingSteps(*db, "00", [](const MsgRequest &) { return false; }));
        ASSERT_EQ(said.size(), 2u) << titles(said).join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(said[0].title, QString());
        EXPECT_FALSE(said[0].text.isEmpty());
        EXPECT_EQ(said[1].title, QString::fromLatin1(c.title));
        EXPECT_EQ(said[1].text, QString::fromLatin1(c.text));
        EXPECT_EQ(said[1].icon, MsgIcon::None);
        EXPECT_EQ(said[1].buttons, MsgButtons::OK);
        EXPECT_EQ(row("SELECT BalCurr, AgeCurr FROM Debtors WHERE Code = 'C1'"), QString::fromLatin1(c.customersAfter));
        EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode = 0")
                          .toLongLong(),
                  0);
        sql("DROP TRIGGER ageing_locked");
    }
    // The control: nothing locked, the same take-on completes.
    const std::vector<MsgRequest> done =
            postTakeOn(*db, "00", takeOnPostingSteps(*db, "00", [](const MsgRequest &) { return false; }));
    EXPECT_EQ(titles(done), QStringList{QStringLiteral("Take On Successfull")});
}

// The ledger's opening column that cannot be rebuilt (here every write to the
// ledger accounts fails) stops the take-on: the error's own description in a
// box of no title, then "Update Of Ledger To Opening Balances Aborted"; the
// accounts keep their columns and the company stays in setup mode.
TEST_F(TakeOnTest, ALedgerRebuildThatFailsStopsTheTakeOn)
{
    lastYearsPeriods();
    controls("150", "-150");
    sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE CompanyCode = '00'");
    sql("UPDATE GeneralLedger SET Actual0 = 7 WHERE Code = '8000'");
    sql("CREATE TRIGGER ledger_locked BEFORE UPDATE ON GeneralLedger BEGIN SELECT RAISE(ABORT, 'ledger locked'); END");
    const std::vector<MsgRequest> said =
            postTakeOn(*db, "00", takeOnPostingSteps(*db, "00", [](const MsgRequest &) { return false; }));
    ASSERT_EQ(said.size(), 2u) << titles(said).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(said[0].title, QString());
    EXPECT_EQ(said[0].text, QStringLiteral("Application-defined or object-defined error"));
    EXPECT_EQ(said[0].icon, MsgIcon::None);
    EXPECT_EQ(said[1].title, QStringLiteral("Update Aborted"));
    EXPECT_EQ(said[1].text, QStringLiteral("Update Of Ledger To Opening Balances Aborted"));
    EXPECT_EQ(row("SELECT Actual0 FROM GeneralLedger WHERE Code = '8000'"), QStringLiteral("7"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode = 0").toLongLong(),
              0);

    // The control: with the ledger writable the same take-on rebuilds the column.
    sql("DROP TRIGGER ledger_locked");
    const std::vector<MsgRequest> done =
            postTakeOn(*db, "00", takeOnPostingSteps(*db, "00", [](const MsgRequest &) { return false; }));
    EXPECT_EQ(titles(done), QStringList{QStringLiteral("Take On Successfull")});
    EXPECT_EQ(row("SELECT Actual0 FROM GeneralLedger WHERE Code = '8000'"), QStringLiteral("150"));
}


// Each branch's customers stand against that branch's own debtors control
// account (the books keep them so): two branches out by amounts that offset
// each other balance in the company's totals, yet each branch's control
// account would disagree with its customers once posted. The check names the
// branches and posts nothing; the same figures in their own branches hold.
TEST_F(TakeOnTest, ABranchWhoseCustomersMissItsOwnControlIsNamedEvenWhenTheTotalsAgree)
{
    lastYearsPeriods();
    controls("100", "-40");
    northBranch();
    addDebtor("00", "000", "C1");
    addDebtor("00", "001", "C2");
    addCreditor("00", "000", "S1");
    sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE CompanyCode = '00'");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    // Branch 000's control says 100 and branch 001's 50; the customers are 70 and 80.
    const std::int64_t c1 = addTrans("DrsTrans", "00", "000", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("70")), 0);
    const std::int64_t c2 = addTrans("DrsTrans", "00", "001", "C2", d, "Opening Balance", "OB", Variant(QStringLiteral("80")), 0);
    addTrans("CrsTrans", "00", "000", "S1", d, "Opening Balance", "OB", Variant(QStringLiteral("-40")), 0);
    sql("UPDATE DrsTrans SET AgeCurr = Amount");
    sql("UPDATE CrsTrans SET AgeCurr = Amount");

    expectRefusal({{"Debtors Balances Do Not Balance To Control",
                    QStringLiteral("The list of Customers balances does not balance to the Debtors Control Account of "
                                   "each branch!\n\nBranch 000: Customers 70.00, Debtors Control Account 100.00\n"
                                   "Branch 001: Customers 80.00, Debtors Control Account 50.00\n\nRectify this and "
                                   "try again!")},
                   {"System Imbalance", QString()}});
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode = 0").toLongLong(),
              0);

    // Each branch's customers at its own control's figure: the take-on posts and the books hold.
    sql("UPDATE DrsTrans SET Amount = 100, AgeCurr = 100 WHERE ID = ?", {Variant(static_cast<long long>(c1))});
    sql("UPDATE DrsTrans SET Amount = 50, AgeCurr = 50 WHERE ID = ?", {Variant(static_cast<long long>(c2))});
    ASSERT_TRUE(checksAndPosts());
    EXPECT_TRUE(booksHold(*db, before));
}


// One customer code in two branches, each with its own opening balance and
// ageing: each branch's account takes its own ageing into its balance
// columns. Checked again once the North account has been invoiced in period
// 1, that account keeps its balance and the head office's keeps its own.
TEST_F(TakeOnTest, ACustomerCodeInTwoBranchesTakesEachBranchsOwnAgeing)
{
    lastYearsPeriods();
    controls("100", "-40");
    northBranch();
    addDebtor("00", "000", "C1");
    addDebtor("00", "001", "C1");
    addCreditor("00", "000", "S1");
    sql("UPDATE [Company Setup] SET InSetupMode = 1 WHERE CompanyCode = '00'");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    const vb::Date d = vb::DateSerial(2024, 2, 29);
    addTrans("DrsTrans", "00", "000", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("100")), 0);
    addTrans("DrsTrans", "00", "001", "C1", d, "Opening Balance", "OB", Variant(QStringLiteral("50")), 0);
    addTrans("CrsTrans", "00", "000", "S1", d, "Opening Balance", "OB", Variant(QStringLiteral("-40")), 0);
    sql("UPDATE DrsTrans SET Age60Days = Amount WHERE BranchCode = '000'");
    sql("UPDATE DrsTrans SET AgeCurr = Amount WHERE BranchCode = '001'");
    sql("UPDATE CrsTrans SET AgeCurr = Amount");

    ASSERT_TRUE(checksAndPosts());
    const char *balances = "SELECT group_concat(b, ',') FROM (SELECT BranchCode || ':' || BalCurr || '/' || Bal30Days "
                           "|| '/' || Bal60Days || ':' || AgeCurr || '/' || Age60Days AS b FROM Debtors WHERE "
                           "CompanyCode = '00' AND Code = 'C1' ORDER BY BranchCode)";
    EXPECT_EQ(scalar(balances).toText(), QStringLiteral("000:0/0/100:0/100,001:50/0/0:50/0"));
    EXPECT_TRUE(booksHold(*db, before));

    // The North account invoiced 25 in period 1, then the check run again.
    sql("UPDATE Debtors SET BalCurr = 75 WHERE BranchCode = '001' AND Code = 'C1'");
    const std::int64_t invoice =
            addTrans("DrsTrans", "00", "001", "C1", vb::DateSerial(2024, 3, 10), "Invoice", "IN", Variant(25), 1);
    sql("UPDATE DrsTrans SET AgeCurr = 25 WHERE ID = ?", {Variant(static_cast<long long>(invoice))});
    ASSERT_TRUE(checksAndPosts());
    EXPECT_EQ(scalar("SELECT group_concat(b, ',') FROM (SELECT BranchCode || ':' || BalCurr || '/' || Bal60Days AS b "
                     "FROM Debtors WHERE CompanyCode = '00' AND Code = 'C1' ORDER BY BranchCode)")
                      .toText(),
              QStringLiteral("000:0/100,001:75/0"));
}


// Checked again once a customer has been invoiced in last year's period -1
// (the books in use, the opening balance in period 0): the period-0 ageing
// covers that invoice, so the account's balance is the opening balance and
// the invoice, aged, and none of it is lost.
TEST_F(TakeOnTest, ACheckAgainAfterALastYearInvoiceKeepsItInTheBalance)
{
    lastYearsPeriods();
    controls("150", "-40");
    sql("UPDATE [Company Setup] SET InSetupMode = 1");
    customerAndSupplierOpeningRows();
    sql("UPDATE DrsTrans SET AgeCurr = 150");
    sql("UPDATE CrsTrans SET AgeCurr = -40");
    ASSERT_TRUE(checksAndPosts());

    const std::int64_t invoice =
            addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 1, 20), "Invoice", "IN", Variant(25), -1);
    sql("UPDATE DrsTrans SET AgeCurr = 25 WHERE ID = ?", {Variant(static_cast<long long>(invoice))});
    sql("UPDATE Debtors SET BalCurr = 175 WHERE Code = 'C1'");
    ASSERT_TRUE(checksAndPosts());
    EXPECT_EQ(row("SELECT BalCurr + Bal30Days + Bal60Days + Bal90Days + Bal120Days, AgeCurr + Age30Days + Age60Days + "
                  "Age90Days + Age120Days FROM Debtors WHERE Code = 'C1'"),
              QStringLiteral("175|175"));
}

} // namespace
