-- Transaction files. Many rows per document or journal: no unique index here
-- ever keys a document number. Every row carries its Period (1..12 current
-- year, <= 0 earlier years); PeriodCleared/PeriodReconciled 100 = still open.

-- Customer transactions (+ = debit). Paid has the opposite sign to Amount.
CREATE TABLE [DrsTrans] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Date] DATETIME,
  [Transaction] TEXT(50),
  [Type] TEXT(5),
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
  [Paid] CURRENCY NOT NULL DEFAULT 0,
  [Allocate] CURRENCY NOT NULL DEFAULT 0
);
CREATE INDEX [DrsTrans_Account] ON [DrsTrans] ([CompanyCode], [BranchCode], [Code], [Date]);
-- Every value an account's per-period counts and sums read (its enquiry's summary): no table row is read.
CREATE INDEX [DrsTrans_AccountPeriod] ON [DrsTrans] ([CompanyCode], [BranchCode], [Code], [Period], [Amount]);
CREATE INDEX [DrsTrans_Period] ON [DrsTrans] ([Period]);
CREATE INDEX [DrsTrans_Transaction] ON [DrsTrans] ([Transaction]);

-- Supplier transactions (owed = negative).
CREATE TABLE [CrsTrans] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Date] DATETIME,
  [Transaction] TEXT(50),
  [Type] TEXT(5),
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
  [Clear] BOOLEAN NOT NULL DEFAULT 0,
  [Allocate] CURRENCY NOT NULL DEFAULT 0,
  [PeriodReconciled] SMALLINT NOT NULL DEFAULT 100
);
CREATE INDEX [CrsTrans_Account] ON [CrsTrans] ([CompanyCode], [BranchCode], [Code], [Date]);
-- Every value an account's per-period counts and sums read (its enquiry's summary): no table row is read.
CREATE INDEX [CrsTrans_AccountPeriod] ON [CrsTrans] ([CompanyCode], [BranchCode], [Code], [Period], [Amount]);
CREATE INDEX [CrsTrans_Period] ON [CrsTrans] ([Period]);
CREATE INDEX [CrsTrans_Transaction] ON [CrsTrans] ([Transaction]);

-- Ledger transactions (+ debit, - credit).
CREATE TABLE [LedTrans] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Date] DATETIME,
  [Transaction] TEXT(50),
  [Type] TEXT(5),
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [User] TEXT(20),
  [Desc] TEXT(255),
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [Time] DATETIME
);
CREATE INDEX [LedTrans_Account] ON [LedTrans] ([CompanyCode], [BranchCode], [Code], [Date]);
-- Every value an account's per-period counts and sums read (its enquiry's summary): no table row is read.
CREATE INDEX [LedTrans_AccountPeriod] ON [LedTrans] ([CompanyCode], [BranchCode], [Code], [Period], [Amount]);
CREATE INDEX [LedTrans_Period] ON [LedTrans] ([Period]);
CREATE INDEX [LedTrans_Transaction] ON [LedTrans] ([Transaction]);

-- Bank account movements. Read with SELECT * and addressed by position: keep the order.
-- A new row reads as not reconciled: Cleared 0, PeriodCleared 100, BankAmount 0, Difference = Amount.
CREATE TABLE [CashBookTrans] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Date] DATETIME,
  [Transaction] TEXT(50),
  [TransType] TEXT(5),
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [BankAmount] CURRENCY NOT NULL DEFAULT 0,
  [Difference] CURRENCY NOT NULL DEFAULT 0,
  [User] TEXT(20),
  [Desc] TEXT(255),
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [Cleared] BOOLEAN NOT NULL DEFAULT 0,
  [AccType] TEXT(10),
  [PeriodCleared] SMALLINT NOT NULL DEFAULT 100,
  [AuditTrail] LONG NOT NULL DEFAULT 0
);
CREATE INDEX [CashBookTrans_Account] ON [CashBookTrans] ([CompanyCode], [BranchCode], [Code], [Date]);
CREATE INDEX [CashBookTrans_Period] ON [CashBookTrans] ([Period]);
-- Difference is the part of Amount not yet seen on a statement; a row that arrives
-- with nothing seen yet (BankAmount and Difference 0) starts with Difference = Amount.
CREATE TRIGGER [CashBookTrans_NewDifference] AFTER INSERT ON [CashBookTrans]
WHEN NEW.[Difference] = 0 AND NEW.[BankAmount] = 0 AND NEW.[Amount] <> 0
BEGIN
  UPDATE [CashBookTrans] SET [Difference] = NEW.[Amount] WHERE [ID] = NEW.[ID];
END;

-- Stock issues (QtyIssued negative on credit notes).
CREATE TABLE [Issues] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [StockCode] TEXT(15) NONEMPTY,
  [Destination] TEXT(20),
  [SalesAccount] TEXT(10),
  [QtyIssued] DOUBLE NOT NULL DEFAULT 0,
  [Reference] TEXT(50),
  [Date] DATETIME,
  [UnitCost] DOUBLE NOT NULL DEFAULT 0,
  [Cost] CURRENCY NOT NULL DEFAULT 0,
  [UnitSell] CURRENCY NOT NULL DEFAULT 0,
  [Proceeds] CURRENCY NOT NULL DEFAULT 0,
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [DocType] TEXT(5),
  [IssueType] TEXT(20),
  [Desc] TEXT(255)
);
CREATE INDEX [Issues_Stock] ON [Issues] ([CompanyCode], [BranchCode], [StockCode], [Date]);
CREATE INDEX [Issues_Destination] ON [Issues] ([Destination]);
CREATE INDEX [Issues_Reference] ON [Issues] ([Reference]);
CREATE INDEX [Issues_Period] ON [Issues] ([Period]);

-- Stock receipts. Cost is the unit cost. On supplier and purchase-order receipts
-- SalesAccount holds the item's PURCHASE account; Destination holds the supplier.
CREATE TABLE [Receipts] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [StockCode] TEXT(15) NONEMPTY,
  [Destination] TEXT(20),
  [SalesAccount] TEXT(10),
  [QtyReceived] DOUBLE NOT NULL DEFAULT 0,
  [Reference] TEXT(50),
  [Date] DATETIME,
  [Cost] DOUBLE NOT NULL DEFAULT 0,
  [TotalCost] CURRENCY NOT NULL DEFAULT 0,
  [NewSellPrice] CURRENCY NOT NULL DEFAULT 0,
  [TotalSell] CURRENCY NOT NULL DEFAULT 0,
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [DocType] TEXT(5),
  [ReceiptType] TEXT(20),
  [Desc] TEXT(255)
);
CREATE INDEX [Receipts_Stock] ON [Receipts] ([CompanyCode], [BranchCode], [StockCode], [Date]);
CREATE INDEX [Receipts_Destination] ON [Receipts] ([Destination]);
CREATE INDEX [Receipts_Reference] ON [Receipts] ([Reference]);
CREATE INDEX [Receipts_Period] ON [Receipts] ([Period]);

-- Cost ledger transactions (no company column).
CREATE TABLE [CostLedgerTrans] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [LedgCode] TEXT(10),
  [CostLedgCode] TEXT(10),
  [CostLedgCategoryCode] TEXT(10),
  [TransactionDate] DATETIME,
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [TransactionRef] TEXT(50),
  [Type] TEXT(5),
  [User] TEXT(20),
  [Description] TEXT(255),
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [CostCentre] TEXT(50)
);
CREATE INDEX [CostLedgerTrans_Account] ON [CostLedgerTrans] ([BranchCode], [CostLedgCode], [CostLedgCategoryCode]);
CREATE INDEX [CostLedgerTrans_Period] ON [CostLedgerTrans] ([Period]);

-- Movements of serial-numbered units, in the column order of the unit's trail grid. Receipts carry Receipt* or an empty
-- DestinationType; readers treat both as "not at a customer".
CREATE TABLE [SerialNumberTransactions] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [SerialNo] TEXT(50) NONEMPTY,
  [StockCode] TEXT(15),
  [Destination] TEXT(20),
  [Date] DATETIME,
  [Reference] TEXT(50),
  [DocType] TEXT(5),
  [SalesAccount] TEXT(10),
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [DestinationType] TEXT(20)
);
CREATE INDEX [SerialNumberTransactions_Serial] ON [SerialNumberTransactions] ([SerialNo], [StockCode], [Date]);
CREATE INDEX [SerialNumberTransactions_Destination] ON [SerialNumberTransactions] ([Destination]);
