#include "stock/core/MovementDescriptions.h"

#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"

namespace {

// ?1 the company; ?2 the branch customers and suppliers are looked up at, or
// Null for each row's own branch. The name expressions follow the name
// services: NonBlankText of the name, else the code & " NOT FOUND".
const QString kIssuesSql = QStringLiteral(
        "UPDATE Issues SET [Desc] = n.Name FROM ("
        " SELECT i.ID AS ID, CASE i.IssueType"
        "  WHEN 'W/OFF' THEN 'Write Off'"
        "  WHEN 'IssueToDebtor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = i.CompanyCode AND d.BranchCode = COALESCE(?2, i.BranchCode)"
        "    AND d.Code = i.Destination),"
        "   COALESCE(i.Destination, '') || ' NOT FOUND')"
        "  WHEN 'IssueToCreditor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(c.LedgName, '')) = '' THEN ' ' ELSE TRIM(c.LedgName) END"
        "    FROM Creditors AS c WHERE c.CompanyCode = i.CompanyCode AND c.BranchCode = COALESCE(?2, i.BranchCode)"
        "    AND c.Code = i.Destination),"
        "   COALESCE(i.Destination, '') || ' NOT FOUND')"
        "  WHEN 'IssueToJob' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = i.CompanyCode AND d.BranchCode = COALESCE(?2, i.BranchCode)"
        "    AND d.Code = (SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = i.CompanyCode"
        "     AND j.JobCardNo = i.Destination ORDER BY j.BranchCode LIMIT 1)),"
        "   COALESCE((SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = i.CompanyCode"
        "     AND j.JobCardNo = i.Destination ORDER BY j.BranchCode LIMIT 1), '') || ' NOT FOUND')"
        "  WHEN 'InterBranch' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(b.Branchname, '')) = '' THEN ' ' ELSE TRIM(b.Branchname) END"
        "    FROM [Company Setup] AS b WHERE b.CompanyCode = i.CompanyCode AND b.BranchCode ="
        "     CASE WHEN TRIM(COALESCE(i.Destination, '')) = '' THEN '000'"
        "      WHEN length(TRIM(i.Destination)) < 3 THEN substr('000' || TRIM(i.Destination), -3)"
        "      ELSE TRIM(i.Destination) END),"
        "   CASE WHEN TRIM(COALESCE(i.Destination, '')) = '' THEN '000'"
        "    WHEN length(TRIM(i.Destination)) < 3 THEN substr('000' || TRIM(i.Destination), -3)"
        "    ELSE TRIM(i.Destination) END || ' NOT FOUND')"
        "  END AS Name"
        " FROM Issues AS i WHERE i.CompanyCode = ?1"
        "  AND i.IssueType IN ('W/OFF', 'IssueToDebtor', 'IssueToCreditor', 'IssueToJob', 'InterBranch')"
        ") AS n WHERE Issues.CompanyCode = ?1 AND Issues.ID = n.ID AND Issues.[Desc] IS NOT n.Name");

const QString kReceiptsSql = QStringLiteral(
        "UPDATE Receipts SET [Desc] = n.Name FROM ("
        " SELECT r.ID AS ID, CASE r.ReceiptType"
        "  WHEN 'W/OFF' THEN 'Write Off'"
        "  WHEN 'ReceiptDebtor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = r.CompanyCode AND d.BranchCode = COALESCE(?2, r.BranchCode)"
        "    AND d.Code = r.Destination),"
        "   COALESCE(r.Destination, '') || ' NOT FOUND')"
        "  WHEN 'ReceiptCreditor' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(c.LedgName, '')) = '' THEN ' ' ELSE TRIM(c.LedgName) END"
        "    FROM Creditors AS c WHERE c.CompanyCode = r.CompanyCode AND c.BranchCode = COALESCE(?2, r.BranchCode)"
        "    AND c.Code = r.Destination),"
        "   COALESCE(r.Destination, '') || ' NOT FOUND')"
        "  WHEN 'ReceiptJob' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(d.LedgName, '')) = '' THEN ' ' ELSE TRIM(d.LedgName) END"
        "    FROM Debtors AS d WHERE d.CompanyCode = r.CompanyCode AND d.BranchCode = COALESCE(?2, r.BranchCode)"
        "    AND d.Code = (SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = r.CompanyCode"
        "     AND j.JobCardNo = r.Destination ORDER BY j.BranchCode LIMIT 1)),"
        "   COALESCE((SELECT j.CustCode FROM JobCards AS j WHERE j.CompanyCode = r.CompanyCode"
        "     AND j.JobCardNo = r.Destination ORDER BY j.BranchCode LIMIT 1), '') || ' NOT FOUND')"
        "  WHEN 'InterBranch' THEN COALESCE("
        "   (SELECT CASE WHEN TRIM(COALESCE(b.Branchname, '')) = '' THEN ' ' ELSE TRIM(b.Branchname) END"
        "    FROM [Company Setup] AS b WHERE b.CompanyCode = r.CompanyCode AND b.BranchCode ="
        "     CASE WHEN TRIM(COALESCE(r.Destination, '')) = '' THEN '000'"
        "      WHEN length(TRIM(r.Destination)) < 3 THEN substr('000' || TRIM(r.Destination), -3)"
        "      ELSE TRIM(r.Destination) END),"
        "   CASE WHEN TRIM(COALESCE(r.Destination, '')) = '' THEN '000'"
        "    WHEN length(TRIM(r.Destination)) < 3 THEN substr('000' || TRIM(r.Destination), -3)"
        "    ELSE TRIM(r.Destination) END || ' NOT FOUND')"
        "  END AS Name"
        " FROM Receipts AS r WHERE r.CompanyCode = ?1"
        "  AND r.ReceiptType IN ('W/OFF', 'ReceiptDebtor', 'ReceiptCreditor', 'ReceiptJob', 'InterBranch')"
        ") AS n WHERE Receipts.CompanyCode = ?1 AND Receipts.ID = n.ID AND Receipts.[Desc] IS NOT n.Name");

// The branch customers and suppliers are looked up at: Null (each row's own
// branch) while the main-branch row's StrictBranchControl is set, else the
// main branch, as the name services do.
Variant lookupBranch(Database &db, const QString &company)
{
    const Variant strict =
            db.scalar(QStringLiteral("SELECT StrictBranchControl FROM [Company Setup] WHERE CompanyCode = ? AND "
                                     "BranchCode = ?"),
                      {company, MainBranchCode});
    if (!strict.isNull() && strict.toBool()) return Variant::null();
    return Variant(MainBranchCode);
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
        result.issuesChanged = fillTable(db, kIssuesSql, company, branch);
        result.receiptsChanged = fillTable(db, kReceiptsSql, company, branch);
        result.completed = true;
    } catch (const TavError &e) {
        result.failure = StockMessages::updateNotCompleted(e.description());
    }
    return result;
}
