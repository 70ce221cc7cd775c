#include "check_books.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "value/currency.h"

#include <QStringList>
#include <cmath>
#include <tuple>

namespace {

using Key = std::pair<QString, QString>; // branch, code
template <class T> using Figures = std::map<QString, T>;
template <class T> using Table = std::map<Key, Figures<T>>;

// A computed column: the account's balance (the buckets' sum on customers and
// suppliers, Actual0..12 on ledger accounts).
const QString Balance = QStringLiteral("balance");

const QStringList BalanceColumns = {QStringLiteral("BalCurr"), QStringLiteral("Bal30Days"), QStringLiteral("Bal60Days"),
                                    QStringLiteral("Bal90Days"), QStringLiteral("Bal120Days")};
const QStringList AgeColumns = {QStringLiteral("AgeCurr"), QStringLiteral("Age30Days"), QStringLiteral("Age60Days"),
                                QStringLiteral("Age90Days"), QStringLiteral("Age120Days")};

QStringList numbered(const QString &word, int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n) out << word + QString::number(n);
    return out;
}

// The column a row of period p moves: word<p> in the current year, Year1word<p+12>
// in the previous one, none further back.
QString periodColumn(const QString &word, int period)
{
    if (period >= 1 && period <= 12) return word + QString::number(period);
    if (period >= -11 && period <= 0) return QStringLiteral("Year1") + word + QString::number(period + 12);
    return {};
}

QStringList accountColumns()
{
    return BalanceColumns + numbered(QStringLiteral("Actual"), 1, 12) + numbered(QStringLiteral("Year1Actual"), 1, 12);
}
QStringList ledgerColumns()
{
    return numbered(QStringLiteral("Actual"), 0, 12) + numbered(QStringLiteral("Year1Actual"), 1, 12);
}
QStringList stockColumns()
{
    return QStringList{QStringLiteral("QtyInStock")} + numbered(QStringLiteral("Sales"), 1, 12) +
           numbered(QStringLiteral("Purch"), 1, 12) + numbered(QStringLiteral("Year1Sales"), 1, 12) +
           numbered(QStringLiteral("Year1Purch"), 1, 12);
}

Currency money(const Statement &st, int col) { return st.isNull(col) ? Currency() : st.value(col).toCurrency(); }
double quantity(const Statement &st, int col) { return st.isNull(col) ? 0.0 : st.readDouble(col); }

template <class T> T read(const Statement &st, int col);
template <> Currency read<Currency>(const Statement &st, int col) { return money(st, col); }
template <> double read<double>(const Statement &st, int col) { return quantity(st, col); }

// Quantities are doubles: equal up to the residue of binary sums.
bool same(Currency a, Currency b) { return a == b; }
bool same(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }
QString text(Currency v) { return v.toString(); }
QString text(double v) { return QString::number(v, 'g', 15); }

QString bracketed(const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns) out << sqlName(c);
    return out.join(QStringLiteral(", "));
}

// Every row of a master table of the company: its key and the given columns.
template <class T>
Table<T> readMaster(Database &db, const QString &table, const QStringList &columns, const QString &company)
{
    Statement st(db, QStringLiteral("SELECT [BranchCode], [Code], %1 FROM [%2] WHERE [CompanyCode] = ?")
                             .arg(bracketed(columns), table));
    st.bind(1, company);
    Table<T> out;
    while (st.step()) {
        Figures<T> &f = out[{st.readText(0), st.readText(1)}];
        for (int i = 0; i < columns.size(); ++i) f[columns[i]] = read<T>(st, i + 2);
    }
    return out;
}

// Adds the computed balance: the sum of the given columns.
void addBalance(Table<Currency> &table, const QStringList &parts)
{
    for (auto &[key, f] : table) {
        Currency sum;
        for (const QString &c : parts) sum += f[c];
        f[Balance] = sum;
    }
}

Table<Currency> readAccounts(Database &db, const QString &table, const QString &company)
{
    Table<Currency> t = readMaster<Currency>(db, table, accountColumns(), company);
    addBalance(t, BalanceColumns);
    return t;
}

Table<Currency> readLedger(Database &db, const QString &company)
{
    Table<Currency> t = readMaster<Currency>(db, QStringLiteral("GeneralLedger"), ledgerColumns(), company);
    addBalance(t, numbered(QStringLiteral("Actual"), 0, 12));
    return t;
}

std::int64_t lastId(Database &db, const QString &table, const QString &company)
{
    const Variant v =
            db.scalar(QStringLiteral("SELECT MAX([ID]) FROM [%1] WHERE [CompanyCode] = ?").arg(table), {company});
    return v.isNull() ? 0 : v.toLongLong();
}

QString accountName(const QString &table, const Key &key) { return table + u' ' + key.first + u'/' + key.second; }

class Checker {
public:
    Checker(Database &db, const QString &company) : m_db(db), m_company(company) {}

    std::vector<BooksFault> faults;

    void fault(const QString &rule, const QString &document, const QString &account, const QString &column,
               const QString &expected, const QString &found)
    {
        faults.push_back({rule, document, account, column, expected, found});
    }

    // Each listed column of each row of `now` moved from `before` by `moves`;
    // moves for a row that does not exist are faults of their own.
    template <class T>
    void compareMoves(const QString &rule, const QString &table, const Table<T> &before, const Table<T> &now,
                      const Table<T> &moves, const QStringList &columns)
    {
        for (const auto &[key, f] : moves)
            if (!now.count(key))
                fault(rule, {}, accountName(table, key), {}, QStringLiteral("a row"), QStringLiteral("none"));
        for (const auto &[key, f] : now) {
            const auto b = before.find(key);
            const auto m = moves.find(key);
            for (const QString &c : columns) {
                const T was = b == before.end() ? T() : b->second.at(c);
                const T found = f.at(c) - was;
                T expected = T();
                if (m != moves.end()) {
                    const auto e = m->second.find(c);
                    if (e != m->second.end()) expected = e->second;
                }
                if (!same(found, expected)) fault(rule, {}, accountName(table, key), c, text(expected), text(found));
            }
        }
    }

    // Customers or suppliers: the balance columns against the new rows'
    // buckets and amounts, the statistics against the counted types.
    void checkAccounts(const QString &rule, const QString &table, const QString &transTable,
                       const QStringList &countedTypes, std::int64_t lastRow, const Table<Currency> &before,
                       const Table<Currency> &now)
    {
        Statement st(m_db, QStringLiteral("SELECT [BranchCode], [Code], [Type], [Period], [Amount], %1 FROM [%2] "
                                          "WHERE [CompanyCode] = ? AND [ID] > ?")
                                   .arg(bracketed(AgeColumns), transTable));
        st.bindAll({m_company, Variant(static_cast<long long>(lastRow))});
        Table<Currency> moves;
        while (st.step()) {
            const Key key{st.readText(0), st.readText(1)};
            const QString type = st.readText(2).trimmed();
            const int period = int(st.readInt64(3));
            const Currency amount = money(st, 4);
            Figures<Currency> &m = moves[key];
            for (int i = 0; i < BalanceColumns.size(); ++i) m[BalanceColumns[i]] += money(st, 5 + i);
            m[Balance] += amount;
            const QString column = periodColumn(QStringLiteral("Actual"), period);
            if (column.isEmpty()) continue;
            if (countedTypes.contains(type)) m[column] += amount;
        }
        compareMoves(rule, table, before, now, moves, accountColumns() << Balance);
    }

    void checkStock(std::int64_t lastIssue, std::int64_t lastReceipt, const Table<double> &before,
                    const Table<double> &now)
    {
        Table<double> moves;
        const auto add = [&](const QString &table, const QString &qty, const QString &word, double sign,
                             std::int64_t lastRow) {
            Statement st(m_db, QStringLiteral("SELECT [BranchCode], [StockCode], [Period], [%1] FROM [%2] "
                                              "WHERE [CompanyCode] = ? AND [ID] > ?")
                                       .arg(qty, table));
            st.bindAll({m_company, Variant(static_cast<long long>(lastRow))});
            while (st.step()) {
                Figures<double> &m = moves[{st.readText(0), st.readText(1)}];
                const double q = quantity(st, 3);
                m[QStringLiteral("QtyInStock")] += sign * q;
                const QString column = periodColumn(word, int(st.readInt64(2)));
                if (!column.isEmpty()) m[column] += q;
            }
        };
        add(QStringLiteral("Issues"), QStringLiteral("QtyIssued"), QStringLiteral("Sales"), -1.0, lastIssue);
        add(QStringLiteral("Receipts"), QStringLiteral("QtyReceived"), QStringLiteral("Purch"), 1.0, lastReceipt);
        compareMoves(QStringLiteral("stock"), QStringLiteral("StockMast"), before, now, moves, stockColumns());
    }

    // Every ledger period column against all of the account's rows.
    void checkLedger(const Table<Currency> &now)
    {
        Statement st(m_db, QStringLiteral("SELECT [BranchCode], [Code], [Type], [Period], [Amount] FROM [LedTrans] "
                                          "WHERE [CompanyCode] = ?"));
        st.bind(1, m_company);
        Table<Currency> sums;
        while (st.step()) {
            Figures<Currency> &s = sums[{st.readText(0), st.readText(1)}];
            const int period = int(st.readInt64(3));
            const Currency amount = money(st, 4);
            if (period >= 1 && period <= 12) {
                s[periodColumn(QStringLiteral("Actual"), period)] += amount;
                continue;
            }
            if (period > 12) continue;
            s[QStringLiteral("Actual0")] += amount;
            if (period >= -11 && st.readText(2).trimmed().compare(QLatin1String("YE"), Qt::CaseInsensitive) != 0)
                s[periodColumn(QStringLiteral("Actual"), period)] += amount;
        }
        // The same comparison as a move from nothing.
        compareMoves(QStringLiteral("ledger"), QStringLiteral("GeneralLedger"), {}, now, sums, ledgerColumns());
    }

    // The LedTrans rows of each document written since the snapshot sum to 0.
    void checkDocuments(std::int64_t lastRow)
    {
        static const QStringList batchTypes = {QStringLiteral("CB"), QStringLiteral("JN"), QStringLiteral("PO")};
        Statement st(m_db, QStringLiteral("SELECT [Type], [Transaction], [Amount] FROM [LedTrans] "
                                          "WHERE [CompanyCode] = ? AND [ID] > ? ORDER BY [ID]"));
        st.bindAll({m_company, Variant(static_cast<long long>(lastRow))});
        std::vector<std::pair<QString, Currency>> documents; // in the order first written
        while (st.step()) {
            const QString type = st.readText(0).trimmed();
            const QString name = batchTypes.contains(type) ? type + QStringLiteral(" batch")
                                                           : type + u' ' + st.readText(1).trimmed();
            auto it = std::find_if(documents.begin(), documents.end(), [&](const auto &d) { return d.first == name; });
            if (it == documents.end()) it = documents.insert(documents.end(), {name, Currency()});
            it->second += money(st, 2);
        }
        for (const auto &[name, sum] : documents)
            if (!sum.isZero())
                fault(QStringLiteral("document"), name, {}, QStringLiteral("Amount"), QStringLiteral("0"), text(sum));
    }

    // The cost ledger against the ledger: per document (type and reference),
    // branch and account, the new LedTrans rows of an account that carries a
    // cost-ledger code sum to what the new CostLedgerTrans rows give it.
    void checkCostLedger(std::int64_t lastLedger, std::int64_t lastCostLedger)
    {
        using Key = std::tuple<QString, QString, QString, QString>; // type, reference, branch, account
        std::map<Key, std::pair<Currency, Currency>> sums;          // the ledger's, the cost ledger's
        std::vector<Key> order;                                     // faults in the order first written
        const auto at = [&](const Key &key) -> std::pair<Currency, Currency> & {
            auto it = sums.find(key);
            if (it == sums.end()) {
                order.push_back(key);
                it = sums.emplace(key, std::pair<Currency, Currency>{}).first;
            }
            return it->second;
        };
        Statement led(m_db, QStringLiteral("SELECT t.[Type], t.[Transaction], t.[BranchCode], t.[Code], t.[Amount] "
                                           "FROM [LedTrans] AS t JOIN [GeneralLedger] AS g ON g.[CompanyCode] = "
                                           "t.[CompanyCode] AND g.[BranchCode] = t.[BranchCode] AND g.[Code] = "
                                           "t.[Code] WHERE t.[CompanyCode] = ? AND t.[ID] > ? AND "
                                           "TRIM(COALESCE(g.[CostLedgerCode], '')) <> '' ORDER BY t.[ID]"));
        led.bindAll({m_company, Variant(static_cast<long long>(lastLedger))});
        while (led.step())
            at({led.readText(0).trimmed(), led.readText(1).trimmed(), led.readText(2), led.readText(3).trimmed()})
                    .first += money(led, 4);
        // The cost ledger's own entries ("CL") stand without a ledger posting.
        Statement cost(m_db, QStringLiteral("SELECT [Type], [TransactionRef], [BranchCode], [LedgCode], [Amount] FROM "
                                            "[CostLedgerTrans] WHERE [ID] > ? AND TRIM(COALESCE([Type], '')) <> "
                                            "'CL' ORDER BY [ID]"));
        cost.bindAll({Variant(static_cast<long long>(lastCostLedger))});
        while (cost.step())
            at({cost.readText(0).trimmed(), cost.readText(1).trimmed(), cost.readText(2), cost.readText(3).trimmed()})
                    .second += money(cost, 4);
        for (const Key &key : order) {
            const auto &[ledger, costLedger] = sums.at(key);
            if (ledger != costLedger)
                fault(QStringLiteral("costledger"), std::get<0>(key) + u' ' + std::get<1>(key),
                      accountName(QStringLiteral("GeneralLedger"), {std::get<2>(key), std::get<3>(key)}),
                      QStringLiteral("Amount"), text(ledger), text(costLedger));
        }
    }

    // Each branch's control account moved by its customers' or suppliers'
    // balance change.
    void checkControls(const QString &setupField, const QString &table, const Table<Currency> &accountsBefore,
                       const Table<Currency> &accountsNow, const Table<Currency> &ledgerBefore,
                       const Table<Currency> &ledgerNow)
    {
        std::map<QString, Currency> moved; // branch -> the accounts' balance change
        for (const auto &[key, f] : accountsNow) {
            const auto b = accountsBefore.find(key);
            moved[key.first] += f.at(Balance) - (b == accountsBefore.end() ? Currency() : b->second.at(Balance));
        }
        Statement st(m_db, QStringLiteral("SELECT [BranchCode], [%1] FROM [Company Setup] WHERE [CompanyCode] = ?")
                                   .arg(setupField));
        st.bind(1, m_company);
        std::map<QString, QString> controls; // branch -> account code
        while (st.step()) controls[st.readText(0)] = st.isNull(1) ? QString() : st.readText(1).trimmed();
        for (const auto &[branch, change] : moved) {
            if (!controls.count(branch) && !change.isZero())
                fault(QStringLiteral("control"), {}, QStringLiteral("%1 branch %2 (%3)").arg(table, branch, setupField),
                      {}, QStringLiteral("a [Company Setup] row"), QStringLiteral("none"));
        }
        for (const auto &[branch, code] : controls) {
            const Currency change = moved.count(branch) ? moved.at(branch) : Currency();
            const Key key{branch, code};
            const auto now = ledgerNow.find(key);
            if (now == ledgerNow.end()) {
                if (!change.isZero())
                    fault(QStringLiteral("control"), {},
                          accountName(QStringLiteral("GeneralLedger"), key) + QStringLiteral(" (%1)").arg(setupField),
                          {}, QStringLiteral("an account"), QStringLiteral("none"));
                continue;
            }
            const auto b = ledgerBefore.find(key);
            const Currency found =
                    now->second.at(Balance) - (b == ledgerBefore.end() ? Currency() : b->second.at(Balance));
            if (found != change)
                fault(QStringLiteral("control"), {}, accountName(QStringLiteral("GeneralLedger"), key),
                      Balance + QStringLiteral(" (%1)").arg(setupField), text(change), text(found));
        }
    }

private:
    Database &m_db;
    QString m_company;
};

} // namespace

struct BooksSnapshot::Data {
    std::int64_t lastDrs = 0, lastCrs = 0, lastLed = 0, lastIssue = 0, lastReceipt = 0, lastCostLedger = 0;
    Table<Currency> debtors, creditors, ledger;
    Table<double> stock;

    static Data read(Database &db, const QString &company)
    {
        Data d;
        d.lastDrs = lastId(db, QStringLiteral("DrsTrans"), company);
        d.lastCrs = lastId(db, QStringLiteral("CrsTrans"), company);
        d.lastLed = lastId(db, QStringLiteral("LedTrans"), company);
        d.lastIssue = lastId(db, QStringLiteral("Issues"), company);
        d.lastReceipt = lastId(db, QStringLiteral("Receipts"), company);
        // The cost ledger has no company column: its last row of every company.
        const Variant cost = db.scalar(QStringLiteral("SELECT MAX([ID]) FROM [CostLedgerTrans]"));
        d.lastCostLedger = cost.isNull() ? 0 : cost.toLongLong();
        d.debtors = readAccounts(db, QStringLiteral("Debtors"), company);
        d.creditors = readAccounts(db, QStringLiteral("Creditors"), company);
        d.ledger = readLedger(db, company);
        d.stock = readMaster<double>(db, QStringLiteral("StockMast"), stockColumns(), company);
        return d;
    }
};

BooksSnapshot BooksSnapshot::take(Database &db, const QString &companyCode)
{
    BooksSnapshot s;
    s.m_company = companyCode;
    s.m_data = std::make_shared<const Data>(Data::read(db, companyCode));
    return s;
}

BooksCheck checkBooks(Database &db, const BooksSnapshot &before)
{
    const BooksSnapshot::Data &was = *before.m_data;
    const BooksSnapshot::Data now = BooksSnapshot::Data::read(db, before.companyCode());
    Checker c(db, before.companyCode());
    c.checkDocuments(was.lastLed);
    c.checkLedger(now.ledger);
    c.checkAccounts(QStringLiteral("customer"), QStringLiteral("Debtors"), QStringLiteral("DrsTrans"),
                    {QStringLiteral("IN"), QStringLiteral("CN")}, was.lastDrs, was.debtors, now.debtors);
    c.checkAccounts(QStringLiteral("supplier"), QStringLiteral("Creditors"), QStringLiteral("CrsTrans"),
                    {QStringLiteral("CI"), QStringLiteral("CC"), QStringLiteral("PO"), QStringLiteral("JN")},
                    was.lastCrs, was.creditors, now.creditors);
    c.checkStock(was.lastIssue, was.lastReceipt, was.stock, now.stock);
    c.checkCostLedger(was.lastLed, was.lastCostLedger);
    c.checkControls(QStringLiteral("DefaultDrsControl"), QStringLiteral("Debtors"), was.debtors, now.debtors,
                    was.ledger, now.ledger);
    c.checkControls(QStringLiteral("DefaultCrsControl"), QStringLiteral("Creditors"), was.creditors, now.creditors,
                    was.ledger, now.ledger);
    return {std::move(c.faults)};
}

QString BooksFault::toString() const
{
    QStringList where;
    if (!document.isEmpty()) where << QStringLiteral("document ") + document;
    if (!account.isEmpty()) where << account;
    if (!column.isEmpty()) where << column;
    // The ledger, document and cost-ledger rules compare values; the others compare moves since the snapshot.
    const bool move = rule != QLatin1String("ledger") && rule != QLatin1String("document") &&
                      rule != QLatin1String("costledger") && !column.isEmpty();
    return QStringLiteral("%1: %2: expected %3%4, found %5")
            .arg(rule, where.join(QStringLiteral(", ")), move ? QStringLiteral("a move of ") : QString(), expected,
                 found);
}

QString BooksCheck::toString() const
{
    QStringList lines;
    for (const BooksFault &f : faults) lines << f.toString();
    return lines.join(u'\n');
}

::testing::AssertionResult booksHold(Database &db, const BooksSnapshot &before)
{
    const BooksCheck check = checkBooks(db, before);
    if (check.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the books do not hold:\n" << check.toString().toStdString();
}
