#include "core/RepairCommands.h"

#include "core/DebtorCodeChange.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/error_texts.h"

#include <utility>
#include <vector>

namespace {

// The rows of a query read in full before anything is written (what the
// command walks is fixed when it starts).
std::vector<std::vector<Variant>> snapshot(Database &db, const QString &sql, const Binds &binds = {})
{
    std::vector<std::vector<Variant>> rows;
    Statement st(db, sql);
    st.bindAll(binds);
    while (st.step()) {
        std::vector<Variant> row;
        for (int c = 0; c < st.columnCount(); ++c) row.push_back(st.value(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A code made of the group's first three characters (letter case aside, as
// customer codes compare) and three digits: the form the command gives.
bool ofGroupForm(const QString &code, const QString &prefix)
{
    if (code.size() != prefix.size() + 3 || !code.startsWith(prefix, Qt::CaseInsensitive)) return false;
    for (qsizetype i = prefix.size(); i < code.size(); ++i)
        if (code[i] < QLatin1Char('0') || code[i] > QLatin1Char('9')) return false;
    return true;
}

} // namespace

void copyJobCardRemoteIds(Database &db)
{
    Transaction transaction(db);
    // A job card number is unique within its company only: the items follow
    // the card of their own company.
    Statement update(db, QStringLiteral("UPDATE JobCardItems SET RemoteTableID = ? WHERE CompanyCode = ? AND JobCardNo = ?"));
    for (const auto &card : snapshot(db, QStringLiteral("SELECT RemoteTableID, CompanyCode, JobCardNo FROM JobCards "
                                                        "WHERE RemoteTableID > 0 ORDER BY rowid"))) {
        update.reset();
        update.bindAll({card[0], card[1], card[2]});
        update.execute();
    }
    transaction.commit();
}

void linkCostEstimateItemsToJobCards(Database &db)
{
    Transaction transaction(db);
    // Prepared first, so a file without cost-estimate items fails at once.
    Statement update(db, QStringLiteral("UPDATE CostEstimateItems SET JobCardNo = ? WHERE ID = ?"));
    for (const auto &item :
         snapshot(db, QStringLiteral("SELECT JobCardNo, RemoteTableID FROM QuoteItems WHERE JobCardNo <> '' ORDER BY rowid"))) {
        update.reset();
        update.bindAll({item[0], item[1]});
        update.execute();
    }
    transaction.commit();
}

void completeJobCardItems(Database &db)
{
    Transaction transaction(db);
    Statement update(db, QStringLiteral("UPDATE JobCardItems SET Complete = ? WHERE CompanyCode = ? AND JobCardNo = ?"));
    for (const auto &card :
         snapshot(db, QStringLiteral("SELECT CompanyCode, JobCardNo FROM JobCards WHERE Complete <> 0 ORDER BY rowid"))) {
        update.reset();
        update.bindAll({Variant(true), card[0], card[1]});
        update.execute();
    }
    transaction.commit();
}

void deleteDuplicateSerialNumbers(Database &db)
{
    Transaction transaction(db);
    // BINARY keeps letter case apart. A row without a serial number repeats
    // no serial number: every such row stays. A unit is its company's stock
    // code and serial number, as the register keeps it: another company's or
    // another stock item's unit of that number is a unit of its own.
    db.execute(QStringLiteral("DELETE FROM SerialNumbers WHERE SerialNo IS NOT NULL AND ID NOT IN "
                              "(SELECT min(ID) FROM SerialNumbers WHERE SerialNo IS NOT NULL "
                              "GROUP BY CompanyCode, StockCode, SerialNo COLLATE BINARY)"));
    transaction.commit();
}

void createGroupDebtorCodes(Database &db)
{
    Transaction transaction(db);
    for (const auto &group : snapshot(db, QStringLiteral("SELECT DISTINCT GroupOfCompanies FROM Debtors "
                                                         "WHERE GroupOfCompanies IS NOT NULL ORDER BY GroupOfCompanies"))) {
        const QString name = group[0].toText();
        if (name.trimmed().size() <= 3) continue;
        const QString prefix = name.left(3);
        // A customer is its company's code: the branches' rows of one code are
        // one customer, renamed once; the same code in another company is
        // another customer, renamed (or not) by its own group, with its own rows.
        const auto members = snapshot(db, QStringLiteral("SELECT CompanyCode, Code FROM Debtors WHERE GroupOfCompanies = ? "
                                                         "GROUP BY CompanyCode, Code ORDER BY min(ID)"),
                                      {group[0]});
        // A customer that holds a code of its group's form already (an earlier
        // run gave it) keeps it, and that code is not given again: so a second
        // run changes no code, and a code skipped because a later customer of
        // the group held it does not move that customer on.
        int counter = 0;
        for (const auto &customer : members) {
            const QString own = customer[1].toText();
            if (ofGroupForm(own, prefix)) continue;
            const QString company = customer[0].toText();
            QString code;
            do {
                if (counter > 999) throw TavError(6, errorDescription(6), own);
                code = prefix + QStringLiteral("%1").arg(counter++, 3, 10, QLatin1Char('0'));
            } while (customerCodeHeld(db, code, company));
            renameCustomerCode(db, own, code, company);
        }
    }
    transaction.commit();
}
