-- Bills of materials and work in progress.

-- One row per finished good and raw material. The editor shows the columns by
-- position (0 to 14), so the order is binding. CostValue, ForeignPrice and
-- CostAddValue are unit costs; CostAddTotal and TotalCost are line totals.
CREATE TABLE [BillOfMaterials] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [FinishedGoods] TEXT(15) NONEMPTY,
  [Description] TEXT(50),
  [MaterialCode] TEXT(15),
  [MaterialDescription] TEXT(50),
  [QuantityProduced] DOUBLE NOT NULL DEFAULT 0,
  [QuantityRequired] DOUBLE NOT NULL DEFAULT 0,
  [CostValue] DOUBLE NOT NULL DEFAULT 0,
  [ForeignPrice] DOUBLE NOT NULL DEFAULT 0,
  [CostAddValue] DOUBLE NOT NULL DEFAULT 0,
  [CostAddPerc] DOUBLE NOT NULL DEFAULT 0,
  [CostAddTotal] CURRENCY NOT NULL DEFAULT 0,
  [TotalCost] CURRENCY NOT NULL DEFAULT 0
);
CREATE INDEX [BillOfMaterials_FinishedGoods] ON [BillOfMaterials] ([FinishedGoods], [MaterialCode]);
CREATE INDEX [BillOfMaterials_MaterialCode] ON [BillOfMaterials] ([MaterialCode]);

-- Open work tickets: one row per raw material per issuing run. The leading key is
-- numbered by the database; no statement names it.
CREATE TABLE [WorkInProgress] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [FinishedGood] TEXT(15),
  [RawMaterial] TEXT(15),
  [IssueNo] TEXT(20),
  [JobNo] TEXT(20) NONEMPTY,
  [QuantityIssued] DOUBLE NOT NULL DEFAULT 0,
  [FinishedGoodsRequired] DOUBLE NOT NULL DEFAULT 0,
  [OriginalCost] CURRENCY NOT NULL DEFAULT 0,
  [ActualCost] CURRENCY NOT NULL DEFAULT 0,
  [DateOfIssue] DATETIME,
  [DateOfReceipt] DATETIME,
  [AuditTrail] LONG NOT NULL DEFAULT 0
);
CREATE INDEX [WorkInProgress_JobNo] ON [WorkInProgress] ([JobNo], [FinishedGood]);

-- Production history: the rows of received tickets, copied from WorkInProgress.
CREATE TABLE [WorkInProgressControl] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [FinishedGood] TEXT(15),
  [RawMaterial] TEXT(15),
  [IssueNo] TEXT(20),
  [JobNo] TEXT(20) NONEMPTY,
  [QuantityIssued] DOUBLE NOT NULL DEFAULT 0,
  [FinishedGoodsRequired] DOUBLE NOT NULL DEFAULT 0,
  [OriginalCost] CURRENCY NOT NULL DEFAULT 0,
  [ActualCost] CURRENCY NOT NULL DEFAULT 0,
  [DateOfIssue] DATETIME,
  [DateOfReceipt] DATETIME,
  [AuditTrail] LONG NOT NULL DEFAULT 0
);
CREATE INDEX [WorkInProgressControl_JobNo] ON [WorkInProgressControl] ([JobNo], [FinishedGood]);
