-- Job cards, their lines, job cost centres and the cost ledger's look-up lists.

-- One row per job card. The number identifies a card within its company: two
-- companies of one file may use the same numbers, so the unique key is the
-- company and the number. Saving updates the row in place, keeping the columns
-- the window does not show.
CREATE TABLE [JobCards] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [JobCardNo] TEXT(15) NONEMPTY NOT NULL,
  [CustCode] TEXT(10),
  [Date] DATETIME,
  [Details1] TEXT(50),
  [Details2] TEXT(255),
  [Details3] TEXT(255),
  [Technicians] TEXT(50),
  [Complete] BOOLEAN NOT NULL DEFAULT 0,
  [Invoiced] BOOLEAN NOT NULL DEFAULT 0,
  [Cost] CURRENCY NOT NULL DEFAULT 0,
  [SellPrice] CURRENCY NOT NULL DEFAULT 0,
  [JobCostCentre] TEXT(50),
  [CustomerOrderNo] TEXT(20),
  [InternalOrderNo] TEXT(20),
  [SalesAgent] TEXT(50),
  [StoreCode] TEXT(20),
  [StockCode] TEXT(15),
  [Quantity] DOUBLE NOT NULL DEFAULT 0,
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [AppointmentID] LONG NOT NULL DEFAULT 0,
  [Cancelled] BOOLEAN NOT NULL DEFAULT 0,
  [RemoteTableID] LONG NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [JobCards_JobCardNo] ON [JobCards] ([CompanyCode], [JobCardNo]);
CREATE INDEX [JobCards_CustCode] ON [JobCards] ([CompanyCode], [BranchCode], [CustCode]);
CREATE INDEX [JobCards_Details1] ON [JobCards] ([Details1]);

-- The lines of a job card (many per card; JobCardNo "Template" holds the template
-- items). Cost is the unit cost, SellPrice the unit sell price.
CREATE TABLE [JobCardItems] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [JobCardNo] TEXT(15) NONEMPTY,
  [Description] TEXT(255),
  [UsedYesNo] BOOLEAN NOT NULL DEFAULT 0,
  [Comments] TEXT(255),
  [Quantity] DOUBLE NOT NULL DEFAULT 0,
  [Cost] DOUBLE NOT NULL DEFAULT 0,
  [SellPrice] CURRENCY NOT NULL DEFAULT 0,
  [JobCategory] TEXT(50),
  [Invoiced] BOOLEAN NOT NULL DEFAULT 0,
  [StockLinked] BOOLEAN NOT NULL DEFAULT 0,
  [Brand] TEXT(50),
  [OtherCategory] TEXT(50),
  [IssueDate] DATETIME,
  [FinPeriod] SMALLINT NOT NULL DEFAULT 0,
  [Complete] BOOLEAN NOT NULL DEFAULT 0,
  [RemoteTableID] LONG NOT NULL DEFAULT 0
);
CREATE INDEX [JobCardItems_JobCardNo] ON [JobCardItems] ([JobCardNo]);

CREATE TABLE [JobCostCentres] (
  [JobCostCentre] TEXT(50) NONEMPTY NOT NULL,
  [SalesAccountCode] TEXT(10)
);
CREATE UNIQUE INDEX [JobCostCentres_JobCostCentre] ON [JobCostCentres] ([JobCostCentre]);

-- Cost ledger accounts, one per branch and code; LedgerCode is the general-ledger
-- account it analyses.
CREATE TABLE [CostLedger] (
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(10) NONEMPTY NOT NULL,
  [LedgerCode] TEXT(10),
  [LedgName] TEXT(50)
);
CREATE UNIQUE INDEX [CostLedger_BranchCode_Code] ON [CostLedger] ([BranchCode], [Code]);
CREATE INDEX [CostLedger_Code] ON [CostLedger] ([Code]);

-- Cost ledger sub-accounts of a cost ledger account.
CREATE TABLE [CostLedgerCategories] (
  [CostLedgerCode] TEXT(10) NONEMPTY NOT NULL,
  [CategoryCode] TEXT(10) NONEMPTY NOT NULL,
  [LedgName] TEXT(50)
);
CREATE UNIQUE INDEX [CostLedgerCategories_Key] ON [CostLedgerCategories] ([CostLedgerCode], [CategoryCode]);

-- Contracts (cost centres) of the cost ledger.
CREATE TABLE [CostLedgerContracts] (
  [Contract] TEXT(50) NONEMPTY NOT NULL,
  [ContractDescription] TEXT(50)
);
CREATE UNIQUE INDEX [CostLedgerContracts_Contract] ON [CostLedgerContracts] ([Contract]);
