#include "jobs/core/JobTemplate.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"

namespace {

// One template item (or, with no ID, every one of the company) as a line of
// the card, in the branch bound first (Null: the template item's own branch).
const QString kCopy = QStringLiteral(
        "INSERT INTO JobCardItems (BranchCode, CompanyCode, JobCardNo, Description, UsedYesNo, Comments, Quantity, "
        "Cost, SellPrice, JobCategory, IssueDate, FinPeriod) "
        "SELECT coalesce(?, BranchCode), ?, ?, Description, 0, Comments, Quantity, Cost, SellPrice, JobCategory, ?, ? "
        "FROM JobCardItems WHERE JobCardNo = ? AND CompanyCode = ?");

Binds copyBinds(const Variant &branch, const JobCardContext &card, const vb::Date &issueDate, int period)
{
    return {branch, card.company, card.number, Variant(issueDate.datePart()), period, kTemplateJobCardNo.toString(),
            card.company};
}

} // namespace

std::vector<long long> templateItemIds(Database &db, const QString &company)
{
    std::vector<long long> ids;
    Statement st(db, QStringLiteral("SELECT ID FROM JobCardItems WHERE JobCardNo = ? AND CompanyCode = ? "
                                    "ORDER BY Description, ID"));
    st.bindAll({kTemplateJobCardNo.toString(), company});
    while (st.step()) ids.push_back(st.value(0).toLongLong());
    return ids;
}

int copyAllTemplateItems(Database &db, const JobCardContext &card, const vb::Date &issueDate, int period)
{
    Transaction transaction(db);
    // Each line keeps the branch of its template item.
    const int written = db.execute(kCopy + QStringLiteral(" ORDER BY Description, ID"),
                                   copyBinds(Variant::null(), card, issueDate, period));
    transaction.commit();
    return written;
}

int copyTemplateItems(Database &db, const JobCardContext &card, const std::vector<long long> &ids,
                      const vb::Date &issueDate, int period)
{
    Transaction transaction(db);
    int written = 0;
    // The chosen lines are written in the company's main branch.
    for (long long id : ids) {
        Binds binds = copyBinds(Variant(MainBranchCode), card, issueDate, period);
        binds.push_back(id);
        written += db.execute(kCopy + QStringLiteral(" AND ID = ?"), binds);
    }
    transaction.commit();
    return written;
}

std::optional<TemplateStockItem> templateStockItem(Database &db, const QString &company, const QString &code)
{
    if (code.trimmed().isEmpty()) return std::nullopt;
    Statement st(db, QStringLiteral("SELECT Code, StockName, AvgCost, SellPrice FROM StockMast WHERE CompanyCode = ? "
                                    "AND BranchCode = '000' AND Code = ?"));
    st.bindAll({Variant(company), Variant(code.trimmed())});
    if (!st.step()) return std::nullopt;
    return TemplateStockItem{st.value(0).toText(), st.value(1).isNull() ? QString() : st.value(1).toText(),
                             st.value(2).isNull() ? 0.0 : st.value(2).toDouble(), st.value(3)};
}
