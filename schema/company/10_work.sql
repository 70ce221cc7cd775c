-- Per-user work tables of the company database. Rows carry the user (User) and,
-- where they belong to one open document, the document's key (DocKey: form kind
-- plus instance id) so that two documents of one user never mix their rows and
-- rows left by a dead session can be cleared at login. Rows meant to outlive a
-- session keep DocKey Null (the "AutoPay" supplier payment batch); ReceiptsBatch,
-- whose batches outlive the session by design, has no DocKey.

-- Allocation rows: copies of DrsTrans rows plus the source ID, the user and the
-- kind of allocation (BatchNo: CashBook, Journal, CustCredit, CustAdjust). The
-- copy carries no Time: its fields are those the allocation's insert lists.
CREATE TABLE [DrsTrans Tmp] (
  [DrsTransID] LONG NOT NULL DEFAULT 0,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Date] DATETIME,
  [Transaction] TEXT(50),
  [Type] TEXT(2),
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [ForexAmount] CURRENCY NOT NULL DEFAULT 0,
  [Rep] TEXT(50),
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [User] TEXT(20),
  [Desc] TEXT(255),
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [AgeCurr] CURRENCY NOT NULL DEFAULT 0,
  [Age30Days] CURRENCY NOT NULL DEFAULT 0,
  [Age60Days] CURRENCY NOT NULL DEFAULT 0,
  [Age90Days] CURRENCY NOT NULL DEFAULT 0,
  [Age120Days] CURRENCY NOT NULL DEFAULT 0,
  [Paid] CURRENCY NOT NULL DEFAULT 0,
  [Allocate] CURRENCY NOT NULL DEFAULT 0,
  [PeriodCleared] SMALLINT NOT NULL DEFAULT 100,
  [BatchNo] TEXT(15),
  [DocKey] TEXT(100)
);
CREATE INDEX [DrsTransTmp_Batch] ON [DrsTrans Tmp] ([User], [BatchNo], [Code]);
CREATE INDEX [DrsTransTmp_DocKey] ON [DrsTrans Tmp] ([DocKey]);

-- Supplier allocation rows (BatchNo: CashBook, Journal, SuppCredit, CrsNonStock,
-- SuppAdjust) and the supplier payment batch (BatchNo "AutoPay", with Time and
-- SuppAmount, and the amount to pay in Allocate).
CREATE TABLE [CrsTrans Tmp] (
  [CrsTransID] LONG NOT NULL DEFAULT 0,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Date] DATETIME,
  [Transaction] TEXT(50),
  [Type] TEXT(2),
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [ForexAmount] CURRENCY NOT NULL DEFAULT 0,
  [Rep] TEXT(50),
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [User] TEXT(20),
  [Desc] TEXT(255),
  [Time] DATETIME,
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [AgeCurr] CURRENCY NOT NULL DEFAULT 0,
  [Age30Days] CURRENCY NOT NULL DEFAULT 0,
  [Age60Days] CURRENCY NOT NULL DEFAULT 0,
  [Age90Days] CURRENCY NOT NULL DEFAULT 0,
  [Age120Days] CURRENCY NOT NULL DEFAULT 0,
  [PeriodCleared] SMALLINT NOT NULL DEFAULT 100,
  [SuppAmount] CURRENCY NOT NULL DEFAULT 0,
  [Paid] CURRENCY NOT NULL DEFAULT 0,
  [Allocate] CURRENCY NOT NULL DEFAULT 0,
  [BatchNo] TEXT(15),
  [DocKey] TEXT(100)
);
CREATE INDEX [CrsTransTmp_Batch] ON [CrsTrans Tmp] ([User], [BatchNo], [Code]);
CREATE INDEX [CrsTransTmp_Code] ON [CrsTrans Tmp] ([BatchNo], [Code]);
CREATE INDEX [CrsTransTmp_DocKey] ON [CrsTrans Tmp] ([DocKey]);

-- Pending cost-ledger allocations of a document line (User + LineItem; several
-- rows share a key).
CREATE TABLE [CostLedgerTransTmp] (
  [BranchCode] TEXT(3) NONEMPTY,
  [LedgCode] TEXT(10),
  [CostLedgCode] TEXT(10),
  [CostCentre] TEXT(50),
  [CostLedgCategoryCode] TEXT(10),
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [User] TEXT(20),
  [LineItem] SMALLINT NOT NULL DEFAULT 0,
  [DocKey] TEXT(100)
);
CREATE INDEX [CostLedgerTransTmp_Line] ON [CostLedgerTransTmp] ([User], [LineItem]);
CREATE INDEX [CostLedgerTransTmp_DocKey] ON [CostLedgerTransTmp] ([DocKey]);

-- Prepared movement lines (batch key Reference + BranchCode + User). The field
-- order is the order of the movement grid's columns 0-17. Rows outlive the
-- posting until the same batch is prepared again.
CREATE TABLE [ReceiptsBatch] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Destination] TEXT(20),
  [SalesAccount] TEXT(10),
  [StockCode] TEXT(15) NONEMPTY,
  [QtyReceived] DOUBLE NOT NULL DEFAULT 0,
  [Reference] TEXT(50),
  [Desc] TEXT(255),
  [Date] DATETIME,
  [NewSellPrice] CURRENCY NOT NULL DEFAULT 0,
  [TotalSell] CURRENCY NOT NULL DEFAULT 0,
  [Cost] DOUBLE NOT NULL DEFAULT 0,
  [TotalCost] CURRENCY NOT NULL DEFAULT 0,
  [RSL] TEXT(10),
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [DocType] TEXT(2),
  [User] TEXT(20)
);
CREATE INDEX [ReceiptsBatch_Batch] ON [ReceiptsBatch] ([Reference], [BranchCode], [User], [StockCode]);

-- Serial numbers captured for a document line before it is posted, one row per
-- unit, under the document's reference. The seventh field is read by nothing.
CREATE TABLE [SerialNumberCapture] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [StockCode] TEXT(15) NONEMPTY,
  [Reference] TEXT(50),
  [SerialNumber] TEXT(50),
  [WarrantyDurationMonths] SMALLINT NOT NULL DEFAULT 0,
  [ID] COUNTER PRIMARY KEY,
  [DocKey] TEXT(100)
);
CREATE INDEX [SerialNumberCapture_Line] ON [SerialNumberCapture] ([CompanyCode], [BranchCode], [StockCode], [Reference]);
CREATE INDEX [SerialNumberCapture_Reference] ON [SerialNumberCapture] ([Reference]);
CREATE INDEX [SerialNumberCapture_DocKey] ON [SerialNumberCapture] ([DocKey]);
