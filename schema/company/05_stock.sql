-- Stock take, supplier equivalents, serial-number register, attribute lists,
-- brands and product groups.

-- One row per stock item per stock take. StockTakeID repeats on every row of one
-- stock take; the snapshot looks IDs up through the non-unique index StockTakeID.
-- Rows are never deleted; Posted marks the rows the write-off has handled.
-- StockCount stays Null until the item is counted.
CREATE TABLE [StockTake] (
  [StockTakeID] TEXT(20) NONEMPTY NOT NULL,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(15) NONEMPTY,
  [Name] TEXT(50),
  [UNIT] TEXT(10),
  [QtyInStock] DOUBLE NOT NULL DEFAULT 0,
  [SalesCode] TEXT(10),
  [PurchaseCode] TEXT(10),
  [ProductType] TEXT(50),
  [BinLocation] TEXT(20),
  [StockTakeDate] DATETIME,
  [StockCount] DOUBLE,
  [Posted] BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX [StockTake_StockTakeID] ON [StockTake] ([StockTakeID]);
CREATE INDEX [StockTake_Item] ON [StockTake] ([CompanyCode], [BranchCode], [Code]);

-- The codes under which suppliers sell a stock item. No branch. A new row gets its
-- StockCode right after it is saved, so StockCode may be empty for a moment.
CREATE TABLE [StockEquivalents] (
  [StockCode] TEXT(15),
  [SupplierCode] TEXT(10),
  [SupplierStockCode] TEXT(20),
  [SupplierName] TEXT(50)
);
CREATE INDEX [StockEquivalents_SupplierStockCode] ON [StockEquivalents] ([SupplierStockCode]);
CREATE INDEX [StockEquivalents_StockCode] ON [StockEquivalents] ([StockCode]);

-- The serial-number register: one row per unit. Lists that show the table whole
-- address its columns by position, so the order below is binding. A unit is
-- StockCode + SerialNo; nothing in the table makes that pair unique.
CREATE TABLE [SerialNumbers] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [StockCode] TEXT(15) NONEMPTY,
  [Desc] TEXT(50),
  [SerialNo] TEXT(50) NONEMPTY,
  [Date] DATETIME,
  [WarrantyDurationMonths] SMALLINT NOT NULL DEFAULT 0,
  [InStock] BOOLEAN NOT NULL DEFAULT 0,
  [ServiceInterval] SMALLINT NOT NULL DEFAULT 0,
  [ScheduledServiceDate] DATETIME,
  [Specifications] TEXT(50),
  [UnitType] TEXT(50),
  [Notes] TEXT(255),
  [BudgetNotes] TEXT(50),
  [Budget] CURRENCY NOT NULL DEFAULT 0,
  [Location] TEXT(50),
  [Destination] TEXT(50)
);
CREATE INDEX [SerialNumbers_Unit] ON [SerialNumbers] ([StockCode], [SerialNo]);
CREATE INDEX [SerialNumbers_SerialNo] ON [SerialNumbers] ([SerialNo]);
CREATE INDEX [SerialNumbers_Branch] ON [SerialNumbers] ([CompanyCode], [BranchCode], [StockCode]);

-- Units linked to job cards, with each unit's share of the card's cost and sell
-- value (written only by apportioning).
CREATE TABLE [SerialNumberJobs] (
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [SerialNo] TEXT(50) NONEMPTY,
  [JobCardNo] TEXT(15) NONEMPTY,
  [Cost] DOUBLE NOT NULL DEFAULT 0,
  [SellPrice] DOUBLE NOT NULL DEFAULT 0
);
CREATE INDEX [SerialNumberJobs_JobCardNo] ON [SerialNumberJobs] ([JobCardNo]);
CREATE INDEX [SerialNumberJobs_SerialNo] ON [SerialNumberJobs] ([SerialNo]);

-- Attribute lists: sphere values / clothing colours. The list opens the table on
-- its index ColorCode.
CREATE TABLE [ColorTable] (
  [ColorCode] TEXT(2) NONEMPTY NOT NULL,
  [ColorDesc] TEXT(50)
);
CREATE UNIQUE INDEX [ColorTable_ColorCode] ON [ColorTable] ([ColorCode]);

-- Cylinder and reading-addition values / clothing sizes. The first column is
-- hidden by every list; the seventh, Unique, is the code part.
CREATE TABLE [SizeTable] (
  [ID] COUNTER PRIMARY KEY,
  [SizeACode] TEXT(20),
  [SizeBCode] TEXT(20),
  [SizeCCode] TEXT(20),
  [SizeDCode] TEXT(20),
  [SizeECode] TEXT(20),
  [Unique] TEXT(2) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [SizeTable_Unique] ON [SizeTable] ([Unique]);

-- Other properties: the second column is the code part, the third the text.
CREATE TABLE [ColorSizeOther] (
  [ID] COUNTER PRIMARY KEY,
  [Code] TEXT(5) NONEMPTY NOT NULL,
  [Description] TEXT(100)
);
CREATE UNIQUE INDEX [ColorSizeOther_Code] ON [ColorSizeOther] ([Code]);

CREATE TABLE [StockBrands] (
  [Brand] TEXT(50) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [StockBrands_Brand] ON [StockBrands] ([Brand]);

CREATE TABLE [ProductCategories] (
  [Product Category] TEXT(50) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [ProductCategories_ProductCategory] ON [ProductCategories] ([Product Category]);
