#include "stock/core/MovementDescriptions.h"

#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/core/master_lookups.h"

namespace {

// ?1 the company; ?2 the branch customers and suppliers are looked up at, or
// Null for each row's own branch. The name expressions follow the name
// services: NonBlankText of the name, else the code & " NOT FOUND".
const QString kIssuesSql = QStringLiteral(
        "UPDATE Issues SET [Desc] = CASE IssueType"
        "  WHEN 'W/OFF' THEN 'Write Off'"
        "  WHEN 'IssueToDebtor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = Issues.CompanyCode AND d.BranchCode = COALESCE(?2, "
        "Issues.BranchCode)"
        "    AND d.Code = Issues.Destination),"
        "   COALESCE(Issues.Destination, '') || ' NOT FOUND')"
        "  WHEN 'IssueToCreditor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(c.LedgName, '')) = '' THEN ' ' ELSE TRIM(c.LedgName) END"
        "    FROM Creditors AS c WHERE c.CompanyCode = Issues.CompanyCode AND c.BranchCode = COALESCE(?2, "
        "Issues.BranchCode)"
        "    AND c.Code = Issues.Destination),"
        "   COALESCE(Issues.Destination, '') || ' NOT FOUND')"
        "  WHEN 'IssueToJob' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = Issues.CompanyCode AND d.BranchCode = COALESCE(?2, "
        "Issues.BranchCode)"
        "    AND d.Code = (SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = Issues.CompanyCode"
        "     AND j.JobCardNo = Issues.Destination ORDER BY j.BranchCode LIMIT 1)),"
        "   COALESCE((SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = Issues.CompanyCode"
        "     AND j.JobCardNo = Issues.Destination ORDER BY j.BranchCode LIMIT 1), '') || ' NOT FOUND')"
        "  WHEN 'InterBranch' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(b.Branchname, '')) = '' THEN ' ' ELSE TRIM(b.Branchname) END"
        "    FROM [Company Setup] AS b WHERE b.CompanyCode = Issues.CompanyCode AND b.BranchCode ="
        "     CASE WHEN TRIM(COALESCE(Issues.Destination, '')) = '' THEN '000'"
        "      WHEN length(TRIM(Issues.Destination)) < 3 THEN substr('000' || TRIM(Issues.Destination), -3)"
        "      ELSE TRIM(Issues.Destination) END),"
        "   CASE WHEN TRIM(COALESCE(Issues.Destination, '')) = '' THEN '000'"
        "    WHEN length(TRIM(Issues.Destination)) < 3 THEN substr('000' || TRIM(Issues.Destination), -3)"
        "    ELSE TRIM(Issues.Destination) END || ' NOT FOUND')"
        "  END"
        " WHERE CompanyCode = ?1 AND IssueType IN ('W/OFF', 'IssueToDebtor', 'IssueToCreditor', 'IssueToJob', "
        "'InterBranch')");

const QString kReceiptsSql = QStringLiteral(
        "UPDATE Receipts SET [Desc] = CASE ReceiptType"
        "  WHEN 'W/OFF' THEN 'Write Off'"
        "  WHEN 'ReceiptDebtor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = Receipts.CompanyCode AND d.BranchCode = COALESCE(?2, "
        "Receipts.BranchCode)"
        "    AND d.Code = Receipts.Destination),"
        "   COALESCE(Receipts.Destination, '') || ' NOT FOUND')"
        "  WHEN 'ReceiptCreditor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(c.LedgName, '')) = '' THEN ' ' ELSE TRIM(c.LedgName) END"
        "    FROM Creditors AS c WHERE c.CompanyCode = Receipts.CompanyCode AND c.BranchCode = COALESCE(?2, "
        "Receipts.BranchCode)"
        "    AND c.Code = Receipts.Destination),"
        "   COALESCE(Receipts.Destination, '') || ' NOT FOUND')"
        "  WHEN 'ReceiptJob' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = Receipts.CompanyCode AND d.BranchCode = COALESCE(?2, "
        "Receipts.BranchCode)"
        "    AND d.Code = (SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = Receipts.CompanyCode"
        "     AND j.JobCardNo = Receipts.Destination ORDER BY j.BranchCode LIMIT 1)),"
        "   COALESCE((SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = Receipts.CompanyCode"
        "     AND j.JobCardNo = Receipts.Destination ORDER BY j.BranchCode LIMIT 1), '') || ' NOT FOUND')"
        "  WHEN 'InterBranch' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(b.Branchname, '')) = '' THEN ' ' ELSE TRIM(b.Branchname) END"
        "    FROM [Company Setup] AS b WHERE b.CompanyCode = Receipts.CompanyCode AND b.BranchCode ="
        "     CASE WHEN TRIM(COALESCE(Receipts.Destination, '')) = '' THEN '000'"
        "      WHEN length(TRIM(Receipts.Destination)) < 3 THEN substr('000' || TRIM(Receipts.Destination), -3)"
        "      ELSE TRIM(Receipts.Destination) END),"
        "   CASE WHEN TRIM(COALESCE(Receipts.Destination, '')) = '' THEN '000'"
        "    WHEN length(TRIM(Receipts.Destination)) < 3 THEN substr('000' || TRIM(Receipts.Destination), -3)"
        "    ELSE TRIM(Receipts.Destination) END || ' NOT FOUND')"
        "  END"
        " WHERE CompanyCode = ?1 AND ReceiptType IN ('W/OFF', 'ReceiptDebtor', 'ReceiptCreditor', 'ReceiptJob', "
        "'InterBranch')");

// The branch customers and suppliers are looked up at, as the name services
// do: the company's shared one, or Null (each row's own branch) under strict
// branch control.
Variant lookupBranch(Database &db, const QString &company)
{
    const std::optional<QString> shared = SharedLookupBranch(db, company);
    return shared ? Variant(*shared) : Variant::null();
}

int fillTable(Database &db, const QString &sql, const QString &company, const Variant &branch)
{
    Transaction t(db);
    const int changed = db.execute(sql, {company, branch});
    t.commit();
    return changed;
}

} // namespace

DescriptionsResult FillMovementDescriptions(Database &db, const QString &company)
{
    DescriptionsResult result;
    try {
        const Variant branch = lookupBranch(db, company);
        result.issuesWritten = fillTable(db, kIssuesSql, company, branch);
        result.receiptsWritten = fillTable(db, kReceiptsSql, company, branch);
        result.completed = true;
    } catch (const TavError &e) {
        result.failure = StockMessages::updateNotCompleted(e.description());
    }
    return result;
}
