#include "setup/core/UserAccessCore.h"

#include "shell/core/CompanySettings.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/UserLogin.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/sql_names.h"
#include "db/transaction.h"

namespace {

using F = RightsFrame;

// clang-format off
constexpr std::array<UserAccessBox, kUserAccessBoxCount> kBoxes{{
    {0,  Right::CustMasterView,       u"Master View",  F::Customers},
    {1,  Right::CustMasterEdit,       u"Master Edit",  F::Customers},
    {2,  Right::CustInvoice,          u"Invoice",      F::Customers},
    {3,  Right::CustCreditNote,       u"Credit Note",  F::Customers},
    {4,  Right::CustReports,          u"Reports",      F::Customers},
    {5,  Right::CustSetupAreas,       u"Areas",        F::Customers},
    {6,  Right::CustSetupCategories,  u"Categories",   F::Customers},
    {7,  Right::CustSetupReps,        u"Sales Agents", F::Customers},
    {8,  Right::CustSalesOrders,      u"Sales Orders", F::Customers},
    {9,  Right::SuppMasterView,       u"Master View",  F::Suppliers},
    {10, Right::SuppMasterEdit,       u"Master Edit",  F::Suppliers},
    {11, Right::SuppInvoice,          u"Invoice",      F::Suppliers},
    {12, Right::SuppCreditNote,       u"Credit Note",  F::Suppliers},
    {13, Right::SuppReports,          u"Reports",      F::Suppliers},
    {14, Right::SuppReconcile,        u"Reconcile",    F::Suppliers},
    {15, Right::SuppPurchOrders,      u"Orders",       F::Suppliers},
    {16, Right::GLMasterView,         u"Master View",  F::GeneralLedger},
    {17, Right::GLMasterEdit,         u"Master Edit",  F::GeneralLedger},
    {18, Right::GLJournals,           u"Journal",      F::GeneralLedger},
    {19, Right::GLCashbook,           u"Cashbook",     F::GeneralLedger},
    {20, Right::GLReports,            u"Reports",      F::GeneralLedger},
    {21, Right::GLReconcile,          u"Reconcile",    F::GeneralLedger},
    {22, Right::GLSubAcc,             u"Sub Accounts", F::GeneralLedger},
    {23, Right::GLSetupCategories,    u"Categories",   F::GeneralLedger},
    {24, Right::StockMasterView,      u"Master View",  F::Stock},
    {25, Right::StockMasterEdit,      u"Master Edit",  F::Stock},
    {26, Right::StockIssues,          u"Issues",       F::Stock},
    {27, Right::StockReceipts,        u"Receipts",     F::Stock},
    {28, Right::StockReports,         u"Reports",      F::Stock},
    {29, Right::StockSetupCategories, u"Product Type", F::Stock},
    {30, Right::StockTake,            u"Stock Take",   F::Stock},
    {31, Right::StockViewCosts,       u"See Costs",    F::Stock},
    {33, Right::SystemCompanySetup,   u"Company",      F::Setup},
    {34, Right::SystemAccSetup,       u"Accounts",     F::Setup},
    {35, Right::SystemProcedures,     u"Procedures",   F::Setup},
    {36, Right::SystemUserAccess,     u"User Access",  F::Setup},
    {37, Right::SystemManuf,          u"Manufacture",  F::Setup},
    {38, Right::SystemJob,            u"Job Costing",  F::Setup},
    {39, Right::SystemDataMaint,      u"Data Maint",   F::Setup},
    {40, Right::FixedAssets,          u"Fixed Assets", F::Setup},
    {41, Right::SerialNumbers,        u"Serial #s",    F::Setup},
    {42, Right::ReOpenJobs,           u"Reopen Job",   F::JobCosting},
}};
// clang-format on

QString column(const UserAccessBox &b) { return sqlName(rightFieldName(b.right)); }

// The spellings of the name stored in the company that the login takes for the
// same user: SQLite's NOCASE folds ASCII letters only, the login all of
// Unicode ("émile" is "Émile"), so the window finds, writes and deletes the
// rows the login would use.
QStringList spellings(Database &db, const QString &company, const QString &name)
{
    QStringList out;
    Statement st(db, QStringLiteral("SELECT DISTINCT UserName FROM Users WHERE CompanyCode = ? ORDER BY UserName"));
    st.bindAll({Variant(company)});
    while (st.step()) {
        const QString stored = st.value(0).toText();
        if (SameUserName(stored, name.trimmed())) out << stored;
    }
    return out;
}

} // namespace

const std::array<UserAccessBox, kUserAccessBoxCount> &UserAccessCatalogue() { return kBoxes; }

const UserAccessBox *userAccessBox(int box)
{
    for (const UserAccessBox &b : kBoxes)
        if (b.box == box) return &b;
    return nullptr;
}

QString rightsFrameName(RightsFrame frame)
{
    switch (frame) {
    case F::Customers: return QStringLiteral("DebtorsFrame");
    case F::Suppliers: return QStringLiteral("CreditorsFrame");
    case F::GeneralLedger: return QStringLiteral("GeneralLedgerFrame");
    case F::Stock: return QStringLiteral("StockFrame");
    case F::Setup: return QStringLiteral("SetupFrame");
    case F::JobCosting: break;
    }
    return QStringLiteral("Frame1");
}

QString rightsFrameCaption(RightsFrame frame)
{
    switch (frame) {
    case F::Customers: return QStringLiteral("&Customers");
    case F::Suppliers: return QStringLiteral("&Suppliers");
    case F::GeneralLedger: return QStringLiteral("General &Ledger");
    case F::Stock: return QStringLiteral("S&tock");
    case F::Setup: return QStringLiteral("Set&up");
    case F::JobCosting: break;
    }
    return QStringLiteral("Job Costing");
}

std::optional<UserRow> findUser(Database &db, const UserKey &key)
{
    QStringList columns;
    for (const UserAccessBox &b : kBoxes) columns << column(b);
    // Spellings in name order: at a branch holding two, the first, the row the login takes.
    Statement st(db, QStringLiteral("SELECT rowid, UserName, %1 FROM Users WHERE CompanyCode = ? AND BranchCode = ? "
                                    "AND UserName = ?")
                             .arg(columns.join(QStringLiteral(", "))));
    bool found = false;
    for (const QString &name : spellings(db, key.company, key.user)) {
        st.reset();
        st.bindAll({Variant(key.company), Variant(key.branch), Variant(name)});
        if ((found = st.step())) break;
    }
    if (!found) return std::nullopt;
    UserRow row;
    row.rowId = st.value(0).toLongLong();
    row.userName = st.value(1).toText();
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        const Variant v = st.value(int(i) + 2);
        row.boxes[size_t(kBoxes[i].box)] = !v.isNull() && v.toBool();
    }
    return row;
}

bool markSelected(Database &db, const UserKey &key, int box, bool granted)
{
    const UserAccessBox *b = userAccessBox(box);
    if (!b) return false;
    Transaction t(db);
    const int written = db.execute(
            QStringLiteral("UPDATE Users SET %1 = ? WHERE CompanyCode = ? AND UserName = ? AND BranchCode = ?")
                    .arg(column(*b)),
            {Variant(granted), Variant(key.company), Variant(key.user.trimmed()), Variant(key.branch)});
    t.commit();
    return written > 0;
}

int applyAccessToAllBranches(Database &db, const UserKey &shown, const QString &typedPassword,
                             const std::array<bool, 43> &boxes)
{
    QStringList sets;
    Binds binds;
    Transaction t(db);
    Variant password;
    if (!typedPassword.isEmpty()) {
        password = Variant(PasswordHash::hash(typedPassword));
    } else {
        // No password typed: the shown row's stays. When another clerk removed
        // that row meanwhile there is none to keep, and writing an empty one
        // would lock the user out at every branch: nothing is written.
        Statement kept(db, QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = ? AND UserName = ? AND "
                                          "BranchCode = ?"));
        kept.bindAll({Variant(shown.company), Variant(shown.user.trimmed()), Variant(shown.branch)});
        if (!kept.step())
            throw TavError(3021,
                           QStringLiteral("User %1 no longer exists at branch %2: type the password to apply.")
                                   .arg(shown.user.trimmed(), shown.branch),
                           QStringLiteral("applyAccessToAllBranches"));
        password = kept.value(0);
    }
    sets << QStringLiteral("PassWord = ?");
    binds.push_back(password);
    for (const UserAccessBox &b : kBoxes) {
        sets << column(b) + QStringLiteral(" = ?");
        binds.push_back(Variant(boxes[size_t(b.box)]));
    }
    binds.push_back(Variant(shown.company));
    binds.push_back(Variant());
    const QString update =
            QStringLiteral("UPDATE Users SET %1 WHERE CompanyCode = ? AND UserName = ?").arg(sets.join(QStringLiteral(", ")));
    int written = 0;
    for (const QString &name : spellings(db, shown.company, shown.user)) {
        binds.back() = Variant(name);
        written += db.execute(update, binds);
    }
    // Another clerk removed the user at every branch meanwhile: nothing was
    // applied, which the clerk is told rather than that it succeeded.
    if (written == 0)
        throw TavError(3021, QStringLiteral("User %1 no longer exists: nothing was applied.").arg(shown.user.trimmed()),
                       QStringLiteral("applyAccessToAllBranches"));
    t.commit();
    return written;
}

int deleteUser(Database &db, const UserKey &key, bool allBranches)
{
    Transaction t(db);
    int deleted = 0;
    if (allBranches) {
        for (const QString &name : spellings(db, key.company, key.user))
            deleted += db.execute(QStringLiteral("DELETE FROM Users WHERE CompanyCode = ? AND UserName = ?"),
                                  {Variant(key.company), Variant(name)});
    } else {
        deleted = db.execute(
                QStringLiteral("DELETE FROM Users WHERE CompanyCode = ? AND UserName = ? AND BranchCode = ?"),
                {Variant(key.company), Variant(key.user.trimmed()), Variant(key.branch)});
    }
    t.commit();
    return deleted;
}

std::vector<UserKey> companyUsers(Database &db, const QString &company)
{
    std::vector<UserKey> users;
    Statement st(db, QStringLiteral("SELECT UserName, BranchCode FROM Users WHERE CompanyCode = ? ORDER BY UserName, "
                                    "BranchCode"));
    st.bindAll({Variant(company)});
    while (st.step()) users.push_back({company, st.value(0).toText(), st.value(1).toText()});
    return users;
}

int userAccessHolders(Database &db, const QString &company)
{
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CompanyCode = ? AND SystemUserAccess"),
                         {Variant(company)})
                       .toLongLong());
}
