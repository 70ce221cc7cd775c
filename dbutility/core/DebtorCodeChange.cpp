#include "core/DebtorCodeChange.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "value/conversions.h"

#include <cstdint>
#include <vector>

namespace {

struct KeyedColumn {
    const char *table;
    const char *column;
};

// The customer-keyed columns, in the order they are rewritten for each rename.
constexpr KeyedColumn kKeyedColumns[] = {
        {"Appointments", "CustomerCode"},
        {"Debtors", "Code"},
        {"DrsTrans", "Code"},
        {"CashBook", "Customer_Supplier"},
        {"ContactsContact", "Code"},
        {"ContactsStatus", "Code"},
        {"ContractBillingDetails", "CustCode"},
        {"ContractBillingItems", "Customer"},
        {"DebtorsAltAddress", "Code"},
        {"InvoiceHistDetails", "CustCode"},
        {"InvoiceHistItems", "Customer"},
        {"Issues", "Destination"},
        {"JobCards", "CustCode"},
        {"Quotes", "CustCode"},
        // Goods a customer gave back: their serial movements follow the
        // rename, so the stock receipts they belong to follow too.
        {"Receipts", "Destination"},
        {"SalesOrders", "CustomerCode"},
        {"SerialNumberTransactions", "Destination"},
};

bool hasColumn(const std::vector<FieldInfo> &fields, const QString &name) { return findField(fields, name) != nullptr; }

// The contact log files a customer's status under the code as it is written,
// trimmed (a code with blanks about it, " K9 ", is filed as "K9"), and looks
// it up so: the status row is found and renamed by that form of the codes.
bool keyedByTrimmedCode(const QString &table) { return table == QLatin1String("ContactsStatus"); }

// Issues, receipts and serial-number transactions also hold destinations that are no
// customer (job cards, work tickets, "WIP"), and quotations and alternative
// addresses also hold suppliers' rows: only customer rows follow a rename.
// Empty when the table has no such restriction.
QString customerRowsOnly(const QString &table, const std::vector<FieldInfo> &fields)
{
    auto blank = [](const QString &column) {
        return QStringLiteral("COALESCE(TRIM(%1), '') = ''").arg(sqlName(column));
    };
    if (table == QLatin1String("Issues")) {
        QStringList noKind;
        for (const QString &c : {QStringLiteral("DocType"), QStringLiteral("IssueType")})
            if (hasColumn(fields, c)) noKind << blank(c);
        QString customer =
                noKind.isEmpty() ? QString() : QStringLiteral("(%1)").arg(noKind.join(QStringLiteral(" AND ")));
        if (hasColumn(fields, QStringLiteral("IssueType"))) {
            const QString toDebtor = QStringLiteral("%1 = 'IssueToDebtor'").arg(sqlName(QStringLiteral("IssueType")));
            customer = customer.isEmpty() ? toDebtor : QStringLiteral("%1 OR %2").arg(customer, toDebtor);
        }
        return customer;
    }
    if (table == QLatin1String("Receipts")) {
        // Receipts from suppliers, job cards and branches name those instead.
        return hasColumn(fields, QStringLiteral("ReceiptType"))
                       ? QStringLiteral("%1 = 'ReceiptDebtor'").arg(sqlName(QStringLiteral("ReceiptType")))
                       : QStringLiteral("0");
    }
    // Suppliers keep their quotation requests (kind "Supplier") and their
    // alternative addresses (master file "Creditor") in these tables under
    // their own codes: a supplier of the renamed customer's code keeps them.
    if (table == QLatin1String("Quotes"))
        return hasColumn(fields, QStringLiteral("StockCode"))
                       ? QStringLiteral("COALESCE(%1, '') <> 'Supplier'").arg(sqlName(QStringLiteral("StockCode")))
                       : QString();
    if (table == QLatin1String("DebtorsAltAddress"))
        return hasColumn(fields, QStringLiteral("MasterFile"))
                       ? QStringLiteral("COALESCE(%1, '') <> 'Creditor'").arg(sqlName(QStringLiteral("MasterFile")))
                       : QString();
    if (table == QLatin1String("SerialNumberTransactions")) {
        QStringList kinds;
        if (hasColumn(fields, QStringLiteral("DestinationType")))
            kinds << QStringLiteral("%1 IN ('IssueToDebtor', 'IssueToJob', 'ReceiptDebtor')")
                             .arg(sqlName(QStringLiteral("DestinationType")));
        // Invoices and credit notes, and the first movement the serial register
        // writes for a unit registered at a customer (DocType "N/A", no
        // destination type), which the customer's units lists read as its own.
        if (hasColumn(fields, QStringLiteral("DocType")))
            kinds << QStringLiteral("%1 IN ('IN', 'CN', 'N/A')").arg(sqlName(QStringLiteral("DocType")));
        // Without either column no row can be told to be a customer's: none changes.
        return kinds.isEmpty() ? QStringLiteral("0") : kinds.join(QStringLiteral(" OR "));
    }
    return QString();
}

struct UpdateRow {
    std::int64_t rowId = 0;
    Variant fromCode;
    Variant toCode;
};

// A rename needs a code on both sides. An empty or blank code names no
// customer: renaming it would hand every row that names none (an appointment
// without a customer, a blank destination) to the new code, and renaming a
// customer to it would leave the customer without a code. Such a row fails
// as a missing one does.
QString requiredCode(const Variant &code)
{
    if (code.isNull() || code.isEmpty() || code.toString().trimmed().isEmpty())
        throw TavError(94, errorDescription(94));
    return code.toString();
}

} // namespace

bool customerCodeHeld(Database &db, const QString &code, const std::optional<QString> &company)
{
    if (company)
        return !db.scalar(QStringLiteral("SELECT 1 FROM [Debtors] WHERE [Code] = ? AND [CompanyCode] = ? LIMIT 1"),
                          {Variant(code), Variant(*company)})
                        .isNull();
    return !db.scalar(QStringLiteral("SELECT 1 FROM [Debtors] WHERE [Code] = ? LIMIT 1"), {Variant(code)}).isNull();
}

void renameCustomerCode(Database &db, const QString &oldCode, const QString &newCode,
                        const std::optional<QString> &company)
{
    for (const KeyedColumn &keyed : kKeyedColumns) {
        const QString table = QString::fromLatin1(keyed.table);
        const QString column = QString::fromLatin1(keyed.column);
        if (!db.tableExists(table)) continue;
        const std::vector<FieldInfo> fields = tableFields(db, table);
        if (!hasColumn(fields, column)) continue;
        QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(sqlName(table), sqlName(column));
        Binds binds = keyedByTrimmedCode(table)
                              ? Binds{Variant(NonBlankText(Variant(newCode))), Variant(NonBlankText(Variant(oldCode)))}
                              : Binds{Variant(newCode), Variant(oldCode)};
        const QString only = customerRowsOnly(table, fields);
        if (!only.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(only);
        if (company && hasColumn(fields, QStringLiteral("CompanyCode"))) {
            // A row of no company (the diary editor's appointments) names the
            // customer of its code when no other company has one of that code.
            sql += QStringLiteral(" AND ([CompanyCode] = ? OR ([CompanyCode] IS NULL AND NOT EXISTS (SELECT 1 FROM "
                                  "[Debtors] WHERE [Code] = ? AND [CompanyCode] <> ?)))");
            binds.push_back(Variant(*company));
            binds.push_back(Variant(oldCode));
            binds.push_back(Variant(*company));
        }
        db.execute(sql, binds);
    }
}

DebtorCodeChangeResult changeDebtorCodes(Database &db)
{
    DebtorCodeChangeResult result;
    QString oldCode;
    QString newCode;
    try {
        Transaction transaction(db);
        // The rows in table order, read once; a FromCode moved onto a
        // placeholder is changed both here and in the table.
        std::vector<UpdateRow> rows;
        {
            Statement st(db, QStringLiteral("SELECT rowid, [FromCode], [ToCode] FROM [DebtorsUpdate] ORDER BY rowid"));
            while (st.step()) rows.push_back({st.readInt64(0), st.value(1), st.value(2)});
        }
        std::int64_t counter = 0;
        std::size_t i = 0;
        while (i < rows.size()) {
            // The codes the failure message names, as far as they can be read.
            oldCode = rows[i].fromCode.toText();
            newCode = rows[i].toCode.toText();
            const QString rowFrom = requiredCode(rows[i].fromCode);
            const QString rowTo = requiredCode(rows[i].toCode);
            bool again = false;
            if (customerCodeHeld(db, rowTo)) {
                // Move the customer holding the new code aside first.
                QString placeholder;
                do {
                    // Six characters: the counter with y in front (yyyyy0 .. yyyy10 ..).
                    placeholder = QString::number(counter++).rightJustified(6, QLatin1Char('y'));
                } while (customerCodeHeld(db, placeholder));
                again = true;
                // Codes match without regard to letter case, as the customer
                // columns compare them: a row typed "b" renames customer B.
                for (UpdateRow &other : rows) {
                    if (!other.fromCode.isNull() && !other.fromCode.isEmpty() &&
                        other.fromCode.toString().compare(rowTo, Qt::CaseInsensitive) == 0) {
                        db.execute(QStringLiteral("UPDATE [DebtorsUpdate] SET [FromCode] = ? WHERE rowid = ?"),
                                   {Variant(placeholder), Variant(static_cast<long long>(other.rowId))});
                        other.fromCode = Variant(placeholder);
                        break;
                    }
                }
                oldCode = rowTo;
                newCode = placeholder;
            }
            renameCustomerCode(db, oldCode, newCode);
            if (!again) ++i;
        }
        transaction.commit();
    } catch (const TavError &e) {
        result = DebtorCodeChangeResult{};
        result.ok = false;
        result.error = e;
        result.message = QStringLiteral("%1\n\nFrom Code %2\n\nTo Code %3").arg(e.description(), oldCode, newCode);
    }
    return result;
}
