#pragma once
// The preview of what a branch export would send next: the rows of the
// company's branch in one transaction table whose ID is above the last-ID box.
// Customer, supplier and ledger rows are staged into the session's work tables
// rpt.DebtorsJournals, rpt.CreditorsJournals, rpt.LedgTrans (every column of
// the source row, BranchCode as stored) and shown with DrsJourn, CrsJourn,
// LedgerTrail; the cost ledger is read in the company database by LedgerTrail's
// sibling CostLedgerTrail through its selection. The preview sends nothing
// and changes no setting; its job is closed on every path.

#include "setup/core/BranchExport.h"

#include <QString>
#include <cstdint>
#include <memory>

class Database;

// The receiving company's short name in the caption: the base name of the
// branch's receiving path, "Company 000" / "Company 001" without a path.
QString receivingCompanyName(int branch, const QString &receivingPath);

// The caption, window title and layout of a preview.
QString branchExportCaption(ExportTable table, int branch, const QString &receivingPath);
QString branchExportPreviewTitle(ExportTable table, int branch);
QString branchExportLayout(ExportTable table);
// The work table a preview stages ("" for the cost ledger).
QString branchExportWorkTable(ExportTable table);

// Stages the rows into the work table (not the cost ledger); returns the rows staged.
int StageBranchExportRows(Database &db, ExportTable table, int branch, std::int64_t fromId);

// Shows the preview; true when it was shown.
bool PrintBranchExportPreview(const std::shared_ptr<Database> &db, ExportTable table, int branch,
                              const QString &company, std::int64_t fromId, const QString &receivingPath);
