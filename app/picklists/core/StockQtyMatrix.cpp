#include "picklists/core/StockQtyMatrix.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"

#include <map>

StockQtyMatrix stockQtyMatrix(Database &db, const QString &companyCode, const QString &branchCode, const QString &style)
{
    StockQtyMatrix m;
    m.columns << QStringLiteral("Style") << QStringLiteral("Row Summary");
    // colour -> size -> quantity; sizes collected apart so the columns are every size of the style.
    std::map<QString, std::map<QString, double>> cells;
    std::map<QString, bool> sizes;
    Statement st(db, QStringLiteral("SELECT substr(Code, 7, 2), substr(Code, 9, 2), QtyInStock FROM StockMast "
                                    "WHERE CompanyCode = ? AND BranchCode = ? AND substr(Code, 1, 6) = ? COLLATE "
                                    "NOCASE ORDER BY Code"));
    st.bindAll({Variant(NormaliseCompanyCode(companyCode)), Variant(NormaliseBranchCode(branchCode)), Variant(style)});
    if (style.trimmed().isEmpty()) return m;
    while (st.step()) {
        const QString colour = st.readText(0);
        const QString size = st.readText(1);
        cells[colour][size] += st.readDouble(2);
        sizes[size] = true;
    }
    for (const auto &s : sizes) m.columns << s.first;
    for (const auto &[colour, bySize] : cells) {
        std::vector<Variant> row;
        row.push_back(Variant(colour));
        double total = 0;
        for (const auto &c : bySize) total += c.second;
        row.push_back(Variant(total));
        for (const auto &s : sizes) {
            auto it = bySize.find(s.first);
            row.push_back(it == bySize.end() ? Variant::null() : Variant(it->second));
        }
        m.rows.push_back(std::move(row));
    }
    return m;
}

namespace {
qsizetype lastSeparator(const QString &path) { return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')); }
} // namespace

QString GetPathFileName(const QString &path)
{
    QString p = path;
    while (!p.isEmpty() && p.back() == u' ') p.chop(1);
    while (!p.isEmpty() && p.front() == u' ') p.remove(0, 1);
    const qsizetype i = lastSeparator(p);
    return i < 0 ? p : p.mid(i + 1);
}

QString GetPathFolder(const QString &path)
{
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}
