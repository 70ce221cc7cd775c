#include "picklists/core/PickSearch.h"

#include "shell/core/CompanySettings.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/statement.h"

namespace {

// Sorts after any code or name: ends a (company, branch) group.
const QString kAfterEverything = QString(8, QChar(0xFFFF));

QString text(const Variant &v) { return v.isNull() || v.isEmpty() ? QString() : v.toText(); }

} // namespace

std::optional<Bookmark> locateFirstAtOrAfter(Recordset &rs, const QString &orderField, const QString &typed)
{
    if (!rs.isOpen()) return std::nullopt;
    std::unique_ptr<Recordset> probe = rs.clone();
    if (probe->recordCount() == 0) return std::nullopt; // asks for the first row only, never counts
    probe->moveFirst();
    for (;;) {
        const Variant company = probe->value("CompanyCode");
        const Variant branch = probe->value("BranchCode");
        const Criteria inGroup = eq("CompanyCode", company) && eq("BranchCode", branch);
        if (probe->findFirst(inGroup && ge(orderField, Variant(typed)))) return probe->bookmark();
        // The first record of the next group.
        if (!probe->findFirst(
                    tupleGe({"CompanyCode", "BranchCode", orderField}, {company, branch, Variant(kAfterEverything)})))
            return std::nullopt;
    }
}

std::optional<Bookmark> locateInListOrder(Recordset &rs, const QString &field, const QString &typed)
{
    if (!rs.isOpen()) return std::nullopt;
    std::unique_ptr<Recordset> probe = rs.clone();
    if (probe->recordCount() == 0 || !probe->findFirst(ge(field, Variant(typed)))) return std::nullopt;
    return probe->bookmark();
}

std::optional<MasterKind> masterKindOf(const QString &kind)
{
    if (kind == QLatin1String("Debtors")) return MasterKind::Debtors;
    if (kind == QLatin1String("Creditors")) return MasterKind::Creditors;
    if (kind == QLatin1String("GeneralLedger")) return MasterKind::GeneralLedger;
    if (kind == QLatin1String("Stock")) return MasterKind::Stock;
    return std::nullopt;
}

namespace {

// The statements of each master table, written out whole. exact: the code in
// the company, the given branch (?2) first, then the company's other branches,
// one index seek each; next: the first code of a company and branch at or
// after a text.
struct MasterSql {
    QString exact;
    QString next;
};

MasterSql masterSql(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Creditors:
        return {QStringLiteral("SELECT Code, BranchCode FROM Creditors WHERE CompanyCode = ?1 AND Code = ?3 AND BranchCode IN "
                           "(SELECT ?2 UNION SELECT BranchCode FROM [Company Setup] WHERE CompanyCode = ?1) "
                           "ORDER BY BranchCode <> ?2, BranchCode LIMIT 1"),
                QStringLiteral("SELECT Code FROM Creditors WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                           "ORDER BY Code LIMIT 1")};
    case MasterKind::GeneralLedger:
        return {QStringLiteral("SELECT Code, BranchCode FROM GeneralLedger WHERE CompanyCode = ?1 AND Code = ?3 AND BranchCode IN "
                           "(SELECT ?2 UNION SELECT BranchCode FROM [Company Setup] WHERE CompanyCode = ?1) "
                           "ORDER BY BranchCode <> ?2, BranchCode LIMIT 1"),
                QStringLiteral("SELECT Code FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                           "ORDER BY Code LIMIT 1")};
    case MasterKind::Stock:
        return {QStringLiteral("SELECT Code, BranchCode FROM StockMast WHERE CompanyCode = ?1 AND Code = ?3 AND BranchCode IN "
                           "(SELECT ?2 UNION SELECT BranchCode FROM [Company Setup] WHERE CompanyCode = ?1) "
                           "ORDER BY BranchCode <> ?2, BranchCode LIMIT 1"),
                QStringLiteral("SELECT Code FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                           "ORDER BY Code LIMIT 1")};
    case MasterKind::Debtors: break;
    }
    return {QStringLiteral("SELECT Code, BranchCode FROM Debtors WHERE CompanyCode = ?1 AND Code = ?3 AND BranchCode IN "
                           "(SELECT ?2 UNION SELECT BranchCode FROM [Company Setup] WHERE CompanyCode = ?1) "
                           "ORDER BY BranchCode <> ?2, BranchCode LIMIT 1"),
            QStringLiteral("SELECT Code FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                           "ORDER BY Code LIMIT 1")};
}

std::optional<QString> firstCode(Database &db, const QString &sql, const Binds &binds)
{
    Statement &st = db.cached(sql);
    st.bindAll(binds);
    std::optional<QString> found;
    if (st.step()) found = text(st.value(0));
    st.reset();
    return found;
}

} // namespace

std::optional<MasterCodeHit> exactMasterCode(Database &db, MasterKind kind, const QString &companyCode,
                                             const QString &branch, const QString &code)
{
    const QString key = code.trimmed();
    if (key.isEmpty()) return std::nullopt;
    // The company's branches are few: one index seek each (the given one
    // first), never a scan of the company's rows.
    Statement &st = db.cached(masterSql(kind).exact);
    st.bindAll({Variant(NormaliseCompanyCode(companyCode)), Variant(NormaliseBranchCode(branch)), Variant(key)});
    std::optional<MasterCodeHit> hit;
    if (st.step()) hit = MasterCodeHit{text(st.value(0)), text(st.value(1))};
    st.reset();
    return hit;
}

std::optional<QString> completeMasterCode(Database &db, MasterKind kind, const QString &companyCode,
                                          const QString &branch, const QString &typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty()) return std::nullopt;
    if (const std::optional<MasterCodeHit> exact = exactMasterCode(db, kind, companyCode, branch, key))
        return exact->code;
    const Variant company(NormaliseCompanyCode(companyCode));
    const Variant branchCode(NormaliseBranchCode(branch));
    // Else the first code of the branch at or after the text, when it starts with it.
    std::optional<QString> next = firstCode(db, masterSql(kind).next, {company, branchCode, Variant(key)});
    if (next && !next->startsWith(key, Qt::CaseInsensitive)) next.reset();
    return next;
}

std::optional<Bookmark> locateCode(Recordset &rs, MasterKind kind, const QString &companyCode, const QString &branch,
                                   const QString &typed)
{
    if (!rs.isOpen()) return std::nullopt;
    if (const std::optional<MasterCodeHit> exact = exactMasterCode(rs.database(), kind, companyCode, branch, typed)) {
        std::unique_ptr<Recordset> probe = rs.clone();
        if (probe->recordCount() > 0 &&
            probe->findFirst(eq("CompanyCode", Variant(NormaliseCompanyCode(companyCode))) &&
                             eq("BranchCode", Variant(exact->branch)) && eq("Code", Variant(exact->code))))
            return probe->bookmark();
    }
    return locateFirstAtOrAfter(rs, QStringLiteral("Code"), typed);
}

std::optional<Completion> autoComplete(Database &db, MasterKind kind, const QString &companyCode, const QString &branch,
                                       const QString &boxText)
{
    const QString key = boxText.trimmed();
    const std::optional<QString> code = completeMasterCode(db, kind, companyCode, branch, key);
    if (!code) return std::nullopt;
    Completion c;
    c.text = *code;
    if (code->size() > key.size()) {
        c.selectionStart = int(key.size());
        c.selectionLength = int(code->size() - key.size());
    }
    return c;
}
