-- Small look-up lists and registers: exchange rates, alternative addresses,
-- customer areas and categories, sales agents and their commission bands,
-- departments, account types and parents, fixed assets, and the customer-code
-- change list.

-- One row per foreign currency. The first column is hidden by the list; the
-- fourth is shown under its own name.
CREATE TABLE [ForeignExchange] (
  [ID] COUNTER PRIMARY KEY,
  [ForeignCurrency] TEXT(10) NONEMPTY NOT NULL,
  [ExchangeRate] DOUBLE NOT NULL DEFAULT 0,
  [CurrencyName] TEXT(30),
  [CurrencySymbol] TEXT(5)
);
CREATE UNIQUE INDEX [ForeignExchange_ForeignCurrency] ON [ForeignExchange] ([ForeignCurrency]);

-- Alternative addresses of customers ("Debtor") and suppliers ("Creditor"). The
-- four key fields come first, then the city and the three street-address lines
-- (the list hides columns 0-3 and picks columns 5-7 as delivery address lines).
-- An account may have several addresses, so the key is not unique.
CREATE TABLE [DebtorsAltAddress] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [MasterFile] TEXT(8),
  [City] TEXT(50),
  [StreetAddress1] TEXT(50),
  [StreetAddress2] TEXT(50),
  [StreetAddress3] TEXT(50)
);
CREATE INDEX [DebtorsAltAddress_Account] ON [DebtorsAltAddress] ([CompanyCode], [BranchCode], [Code], [MasterFile]);
CREATE INDEX [DebtorsAltAddress_Code] ON [DebtorsAltAddress] ([Code]);

CREATE TABLE [Customer Areas] (
  [Area] TEXT(50) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [CustomerAreas_Area] ON [Customer Areas] ([Area]);

CREATE TABLE [Customer Categories] (
  [Category] TEXT(50) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [CustomerCategories_Category] ON [Customer Categories] ([Category]);

-- Sales agents; the list hides the first three columns, so the agent's name is
-- the fourth.
CREATE TABLE [Sales Agents] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Sales Agent] TEXT(50) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [SalesAgents_Agent] ON [Sales Agents] ([CompanyCode], [BranchCode], [Sales Agent]);

CREATE TABLE [Departments] (
  [Departments] TEXT(50) NONEMPTY NOT NULL
);
CREATE UNIQUE INDEX [Departments_Departments] ON [Departments] ([Departments]);

-- Account types: ISBS "I" marks income-statement types; ReportMult is the sign
-- and scale the financial statements apply.
CREATE TABLE [Account Categories] (
  [AccountType] TEXT(50) NONEMPTY NOT NULL,
  [ISBS] TEXT(1),
  [ReportMult] DOUBLE NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [AccountCategories_AccountType] ON [Account Categories] ([AccountType]);

-- Parent accounts: ParentDescription is what GeneralLedger.Category holds;
-- Category here is an account TYPE.
CREATE TABLE [Account Parents] (
  [ParentDescription] TEXT(50) NONEMPTY NOT NULL,
  [Category] TEXT(50)
);
CREATE UNIQUE INDEX [AccountParents_ParentDescription] ON [Account Parents] ([ParentDescription]);

-- Commission bands of a sales agent by product type and minimum sales. The list
-- shows all fields in table order and hides columns 0-3.
CREATE TABLE [SalesAgentsCommission] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [SalesAgent] TEXT(50),
  [ProductType] TEXT(50),
  [MinimumSales] CURRENCY NOT NULL DEFAULT 0,
  [CommissionPercentage] DOUBLE NOT NULL DEFAULT 0
);
CREATE INDEX [SalesAgentsCommission_Band] ON [SalesAgentsCommission] ([CompanyCode], [BranchCode], [SalesAgent], [ProductType], [MinimumSales]);

-- Fixed asset register: one row per asset, identified by its serial number (the
-- save deletes the row with the same serial number before adding the new one).
CREATE TABLE [FixedAssets] (
  [SerialNumber] TEXT(50) NONEMPTY NOT NULL,
  [StockCode] TEXT(15),
  [InvoiceNumber] TEXT(20),
  [MachineName] TEXT(50),
  [Description] TEXT(50),
  [SupplierStockCode] TEXT(20),
  [AcquireDate] DATETIME,
  [DisposeDate] DATETIME,
  [Cost] CURRENCY NOT NULL DEFAULT 0,
  [BookValue] CURRENCY NOT NULL DEFAULT 0,
  [AccumulatedDepreciation] CURRENCY NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [FixedAssets_SerialNumber] ON [FixedAssets] ([SerialNumber]);

-- The items of an asset (stock issued to it), many rows per asset by Destination.
CREATE TABLE [FixedAssetsDetails] (
  [ID] COUNTER PRIMARY KEY,
  [Destination] TEXT(50),
  [QtyIssued] DOUBLE NOT NULL DEFAULT 0,
  [Reference] TEXT(50),
  [StockCode] TEXT(15),
  [Desc] TEXT(255),
  [Date] DATETIME,
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [DocType] TEXT(3),
  [SerialNo] TEXT(50),
  [Cost] CURRENCY NOT NULL DEFAULT 0
);
CREATE INDEX [FixedAssetsDetails_Destination] ON [FixedAssetsDetails] ([Destination]);

-- Customer-code changes to make: one row per customer, old code and new code.
-- FromCode may be rewritten to a placeholder while the change runs.
CREATE TABLE [DebtorsUpdate] (
  [FromCode] TEXT(10),
  [ToCode] TEXT(10)
);
