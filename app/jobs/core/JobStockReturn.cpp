#include "jobs/core/JobStockReturn.h"

#include "stock/core/MovementRows.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/variant.h"

#include <optional>
#include <set>

std::vector<JobReturnLine> readJobReturnLines(Database &db, const QString &company, const std::vector<long long> &ids)
{
    std::vector<JobReturnLine> lines;
    Statement st(db, QStringLiteral("SELECT ID, StockLinked, Description, Comments, Quantity, Cost, SellPrice, "
                                    "BranchCode FROM JobCardItems WHERE ID = ? AND CompanyCode = ?"));
    for (long long id : ids) {
        st.reset();
        st.bindAll({id, company});
        if (!st.step()) continue;
        JobReturnLine l;
        l.id = st.value(0).toLongLong();
        l.stockLinked = st.value(1).toBool();
        l.description = st.value(2).toText().trimmed();
        l.comments = st.value(3).toText();
        l.quantity = st.value(4).toDouble();
        l.cost = st.value(5).toDouble();
        l.sellPrice = st.value(6).toDouble();
        l.branch = st.value(7).toText().trimmed();
        lines.push_back(l);
    }
    return lines;
}

QString jobReturnBranch(const JobReturnLine &line, const QString &cardBranch)
{
    return NormaliseBranchCode(line.branch.trimmed().isEmpty() ? cardBranch : line.branch);
}

int writeJobReturnBatch(Database &db, const ReceiptsBatchKey &key, const std::vector<JobReturnLine> &lines)
{
    Transaction transaction(db);
    std::set<QString> branches{NormaliseBranchCode(key.branch)};
    for (const JobReturnLine &l : lines)
        if (l.stockLinked) branches.insert(jobReturnBranch(l, key.branch));
    for (const QString &branch : branches) deleteReceiptsBatch(db, {key.company, key.reference, branch, key.user});
    int written = 0;
    for (const JobReturnLine &l : lines) {
        if (!l.stockLinked) continue;
        db.execute(QStringLiteral("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, QtyReceived, [Desc], "
                                  "NewSellPrice, TotalSell, Cost, TotalCost, AuditTrail, Reference, [User]) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {key.company, jobReturnBranch(l, key.branch), l.description, l.quantity, l.comments,
                    Variant(Currency::fromDouble(l.sellPrice)), Variant(roundedToCent(l.quantity * l.sellPrice)), l.cost,
                    Variant(roundedToCent(l.quantity * l.cost)), l.id, key.reference, key.user});
        ++written;
    }
    transaction.commit();
    return written;
}

QString jobReturnWindowBranch(const std::vector<JobReturnLine> &lines, const QString &cardBranch)
{
    const QString card = NormaliseBranchCode(cardBranch);
    std::optional<QString> first;
    for (const JobReturnLine &l : lines) {
        if (!l.stockLinked) continue;
        const QString branch = jobReturnBranch(l, cardBranch);
        if (branch == card) return card;
        if (!first) first = branch;
    }
    return first.value_or(card);
}
