#include "picklists/core/PickListSources.h"

#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/UserLogin.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

namespace kp = keys::picklists;

namespace {

struct ListInfo {
    PickListKind kind;
    QStringView caption;
    QStringView instance;
    QStringView table;
    QStringView nameField;
    int help;
    QStringView build;
    QStringView byCode;
    QStringView byName;
};

// clang-format off
const ListInfo kLists[] = {
    {PickListKind::Customers, kp::CustomersCaption, kp::CustPickListInstance, u"Debtors", u"LedgName",
     kp::CustomersHelpContext,
     u"SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code;",
     u"SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code",
     u"SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, LedgName"},
    {PickListKind::Suppliers, kp::SuppliersCaption, kp::SupplierPickListInstance, u"Creditors", u"LedgName",
     kp::SuppliersHelpContext,
     u"SELECT * FROM Creditors ORDER BY CompanyCode, BranchCode, Code;",
     u"SELECT * FROM Creditors ORDER BY CompanyCode, BranchCode, Code",
     u"SELECT * FROM Creditors ORDER BY CompanyCode, BranchCode, LedgName"},
    {PickListKind::GeneralLedger, kp::GeneralLedgerCaption, kp::LedgerPickListInstance, u"GeneralLedger",
     u"LedgName", kp::GeneralLedgerHelpContext,
     u"SELECT * FROM GeneralLedger ORDER BY CompanyCode, BranchCode, Code;",
     u"SELECT * FROM GeneralLedger ORDER BY CompanyCode, BranchCode, Code",
     u"SELECT * FROM GeneralLedger ORDER BY CompanyCode, BranchCode, LedgName"},
    {PickListKind::StockItems, kp::StockItemsCaption, kp::StockPickListInstance, u"StockMast", u"StockName",
     kp::StockItemsHelpContext,
     u"SELECT * FROM StockMast ORDER BY CompanyCode, BranchCode, Code;",
     u"SELECT * FROM StockMast ORDER BY CompanyCode, BranchCode, Code",
     u"SELECT * FROM StockMast ORDER BY CompanyCode, BranchCode, StockName"},
    {PickListKind::SupplierEquivalents, kp::SupplierEquivalentsCaption, kp::SupplierEquivalentsPickListInstance,
     u"StockEquivalents", u"SupplierName", 0, u"StockEquivalents", u"StockEquivalents", u"StockEquivalents"},
};
// clang-format on

const ListInfo &info(PickListKind kind)
{
    for (const ListInfo &l : kLists)
        if (l.kind == kind) return l;
    return kLists[0];
}

// The eight phrases in test order.
struct Phrase {
    QStringView text;
    PickListKind kind;
    bool byCode;
};
const Phrase kPhrases[] = {
        {u"Customers By Code", PickListKind::Customers, true},  {u"Customers By Name", PickListKind::Customers, false},
        {u"Suppliers By Code", PickListKind::Suppliers, true},  {u"Suppliers By Name", PickListKind::Suppliers, false},
        {u"Ledger By Code", PickListKind::GeneralLedger, true}, {u"Ledger By Name", PickListKind::GeneralLedger, false},
        {u"Stock By Code", PickListKind::StockItems, true},     {u"Stock By Name", PickListKind::StockItems, false},
};

} // namespace

std::optional<PickListKind> pickListKindOf(QStringView caption)
{
    for (const ListInfo &l : kLists)
        if (l.caption == caption) return l.kind;
    return std::nullopt;
}

QString pickListCaption(PickListKind kind) { return info(kind).caption.toString(); }
QString pickListInstanceName(PickListKind kind) { return info(kind).instance.toString(); }
int pickListHelpContext(PickListKind kind) { return info(kind).help; }
QString pickListTable(PickListKind kind) { return info(kind).table.toString(); }
QString pickListNameField(PickListKind kind) { return info(kind).nameField.toString(); }
QString buildStatement(PickListKind kind) { return info(kind).build.toString(); }
QString codeOrderStatement(PickListKind kind) { return info(kind).byCode.toString(); }
QString nameOrderStatement(PickListKind kind) { return info(kind).byName.toString(); }

bool isCodeOrder(const QString &recordsetName)
{
    return recordsetName.contains(QLatin1String("ORDER BY CompanyCode, BranchCode, Code"), Qt::CaseInsensitive);
}

std::vector<PickListOrderRequest> parsePickListOrder(const QString &request)
{
    std::vector<PickListOrderRequest> out;
    for (const Phrase &p : kPhrases)
        if (request.contains(p.text, Qt::CaseInsensitive)) out.push_back({p.kind, p.byCode});
    return out;
}

StockListSource stockListSource(Database &db, const QString &companyCode, const QString &userName,
                                const QString &branchChoice, const QString &productType)
{
    StockListSource src;
    const QString company = NormaliseCompanyCode(companyCode);
    // The user's rows under the name they are stored by, as the login found them.
    const QString user = StoredUserName(db, company, userName);
    const QString choice = branchChoice.trimmed().isEmpty() ? kp::AllEntry.toString() : branchChoice;
    src.branchChoice = choice;
    src.branchEntries << kp::AllEntry.toString();
    bool chosenIsTheUsers = false;
    {
        Statement st(db, QStringLiteral("SELECT BranchCode FROM Users WHERE CompanyCode = ? AND UserName = ? "
                                        "ORDER BY BranchCode"));
        st.bindAll({Variant(company), Variant(user)});
        while (st.step()) {
            const QString branch = NonBlankText(st.value(0));
            src.branchEntries << branch;
            if (branch == choice) chosenIsTheUsers = true;
        }
    }
    const QString type = NonBlankText(Variant(productType)).trimmed();
    const bool byType = productType != kp::AllEntry;
    if (chosenIsTheUsers) {
        src.binds = {Variant(company), Variant(choice)};
        if (byType) {
            src.sql = QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND "
                                     "ProductType = ? ORDER BY CompanyCode, BranchCode, Code");
            src.binds.push_back(Variant(type));
        } else {
            src.sql = QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? "
                                     "ORDER BY CompanyCode, BranchCode, Code");
        }
        return src;
    }
    src.binds = {Variant(company), Variant(company), Variant(user)};
    if (byType) {
        src.sql = QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode IN (SELECT BranchCode "
                                 "FROM Users WHERE CompanyCode = ? AND UserName = ?) AND ProductType = ? "
                                 "ORDER BY CompanyCode, BranchCode, Code");
        src.binds.push_back(Variant(type));
    } else {
        src.sql = QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode IN (SELECT BranchCode "
                                 "FROM Users WHERE CompanyCode = ? AND UserName = ?) "
                                 "ORDER BY CompanyCode, BranchCode, Code");
    }
    return src;
}

QStringList productTypeEntries(Database &db)
{
    QStringList out{kp::AllEntry.toString()};
    Statement st(db, QStringLiteral("SELECT [Product Category] FROM ProductCategories ORDER BY [Product Category]"));
    while (st.step()) out << st.value(0).toText();
    return out;
}
