#include "accounts/core/AccountKey.h"

#include "accounts/keys.h"

#include "db/sql_names.h"

#include <QStringList>

const AccountTables &accountTables(AccountKind kind)
{
    static const AccountTables customer{QStringLiteral("Debtors"),
                                        QStringLiteral("DrsTrans"),
                                        QStringLiteral("[DrsTrans Tmp]"),
                                        QStringLiteral("DrsTransID"),
                                        keys::accounts::CustAdjust.toString(),
                                        QStringLiteral("Debtors")};
    static const AccountTables supplier{QStringLiteral("Creditors"),           QStringLiteral("CrsTrans"),
                                        QStringLiteral("[CrsTrans Tmp]"),      QStringLiteral("CrsTransID"),
                                        keys::accounts::SuppAdjust.toString(), QStringLiteral("Creditors")};
    static const AccountTables ledger{
            QStringLiteral("GeneralLedger"), QStringLiteral("LedTrans"), QString(), QString(), QString(),
            QStringLiteral("GeneralLedger")};
    switch (kind) {
    case AccountKind::Customer:
        return customer;
    case AccountKind::Supplier:
        return supplier;
    case AccountKind::Ledger:
        break;
    }
    return ledger;
}

QString counterpartMasterOn(AccountKind kind, const QString &codeColumn, bool withReference)
{
    const AccountTables &tables = accountTables(kind);
    const QString account =
            QStringLiteral("SELECT a.ID FROM %1 AS a WHERE a.CompanyCode = t.CompanyCode AND a.Code = t.%2")
                    .arg(sqlName(tables.master), codeColumn);
    const QString claimed = QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 AS d WHERE d.CompanyCode = a.CompanyCode AND "
                                           "d.BranchCode = a.BranchCode AND d.Code = a.Code AND d.[Transaction] = "
                                           "t.Reference)")
                                    .arg(sqlName(tables.transactions));
    const QString ownBranch = QStringLiteral(" AND a.BranchCode = t.BranchCode ORDER BY a.ID LIMIT 1)");
    const QString firstBranch = QStringLiteral(" ORDER BY a.BranchCode, a.ID LIMIT 1)");
    // The choices in their order of preference, the first found taken.
    QStringList choices;
    if (withReference) choices << u'(' + account + claimed + ownBranch << u'(' + account + claimed + firstBranch;
    choices << u'(' + account + ownBranch << u'(' + account + firstBranch;
    return QStringLiteral("m.ID = COALESCE(%1)").arg(choices.join(QStringLiteral(", ")));
}
