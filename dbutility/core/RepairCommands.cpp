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
        int counter = 0;
        // A customer is its company's code: the branches' rows of one code are
        // one customer, renamed once; the same code in another company is
        // another customer, renamed (or not) by its own group, with its own rows.
        for (const auto &customer :
             snapshot(db, QStringLiteral("SELECT CompanyCode, Code FROM Debtors WHERE GroupOfCompanies = ? "
                                         "GROUP BY CompanyCode, Code ORDER BY min(ID)"),
                      {group[0]})) {
            const QString company = customer[0].toText();
            // A code the customer holds already is its own to keep: a second
            // run gives every customer the code the first gave it.
            const QString own = customer[1].toText();
            QString code;
            do {
                if (counter > 999) throw TavError(6, errorDescription(6), own);
                code = prefix + QStringLiteral("%1").arg(counter++, 3, 10, QLatin1Char('0'));
            } while (code != own && customerCodeHeld(db, code, company));
            if (code != own) renameCustomerCode(db, own, code, company);
        }
    }
    transaction.commit();
}
