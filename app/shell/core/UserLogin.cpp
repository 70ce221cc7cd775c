#include "shell/core/UserLogin.h"

#include "shell/core/CompanySettings.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/UserRights.h"
#include "shell/keys.h"
#include "shell/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"

namespace {

QString firstUserName() { return keys::mainmenu::FirstUserName.toString(); }

QString folded(const QString &name) { return name.normalized(QString::NormalizationForm_C).toCaseFolded(); }

} // namespace

bool SameUserName(const QString &a, const QString &b) { return folded(a) == folded(b); }

QString StoredUserName(Database &db, const QString &companyCode, const QString &name,
                       const std::optional<QString> &branchCode)
{
    Statement st(db, QStringLiteral("SELECT UserName FROM Users WHERE CompanyCode = ? AND (? OR BranchCode = ?) "
                                    "ORDER BY BranchCode, UserName"));
    st.bindAll({Variant(companyCode), Variant(!branchCode.has_value()), Variant(branchCode.value_or(QString()))});
    const QString wanted = folded(name);
    while (st.step()) {
        const Variant stored = st.value(0);
        if (stored.isText() && folded(*stored.get<QString>()) == wanted) return *stored.get<QString>();
    }
    return name;
}

LoginResult CheckLogin(Database &db, const QString &companyCode, const QString &typedName, const QString &typedPassword)
{
    return namingFile(db.path(), [&] {
        LoginResult result;
        // Few rows per company: read them all and match the name here, in branch order.
        Recordset users(db, QStringLiteral("SELECT * FROM Users WHERE CompanyCode = ? ORDER BY BranchCode, UserName"),
                        RecordsetType::Snapshot, {Variant(companyCode)});
        const QString wanted = folded(typedName);
        for (; !users.eof(); users.moveNext()) {
            const Variant name = users.value(QStringLiteral("UserName"));
            if (name.isText() && folded(*name.get<QString>()) == wanted) break;
        }
        if (users.eof() || !PasswordHash::verify(typedPassword, users.value(QStringLiteral("PassWord")))) {
            result.refusal = LoginMessages::invalidLogin();
            return result;
        }
        result.userName = typedName.toUpper();
        result.storedName = users.value(QStringLiteral("UserName")).toText();
        result.branchCode = users.value(QStringLiteral("BranchCode")).toText();
        result.rights = buildUserRights(users);
        return result;
    });
}

void CreateFirstUser(Database &db, const QString &companyCode)
{
    // The right columns come from the rights catalogue, never from user text.
    QString rightColumns, rightValues;
    Binds binds{Variant(NormaliseCompanyCode(companyCode)), Variant(firstUserName()),
                Variant(PasswordHash::hash(firstUserName()))};
    for (const RightInfo &info : rightsCatalogue()) {
        if (info.right == Right::ReOpenJobs) continue; // rights 1 to 44 only
        rightColumns += QStringLiteral(", [") + QString::fromUtf16(info.fieldName) + QLatin1Char(']');
        rightValues += QStringLiteral(", ?");
        binds.push_back(Variant(true));
    }
    db.execute(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, PassWord") + rightColumns +
                       QStringLiteral(") VALUES (?, ?, ?") + rightValues + QLatin1Char(')'),
               binds);
}

std::optional<MsgRequest> FirstUserCheck(Database &db, const QString &companyCode)
{
    return namingFile(db.path(), [&]() -> std::optional<MsgRequest> {
        const MsgRequest reminder = LoginMessages::firstTimeLogin(firstUserName(), firstUserName());
        // The count a table reports right after opening: 0 when empty, else 1, so
        // the reminder shows while the first row is the first user with its first password.
        Recordset users(db, QStringLiteral("Users"), RecordsetType::Snapshot);
        const std::int64_t count = users.recordCount();
        if (count == 0) {
            users.close();
            CreateFirstUser(db, companyCode);
            return reminder;
        }
        if (count == 1) {
            users.moveFirst();
            const Variant name = users.value(QStringLiteral("UserName"));
            if (name.isText() && SameUserName(*name.get<QString>(), firstUserName()) &&
                PasswordHash::verify(firstUserName(), users.value(QStringLiteral("PassWord"))))
                return reminder;
        }
        return std::nullopt;
    });
}
