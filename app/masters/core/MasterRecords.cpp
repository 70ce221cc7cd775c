#include "masters/core/MasterRecords.h"

#include "masters/core/BranchRecords.h"
#include "masters/messages.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/UserLogin.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace {

struct KindSql {
    MasterRecordKind kind;
    QStringView table;
    QStringView heading;
    QStringView exists;
    QStringView insert;
};

// clang-format off
const KindSql kKinds[] = {
    {MasterRecordKind::Customer, u"Debtors", u"Customer Master File",
     u"SELECT 1 FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
     u"INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES (?, ?, ?, ?, ?)"},
    {MasterRecordKind::Supplier, u"Creditors", u"Supplier Master File",
     u"SELECT 1 FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
     u"INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VATRate) VALUES (?, ?, ?, ?, ?)"},
    {MasterRecordKind::LedgerAccount, u"GeneralLedger", u"General Ledger Master File",
     u"SELECT 1 FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
     u"INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES (?, ?, ?, ?)"},
    {MasterRecordKind::StockItem, u"StockMast", u"Stock Master File",
     u"SELECT 1 FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
     u"INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, VAT) VALUES (?, ?, ?, ?, ?)"},
    {MasterRecordKind::FinishedProduct, u"BillOfMaterials", u"Create New Finished Products",
     u"SELECT 1 FROM BillOfMaterials WHERE CompanyCode = ? AND BranchCode = ? AND FinishedGoods = ?",
     u"INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description) VALUES (?, ?, ?, ?)"},
    {MasterRecordKind::User, u"Users", u"User Master File",
     u"SELECT 1 FROM Users WHERE CompanyCode = ? AND BranchCode = ? AND UserName = ?",
     u"INSERT INTO Users (CompanyCode, BranchCode, UserName, PassWord) VALUES (?, ?, ?, ?)"},
    {MasterRecordKind::Branch, u"Company Setup", u"Create New Branch", {}, {}},
    {MasterRecordKind::Company, u"", u"Create New Company", {}, {}},
    // A style: the stock item row of the style code, no name.
    {MasterRecordKind::Style, u"Clothing", u"Master File",
     u"SELECT 1 FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
     u"INSERT INTO StockMast (CompanyCode, BranchCode, Code, VAT) VALUES (?, ?, ?, ?)"},
};
// clang-format on

const KindSql &sqlOf(MasterRecordKind kind)
{
    for (const KindSql &k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// A new customer, supplier or stock item starts at the company's VAT rate:
// the rate of its branch's set-up row (every branch created into has one).
Variant newRecordVatRate(Database &db, const QString &company, const QString &branch)
{
    const Variant rate = db.scalar(
            QStringLiteral("SELECT DefaultTaxRate FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
            {Variant(company), Variant(branch)});
    return rate.isNull() ? Variant(0.0) : rate;
}

MsgRequest duplicate()
{
    return {QStringLiteral("Attempted Duplication Of Item"),
            QStringLiteral("This item already exists in this company / branch!\n\nTavora cannot allow duplicate "
                           "items in the system."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest noSuchBranch()
{
    return {QStringLiteral("Cannot Create Item"),
            QStringLiteral("You can only create items for branches (branch codes) that exist!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

} // namespace

std::optional<MasterRecordKind> masterRecordKindOfTable(const QString &table)
{
    for (const KindSql &k : kKinds)
        if (!k.table.isEmpty() && table.compare(k.table, Qt::CaseInsensitive) == 0) return k.kind;
    return std::nullopt;
}

QString masterRecordHeading(MasterRecordKind kind) { return sqlOf(kind).heading.toString(); }

std::optional<MasterRecordKind> masterRecordKindOfHeading(const QString &heading)
{
    // "Master File" heads the offers of every kind, so it names none.
    for (const KindSql &k : kKinds)
        if (k.kind != MasterRecordKind::Style && k.heading == heading) return k.kind;
    return std::nullopt;
}

NewRecordResult createMasterRecord(Database &db, const NewRecordRequest &request)
{
    NewRecordResult result;
    const KindSql &k = sqlOf(request.kind);
    const QString company = NormaliseCompanyCode(request.companyCode);
    const QString branch = NormaliseBranchCode(request.branchCode);
    if (request.kind == MasterRecordKind::Company) {
        result.refusal = MastersMessages::cannotCreateCompany();
        return result;
    }
    if (request.kind == MasterRecordKind::Branch) {
        const BranchChange b = createBranch(db, company, branch, request.code);
        result.refusal = b.refusal;
        result.created = b.changed;
        if (b.changed) result.added.emplace_back(company, b.branchCode);
        return result;
    }

    // The (company, branch) pairs the record goes to.
    std::vector<std::pair<QString, QString>> places;
    if (request.acrossCompanies) {
        Statement st(db, QStringLiteral("SELECT CompanyCode, BranchCode FROM [Company Setup] ORDER BY CompanyCode, "
                                        "BranchCode"));
        while (st.step()) places.emplace_back(st.readText(0), st.readText(1));
    } else if (request.acrossBranches) {
        Statement st(db, QStringLiteral("SELECT BranchCode FROM [Company Setup] WHERE CompanyCode = ? ORDER BY "
                                        "BranchCode"));
        st.bind(1, Variant(company));
        while (st.step()) places.emplace_back(company, st.readText(0));
    } else {
        if (db.scalar(QStringLiteral("SELECT 1 FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"),
                      {Variant(company), Variant(branch)})
                    .isNull()) {
            result.refusal = noSuchBranch();
            return result;
        }
        places.emplace_back(company, branch);
    }

    const Variant name =
            request.kind == MasterRecordKind::User ? Variant(PasswordHash::hash(request.name)) : Variant(request.name);
    const QString code = request.code.trimmed();
    try {
        Transaction t(db);
        for (const auto &[c, b] : places) {
            // A user is looked for as the login finds one: without regard to
            // case over all of Unicode (the database folds ASCII letters only).
            const QString held = request.kind == MasterRecordKind::User ? StoredUserName(db, c, code, b) : code;
            const bool exists = !db.scalar(k.exists.toString(), {Variant(c), Variant(b), Variant(held)}).isNull();
            if (exists) {
                if (!request.acrossCompanies && !request.acrossBranches) {
                    result.refusal = duplicate();
                    return result; // nothing written: the transaction rolls back
                }
                continue;
            }
            Binds binds = {Variant(c), Variant(b), Variant(code)};
            if (request.kind != MasterRecordKind::Style) binds.push_back(name);
            switch (request.kind) {
            case MasterRecordKind::Customer:
            case MasterRecordKind::Supplier:
            case MasterRecordKind::StockItem:
            case MasterRecordKind::Style:
                binds.push_back(newRecordVatRate(db, c, b));
                break;
            default:
                break;
            }
            db.execute(k.insert.toString(), binds);
            result.added.emplace_back(c, b);
        }
        t.commit();
    } catch (const TavError &e) {
        if (e.number() != 3022) throw;
        // Another clerk committed the same key meanwhile: nothing of this request stays.
        result.added.clear();
        result.refusal = duplicate();
        return result;
    }
    result.created = !result.added.empty();
    return result;
}

NameChange writeNewName(Database &db, const QString &newName, const QString &sql, const Binds &keys)
{
    NameChange result;
    const QString name = newName.trimmed();
    if (name.isEmpty()) return result;
    Binds binds = keys;
    binds.insert(binds.begin(), Variant(name));
    try {
        Transaction t(db);
        result.changed = db.execute(sql, binds) > 0;
        t.commit();
    } catch (const TavError &e) {
        result.refusal = MastersMessages::unableToUpdateName(e.description());
    }
    return result;
}

NameChange renameFinishedGood(Database &db, const QString &companyCode, const QString &finishedGood,
                              const QString &newName)
{
    return writeNewName(db, newName,
                        QStringLiteral("UPDATE BillOfMaterials SET Description = ? WHERE CompanyCode = ? AND "
                                       "FinishedGoods = ?"),
                        {Variant(companyCode), Variant(finishedGood)});
}
