#include "accounts/core/AccountKey.h"

#include "accounts/keys.h"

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
