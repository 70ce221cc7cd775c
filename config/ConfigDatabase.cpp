#include "ConfigDatabase.h"

#include "db/database.h"
#include "errors/error_texts.h"
#include "base/tav_error.h"
#include "value/vbdate.h"

#include <memory>

namespace configdb {

namespace {

// The company's row: the main branch of company "00", else the first row in key order.
const QString kCompanyRowSql = QStringLiteral(
        "SELECT [ID], [CompanyName] FROM [Company Setup] "
        "ORDER BY ([CompanyCode] = '00' AND [BranchCode] = '000') DESC, [CompanyCode], [BranchCode], [ID] LIMIT 1");

struct CompanyRow {
    bool found = false;
    std::int64_t id = 0;
    Variant name;
};

CompanyRow companyRow(Database &db)
{
    CompanyRow row;
    Statement st(db, kCompanyRowSql);
    if (st.step()) {
        row.found = true;
        row.id = st.readInt64(0);
        row.name = st.value(1);
    }
    return row;
}

void addFirstRow(Database &db, const QString &name)
{
    db.execute(QStringLiteral("INSERT INTO [Company Setup] ([CompanyCode], [BranchCode], [Branchname], "
                              "[CompanyName], [EndOfFinPeriod], [InvoiceType]) VALUES (?, ?, ?, ?, ?, ?)"),
               {FirstCompanyCode, FirstBranchCode, FirstBranchName, name, vb::Date::now(), FirstInvoiceType});
}

// Runs work in one transaction; rolls back and closes on failure.
template <typename Work> auto inTransaction(const std::shared_ptr<Database> &db, Work work)
{
    db->beginTrans();
    try {
        auto result = work(*db);
        db->commitTrans();
        db->close();
        return result;
    } catch (...) {
        db->rollbackAll();
        db->close();
        throw;
    }
}

} // namespace

CompanyNameRead readCompanyName(const QString &path, const QString &defaultName)
{
    // Reading writes nothing: an empty [Company Setup] shows the default name,
    // and its first row is written when the configuration is created.
    std::shared_ptr<Database> db = Database::open(path);
    try {
        CompanyNameRead result;
        const CompanyRow row = companyRow(*db);
        if (!row.found)
            result.name = defaultName;
        else if (row.name.isNull())
            throw TavError(94, errorDescription(94), path);
        else
            result.name = row.name.toString();
        db->close();
        return result;
    } catch (...) {
        db->close();
        throw;
    }
}

void writeCompanyName(const QString &path, const QString &name, bool keepExistingName)
{
    std::shared_ptr<Database> db = Database::open(path);
    inTransaction(db, [&](Database &d) {
        const CompanyRow row = companyRow(d);
        if (row.found && keepExistingName && !row.name.isNull() && !row.name.toString().trimmed().isEmpty())
            return true;
        if (row.found)
            d.execute(QStringLiteral("UPDATE [Company Setup] SET [CompanyName] = ? WHERE [ID] = ?"),
                      {name, Variant(static_cast<long long>(row.id))});
        else
            addFirstRow(d, name);
        return true;
    });
}

} // namespace configdb
