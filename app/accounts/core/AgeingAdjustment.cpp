#include "accounts/core/AgeingAdjustment.h"

#include "accounts/keys.h"
#include "accounts/messages.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace {

const QString kBuckets = QStringLiteral("AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days");

AgeingBuckets readBuckets(const Statement &st, int first)
{
    AgeingBuckets b{};
    for (int i = 0; i < 5; ++i) {
        const Variant v = st.value(first + i);
        b[size_t(i)] = v.isNull() ? Currency() : v.toCurrency();
    }
    return b;
}

// The window judges the split by its totals as shown, to the cent: the
// split's total against the row's Amount, where the adjusted total still
// shows the Amount until a bucket is edited. So a split that is the row's own
// (as stored, or as shown to the cent) is written back as it stands even
// where it does not add up; any other must show the Amount as its total.
bool splitBalances(const AgeingAdjustmentContext &context, const AgeingBuckets &split)
{
    bool unmoved = true;
    for (size_t i = 0; i < 5; ++i)
        if (split[i] != context.rowBuckets[i] && split[i] != context.rowBuckets[i].roundedAway(2)) unmoved = false;
    return unmoved ||
           AgeingAdjustmentContext::total(split).roundedAway(2) == context.amount.roundedAway(2);
}

} // namespace

Currency AgeingAdjustmentContext::total(const AgeingBuckets &b)
{
    Currency sum;
    for (const Currency &c : b) sum += c;
    return sum;
}

bool isAdjustableType(const QString &type)
{
    const QString t = type.trimmed();
    for (QStringView adjustable : keys::accounts::AdjustableTypes)
        if (t == adjustable) return true;
    return false;
}

std::variant<AgeingAdjustmentContext, MsgRequest>
readAgeingAdjustment(Database &db, AccountKind kind, const AccountKey &account, const QString &name, std::int64_t rowId)
{
    const AccountTables &t = accountTables(kind);
    const Binds accountBinds{Variant(account.company), Variant(account.branch), Variant(account.code)};
    Statement master(db, QStringLiteral("SELECT %1 FROM %2 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                 .arg(kBuckets, sqlName(t.master)));
    master.bindAll(accountBinds);
    if (!master.step()) return AccountMessages::noMasterFile();
    AgeingAdjustmentContext c;
    c.kind = kind;
    c.account = account;
    c.name = name;
    c.accountBuckets = readBuckets(master, 0);

    Statement row(db, QStringLiteral("SELECT ID, Amount, %1 FROM %2 WHERE ID = ? AND CompanyCode = ? AND "
                                     "BranchCode = ? AND Code = ?")
                              .arg(kBuckets, sqlName(t.transactions)));
    row.bindAll({Variant(static_cast<long long>(rowId)), accountBinds[0], accountBinds[1], accountBinds[2]});
    if (!row.step()) return AccountMessages::transactionNotFound();
    c.rowId = row.readInt64(0);
    c.amount = row.value(1).toCurrency();
    c.rowBuckets = readBuckets(row, 2);
    return c;
}

MsgRequest ageingAmountsIncorrect()
{
    return {QStringLiteral("Aging Amounts Incorrect"),
            QStringLiteral("The adjustment must balance to the original entry!"), MsgIcon::Information, MsgButtons::OK};
}

std::optional<MsgRequest> applyAgeingSplit(Database &db, const AgeingAdjustmentContext &context,
                                           const AgeingBuckets &split)
{
    if (!splitBalances(context, split)) return ageingAmountsIncorrect();
    Transaction t(db);
    Binds binds;
    for (const Currency &b : split) binds.push_back(Variant(b));
    binds.push_back(Variant(static_cast<long long>(context.rowId)));
    binds.push_back(Variant(context.account.company));
    binds.push_back(Variant(context.account.branch));
    binds.push_back(Variant(context.account.code));
    const int n = db.execute(QStringLiteral("UPDATE %1 SET AgeCurr = ?, Age30Days = ?, Age60Days = ?, Age90Days = ?, "
                                            "Age120Days = ? WHERE ID = ? AND CompanyCode = ? AND BranchCode = ? AND "
                                            "Code = ?")
                                     .arg(sqlName(accountTables(context.kind).transactions)),
                             binds);
    if (n == 0) return AccountMessages::transactionNotFound();
    t.commit();
    return std::nullopt;
}
