-- Template 10 to 11.
--
-- A sales-order line's Description becomes as wide as an invoice line's (a memo), so an
-- invoice whose back order carries a long line description writes it whole. SQLite widens
-- no column in place, so SalesOrders is rebuilt: each line keeps its row number, by which
-- the windows and the invoice posting name it.
ALTER TABLE [SalesOrders] RENAME TO [SalesOrders_v10];
CREATE TABLE [SalesOrders] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [StockCode] TEXT(15),
  [SummaryInfo] TEXT(50),
  [Description] LONGTEXT,
  [CustomerCode] TEXT(10),
  [IntOrderNumber] TEXT(20),
  [CustOrderNumber] TEXT(20),
  [OrderQuantity] DOUBLE NOT NULL DEFAULT 0,
  [QuantityDelivered] DOUBLE NOT NULL DEFAULT 0,
  [OrderDate] DATETIME,
  [DueDate] DATETIME,
  [CostPrice] DOUBLE NOT NULL DEFAULT 0,
  [QuotedPrice] CURRENCY NOT NULL DEFAULT 0,
  [Rep] TEXT(50),
  [OrderPeriod] SMALLINT NOT NULL DEFAULT 0,
  [DeliveryPeriod] SMALLINT NOT NULL DEFAULT 0,
  [Summarise] BOOLEAN NOT NULL DEFAULT 0,
  [Completed] BOOLEAN NOT NULL DEFAULT 0,
  [Cancelled] BOOLEAN NOT NULL DEFAULT 0
);
INSERT INTO [SalesOrders] (
  rowid,
  [CompanyCode], [BranchCode], [StockCode], [SummaryInfo], [Description], [CustomerCode],
  [IntOrderNumber], [CustOrderNumber], [OrderQuantity], [QuantityDelivered], [OrderDate],
  [DueDate], [CostPrice], [QuotedPrice], [Rep], [OrderPeriod], [DeliveryPeriod], [Summarise],
  [Completed], [Cancelled])
SELECT
  rowid,
  [CompanyCode], [BranchCode], [StockCode], [SummaryInfo], [Description], [CustomerCode],
  [IntOrderNumber], [CustOrderNumber], [OrderQuantity], [QuantityDelivered], [OrderDate],
  [DueDate], [CostPrice], [QuotedPrice], [Rep], [OrderPeriod], [DeliveryPeriod], [Summarise],
  [Completed], [Cancelled]
FROM [SalesOrders_v10] ORDER BY rowid;
DROP TABLE [SalesOrders_v10];
CREATE INDEX [SalesOrders_Line] ON [SalesOrders] ([CompanyCode], [BranchCode], [StockCode], [CustomerCode], [CustOrderNumber]);
CREATE INDEX [SalesOrders_IntOrder] ON [SalesOrders] ([IntOrderNumber]);
CREATE INDEX [SalesOrders_Customer] ON [SalesOrders] ([CustomerCode]);

-- A purchase-order line's type may be "not known" (Imported Null): the step to template 10
-- called local every line of an order none of whose lines carried an exchange factor other
-- than 0 and 1, which takes in an import not yet costed (no line carries a factor before its
-- costing), and an import's costing then found none of its lines. PurchaseOrders is rebuilt
-- without the column's NOT NULL; each line keeps its ID, and the counter goes on from where
-- it stood, so a deleted line's number is not given again.
ALTER TABLE [PurchaseOrders] RENAME TO [PurchaseOrders_v10];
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
  [ID] COUNTER PRIMARY KEY,
  [Imported] BOOLEAN DEFAULT 0
);
INSERT INTO [PurchaseOrders] (
  [CompanyCode], [BranchCode], [StockCode], [Description], [OrderNo], [IndentNo], [Supplier],
  [SupplierBranchCode], [SupCode], [JobOrBatchNo], [Notes], [QtyToOrder], [QtyReceived],
  [BalOwing], [OrdPrice], [ExpTotC], [ForeignPri], [SurchDisc], [ForeignFob], [ForeignTot],
  [ForeignFactor], [LocalFOB], [DutyRate], [DutyVal], [CostVal], [LandedCost], [UnitLC],
  [OrderDate], [OrderPeriod], [ExpectedDt], [DeliveryPeriod], [ReceivedDate], [OrderPlaced],
  [Received], [IsABackOrder], [BilledToJob], [SupplierUpdated], [QtyInStock], [Level], [NewLevel],
  [Qty6Mnths], [Qty12Mnths], [QtyGT6Mnth], [QtyLT6Mnth], [QtyOnOrder], [CusOrder], [ManufOrd],
  [ID], [Imported])
SELECT
  [CompanyCode], [BranchCode], [StockCode], [Description], [OrderNo], [IndentNo], [Supplier],
  [SupplierBranchCode], [SupCode], [JobOrBatchNo], [Notes], [QtyToOrder], [QtyReceived],
  [BalOwing], [OrdPrice], [ExpTotC], [ForeignPri], [SurchDisc], [ForeignFob], [ForeignTot],
  [ForeignFactor], [LocalFOB], [DutyRate], [DutyVal], [CostVal], [LandedCost], [UnitLC],
  [OrderDate], [OrderPeriod], [ExpectedDt], [DeliveryPeriod], [ReceivedDate], [OrderPlaced],
  [Received], [IsABackOrder], [BilledToJob], [SupplierUpdated], [QtyInStock], [Level], [NewLevel],
  [Qty6Mnths], [Qty12Mnths], [QtyGT6Mnth], [QtyLT6Mnth], [QtyOnOrder], [CusOrder], [ManufOrd],
  [ID], [Imported]
FROM [PurchaseOrders_v10] ORDER BY [ID];
DELETE FROM sqlite_sequence WHERE name = 'PurchaseOrders';
UPDATE sqlite_sequence SET name = 'PurchaseOrders' WHERE name = 'PurchaseOrders_v10';
DROP TABLE [PurchaseOrders_v10];
CREATE INDEX [PurchaseOrders_Order] ON [PurchaseOrders] ([BranchCode], [OrderNo]);
CREATE INDEX [PurchaseOrders_Indent] ON [PurchaseOrders] ([IndentNo]);
CREATE INDEX [PurchaseOrders_Supplier] ON [PurchaseOrders] ([Supplier]);
CREATE INDEX [PurchaseOrders_Stock] ON [PurchaseOrders] ([CompanyCode], [BranchCode], [StockCode]);
CREATE INDEX [PurchaseOrders_Job] ON [PurchaseOrders] ([JobOrBatchNo]);

-- The lines whose type the step to template 10 guessed and that can still be told apart: a
-- local line is given the header's exchange factor by its costing and its checking in, an
-- import line by its own, so a line that carries no factor, of an order (the number before
-- its first "/", with its back orders) none of whose lines carries one, was never costed or
-- checked in and its type is not known. Such lines written since as local cannot be told
-- from them either; a line of no known type is taken by the costing and checking in of
-- either type and given that type there, so none is lost to the clerk. A line with a factor
-- (costed, checked in, or typed by hand) keeps the type it has, as does every line marked
-- imported.
UPDATE [PurchaseOrders] SET [Imported] = NULL
WHERE [Imported] = 0 AND [ForeignFactor] = 0
  AND NOT EXISTS (
    SELECT 1 FROM [PurchaseOrders] o
    WHERE o.[CompanyCode] IS [PurchaseOrders].[CompanyCode]
      AND (o.[ForeignFactor] <> 0 OR o.[Imported] <> 0)
      AND instr(trim([PurchaseOrders].[OrderNo]) || '/', '/') > 1
      AND substr(trim(o.[OrderNo]), 1, instr(trim(o.[OrderNo]) || '/', '/') - 1)
          = substr(trim([PurchaseOrders].[OrderNo]), 1, instr(trim([PurchaseOrders].[OrderNo]) || '/', '/') - 1));
