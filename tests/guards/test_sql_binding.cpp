// Bound parameters in place of pasted values.
//
// Every value that comes from a user, a control, a file or a record reaches
// SQLite as a bound parameter (?); SQL text holds only fixed fragments and
// identifiers from whitelists, and numbers and dates are never formatted into
// it. The scanner reads the SQL texts of the program's sources and flags every
// runtime part joined into one: `+ value`, `.arg(value)`, `sql += value`
// (literal parts, QLatin1Char(')') and literal .arg() arguments are fixed
// text). Each identifier that legitimately comes from a whitelist is listed
// below with where its names come from. Such an identifier is quoted by
// sqlName, never by brackets or quotes written around it (checked below too).

#include "tav_test.h"

#include "sql_scan.h"

#include <functional>
#include <span>
#include <vector>

using namespace sqlscan;

namespace {

// The runtime parts that are identifiers from whitelists. The fragment is a
// part of the SQL text as the scanner reads it and must contain the runtime
// part, written {source}; an entry exempts exactly the parts named in its
// fragment, in the statements of its file that contain the fragment. An entry
// that exempts nothing any more fails the test.
const Exemption kBindingAllowlist[] = {
        // app/
        {"app/printing/reports/order_documents.cpp", "d.BranchCode = {orderCustomerBranchSql(QStringLiteral(\"o\"))}",
         "the order line's customer branch, the fixed expression of orderCustomerBranchSql over the alias o"},
        {"app/ledger_reports/core/AnalysisStaging.cpp",
         "l.Type = c.Type AND {ownLedgerLinesCondition(QStringLiteral(\"l\"), QStringLiteral(\"c\"))} INNER JOIN",
         "a supplier document's own ledger lines, the fixed condition of ownLedgerLinesCondition over the aliases l "
         "and c"},
        {"app/ledger_reports/core/JournalStaging.cpp",
         "l.Code = ? AND {ownLedgerLinesCondition(QStringLiteral(\"l\"), QStringLiteral(\"t\"))}), 0)",
         "a supplier document's own ledger lines, the fixed condition of ownLedgerLinesCondition over the aliases l "
         "and t"},
        {"app/setup/core/TakeOn.cpp",
         "INSERT INTO {target} ({columns}) SELECT {values} FROM {sqlName(master)} AS m WHERE m.CompanyCode = ? AND NOT "
         "EXISTS (SELECT 1 FROM {target}",
         "the take-on's transaction and master tables of a fixed ledger table (tablesOf), quoted by sqlName; the "
         "columns and the master's values are fixed lists chosen by the ledger; date and company bound"},
        {"app/setup/core/TakeOn.cpp", "UPDATE {sqlName(trans)} SET Amount = money_add(",
         "DrsTrans or CrsTrans from the fixed ledger table (tablesOf)"},
        {"app/setup/core/TakeOn.cpp", "SELECT money_sum(Amount) FROM {sqlName(QString::fromLatin1(c.trans))} WHERE",
         "DrsTrans or CrsTrans from the fixed list of control accounts"},
        {"app/setup/core/TakeOn.cpp",
         "money_sum(t.Amount) FROM {sqlName(QString::fromLatin1(t.trans))} AS t WHERE t.CompanyCode = ? AND "
         "t.[Type] = 'OB' AND {amounts} AND NOT EXISTS (SELECT 1 FROM {sqlName(QString::fromLatin1(t.master))} AS m",
         "the take-on's transaction and master tables of a fixed ledger table (tablesOf), quoted by sqlName; the "
         "amounts condition one of two fixed texts chosen by the ledger; the company bound"},
        {"app/setup/core/TakeOn.cpp",
         "t.Age120Days)) FROM {sqlName(QString::fromLatin1(t.trans))} AS t WHERE t.CompanyCode = ? AND t.[Type] = "
         "'OB' GROUP BY",
         "DrsTrans or CrsTrans from the fixed ledger table (tablesOf), quoted by sqlName; the company bound"},
        {"app/setup/core/TakeOn.cpp",
         "Amount AS l, NULL AS c FROM {sqlName(QString::fromLatin1(trans))} WHERE CompanyCode = ? AND [Type] = 'OB' "
         "UNION ALL",
         "DrsTrans or CrsTrans from the fixed list of control accounts, quoted by sqlName; company and code bound"},
        {"app/setup/core/TakeOn.cpp",
         "UPDATE {sqlName(QString::fromLatin1(lt.master))} AS m SET BalCurr = AgeCurr, Bal30Days = Age30Days, "
         "Bal60Days = Age60Days, Bal90Days = Age90Days, Bal120Days = Age120Days WHERE m.CompanyCode = ? AND NOT EXISTS "
         "(SELECT 1 FROM {sqlName(QString::fromLatin1(lt.trans))} AS t",
         "Debtors and DrsTrans or Creditors and CrsTrans from the fixed ledger table (tablesOf), quoted by sqlName; "
         "the company bound"},
        {"app/setup/core/DataMaintenanceStore.cpp", "SELECT {name} FROM DataMaintenance",
         "a settings field checked against the fixed field list (kFields), quoted by sqlName"},
        {"app/setup/core/DataMaintenanceStore.cpp", "UPDATE DataMaintenance SET {name} = ?",
         "a settings field checked against the fixed field list (kFields), quoted by sqlName"},
        {"app/setup/core/BranchExport.cpp", "SELECT IFNULL(max(ID), 0) FROM {qtable}",
         "one of the four exported tables (exportTableName), quoted by sqlName"},
        {"app/setup/core/BranchExport.cpp",
         "INSERT INTO {dtable} ({qcols.join(QStringLiteral(\", \"))}) SELECT {sent.join(QStringLiteral(\", \"))} FROM {qtable} AS s{where} ORDER BY s.ID",
         "the exported table in the receiving file and in main, quoted by sqlName; the table's fixed column list "
         "(columnsOf) with BranchCode written as the constant '000'; the fixed condition with ? marks"},
        {"app/setup/core/BranchExport.cpp", "SELECT max(ID) FROM {dtable}",
         "the exported table in the receiving file (exportTableName), quoted by sqlName"},
        {"app/setup/core/BranchExport.cpp", "SELECT count(*) FROM {dtable} WHERE ID = ?",
         "the exported table in the receiving file (exportTableName), quoted by sqlName; the ID bound"},
        {"app/setup/forms/TakeOnMenu.cpp", "Amount, {ageCols}[Date], [Transaction], [Type] FROM {sqlName(table)} WHERE",
         "the ageing columns of the customer and supplier lists (fixed text) and the ledger's transaction table "
         "(DrsTrans, CrsTrans or LedTrans)"},
        {"app/setup/reports/BranchExportPreview.cpp",
         "CREATE TABLE rpt.{sqlName(work)} AS SELECT * FROM {sqlName(exportTableName(table))} WHERE",
         "the preview's work table (branchExportWorkTable) and its source table (exportTableName), fixed names"},
        {"app/setup/reports/BranchExportPreview.cpp", "SELECT count(*) FROM rpt.{sqlName(work)}",
         "the preview's work table (branchExportWorkTable), a fixed name"},
        {"app/jobs/core/JobSupplierOrders.cpp", "CREATE TABLE rpt.JobSupplierOrdersList ({columnList})",
         "the columns of PurchaseOrders and Creditors as the schema declares them (tableFields), each quoted by "
         "sqlName with its declared type"},
        {"app/jobs/core/JobSupplierOrders.cpp", "INSERT INTO rpt.JobSupplierOrdersList SELECT {pickList} FROM",
         "the columns of PurchaseOrders and Creditors (tableFields), each quoted by sqlName behind its table's "
         "alias; company and job card bound"},
        {"app/printing/reports/gl_work_tables.cpp", "ac.ReportMult, {figures} FROM",
         "the statements' period columns named by Periods::periodColumn / previousYearColumn, summed by money_add"},
        {"app/printing/reports/gl_work_tables.cpp", "ac.ISBS, {figures} FROM {ledger} AS gl LEFT JOIN {categories}",
         "the period columns of Periods::periodColumn; the ledger and categories of main or a history schema "
         "(historySchema), quoted by sqlName"},
        {"app/ledger/core/LedgerAccount.cpp", "Actual12 FROM {ledger} WHERE",
         "the GeneralLedger of a history schema (History2Schema), quoted by sqlName; company, branch and code bound"},
        {"app/printing/reports/gl_work_tables.cpp", "gl.Department, {figures} FROM",
         "the period columns of Periods::periodColumn / previousYearColumn, summed by money_add"},
        {"app/printing/reports/gl_work_tables.cpp", "gl.CompanyCode = ?{filter}",
         "fixed branch, account range and department conditions with ? marks; the values bound"},
        {"app/printing/reports/gl_work_tables.cpp", "Code BETWEEN ? AND ?{before}",
         "a fixed period or date condition with a ? mark"},
        {"app/printing/reports/gl_work_tables.cpp", "BETWEEN ? AND ?{within}{department}",
         "fixed period or date range and department conditions with ? marks"},
        {"app/customer_posting/core/CustomerDocumentPoster.cpp", "{column} = ",
         "a period column named by Periods::periodColumn / previousYearColumn, the whitelist of period columns"},
        {"app/customer_posting/core/CustomerDocumentWrites.cpp", "{column} = ",
         "a period column named by Periods::periodColumn / previousYearColumn, the whitelist of period columns"},
        {"app/cashbook/core/CashBookPosting.cpp", "{column} = ",
         "a period column named by Periods::periodColumn / previousYearColumn, the whitelist of period columns"},
        {"app/supplier_posting/core/SupplierDocumentPoster.cpp", "{column} = ",
         "a period column named by Periods::periodColumn / previousYearColumn, the whitelist of period columns"},
        {"app/supplier_posting/core/NonStockPosting.cpp", "{column} = ",
         "a period column named by Periods::periodColumn / previousYearColumn, the whitelist of period columns"},
        {"app/shell/core/CalendarService.cpp", "FROM {sqlName(schema, QStringLiteral(\"FinancialCalendar\"))}",
         "schema is \"main\" or historySchema(which): the fixed names of the attached history files, quoted"},
        {"app/shell/core/CompanySettings.cpp", "PRAGMA {sqlName(schema)}.data_version",
         "schema is a fixed attach name (main, hist1, hist2) passed by the calendar service, quoted"},
        {"app/shell/core/CompanySettings.cpp", "SET {sqlName(it->first)} = ?",
         "the column name is the key found in the row's own column list, never the caller's text; quoted"},
        {"app/setup/core/CompanySetupCore.cpp", "SET {sqlName(column)} = ?",
         "the column name is read from the table's own column list (pragma_table_info), never the caller's text; quoted"},
        {"app/setup/core/UserAccessCore.cpp", "SELECT rowid, UserName, {columns.join(QStringLiteral(\", \"))} FROM Users",
         "the rights columns of the fixed rights catalogue (rightFieldName), quoted"},
        {"app/setup/core/UserAccessCore.cpp", "UPDATE Users SET {column(*b)} = ?",
         "a rights column of the fixed rights catalogue (rightFieldName), quoted; the value bound"},
        {"app/setup/core/UserAccessCore.cpp", "UPDATE Users SET {sets.join(QStringLiteral(\", \"))} WHERE",
         "\"<rights column> = ?\" pairs of the fixed rights catalogue, quoted; every value bound"},
        {"app/shell/forms/Sessions.cpp", "FROM {table}", "table comes from the fixed list of document work tables"},
        {"app/serials/core/CustomerUnits.cpp", "SELECT {fields.join(QStringLiteral(\", \"))} FROM json_each(?)",
         "the job card cross table's fields: ServiceItem and Card<n> read by position, named there; the rows are "
         "one bound value"},
        {"app/masters/core/BranchRecords.cpp", "SELECT 1 FROM {quoted} WHERE CompanyCode = ?",
         "table names read from the database's own sqlite_master (the tables with CompanyCode and BranchCode)"},
        {"app/stock/core/MarkUp.cpp", "SET {assignments}",
         "one assignment per ticked price: the price and cost column names of fixed lists, the amount bound"},
        {"app/stock/core/MarkUp.cpp", "?{conditions}",
         "fixed condition texts with ? marks, chosen by the selection boxes that are filled; the values bound"},
        {"app/stock/core/MovementRows.cpp", "QtyInStock - ?{statistics} WHERE",
         "\", <column> = <column> + ?\" of a period statistics column named by Periods::periodColumn / "
         "previousYearColumn, the whitelist of period columns, quoted by sqlName; the quantity bound"},
        {"app/stock/core/MovementRows.cpp", "PurchaseCode){statistics} WHERE",
         "\", <column> = <column> + ?\" of a period statistics column named by Periods::periodColumn / "
         "previousYearColumn, the whitelist of period columns, quoted by sqlName; the quantity bound"},
        {"app/shell/core/CompanySettings.cpp", "-- schema {m_db->schemaVersion()}",
         "the main file's schema version, a number read from the connection, in a comment: one prepared "
         "statement per version of the table's columns"},
        {"app/shell/core/UserLogin.cpp", "PassWord{rightColumns}", "the right columns of the fixed rights catalogue"},
        {"app/shell/core/UserLogin.cpp", "(?, ?, ?{rightValues})", "one ? mark per right column"},
        {"app/accounts/core/AccountCommands.cpp", "UPDATE {sqlName(table)} SET {sqlName(column)} = ?",
         "the account master table of the account's kind and the column of a fixed AccountField list"},
        {"app/accounts/core/AccountStatistics.cpp",
         "SELECT {columns.join(QStringLiteral(\", \"))} FROM {sqlName(accountTables(kind).master)}",
         "fixed column names (Code, LedgName, the month columns) and the master table of the account's kind"},
        {"app/accounts/core/AccountTransactions.cpp", "FROM {sqlName(table)} WHERE {accountCondition()}",
         "the transaction table of the account's kind; a fixed condition with ? marks"},
        {"app/accounts/core/AccountTransactions.cpp",
         "FROM {sqlName(accountTables(m_kind).transactions)} WHERE {accountCondition()} AND {condition}",
         "the transaction table of the account's kind; fixed order conditions with ? marks"},
        {"app/accounts/core/AccountTransactions.cpp",
         "SELECT {kLineColumns} FROM {sqlName(accountTables(m_kind).transactions)} WHERE {accountCondition()}",
         "a fixed column list, the transaction table of the account's kind, a fixed condition with ? marks"},
        {"app/accounts/core/AccountTransactions.cpp",
         "{after(*start, binds, includeStart)} AND ({endCondition} OR ID = ?)",
         "fixed order conditions whose values are bound"},
        {"app/accounts/core/AccountTransactions.cpp", "?{kOrder}", "the fixed order of the enquiry"},
        {"app/accounts/core/AccountTransactions.cpp", "{fromEnd ? kReverseOrder : kOrder}",
         "the enquiry's fixed order, forwards or backwards"},
        {"app/accounts/core/AgeingAdjustment.cpp", "SELECT {kBuckets} FROM {sqlName(t.master)}",
         "the fixed bucket columns and the master table of the account's kind"},
        {"app/accounts/core/AgeingAdjustment.cpp", "SELECT ID, Amount, {kBuckets} FROM {sqlName(t.transactions)}",
         "the fixed bucket columns and the transaction table of the account's kind"},
        {"app/accounts/core/AgeingAdjustment.cpp", "UPDATE {sqlName(accountTables(context.kind).transactions)}",
         "the transaction table of the account's kind"},
        {"app/accounts/core/ContractTemplate.cpp", "(CompanyCode, {headers}) SELECT CompanyCode, {headers}",
         "the fixed column list a contract template shares with a posted invoice"},
        {"app/accounts/core/ContractTemplate.cpp", "(CompanyCode, {lines}) SELECT CompanyCode, {lines}",
         "the fixed column list a contract template line shares with a posted invoice line"},
        {"app/accounts/core/MatchTransactions.cpp", "DELETE FROM {t.workTable}",
         "the matching work table of the account's kind"},
        {"app/accounts/core/MatchTransactions.cpp",
         "INSERT INTO {t.workTable} ({t.workIdField}, {copied}, [User], BatchNo, DocKey, Allocate) SELECT ID, "
         "{copied}, ?, ?, ?, 0 FROM {sqlName(t.transactions)}",
         "the work table, its ID column and the copied columns of the account's kind: fixed lists"},
        {"app/accounts/core/OpenItemWrite.cpp", "FROM {table} WHERE ID = ?",
         "the transaction table of the account's kind"},
        {"app/accounts/core/OpenItemWrite.cpp", "UPDATE {table} SET Paid = money_add(Paid, ?)",
         "the transaction table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "FROM {sqlName(accountTables(kind).master)} WHERE",
         "the master table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "SELECT rowid, {t.workIdField}, [Date]",
         "the allocation work table of the account's kind and its ID column"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "Period FROM {t.workTable} WHERE",
         "the allocation work table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "SELECT COUNT(*) FROM {t.workTable}",
         "the allocation work table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "DELETE FROM {t.workTable} WHERE",
         "the allocation work table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "UPDATE {accountTables(source.kind).workTable} SET Allocate",
         "the allocation work table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "UPDATE {t.workTable} SET Allocate",
         "the allocation work table of the account's kind"},
        {"app/cashbook/core/OpenItemsForAllocation.cpp", "WHERE {t.workIdField} = ?",
         "the ID column of the allocation work table of the account's kind"},
        {"app/accounts/core/PagedQuery.h", "SELECT COUNT(*){from}",
         "the FROM and WHERE text of the enquiry's own fixed query, its values bound"},
        {"app/accounts/core/QuantityAnalysis.cpp",
         "SELECT {s.rowCode} AS RowCode, {s.rowName} AS RowName, {s.column} AS ColumnKey, SUM({s.value}) AS Quantity "
         "FROM {s.from} GROUP BY {s.rowCode}, {s.rowName}, {s.column} ORDER BY {s.rowCode}, {s.rowName}",
         "the column expressions and source of one of the analysis's fixed modes, its values bound"},
        {"app/accounts/core/SideViews.cpp", "AND l.Destination IN (?, ?) AND {kind}",
         "a fixed condition on the unit's kind (customer or supplier)"},
        {"app/accounts/core/StockMovements.cpp", "t.{qty}, t.Reference, t.[Date], t.{unit}, t.{total}",
         "the quantity, price and total columns of the movement table's fixed column set"},
        {"app/accounts/core/StockMovements.cpp", "FROM {t} AS t{join}",
         "the fixed movement table of the enquiry's mode and the fixed join keyword"},
        {"app/accounts/core/StockMovements.cpp", "{join}{master} AS m", "the master table of the account's kind"},
        {"app/accounts/core/StockMovements.cpp", "SELECT 1 FROM {ledger} AS d",
         "DrsTrans or CrsTrans, the ledger of the account's kind"},
        {"app/accounts/core/StockMovements.cpp", "AS m ON {counterpart} WHERE",
         "the join condition counterpartMasterOn builds from the fixed tables of the account's kind"},
        {"app/accounts/core/AccountKey.cpp", "SELECT a.ID FROM {sqlName(tables.master)} AS a",
         "the master table of the account's kind (accountTables), quoted by sqlName"},
        {"app/accounts/core/AccountKey.cpp", "a.Code = t.{codeColumn}",
         "the movement's account code column its callers name (Destination, CustomerCode)"},
        {"app/accounts/core/AccountKey.cpp", "SELECT 1 FROM {sqlName(tables.transactions)} AS d",
         "the ledger of the account's kind (accountTables), quoted by sqlName"},
        {"app/accounts/core/TransactionSearch.cpp", "SELECT {kColumns} FROM",
         "the fixed column list of the search results"},
        {"app/accounts/core/TransactionSearch.cpp",
         "FROM {sqlName(accountTables(search.kind).transactions)} WHERE CompanyCode = ? AND "
         "{conditions.join(QStringLiteral(\" AND \"))}",
         "the transaction table of the ledger searched; fixed conditions per ticked row, their values bound"},
        {"app/accounts/forms/AccountMasterFile.cpp",
         "Bal120Days{customer ? QStringLiteral(\", PriceList, Suspended, InvoiceGroup, MonthlyContract\") : QString()} "
         "FROM "
         "{sqlName(accountTables(m_kind).master)}",
         "the customer's extra fixed columns and the master table of the form's kind"},
        {"app/masters/core/MasterRecordChanges.cpp", "{sqlName(table)} WHERE ID = ? AND CompanyCode = ?",
         "the master table of the kind (masterTable: a fixed list)"},
        {"app/masters/core/MasterRecordChanges.cpp",
         "UPDATE {sqlName(masterTable(kind))} SET {sqlName(masterNameField(kind))} = ?",
         "the master table and name column of the kind (fixed lists)"},
        {"app/period_end/core/AgeAccounts.cpp", "AND m.{sqlName(column)} = ?",
         "a filter column of the fixed AgeingFilter fields"},
        {"app/period_end/core/AgeAccounts.cpp", "UPDATE {master} AS m SET AgeCurr = 0",
         "the master table of the ledger aged"},
        {"app/period_end/core/AgeAccounts.cpp", "Age120Days = 0 WHERE {where}",
         "the filter's fixed conditions, their values bound"},
        {"app/printing/reports/stock_master.cpp", "AND {where.where}",
         "the stock reports' item conditions: Criteria text of fixed column names with ? marks, its values bound"},
        {"app/printing/reports/stock_master.cpp", "FROM {source}",
         "the company's selected items as a subquery: fixed text with CompanyCode = ? and the Criteria text above"},
        {"app/printing/reports/stock_master.cpp", "({columns})",
         "a company table's own column names, quoted by sqlName, with the declared types read from the schema"},
        {"app/ledger_reports/core/JournalStaging.cpp", "({columns})",
         "a company table's own column names (workTableColumns: quoted by sqlName, declared types from the schema)"},
        {"app/manufacturing/core/ProductionReportStaging.cpp", "({columns})",
         "a company table's own column names (workTableColumns: quoted by sqlName, declared types from the schema)"},
        {"app/ledger_reports/core/AccountListStaging.cpp", "({columns})",
         "a company table's own column names (workTableColumns: quoted by sqlName, declared types from the schema)"},
        {"app/ledger_reports/core/AccountListStaging.cpp", "FROM Debtors AS m WHERE {where}",
         "ageingSelection()'s fixed conditions with ? marks and the fixed nil-balance test; the values bound"},
        {"app/period_end/core/AgeAccounts.cpp", "FROM {trans} AS t JOIN {master} AS m",
         "the transaction and master tables of the ledger aged"},
        {"app/period_end/core/AgeAccounts.cpp", "WHERE {selected} AND t.Period <= ?",
         "the filter's fixed conditions, their values bound"},
        {"app/period_end/core/AgeAccounts.cpp", "fx.ForeignCurrency = trim(m.ExchangeRate) WHERE {selected}",
         "the filter's fixed conditions, their values bound"},
        {"app/period_end/core/AgeAccounts.cpp", "UPDATE {master} SET AgeCurr = ?",
         "the master table of the ledger aged"},
        {"app/jobs/reports/JobCostingReports.cpp", "DROP TABLE IF EXISTS {table}",
         "the job costing work table (JobCostingReport or InvoiceHistoryDetailsJobCards, fixed names) in the "
         "session's rpt, quoted by sqlName"},
        {"app/jobs/reports/JobCostingReports.cpp", "CREATE TABLE {table} ({columnDefinitions})",
         "the same work table; its columns the fixed lists of the job card, item and invoice columns with the "
         "declared types read from the schema (tableFields), quoted by sqlName"},
        {"app/jobs/reports/JobCostingReports.cpp", "INSERT INTO rpt.JobCostingReport ({columnNames}) SELECT {selected}",
         "the work table's fixed columns (sqlName) and the job card and item columns they copy (sqlName, with their "
         "aliases); company and the cards' conditions bound"},
        {"app/jobs/reports/JobCostingReports.cpp", "SELECT {selected} FROM InvoiceHistDetails",
         "the fixed invoice and job card columns the commission stages, quoted by sqlName; company, dates and the "
         "cards' conditions bound"},
        {"app/jobs/reports/JobCostingReports.cpp",
         "INSERT INTO rpt.InvoiceHistoryDetailsJobCards ({columnNames}) VALUES ({placeholders})",
         "the work table's fixed columns (sqlName) and one ? per column; every value bound"},
        {"app/ledger_reports/core/LedgerReportStaging.cpp", "DROP TABLE IF EXISTS {sqlName(QStringLiteral(\"rpt\"), table)}",
         "a work table of the file's fixed names, in the session's rpt"},
        {"app/ledger_reports/core/LedgerReportStaging.cpp", "CREATE TABLE {sqlName(QStringLiteral(\"rpt\"), table)} (BranchCode",
         "the run's letterhead work table: DrsCompanySetup or CrsCompanySetup"},
        {"app/ledger_reports/core/LedgerReportStaging.cpp", "INSERT INTO {sqlName(QStringLiteral(\"rpt\"), table)} (BranchCode",
         "the run's letterhead work table: DrsCompanySetup or CrsCompanySetup"},
        {"app/ledger_reports/core/LedgerReportStaging.cpp", "SELECT DISTINCT BranchCode FROM {sqlName(QStringLiteral(\"rpt\"), accounts)}",
         "the run's accounts work table: DrsMastFilt or CrsMastFilt"},
        {"app/period_end/core/CalendarFlags.cpp", "UPDATE FinancialCalendar SET {sqlName(module)} = ?",
         "a module flag column: the module name was checked by CalendarPeriod::isOpenFor (the four flag names only)"},
        {"app/period_end/core/AgeAccounts.cpp", "t.Period <= ?{rowNil}",
         "a fixed nil test on the row's own buckets, or nothing"},
        {"app/period_end/core/AgeAccounts.cpp", "UPDATE {master} AS m SET BalCurr = AgeCurr",
         "the master table of the ledger aged"},
        {"app/period_end/core/AgeAccounts.cpp", "Age120Days WHERE {where}",
         "the filter's fixed conditions, their values bound"},

        // common/db: the engine layer, which names tables, columns and schemas from the database's own schema,
        // every name quoted by sqlName (sql_names.h)
        {"common/db/database.cpp", "{sqlName(schema)}",
         "schema names pass validSchemaName (a plain identifier) first, then are quoted"},
        {"common/db/database.cpp", "DELETE FROM {sqlName(QStringLiteral(\"main\"), table.toText())} WHERE 0",
         "a table name read from the file's own sqlite_master, quoted, to take the write lock"},
        {"common/db/database.cpp", "PRAGMA {sqlName(QString::fromUtf8(name))}.schema_version",
         "the schema names of the connection, from sqlite3_db_name, quoted"},
        {"common/db/field_info.cpp", "FROM {sqlName(schema)}.sqlite_master",
         "the schema part of a table name given by the program, quoted"},
        {"common/db/table_def.cpp", "CREATE VIEW {sqlName(name)} AS {body}",
         "a stored query's name, quoted, and its SELECT text: SQL the administrator writes or the template holds"},
        {"common/db/table_def.cpp", "DROP VIEW {sqlName(name)}", "a stored query's name, quoted"},
        {"common/db/table_def.cpp", "CREATE TABLE {sqlName(table)} ({columns})",
         "a table's name, quoted, and its columns written by fieldSourceSql: quoted names, the type vocabulary "
         "and defaults made literals by defaultLiteral"},
        {"common/db/table_def.cpp", "CREATE {kind}INDEX {sqlName(index.name)} ON {sqlName(table)} ({columns})",
         "UNIQUE or nothing; the index and table names, quoted; the index's columns, quoted, with DESC"},
        {"dbutility/core/DatabaseTables.cpp", "SELECT * FROM {sqlName(table)} ORDER BY ID",
         "the database window's table, chosen from the file's own list, quoted"},
        {"dbutility/core/DatabaseTables.cpp", "DROP TABLE {sqlName(table)}",
         "the database window's table, chosen from the file's own list and confirmed, quoted"},
        {"dbutility/core/DatabaseTables.cpp", "DROP INDEX {sqlName(index)}",
         "an index of the chosen table (its owner checked first), quoted"},
        {"dbutility/core/DatabaseTables.cpp", "CREATE TABLE {sqlName(name)} (ID INTEGER PRIMARY KEY AUTOINCREMENT)",
         "the name the administrator gives a new table, quoted"},
        {"dbutility/core/DatabaseTables.cpp",
         "CREATE TABLE {sqlName(schema, table)} ({workTableColumns(db, sqlName(table))})",
         "a table of the file's own list in the copy (dest), quoted, with its declared columns (workTableColumns)"},
        {"dbutility/core/TableRebuild.cpp",
         "CREATE TABLE {sqlName(schema, props)} ({workTableColumns(db, sqlName(props))})",
         "the field properties table in the copy (dest), quoted, with the source's declared columns "
         "(workTableColumns)"},
        {"dbutility/core/TableRebuild.cpp",
         "INSERT INTO {sqlName(schema, props)} (TableName, FieldName, PropName, PropValue) VALUES (?, ?, ?, ?)",
         "the field properties table in the copy (dest), quoted; the marks themselves bound"},
        {"dbutility/core/DatabaseTables.cpp",
         "INSERT INTO {sqlName(schema, table)} SELECT * FROM {sqlName(QStringLiteral(\"main\"), table)}",
         "a table of the file's own list, copied whole into the new file (dest); both quoted"},
        {"dbutility/core/TableRebuild.cpp", "SELECT count(*) FROM {oldTable}",
         "the table being rebuilt, its name read from the file and quoted by sqlName"},
        {"dbutility/core/TableRebuild.cpp", "SELECT rowid{sourceList} FROM {oldTable} ORDER BY rowid",
         "the old table's own columns (read from the file), each quoted by sqlName, and the table, quoted"},
        {"dbutility/core/TableRebuild.cpp", "INSERT INTO {workTable} DEFAULT VALUES",
         "the rebuild's work table, \"_tav_rebuild_\" and the table's name, quoted by sqlName"},
        {"dbutility/core/TableRebuild.cpp", "INSERT INTO {workTable} ({targetList}) VALUES ({markList})",
         "the rebuild's work table and its own columns, quoted by sqlName; one ? mark per column"},
        {"dbutility/core/TableRebuild.cpp", "DROP TABLE {oldTable}", "the table being rebuilt, quoted by sqlName"},
        {"dbutility/core/TableRebuild.cpp", "SELECT 1 FROM {tableName} WHERE {parkedName} IS NOT NULL LIMIT 1",
         "a table and its parked field, quoted by sqlName"},
        {"dbutility/core/TableRebuild.cpp",
         "SELECT 1 FROM {tableName} WHERE {parkedName} IS NOT NULL AND {ofName} IS NULL LIMIT 1",
         "a table and two of its fields, quoted by sqlName"},
        {"dbutility/core/TableRebuild.cpp", "ALTER TABLE {workTable} RENAME TO {oldTable}",
         "the rebuild's work table given the rebuilt table's name, both quoted by sqlName"},
        {"dbutility/core/Equalisation.cpp", "DROP INDEX {sqlName(ix.name)}",
         "an index of the table being equalised, its name read from the file, quoted"},
        {"dbutility/core/Equalisation.cpp", "SELECT count(*) FROM (SELECT * FROM {sqlName(q.name)} LIMIT 0)",
         "a stored query just made from the template, its name quoted"},
        {"dbutility/core/Equalisation.cpp", "SELECT EXISTS (SELECT 1 FROM {sqlName(table)})",
         "the table being equalised, its name read from the file, quoted"},
        {"dbutility/core/DatabaseTables.cpp", "SELECT * FROM {sqlName(table)} ORDER BY ID",
         "the table the administrator opens from the database window's list, its name quoted"},
        {"dbutility/core/DatabaseTables.cpp", "DROP TABLE {sqlName(table)}",
         "the table the administrator drops after the question, its name quoted"},
        {"dbutility/core/DatabaseTables.cpp", "DROP INDEX {sqlName(index)}",
         "an index the file holds for the named table (checked first), its name quoted"},
        {"dbutility/core/DatabaseTables.cpp", "CREATE TABLE {sqlName(name)} (ID INTEGER PRIMARY KEY AUTOINCREMENT)",
         "the new table's name the administrator types, quoted"},
        {"dbutility/core/DatabaseTables.cpp", "CREATE TABLE {sqlName(schema, table)} ({workTableColumns(db, sqlName(table))})",
         "Copy Data: the table's name read from the file, quoted, and its columns as workTableColumns writes them"},
        {"dbutility/core/DatabaseTables.cpp",
         "INSERT INTO {sqlName(schema, table)} SELECT * FROM {sqlName(QStringLiteral(\"main\"), table)}",
         "Copy Data: the table's name read from the file, quoted, in the new file and in the open one"},
        {"common/db/maintenance.cpp", "{quoted}", "table names read from the file's own sqlite_master, quoted"},
        {"common/db/maintenance.cpp", "VALUES ({marks})", "one ? mark per column"},
        {"common/db/recordset.cpp", "FROM {table}",
         "the recordset's base table (named by the program or reported by the engine), quoted"},
        {"common/db/recordset.cpp", "UPDATE {table} SET {set}",
         "the base table, quoted, and its own column names, quoted, with ? marks"},
        {"common/db/recordset.cpp", "INSERT INTO {table}", "the recordset's base table, quoted"},
        {"common/db/recordset.cpp", "({names}) VALUES ({marks})",
         "the base table's own column names, quoted, and one ? mark each"},
        {"common/db/recordset.cpp", "SELECT {list}{image} FROM",
         "the base table's own column names, quoted, then quote() of each"},
        {"common/db/recordset.cpp", "SELECT {image} FROM", "quote() of each of the base table's own columns"},
        {"common/db/recordset.cpp", "SELECT rowid FROM {pl.quotedTable} WHERE {where.where}",
         "the base table, quoted; Criteria text: whitelisted column names and ? marks, its values bound"},
        {"common/db/recordset.cpp",
         "SELECT rowid FROM {pl.quotedTable} WHERE ({alternatives.join(QStringLiteral(\") OR (\"))}) ORDER BY "
         "{order.join(QStringLiteral(\", \"))} LIMIT 1",
         "the base table, quoted; comparisons of the index's columns, quoted, with ? marks or IS [NOT] NULL; the "
         "index's columns from the schema, quoted, with a fixed direction"},
        {"common/db/recordset_keyset.cpp", "FROM {pl.quotedTable}", "the recordset's base table, quoted"},
        {"common/db/recordset_keyset.cpp", "SELECT rowid, {columns} FROM", "the base table's own column names (those the page copies), quoted"},
        {"common/db/recordset_keyset.cpp", "IN ({marks})", "one ? mark per row of a page"},
        {"common/db/recordset_keyset.cpp", "SELECT {keys} FROM", "the key columns of the order, quoted, and rowid"},
        {"common/db/recordset_source.cpp", "FROM {p.quotedTable}",
         "the base table (named by the program or reported by the engine), quoted"},
        {"common/db/recordset_source.cpp", "ORDER BY {p.orderBy}",
         "the primary key or index columns from the schema, quoted, or the ORDER BY of the program's own source"},
        {"common/db/recordset_source.cpp",
         "FROM {sqlName(name.schema.isEmpty() ? QStringLiteral(\"main\") : "
         "name.schema)}.sqlite_master",
         "the schema of the table named by the program, quoted"},
        {"common/db/recordset_source.cpp", "ORDER BY {terms.join(QStringLiteral(\", \"))}",
         "the key columns of the order, quoted, with their collations"},
        {"common/db/recordset_source.cpp", "SELECT {key} {rest} ORDER BY {primary}",
         "key is the table's rowid; rest is the program's own source text from FROM on; primary the primary key's "
         "columns, quoted"},
        {"common/db/recordset_source.cpp", "SELECT {p.keyList()}, {p.columnList()} {p.fromPart}",
         "the key and row columns of the base table, quoted, and the source's own FROM text"},
        {"common/db/recordset_source.cpp",
         "SELECT {columns} {fromPart} WHERE ({wherePart}) AND {r.condition} AND {qualifier}.rowid = ? AND "
         "1{qualifier}.rowid <= ?+{qualifier}.rowid <= ? AND {terms[i]} IS ? AND "
         "{terms[k.shared]}{QLatin1String(lows[k.low])} AND {terms[k.shared]}{QLatin1String(highs[k.high])}",
         "the key and row columns of the base table (or count(*)), quoted; the source's own FROM and WHERE text; a "
         "condition built by the layer (Criteria text or an index's columns) with ? marks; the table's alias or "
         "quoted name; comparisons of the key columns, quoted, with ? marks or IS [NOT] NULL, from a fixed list; "
         "the order of the key columns, quoted"},

        // common/report
        {"common/report/report_builder.cpp", "FROM ({sql}) AS report_rows WHERE {where.where}",
         "the report definition's own data source SQL, and Criteria text whose values are bound"},
        {"common/report/report_builder.cpp", "ORDER BY {ds.order}", "the report definition's own sort columns"},
        {"common/report/report_job.cpp", "FROM {sqlName(schema, QStringLiteral(\"sqlite_master\"))}",
         "schema is \"rpt\" or \"main\", fixed by the two callers of dropTable, quoted"},
        {"common/report/report_job.cpp", "DROP TABLE {sqlName(schema, found)}",
         "a table name read from sqlite_master, quoted; schema as above"},
        {"app/purchasing/core/DutyRates.cpp", "FROM PurchaseOrders WHERE {where.text} GROUP BY DutyRate",
         "the purchase selection's condition (selectionCondition): fixed text chosen by the selection's key, "
         "returned with the values of its parameters, which are bound"},

        // dbutility
        {"dbutility/core/DebtorCodeChange.cpp",
         "UPDATE {sqlName(table)} SET {sqlName(column)} = ? WHERE {sqlName(column)} = ? AND ({only})",
         "a table and column of the fixed list of customer-keyed columns (kKeyedColumns), quoted by sqlName; "
         "the fixed customer-rows condition of Issues or SerialNumberTransactions (customerRowsOnly)"},
        {"dbutility/core/ImportData.cpp", "INSERT INTO {sqlName(table)} ({names.join(QStringLiteral(\", \"))}) VALUES (",
         "the table the import window was opened on and the names of its own fields (tableFields), each quoted "
         "by sqlName; the values are bound"},
};

// Whether an entry exempts one runtime part of a text.
bool exempts(const Exemption &e, const SqlText &t, const QString &part)
{
    return covers(e, t) && QString::fromUtf8(e.fragment).contains(QLatin1Char('{') + part + QLatin1Char('}'));
}

// The runtime parts of the texts that `flagged` picks and no entry of the
// allowlist exempts, one line each ("<statement>\n    <label>: <part>"); the
// entries that exempt something are marked in *usedEntries.
QStringList unexempted(const QList<SqlText> &texts, std::span<const Exemption> allowlist, const char *label,
                       const std::function<bool(const SqlText &, const QString &)> &flagged,
                       std::vector<bool> *usedEntries)
{
    QStringList out;
    for (const SqlText &t : texts) {
        for (const QString &part : t.pasted) {
            if (!flagged(t, part)) continue;
            bool exempt = false;
            for (size_t i = 0; i < allowlist.size(); ++i) {
                if (!exempts(allowlist[i], t, part)) continue;
                exempt = true;
                if (usedEntries) (*usedEntries)[i] = true;
            }
            if (!exempt) out << describe(t) + QStringLiteral("\n    %1: ").arg(QLatin1String(label)) + part;
        }
    }
    return out;
}

// The runtime parts that no entry exempts, one line each.
QStringList unexemptedPastes(const QList<SqlText> &texts, std::vector<bool> *usedEntries = nullptr)
{
    return unexempted(
            texts, kBindingAllowlist, "pasted", [](const SqlText &, const QString &) { return true; }, usedEntries);
}

// Runs a check over the program's SQL texts: it finds no fault, and every
// entry of its allowlist still exempts something.
void expectTreeClean(const QList<SqlText> &texts, std::span<const Exemption> allowlist,
                     const std::function<QStringList(const QList<SqlText> &, std::vector<bool> *)> &check,
                     const char *faultHeading)
{
    ASSERT_GT(texts.size(), 40); // the reader finds the program's SQL at all

    std::vector<bool> used(allowlist.size(), false);
    const QStringList faults = check(texts, &used);
    EXPECT_TRUE(faults.isEmpty()) << faultHeading << ":\n" << faults.join(u'\n').toStdString();
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_TRUE(used[i]) << "allowlist entry no longer exempts anything; remove it: " << allowlist[i].file << ": "
                             << allowlist[i].fragment;
}

class SqlBindingTest : public TavTest {
protected:
    // The SQL texts of the programs' sources.
    static QList<SqlText> programSql()
    {
        return extractTree(sourceDir(), {QStringLiteral("common"), QStringLiteral("app"), QStringLiteral("config"),
                                         QStringLiteral("dbutility")});
    }
};

TEST_F(SqlBindingTest, NoRuntimeValueIsPastedIntoSql)
{
    expectTreeClean(programSql(), kBindingAllowlist, unexemptedPastes,
                    "values pasted into SQL text (bind them with ?, or list a whitelisted identifier in the "
                    "allowlist with its source)");
}

// How the reader sees C++ source: the SQL text and its runtime parts.
TEST_F(SqlBindingTest, ReaderFindsPastedValues)
{
    struct Case {
        const char *source;
        const char *sql;    // the text as read
        QStringList pasted; // its runtime parts
    };
    const Case cases[] = {
            {R"cpp(db.scalar(QStringLiteral("SELECT Name FROM Debtors WHERE Code = '%1'").arg(code));)cpp",
             "SELECT Name FROM Debtors WHERE Code = '{code}'",
             {"code"}},
            {R"cpp(QString s = "SELECT * FROM Debtors WHERE Name = '" + ui->name->text() + "'";)cpp",
             "SELECT * FROM Debtors WHERE Name = '{ui->name->text()}'",
             {"ui->name->text()"}},
            {R"cpp(run(QString("DELETE FROM DrsTrans WHERE ID = %1 AND Period = %2").arg(id).arg(period));)cpp",
             "DELETE FROM DrsTrans WHERE ID = {id} AND Period = {period}",
             {"id", "period"}},
            {R"cpp(run(QStringLiteral("SELECT * FROM t LIMIT %1, %2").arg(QString::number(n), offset));)cpp",
             "SELECT * FROM t LIMIT {QString::number(n)}, {offset}",
             {"QString::number(n)", "offset"}},
            {R"cpp(QString sql = QStringLiteral("SELECT * FROM t WHERE a = ?");
               if (b) sql += QStringLiteral(" AND b = '") + value + QLatin1Char('\'');)cpp",
             "SELECT * FROM t WHERE a = ? AND b = '{value}'",
             {"value"}},
            {R"cpp(auto q = QLatin1String("UPDATE t SET ") + column + QLatin1String(" = ? WHERE ID = ?");)cpp",
             "UPDATE t SET {column} = ? WHERE ID = ?",
             {"column"}},
            {R"cpp(const QString kFind = QStringLiteral("SELECT * FROM t WHERE a = %1");
               Statement st(db, kFind.arg(a));)cpp",
             "SELECT * FROM t WHERE a = {a}",
             {"a"}},
            {R"cpp(QString sql = QStringLiteral("SELECT * FROM t WHERE a = ?");
               sql.append(QStringLiteral(" AND b = ") + b);)cpp",
             "SELECT * FROM t WHERE a = ? AND b = {b}",
             {"b"}},
            {R"cpp(const QString q = QStringLiteral("DELETE FROM t WHERE a = ") % QString::number(a) % u" AND b = ?"_s;)cpp",
             "DELETE FROM t WHERE a = {QString::number(a)} AND b = ?",
             {"QString::number(a)"}},
            // fixed text only
            {R"cpp(db.execute(QStringLiteral("SELECT a "
                                          "FROM b WHERE c = ?"), {c});)cpp",
             "SELECT a FROM b WHERE c = ?",
             {}},
            {R"cpp(Statement st(db, R"(SELECT "x" FROM t WHERE y = ?)");)cpp", R"(SELECT "x" FROM t WHERE y = ?)", {}},
            {R"cpp(db.execute(QStringLiteral("INSERT INTO t (") + QStringLiteral("a, b") + QLatin1Char(')')
                          + QStringLiteral(" VALUES (?, ?)"));)cpp",
             "INSERT INTO t (a, b) VALUES (?, ?)",
             {}},
            {R"cpp(db.scalar(QStringLiteral("SELECT %1 FROM t").arg(QStringLiteral("Code")));)cpp",
             "SELECT Code FROM t",
             {}},
            {R"cpp(QString sql = QStringLiteral("SELECT a FROM t WHERE b = ?");
               run(sql);
               QString sql;   // another function's variable of the same name
               sql += caption;)cpp",
             "SELECT a FROM t WHERE b = ?",
             {}},
            {R"cpp(static const char kSql[] = u8"DELETE FROM t WHERE a = ?1 AND b = :b";)cpp",
             "DELETE FROM t WHERE a = ?1 AND b = :b",
             {}},
    };
    for (const Case &c : cases) {
        const QList<SqlText> found = extractSql(QString::fromUtf8(c.source));
        ASSERT_EQ(found.size(), 1) << c.source;
        EXPECT_EQ(found[0].sql.simplified(), QString::fromUtf8(c.sql)) << c.source;
        EXPECT_EQ(found[0].pasted, c.pasted) << c.source;
    }
}

TEST_F(SqlBindingTest, MessagesAndCommentsAreNotSql)
{
    const QString source = QStringLiteral("// db.execute(\"DELETE FROM Debtors WHERE Code = '\" + code + \"'\");\n"
                                          "/* QStringLiteral(\"UPDATE t SET a = %1\").arg(x) */\n"
                                          "Msg::show(QStringLiteral(\"Select a company first, then %1.\").arg(name));\n"
                                          "label->setText(tr(\"Update the price list\") + suffix);\n"
                                          "const QChar quote = '\"'; const int big = 1'000'000;\n");
    EXPECT_TRUE(extractSql(source).isEmpty());
}

// The guards' shared reader of code: comments, literals and preprocessor lines
// blanked in place, a literal's quotes kept, whatever a literal holds.
TEST_F(SqlBindingTest, CodeOnlyLeavesTheCodeInPlace)
{
    const std::pair<const char *, const char *> cases[] = {
            {"u = \"http://host\"; emit gone(); }", "u = \"           \"; emit gone(); }"},
            {"a = \"/* x\"; b(); // c", "a = \"    \"; b();     "},
            {"f(u8R\"x(a\")b)x\", 'c', L'\"', 1'000);", "f(u8R\"        \", ' ', L' ', 1'000);"},
            {"#define A \\\n  B\nint x; /* a\nb */ y;", "           \n   \nint x;     \n     y;"},
            {"  #include \"x.h\"\nz = a / b;", "                \nz = a / b;"},
    };
    for (const auto &[text, code] : cases) EXPECT_EQ(codeOnly(QString::fromUtf8(text)), QString::fromUtf8(code)) << text;
}

// A pasted value added to the program's sources fails the guard, even in a
// file with allowlist entries; the bound form passes.
TEST_F(SqlBindingTest, NewPastedValueFailsTheGuard)
{
    const QString pasted = QStringLiteral(
            "Recordset rs(db, QStringLiteral(\"SELECT * FROM Debtors WHERE CompanyCode = ? AND Code = '%1'\")\n"
            "                     .arg(m_code->text()), RecordsetType::Snapshot, {company});\n");
    for (const char *file : {"app/Debtors.cpp", "app/shell/forms/Sessions.cpp", "common/db/recordset.cpp"}) {
        const QStringList faults = unexemptedPastes(extractSql(pasted, QString::fromLatin1(file)));
        ASSERT_EQ(faults.size(), 1) << file;
        EXPECT_TRUE(faults[0].endsWith(QStringLiteral("pasted: m_code->text()"))) << faults[0].toStdString();
    }
    const QString concatenated = QStringLiteral("db.execute(QStringLiteral(\"DELETE FROM Debtors WHERE CompanyCode = ? "
                                                "AND Code = \") + code, {company});\n");
    EXPECT_EQ(unexemptedPastes(extractSql(concatenated, QStringLiteral("app/Debtors.cpp"))).size(), 1);

    const QString bound = QStringLiteral(
            "Recordset rs(db, QStringLiteral(\"SELECT * FROM Debtors WHERE CompanyCode = ? AND Code = ?\"),\n"
            "             RecordsetType::Snapshot, {company, m_code->text()});\n");
    EXPECT_TRUE(unexemptedPastes(extractSql(bound, QStringLiteral("app/Debtors.cpp"))).isEmpty());

    // An allowlisted identifier does not carry a second, unlisted part with it.
    const QString extra = QStringLiteral("QString sql = QStringLiteral(\"SELECT DISTINCT DocKey FROM \") + table + "
                                         "QStringLiteral(\" WHERE DocKey = '\")"
                                         " + key + QLatin1Char('\\'');\n");
    const QStringList faults = unexemptedPastes(extractSql(extra, QStringLiteral("app/shell/forms/Sessions.cpp")));
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].endsWith(QStringLiteral("pasted: key"))) << faults[0].toStdString();
}

// ---- names quoted by sqlName

// Names pasted into SQL text are quoted by sqlName (db/sql_names.h), the one
// way the tree quotes them: a name holding ']' needs double quotes, and a
// schema and its table are quoted apart ([rpt].[My.Table]). A runtime part
// written between quotes of its own ([{table}], "{column}", `{name}`) is flagged.
const std::vector<Exemption> kQuotingAllowlist;

// The runtime parts quoted by hand that no entry exempts, one line each.
QStringList handQuotedNames(const QList<SqlText> &texts, std::vector<bool> *usedEntries = nullptr)
{
    const auto quotedByHand = [](const SqlText &t, const QString &part) {
        const QString inner = u'{' + part + u'}';
        return t.sql.contains(u'[' + inner + u']') || t.sql.contains(u'"' + inner + u'"') ||
               t.sql.contains(u'`' + inner + u'`');
    };
    return unexempted(texts, kQuotingAllowlist, "quoted by hand", quotedByHand, usedEntries);
}

TEST_F(SqlBindingTest, NamesPastedIntoSqlAreQuotedBySqlName)
{
    expectTreeClean(programSql(), kQuotingAllowlist, handQuotedNames,
                    "names quoted by hand in SQL text (quote them with sqlName)");
}

TEST_F(SqlBindingTest, NameQuotedByHandFailsTheGuard)
{
    struct Case {
        const char *source;
        bool flagged;
    };
    const Case cases[] = {
            {R"cpp(db.execute(QStringLiteral("DELETE FROM [%1] WHERE ID = ?").arg(table), {id});)cpp", true},
            {R"cpp(db.execute(QStringLiteral("DELETE FROM t WHERE ") + QLatin1Char('[') + column + QLatin1Char(']') + QStringLiteral(" = ?"));)cpp",
             true},
            {R"cpp(db.execute(QStringLiteral("UPDATE t SET \"%1\" = ? WHERE ID = ?").arg(column), {v, id});)cpp", true},
            {R"cpp(db.execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(sqlName(table)), {id});)cpp", false},
            {R"cpp(db.execute(QStringLiteral("DELETE FROM [%1] WHERE ID = ?").arg(QStringLiteral("Debtors")));)cpp",
             false},
    };
    for (const Case &c : cases) {
        const QList<SqlText> found = extractSql(QString::fromUtf8(c.source), QStringLiteral("app/Debtors.cpp"));
        ASSERT_EQ(found.size(), 1) << c.source;
        EXPECT_EQ(handQuotedNames(found).size(), c.flagged ? 1 : 0) << c.source;
    }
}

} // namespace
