#include "setup/core/TakeOn.h"

#include "period_end/core/AgeAccounts.h"
#include "period_end/core/Recalculation.h"
#include "picklists/core/list_rows.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/master_lookups.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "value/currency.h"
#include "value/format.h"
#include "value/locale.h"

#include <QStringList>

#include <cmath>
#include <functional>

namespace {

struct LedgerTables {
    const char *trans;
    const char *master;
};

LedgerTables tablesOf(TakeOnLedger l)
{
    switch (l) {
    case TakeOnLedger::Debtors: return {"DrsTrans", "Debtors"};
    case TakeOnLedger::Creditors: return {"CrsTrans", "Creditors"};
    case TakeOnLedger::GeneralLedger: return {"LedTrans", "GeneralLedger"};
    }
    return {"", ""};
}

MsgRequest box(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK)
{
    return MsgRequest{title, text, icon, buttons, 0};
}

QString money(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Currency")); }

Currency sumOf(Database &db, const QString &sql, const Binds &binds)
{
    const Variant v = db.scalar(sql, binds);
    return v.isNull() ? Currency() : v.toCurrency();
}

const QString kCorrect = QStringLiteral("\n\nCorrect this and try again!");

} // namespace

MsgRequest takeOnQuestion(TakeOnLedger ledger)
{
    switch (ledger) {
    case TakeOnLedger::Debtors:
        return box(QStringLiteral("Create Records For All Customers?"),
                   QStringLiteral("Would you like Tav to create a record for each customer so that you can capture "
                                  "the corresponding amounts?\n\nThis will save you from having to manually enter "
                                  "each customer code."),
                   MsgIcon::Question, MsgButtons::YesNo);
    case TakeOnLedger::Creditors:
        return box(QStringLiteral("Create Records For All Suppliers?"),
                   QStringLiteral("Would you like Tav to create a record for each supplier so that you can capture "
                                  "the corresponding amounts?\n\nThis will save you from having to manually enter "
                                  "each supplier code."),
                   MsgIcon::Question, MsgButtons::YesNo);
    case TakeOnLedger::GeneralLedger:
        return box(QStringLiteral("Create Records For All General Ledger Account?"),
                   QStringLiteral("Would you like Tav to create a record for each General Ledger Account so that you "
                                  "can capture the corresponding amounts?\n\nThis will save you from having to "
                                  "manually enter each General Ledger code."),
                   MsgIcon::Question, MsgButtons::YesNo);
    }
    return {};
}

MsgRequest noCalendarMessage()
{
    return box(QStringLiteral("Financial Calendar Not Setup"),
               QStringLiteral("You must setup your financial calendar first!"), MsgIcon::Exclamation);
}

MsgRequest invalidTakeOnDate(const QString &typed)
{
    return box(QStringLiteral("Invalid Date"),
               QStringLiteral("The Take on Date \"%1\" is not a valid date!\n\nType a date in your regional settings' "
                              "short date format, or leave the box blank to use the end of the period before the "
                              "financial year.")
                       .arg(typed.trimmed()),
               MsgIcon::Exclamation);
}

std::optional<vb::Date> takeOnDate(Database &db, const QString &company, const QString &boxText)
{
    const TypedTakeOnDate typed = readTakeOnDate(boxText);
    if (typed.notADate()) throw TavError(13, invalidTakeOnDate(boxText).text, QStringLiteral("takeOnDate"));
    // The calendar comes first: without one there is no take-on, a typed date or not.
    Statement st(db, QStringLiteral("SELECT Period, PeriodEndDate FROM FinancialCalendar WHERE CompanyCode = ? "
                                    "ORDER BY Period"));
    st.bind(1, company);
    std::optional<vb::Date> date;
    while (st.step()) {
        const int period = int(st.value(0).toLongLong());
        if (!date || period < 1) date = st.value(1).toDate();
        if (period >= 1) break;
    }
    if (date && typed.date) return typed.date;
    return date;
}

int createTakeOnRows(Database &db, TakeOnLedger ledger, const QString &company, const vb::Date &date)
{
    const LedgerTables t = tablesOf(ledger);
    const QString trans = QString::fromLatin1(t.trans);
    const QString master = QString::fromLatin1(t.master);
    QString columns = QStringLiteral("CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], [Desc], Period");
    QString values = QStringLiteral("m.CompanyCode, m.BranchCode, m.Code, 'Opening Balance', ?, 'OB', m.LedgName, 0");
    if (ledger == TakeOnLedger::GeneralLedger) {
        columns += QStringLiteral(", Amount");
        values += QStringLiteral(", m.Actual0");
    } else {
        columns += QStringLiteral(", AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days");
        values += QStringLiteral(", m.BalCurr, m.Bal30Days, m.Bal60Days, m.Bal90Days, m.Bal120Days");
    }
    const QString target = sqlName(trans);
    return db.execute(QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") + columns + QStringLiteral(") SELECT ") +
                              values + QStringLiteral(" FROM ") + sqlName(master) +
                              QStringLiteral(" AS m WHERE m.CompanyCode = ? AND NOT EXISTS (SELECT 1 FROM ") + target +
                              QStringLiteral(" AS t WHERE t.CompanyCode = m.CompanyCode AND t.BranchCode = m.BranchCode "
                                             "AND t.Code = m.Code AND t.[Type] = 'OB')"),
                      {Variant(date), Variant(company)});
}

MsgRequest setOpeningAmountsFromAgeing(Database &db, TakeOnLedger ledger, const QString &company)
{
    const QString trans = QString::fromLatin1(tablesOf(ledger).trans);
    db.execute(QStringLiteral("UPDATE ") + sqlName(trans) +
                       QStringLiteral(" SET Amount = money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) "
                                      "WHERE CompanyCode = ? AND [Transaction] = 'Opening Balance'"),
               {Variant(company)});
    return box(QStringLiteral("Update Successfull"),
               ledger == TakeOnLedger::Creditors ? QStringLiteral("Successfully updated Suppliers balances")
                                                 : QStringLiteral("Successfully updated Customers balances"),
               MsgIcon::Information);
}

namespace {

std::optional<MsgRequest> ledgerImbalance(Database &db, const QString &company)
{
    const Currency sum = sumOf(
            db, QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE CompanyCode = ? AND [Type] = 'OB'"),
            {Variant(company)});
    if (std::fabs(100.0 * sum.toDouble()) > 0.009)
        return box(QStringLiteral("General Ledger Imbalance"),
                   QStringLiteral("Your General Ledger opening balances do not balance.\n\nThe imbalance on your "
                                  "General Ledger is : ") +
                           money(sum),
                   MsgIcon::Exclamation);
    return std::nullopt;
}

// The lines of a refusal that names rows, one a row of the statement as line
// gives it; a long list is cut short at ten (the clerk corrects the first and
// checks again) and ends with the number of the rest.
QStringList namedRows(Statement &st, const std::function<QString(Statement &)> &line)
{
    constexpr int kShown = 10;
    QStringList lines;
    int more = 0;
    while (st.step()) {
        if (lines.size() == kShown)
            ++more;
        else
            lines << line(st);
    }
    if (more > 0) lines << QStringLiteral("and %1 more").arg(more);
    return lines;
}

Currency moneyAt(Statement &st, int column)
{
    return st.value(column).isNull() ? Currency() : st.value(column).toCurrency();
}

// The company's opening balances that stand on codes no account of the
// ledger carries (in the row's branch): the ageing and the ledger's totals
// leave such rows out, so they would sit in the list's total and in no
// account. Rows of nil amounts carry nothing and are passed over. The
// message names each code with its amount.
std::optional<MsgRequest> openingBalancesOnUnknownAccounts(Database &db, TakeOnLedger ledger, const QString &company)
{
    const LedgerTables t = tablesOf(ledger);
    const bool aged = ledger != TakeOnLedger::GeneralLedger;
    const QString amounts = aged ? QStringLiteral("(t.Amount <> 0 OR t.AgeCurr <> 0 OR t.Age30Days <> 0 OR "
                                                  "t.Age60Days <> 0 OR t.Age90Days <> 0 OR t.Age120Days <> 0)")
                                 : QStringLiteral("t.Amount <> 0");
    Statement st(db, QStringLiteral("SELECT t.BranchCode, t.Code, money_sum(t.Amount) FROM %1 AS t WHERE "
                                    "t.CompanyCode = ? AND t.[Type] = 'OB' AND %3 AND NOT EXISTS (SELECT 1 FROM %2 "
                                    "AS m WHERE m.CompanyCode = t.CompanyCode AND m.BranchCode = t.BranchCode AND "
                                    "m.Code = t.Code) GROUP BY t.BranchCode, t.Code ORDER BY t.BranchCode, t.Code")
                             .arg(sqlName(QString::fromLatin1(t.trans)), sqlName(QString::fromLatin1(t.master)),
                                  amounts));
    st.bind(1, company);
    const QStringList lines = namedRows(st, [](Statement &row) {
        return QStringLiteral("%1 in branch %2: %3").arg(row.readText(1), row.readText(0), money(moneyAt(row, 2)));
    });
    if (lines.isEmpty()) return std::nullopt;
    // The ledger's names: in the title, in the list's name, for its accounts.
    struct Names {
        const char *who;
        const char *list;
        const char *accounts;
    };
    const Names n = ledger == TakeOnLedger::Debtors     ? Names{"Debtors", "Customers", "customers"}
                    : ledger == TakeOnLedger::Creditors ? Names{"Creditors", "Suppliers", "suppliers"}
                                                        : Names{"General Ledger", "General Ledger", "ledger accounts"};
    return box(QStringLiteral("%1 Balances On Unknown Accounts").arg(QString::fromLatin1(n.who)),
               QStringLiteral("The list of %1 balances holds amounts on codes that are not %2 on file!\n\n%3\n\nOpen "
                              "these accounts or correct their codes, and try again!")
                       .arg(QString::fromLatin1(n.list), QString::fromLatin1(n.accounts),
                            lines.join(QLatin1Char('\n'))),
               MsgIcon::Critical);
}

// The company's customers (suppliers) whose opening-balance amounts do not
// add up to the sum of their rows' five ageing columns. The list's total,
// compared with the control account, adds the amounts, while the ageing
// brings the ageing columns into the accounts: such an account would end
// apart from its control account once the take-on was called a success. The
// message names each account with its amount and its ageing's sum.
std::optional<MsgRequest> amountsApartFromAgeing(Database &db, TakeOnLedger ledger, const QString &company)
{
    const LedgerTables t = tablesOf(ledger);
    Statement st(db, QStringLiteral("SELECT t.BranchCode, t.Code, money_sum(t.Amount), money_sum(money_add(t.AgeCurr, "
                                    "t.Age30Days, t.Age60Days, t.Age90Days, t.Age120Days)) FROM ") +
                             sqlName(QString::fromLatin1(t.trans)) +
                             QStringLiteral(" AS t WHERE t.CompanyCode = ? AND t.[Type] = 'OB' GROUP BY t.BranchCode, "
                                            "t.Code HAVING money_add(money_sum(t.Amount), -money_sum(money_add("
                                            "t.AgeCurr, t.Age30Days, t.Age60Days, t.Age90Days, t.Age120Days))) <> 0 "
                                            "ORDER BY t.BranchCode, t.Code"));
    st.bind(1, company);
    const QStringList lines = namedRows(st, [](Statement &row) {
        return QStringLiteral("%1 in branch %2: %3, aged %4")
                .arg(row.readText(1), row.readText(0), money(moneyAt(row, 2)), money(moneyAt(row, 3)));
    });
    if (lines.isEmpty()) return std::nullopt;
    const bool debtors = ledger == TakeOnLedger::Debtors;
    return box(QStringLiteral("%1 Balances Do Not Agree With Ageing")
                       .arg(debtors ? QStringLiteral("Debtors") : QStringLiteral("Creditors")),
               QStringLiteral("The list of %1 balances holds amounts that are not the sum of their ageing "
                              "columns!\n\n%2\n\nEnter each balance in its ageing columns, press \"Recalculate And "
                              "Check\" on the list, and try again!")
                       .arg(debtors ? QStringLiteral("Customers") : QStringLiteral("Suppliers"),
                            lines.join(QLatin1Char('\n'))),
               MsgIcon::Critical);
}

// Each branch's customers (suppliers) against that branch's own control
// account: the books keep every branch's control account at its own
// customers' balances, so amounts that offset one another between branches
// would leave each branch's control account apart from its customers though
// the company's totals agree. The message names each branch that differs
// with both its figures.
std::optional<MsgRequest> branchesApartFromControl(Database &db, const char *trans, const QString &controlCode,
                                                   const QString &company, const QString &who, const QString &list)
{
    Statement st(db, QStringLiteral("SELECT b, money_sum(l), money_sum(c) FROM (SELECT BranchCode AS b, Amount AS l, "
                                    "NULL AS c FROM %1 WHERE CompanyCode = ? AND [Type] = 'OB' UNION ALL SELECT "
                                    "BranchCode, NULL, Amount FROM LedTrans WHERE CompanyCode = ? AND Code = ? AND "
                                    "[Type] = 'OB') GROUP BY b ORDER BY b")
                             .arg(sqlName(QString::fromLatin1(trans))));
    st.bind(1, company);
    st.bind(2, company);
    st.bind(3, controlCode);
    QStringList lines;
    while (st.step()) {
        const Currency listed = moneyAt(st, 1);
        const Currency control = moneyAt(st, 2);
        if (listed != control)
            lines << QStringLiteral("Branch %1: %2 %3, %4 Control Account %5")
                             .arg(st.readText(0), list, money(listed), who, money(control));
    }
    if (lines.isEmpty()) return std::nullopt;
    return box(QStringLiteral("%1 Balances Do Not Balance To Control").arg(who),
               QStringLiteral("The list of %1 balances does not balance to the %2 Control Account of each "
                              "branch!\n\n%3\n\nRectify this and try again!")
                       .arg(list, who, lines.join(QLatin1Char('\n'))),
               MsgIcon::Critical);
}

} // namespace

MsgRequest checkLedgerOpeningBalances(Database &db, const QString &company)
{
    if (auto m = ledgerImbalance(db, company)) return *m;
    return box(QStringLiteral("General Ledger Opening Balances"),
               QStringLiteral("Your General Ledger Opening Balances balance!"), MsgIcon::Information);
}

TakeOnCheck checkTakeOnBalances(Database &db, const QString &company)
{
    TakeOnCheck out;
    // The company's first branch row (its lowest branch code: the main branch
    // "000" where it has one) names the control accounts, and they must exist
    // in that branch's ledger; a company whose branches start at "001" has no
    // "000" row to read.
    const QString branch = FirstBranchOfCompany(db, company);
    const CompanySettings settings(db.shared_from_this(), company, branch.isEmpty() ? MainBranchCode : branch);
    struct Control {
        const char *field;
        const char *who;  // "Debtors" / "Creditors"
        const char *list; // "Customers" / "Suppliers"
        const char *trans;
        TakeOnLedger ledger;
        QString code;
    };
    Control controls[] = {{"DefaultDrsControl", "Debtors", "Customers", "DrsTrans", TakeOnLedger::Debtors, {}},
                          {"DefaultCrsControl", "Creditors", "Suppliers", "CrsTrans", TakeOnLedger::Creditors, {}}};
    for (Control &c : controls) {
        const QString who = QString::fromLatin1(c.who);
        const QString title = QStringLiteral("No %1 Control Specified!").arg(who);
        c.code = settings.value(QString::fromLatin1(c.field)).toText().trimmed();
        if (c.code.isEmpty()) {
            out.messages.push_back(box(title,
                                       QStringLiteral("A %1 Control Account has not been specified in the Accounts "
                                                      "settings!")
                                                       .arg(who) +
                                               kCorrect,
                                       MsgIcon::Exclamation));
            return out;
        }
        if (db.scalar(QStringLiteral("SELECT count(*) FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? "
                                     "AND Code = ?"),
                      {Variant(company), Variant(settings.branchCode()), Variant(c.code)})
                    .toLongLong() == 0) {
            out.messages.push_back(box(title,
                                       QStringLiteral("The %1 Control Account specified in the Accounts settings does "
                                                      "not exist!")
                                                       .arg(who) +
                                               kCorrect,
                                       MsgIcon::Exclamation));
            return out;
        }
    }
    bool error = false;
    for (const Control &c : controls) {
        const QString who = QString::fromLatin1(c.who);
        const QString list = QString::fromLatin1(c.list);
        // The company's customers (suppliers) against the control account's
        // opening balances of all its branches; where these agree, each
        // branch against its own (below).
        const Currency control = sumOf(db,
                                       QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE CompanyCode = ? AND "
                                                      "Code = ? AND [Type] = 'OB'"),
                                       {Variant(company), Variant(c.code)});
        const Currency total = sumOf(db,
                                     QStringLiteral("SELECT money_sum(Amount) FROM ") + sqlName(QString::fromLatin1(c.trans)) +
                                             QStringLiteral(" WHERE CompanyCode = ? AND [Type] = 'OB'"),
                                     {Variant(company)});
        // Both sides are exact sums of money, so any difference, a fraction of
        // a cent too, is one the books would keep between the control account
        // and its customers (suppliers): it is reported, as the ledger's own
        // balance is checked to a hundredth of a cent.
        if (total != control) {
            error = true;
            out.messages.push_back(box(QStringLiteral("%1 Balances Do Not Balance To Control").arg(who),
                                       QStringLiteral("The list of %1 balances does not balance to the %2 Control "
                                                      "Account!\n\nBalance per list of %1: %3\nBalance per %2 Control "
                                                      "Account: %4\n\nRectify this and try again!")
                                               .arg(list, who, money(total), money(control)),
                                       MsgIcon::Critical));
        } else if (auto m = branchesApartFromControl(db, c.trans, c.code, company, who, list)) {
            error = true;
            out.messages.push_back(*m);
        }
        // The list's total is compared as it stands; amounts in it that no
        // account would carry are an error of their own, named, even where
        // the total meets the control account.
        if (auto m = openingBalancesOnUnknownAccounts(db, c.ledger, company)) {
            error = true;
            out.messages.push_back(*m);
        }
        // The accounts take their balances from the ageing columns, the list's
        // total from the amounts: a row whose two differ is named.
        if (auto m = amountsApartFromAgeing(db, c.ledger, company)) {
            error = true;
            out.messages.push_back(*m);
        }
    }
    if (auto m = ledgerImbalance(db, company)) {
        error = true;
        out.messages.push_back(*m);
    }
    if (auto m = openingBalancesOnUnknownAccounts(db, TakeOnLedger::GeneralLedger, company)) {
        error = true;
        out.messages.push_back(*m);
    }
    if (error) {
        out.messages.push_back(box(QStringLiteral("System Imbalance"),
                                   QStringLiteral("Errors / Imbalances were detected\n\nRectify these problems "
                                                  "before trying again!"),
                                   MsgIcon::Information));
        return out;
    }
    out.balanced = true;
    out.messages.push_back(box(QStringLiteral("Check Successfull"),
                               QStringLiteral("Your opening balances balance!\n\nTav will now run the monthly "
                                              "procedures to bring the balances into the master files."),
                               MsgIcon::Information));
    return out;
}

std::vector<TakeOnStep> takeOnPostingSteps(Database &db, const QString &company,
                                           const std::function<bool(const MsgRequest &)> &ask,
                                           std::function<ProgressSink &()> ledgerProgress)
{
    auto shared = db.shared_from_this();
    const MsgRequest aborted = box(QStringLiteral("Recalculation Aborted"),
                                   QStringLiteral("Recalculation Of Periods Aborted"), MsgIcon::Critical);
    // The ageing at period 0 brings the opening balances' ageing columns into
    // the accounts, and, with it, their balance columns (which every later
    // posting adds to): an account's balance is its ageing's. Accounts with
    // rows after period 0 (the take-on checked again once the books are in
    // use) keep their balances, which the period-0 ageing does not cover.
    auto ageing = [shared, company](AgeingLedger ledger) {
        return [shared, company, ledger] {
            AgeingFilter f;
            f.ledger = ledger;
            f.company = company;
            f.period = 0;
            Transaction tr(*shared);
            AgeAccounts(*shared, f);
            const LedgerTables lt =
                    tablesOf(ledger == AgeingLedger::Debtors ? TakeOnLedger::Debtors : TakeOnLedger::Creditors);
            shared->execute(QStringLiteral("UPDATE ") + sqlName(QString::fromLatin1(lt.master)) +
                                    QStringLiteral(" AS m SET BalCurr = AgeCurr, Bal30Days = Age30Days, Bal60Days = "
                                                   "Age60Days, Bal90Days = Age90Days, Bal120Days = Age120Days WHERE "
                                                   "m.CompanyCode = ? AND NOT EXISTS (SELECT 1 FROM ") +
                                    sqlName(QString::fromLatin1(lt.trans)) +
                                    QStringLiteral(" AS t WHERE t.CompanyCode = m.CompanyCode AND t.BranchCode = "
                                                   "m.BranchCode AND t.Code = m.Code AND t.Period > 0)"),
                            {Variant(company)});
            tr.commit();
            return true;
        };
    };
    // The general ledger's steps report to the given display, else to none.
    auto progressOf = [ledgerProgress](ProgressSink &none) -> ProgressSink & {
        return ledgerProgress ? ledgerProgress() : none;
    };
    auto periods = [shared, company, ask, progressOf](const char *table) {
        return [shared, company, ask, progressOf, table] {
            ProgressSink none;
            ProgressSink &progress = progressOf(none);
            const CompanySettings settings(shared, company, MainBranchCode);
            return RecalcTransactionPeriods(*shared, calendarService(), settings,
                                            PeriodColumns{QString::fromLatin1(table), QStringLiteral("Date"),
                                                          QStringLiteral("Period"), {}, {}},
                                            progress, ask);
        };
    };
    return {
            {ageing(AgeingLedger::Debtors),
             box(QStringLiteral("Unable To Update Debtors"),
                 QStringLiteral("A problem occurred updating the Debtors Accounts."), MsgIcon::None)},
            {ageing(AgeingLedger::Creditors),
             box(QStringLiteral("Unable To Update Creditors"),
                 QStringLiteral("A problem occurred updating the Creditors Accounts."), MsgIcon::None)},
            {periods("CashBookTrans"), aborted},
            {periods("LedTrans"), aborted},
            {[shared, company, progressOf] {
                 ProgressSink none;
                 ProgressSink &progress = progressOf(none);
                 RecalcRange range;
                 range.first = 0;
                 range.last = 12;
                 // Every branch took on its ledger's opening balances.
                 range.branch = QStringLiteral("*");
                 RecalcLedgerPeriodActuals(*shared, company, range, progress);
                 return true;
             },
             box(QStringLiteral("Update Aborted"), QStringLiteral("Update Of Ledger To Opening Balances Aborted"),
                 MsgIcon::Critical)},
    };
}

std::vector<MsgRequest> postTakeOn(Database &db, const QString &company, const std::vector<TakeOnStep> &steps)
{
    // Each row's flag as it was, to set back when a step fails.
    std::vector<std::pair<QString, Variant>> before;
    {
        Statement st(db, QStringLiteral("SELECT BranchCode, InSetupMode FROM [Company Setup] WHERE CompanyCode = ?"));
        st.bind(1, company);
        while (st.step()) before.emplace_back(st.readText(0), st.value(1));
    }
    db.execute(QStringLiteral("UPDATE [Company Setup] SET InSetupMode = 0 WHERE CompanyCode = ?"), {Variant(company)});
    for (const TakeOnStep &step : steps) {
        bool ok = false;
        std::vector<MsgRequest> out;
        try {
            ok = step.run();
        } catch (const TavError &e) {
            // What went wrong comes first, then the step's own message.
            out.push_back(box(QString(), e.description(), MsgIcon::None));
            ok = false;
        }
        if (!ok) {
            Transaction tr(db);
            for (const auto &[branch, flag] : before)
                db.execute(QStringLiteral("UPDATE [Company Setup] SET InSetupMode = ? WHERE CompanyCode = ? AND "
                                          "BranchCode = ?"),
                           {flag, Variant(company), Variant(branch)});
            tr.commit();
            out.push_back(step.failure);
            return out;
        }
    }
    return {box(QStringLiteral("Take On Successfull"), QStringLiteral("Take On sucessfully completed!"),
                MsgIcon::Information)};
}
