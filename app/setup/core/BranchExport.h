#pragma once
// The branch export: the new transaction rows of one branch and table appended
// to the company database that keeps that branch as its main branch "000".
//
// The receiving file is attached as "dest". In one transaction the table's
// highest ID M is read, the rows of the branch (of every company the file
// holds: the last exported ID is kept once per file and table) with
// from < ID <= M are appended in ID order, the receiving table numbering them
// itself (its own rows keep their IDs), branch "001" rows arriving as "000",
// and M is stored in the settings row; the one COMMIT ends both files'
// writes, so a failure before it leaves neither the rows nor the new ID. A
// commit that fails in one file only (the files commit one by one) is
// settled: the stored ID is put back when the rows did not arrive.
// An export whose clerk chose the box's ID against a stored ID that another
// export has moved since is refused in that transaction, before it sends a
// row, so the rows the other export sent do not arrive twice.
// An export from below the stored last ID is refused likewise: rows already
// sent are never sent again.

#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class Database;

enum class ExportTable { Drs, Crs, Led, CostLed };

struct BranchExportRequest {
    ExportTable table = ExportTable::Drs;
    int branch = 1;          // 1: branch "000"; 2: branch "001"
    QString receivingPath;   // the path box
    std::int64_t fromId = 0; // the last-ID box (rows above it are sent)
    // The last exported ID the clerk chose the box's ID against; when another
    // export has moved it since, this one is refused and sends nothing.
    std::optional<std::int64_t> storedSeen;
};

struct BranchExportResult {
    std::optional<MsgRequest> refusal; // set: nothing was written
    int rowsSent = 0;
    std::int64_t lastId = 0; // the ID stored (and shown in the box)
};

QString exportTableName(ExportTable table);
QString exportBranchCode(int branch);
// The settings field of a branch and table ("Branch1DrsID" ...).
QString exportSettingsField(ExportTable table, int branch);
// The path settings field of a branch ("Branch1Path", "Branch2Path").
QString exportPathField(int branch);

// The last-ID box as the ID above which rows are sent: TextToNumber of its
// text (blank or no number: 0), cut to a whole number; a number beyond the
// range of IDs stands at that range's end (nothing, or everything, is above it).
std::int64_t exportFromId(const QString &boxText);

// The question when the box is above the stored last ID: the rows between
// them would never be sent; Enter answers No. A box below the stored ID gets
// no question: the export refuses it (exportBelowStoredRefusal).
std::optional<MsgRequest> exportFromQuestion(std::int64_t box, std::int64_t stored);
// The refusal of a box below the stored last ID: the rows after it were sent
// already, and the branch's company would hold them twice.
MsgRequest exportBelowStoredRefusal(std::int64_t box, std::int64_t stored);
// The refusal when another export moved the stored last ID after it was read.
MsgRequest exportMovedRefusal(std::int64_t seen, std::int64_t stored);

// Runs one export. beforeCommit runs after the rows are appended and before the
// ID is stored and the transaction commits (the tests inject a failure there).
BranchExportResult exportBranchTransactions(Database &db, const BranchExportRequest &request,
                                            const std::function<void()> &beforeCommit = {});
