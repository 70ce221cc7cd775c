-- Template 8 to 9: purchase-order lines get an ID counter as their last column, the
-- identity of a line (edit locks, back orders, the purchase journal), and an order's
-- notes are found by company and order number whatever branch they were saved under.
--
-- SQLite adds no key column to a table in place, so PurchaseOrders is rebuilt: each
-- line keeps its row number as its ID, so whatever already named a line by its row
-- (an edit lock, a serial capture of the line) still names the same line.
ALTER TABLE [PurchaseOrders] RENAME TO [PurchaseOrders_v8];
CREATE TABLE [PurchaseOrders] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [StockCode] TEXT(15),
  [Description] TEXT(50),
  [OrderNo] TEXT(20),
  [IndentNo] TEXT(20),
  [Supplier] TEXT(10),
  [SupplierBranchCode] TEXT(3),
  [SupCode] TEXT(30),
  [JobOrBatchNo] TEXT(20),
  [Notes] TEXT(100),
  [QtyToOrder] DOUBLE NOT NULL DEFAULT 0,
  [QtyReceived] DOUBLE NOT NULL DEFAULT 0,
  [BalOwing] DOUBLE NOT NULL DEFAULT 0,
  [OrdPrice] DOUBLE NOT NULL DEFAULT 0,
  [ExpTotC] CURRENCY NOT NULL DEFAULT 0,
  [ForeignPri] CURRENCY NOT NULL DEFAULT 0,
  [SurchDisc] DOUBLE NOT NULL DEFAULT 0,
  [ForeignFob] CURRENCY NOT NULL DEFAULT 0,
  [ForeignTot] CURRENCY NOT NULL DEFAULT 0,
  [ForeignFactor] DOUBLE NOT NULL DEFAULT 0,
  [LocalFOB] DOUBLE NOT NULL DEFAULT 0,
  [DutyRate] DOUBLE NOT NULL DEFAULT 0,
  [DutyVal] DOUBLE NOT NULL DEFAULT 0,
  [CostVal] DOUBLE NOT NULL DEFAULT 0,
  [LandedCost] DOUBLE NOT NULL DEFAULT 0,
  [UnitLC] DOUBLE NOT NULL DEFAULT 0,
  [OrderDate] DATETIME,
  [OrderPeriod] SMALLINT NOT NULL DEFAULT 0,
  [ExpectedDt] DATETIME,
  [DeliveryPeriod] SMALLINT NOT NULL DEFAULT 0,
  [ReceivedDate] DATETIME,
  [OrderPlaced] BOOLEAN NOT NULL DEFAULT 0,
  [Received] BOOLEAN NOT NULL DEFAULT 0,
  [IsABackOrder] BOOLEAN NOT NULL DEFAULT 0,
  [BilledToJob] BOOLEAN NOT NULL DEFAULT 0,
  [SupplierUpdated] BOOLEAN NOT NULL DEFAULT 0,
  [QtyInStock] DOUBLE NOT NULL DEFAULT 0,
  [Level] DOUBLE NOT NULL DEFAULT 0,
  [NewLevel] DOUBLE NOT NULL DEFAULT 0,
  [Qty6Mnths] DOUBLE NOT NULL DEFAULT 0,
  [Qty12Mnths] DOUBLE NOT NULL DEFAULT 0,
  [QtyGT6Mnth] DOUBLE NOT NULL DEFAULT 0,
  [QtyLT6Mnth] DOUBLE NOT NULL DEFAULT 0,
  [QtyOnOrder] DOUBLE NOT NULL DEFAULT 0,
  [CusOrder] DOUBLE NOT NULL DEFAULT 0,
  [ManufOrd] DOUBLE NOT NULL DEFAULT 0,
  [ID] COUNTER PRIMARY KEY
);
INSERT INTO [PurchaseOrders] (
  [CompanyCode], [BranchCode], [StockCode], [Description], [OrderNo], [IndentNo], [Supplier],
  [SupplierBranchCode], [SupCode], [JobOrBatchNo], [Notes], [QtyToOrder], [QtyReceived],
  [BalOwing], [OrdPrice], [ExpTotC], [ForeignPri], [SurchDisc], [ForeignFob], [ForeignTot],
  [ForeignFactor], [LocalFOB], [DutyRate], [DutyVal], [CostVal], [LandedCost], [UnitLC],
  [OrderDate], [OrderPeriod], [ExpectedDt], [DeliveryPeriod], [ReceivedDate], [OrderPlaced],
  [Received], [IsABackOrder], [BilledToJob], [SupplierUpdated], [QtyInStock], [Level], [NewLevel],
  [Qty6Mnths], [Qty12Mnths], [QtyGT6Mnth], [QtyLT6Mnth], [QtyOnOrder], [CusOrder], [ManufOrd],
  [ID])
SELECT
  [CompanyCode], [BranchCode], [StockCode], [Description], [OrderNo], [IndentNo], [Supplier],
  [SupplierBranchCode], [SupCode], [JobOrBatchNo], [Notes], [QtyToOrder], [QtyReceived],
  [BalOwing], [OrdPrice], [ExpTotC], [ForeignPri], [SurchDisc], [ForeignFob], [ForeignTot],
  [ForeignFactor], [LocalFOB], [DutyRate], [DutyVal], [CostVal], [LandedCost], [UnitLC],
  [OrderDate], [OrderPeriod], [ExpectedDt], [DeliveryPeriod], [ReceivedDate], [OrderPlaced],
  [Received], [IsABackOrder], [BilledToJob], [SupplierUpdated], [QtyInStock], [Level], [NewLevel],
  [Qty6Mnths], [Qty12Mnths], [QtyGT6Mnth], [QtyLT6Mnth], [QtyOnOrder], [CusOrder], [ManufOrd],
  rowid
FROM [PurchaseOrders_v8] ORDER BY rowid;
DROP TABLE [PurchaseOrders_v8];
CREATE INDEX [PurchaseOrders_Order] ON [PurchaseOrders] ([BranchCode], [OrderNo]);
CREATE INDEX [PurchaseOrders_Indent] ON [PurchaseOrders] ([IndentNo]);
CREATE INDEX [PurchaseOrders_Supplier] ON [PurchaseOrders] ([Supplier]);
CREATE INDEX [PurchaseOrders_Stock] ON [PurchaseOrders] ([CompanyCode], [BranchCode], [StockCode]);
CREATE INDEX [PurchaseOrders_Job] ON [PurchaseOrders] ([JobOrBatchNo]);

-- Notes saved under different branches of one order (a file may hold several rows of
-- one order): they become the order's one row, the first saved, holding every distinct
-- text of them in the order they were saved, one after another on new lines, so no
-- note is lost. Rows without text add nothing.
UPDATE [PurchaseOrdersDetails] SET [OrderNotes] = (
  SELECT group_concat(n, char(13, 10)) FROM (
    SELECT d.[OrderNotes] AS n FROM [PurchaseOrdersDetails] d
    WHERE d.[CompanyCode] = [PurchaseOrdersDetails].[CompanyCode] AND d.[OrderNo] = [PurchaseOrdersDetails].[OrderNo]
      AND ifnull(d.[OrderNotes], '') <> ''
    GROUP BY d.[OrderNotes] ORDER BY min(d.rowid)))
WHERE rowid IN (SELECT min(rowid) FROM [PurchaseOrdersDetails] GROUP BY [CompanyCode], [OrderNo] HAVING count(*) > 1);
DELETE FROM [PurchaseOrdersDetails]
WHERE rowid NOT IN (SELECT min(rowid) FROM [PurchaseOrdersDetails] GROUP BY [CompanyCode], [OrderNo]);
DROP INDEX [PurchaseOrdersDetails_Order];
CREATE UNIQUE INDEX [PurchaseOrdersDetails_Order] ON [PurchaseOrdersDetails] ([CompanyCode], [OrderNo]);
