#pragma once
// A stock movement as a value: the header of the movement window and its lines.
// One value serves issues (to a customer or other destination, to a supplier,
// to a job card, or the sending side of a transfer between branches) and
// receipts (from a supplier, back from a customer, back from a job card).
// MovementPoster posts it.

#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <vector>

enum class MovementKind { Issue, Receipt };

// The window's mode boxes: none ticked, "Issue To Supplier" / "Receive From
// Customer" (IssueToOther), "Issue To Job" / "Receive From Job" (IssueToJob),
// "Transfer Inter Branch" (InterBranch, issues only).
enum class StockMovementMode { Plain, Other, Job, Transfer };

// One line: the fields of a ReceiptsBatch row, in the grid's column order, and
// a stable id that the line's captured serial numbers are kept under.
struct MovementLine {
    std::int64_t lineId = 0;
    QString branchCode;          // 1
    QString companyCode;         // 2
    QString destination;         // 3
    QString salesAccount;        // 4
    QString stockCode;           // 5
    double quantity = 0;         // 6
    QString reference;           // 7
    QString description;         // 8
    vb::Date date;               // 9
    Currency unitSell;           // 10
    Currency totalSell;          // 11
    double unitCost = 0;         // 12
    Currency totalCost;          // 13
    QString rsl;                 // 14
    int period = 0;              // 15
    std::int64_t auditTrail = 0; // 16: the job card item a return from a job gives back
    QString docType;             // 17
    QString user;                // 18

    bool hasStockCode() const { return !stockCode.trimmed().isEmpty(); }
};

struct MovementHeader {
    QString company;
    QString branch;      // BranchCode: issuing branch, or receiving branch of a receipt
    QString reference;   // as the window shows it (a proposal when numbering is on)
    vb::Date date;       // IssRecDate
    QString destination; // customer, supplier or other destination; a job's customer
    QString toBranch;    // ToBranchCode: the receiving branch of a transfer
    QString jobCard;     // ToBranchName: the job card of a job issue or return
    QString orderNo;     // the supplier's order a job issue was prepared from, or empty
    StockMovementMode mode = StockMovementMode::Plain;
    bool moveSerials = false; // PromptForSerialNumbers
    QString user;
    // The key (reference and branch, with the user) of the batch loaded into
    // the lines; the posting deletes that batch's rows. Empty: none loaded.
    QString batchReference;
    QString batchBranch;
};

struct StockMovement {
    MovementKind kind = MovementKind::Issue;
    // The window's document key: captured serial numbers are kept under it.
    QString docKey;
    MovementHeader header;
    std::vector<MovementLine> lines;

    bool isTransfer() const { return kind == MovementKind::Issue && header.mode == StockMovementMode::Transfer; }
};

// The codes a movement writes.
QString movementDocType(const StockMovement &m); // "IB" for a transfer, else "IS" / "RS"
QString issueTypeOf(StockMovementMode mode);     // IssueToDebtor, IssueToCreditor, IssueToJob, InterBranch
QString receiptTypeOf(StockMovementMode mode);   // ReceiptCreditor, ReceiptDebtor, ReceiptJob, InterBranch

// The reference under which a line's serial numbers are captured (with the
// document key): "L" and the line id.
QString serialCaptureReference(std::int64_t lineId);

// The destination kind of a stock-take write-off row.
inline const QString WriteOffKind = QStringLiteral("W/OFF");
inline const QString WriteOffDocType = QStringLiteral("WO");
