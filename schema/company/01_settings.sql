-- Settings, calendar, users and the system's own bookkeeping tables.
-- Column order is part of the contract: several forms address these tables by
-- position (Users rights, FinancialCalendar grids).

-- One row per company and branch: details, default ledger accounts, document
-- counters and prefixes, layouts and option flags. ID leads so the branch grid
-- that drops its first column keeps CompanyCode first.
CREATE TABLE [Company Setup] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY NOT NULL,
  [BranchCode] TEXT(3) NONEMPTY NOT NULL,
  [Branchname] TEXT(30),
  [CompanyName] TEXT(50),
  [CompanyNameLine2] TEXT(50),
  [CompanyRegNo] TEXT(30),
  [Address1] TEXT(50),
  [Address2] TEXT(50),
  [Address3] TEXT(50),
  [PostCode] TEXT(10),
  [PostalAddress1] TEXT(50),
  [PostalAddress2] TEXT(50),
  [PostalAddress3] TEXT(50),
  [PostalCode] TEXT(10),
  [Telephone] TEXT(20),
  [Facsimile] TEXT(20),
  [Advert1] TEXT(100),
  [Advert2] TEXT(100),
  [Advert3] TEXT(100),
  [Advert4] TEXT(255),
  [InvoiceMessage] TEXT(255),
  [VATRegistered] BOOLEAN NOT NULL DEFAULT 0,
  [VATReg] TEXT(30),
  [DefaultTaxRate] DOUBLE NOT NULL DEFAULT 0,
  [DefaultSalesAccount] TEXT(10),
  [DefaultPurchaseAccount] TEXT(10),
  [DefaultDrsControl] TEXT(10),
  [DefaultCrsControl] TEXT(10),
  [DefaultVatOutPut] TEXT(10),
  [DefaultVatInPut] TEXT(10),
  [DefaultTradeDisc] TEXT(10),
  [DefaultTradeDiscRec] TEXT(10),
  [DefaultCarriage] TEXT(10),
  [DefaultCarriageIn] TEXT(10),
  [DefaultBankAccount] TEXT(10),
  [DefaultDrsSettlement] TEXT(10),
  [DefaultCrsSettlement] TEXT(10),
  [RetainedIncome] TEXT(10),
  [LastInvNo] LONG NOT NULL DEFAULT 0,
  [LastCreditNoteNo] LONG NOT NULL DEFAULT 0,
  [LastSalesOrdNo] LONG NOT NULL DEFAULT 0,
  [LastPurchOrdNo] LONG NOT NULL DEFAULT 0,
  [LastQuoteNo] LONG NOT NULL DEFAULT 0,
  [LastSupplierQuoteNo] LONG NOT NULL DEFAULT 0,
  [LastIssueNo] LONG NOT NULL DEFAULT 0,
  [LastJournalNo] LONG NOT NULL DEFAULT 0,
  [InvPrefix] TEXT(5),
  [CrnPrefix] TEXT(5),
  [QuotePrefix] TEXT(5),
  [InvoiceType] TEXT(50),
  [StatementType] TEXT(50),
  [EndOfFinPeriod] DATETIME,
  [InSetupMode] BOOLEAN NOT NULL DEFAULT 0,
  [UserChoosesInvoiceFormat] BOOLEAN NOT NULL DEFAULT 0,
  [AutoIncrJournalRef] BOOLEAN NOT NULL DEFAULT 0,
  [InvoiceAllowNonStock] BOOLEAN NOT NULL DEFAULT 0,
  [JobCostingInvoiceItemised] BOOLEAN NOT NULL DEFAULT 0,
  [SerialNumberTracking] BOOLEAN NOT NULL DEFAULT 0,
  [JobCostingAddPurchaseCode] BOOLEAN NOT NULL DEFAULT 0,
  [JobCostingAddStockCategory] BOOLEAN NOT NULL DEFAULT 0,
  [InvoiceRepNotSpecific] BOOLEAN NOT NULL DEFAULT 0,
  [JobCostingInvoiceUseJobNotes] BOOLEAN NOT NULL DEFAULT 0,
  [IssueUseAutoIncrement] BOOLEAN NOT NULL DEFAULT 0,
  [JobCostingAddStockBrand] BOOLEAN NOT NULL DEFAULT 0,
  [NettOffDebtorsAging] BOOLEAN NOT NULL DEFAULT 0,
  [StrictBranchControl] BOOLEAN NOT NULL DEFAULT 0,
  [DisallowSalesBelowCost] BOOLEAN NOT NULL DEFAULT 0,
  [LimitCustPriceToList] BOOLEAN NOT NULL DEFAULT 0,
  [ShowTradeDisc] BOOLEAN NOT NULL DEFAULT 0,
  [DebitTradeDisc] BOOLEAN NOT NULL DEFAULT 0,
  [PurchaseOrdersAddUsername] BOOLEAN NOT NULL DEFAULT 0,
  [PrintCrsInv] BOOLEAN NOT NULL DEFAULT 0,
  [Manufacture] BOOLEAN NOT NULL DEFAULT 0,
  [JobCosting] BOOLEAN NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [CompanySetup_Branch] ON [Company Setup] ([CompanyCode], [BranchCode]);

-- The periods of the financial year (1..12 current, <= 0 earlier years). A module
-- flag defaults to open (1): an unset flag means open.
CREATE TABLE [FinancialCalendar] (
  [ID] COUNTER PRIMARY KEY,
  [Period] SMALLINT NOT NULL DEFAULT 0,
  [PeriodEndDate] DATETIME,
  [CompanyCode] TEXT(2) NONEMPTY,
  [Debtors] BOOLEAN NOT NULL DEFAULT 1,
  [Creditors] BOOLEAN NOT NULL DEFAULT 1,
  [GeneralLedger] BOOLEAN NOT NULL DEFAULT 1,
  [Stock] BOOLEAN NOT NULL DEFAULT 1
);
CREATE INDEX [FinancialCalendar_Period] ON [FinancialCalendar] ([Period]);

-- Users per company and branch. The rights are read by position: right n is
-- column n + 3 (0-based), so the 45 right columns must stay in this order.
-- PassWord holds a password hash, hence its width.
CREATE TABLE [Users] (
  [CompanyCode] TEXT(2) NONEMPTY NOT NULL DEFAULT '00',
  [UserName] TEXT(20) NONEMPTY NOT NULL,
  [PassWord] TEXT(128),
  [BranchCode] TEXT(3) NONEMPTY NOT NULL DEFAULT '000',
  [CustMasterView] BOOLEAN NOT NULL DEFAULT 0,
  [CustMasterEdit] BOOLEAN NOT NULL DEFAULT 0,
  [CustInvoice] BOOLEAN NOT NULL DEFAULT 0,
  [CustCreditNote] BOOLEAN NOT NULL DEFAULT 0,
  [CustReports] BOOLEAN NOT NULL DEFAULT 0,
  [CustSetupReps] BOOLEAN NOT NULL DEFAULT 0,
  [CustSetupAreas] BOOLEAN NOT NULL DEFAULT 0,
  [CustSetupCategories] BOOLEAN NOT NULL DEFAULT 0,
  [CustSalesOrders] BOOLEAN NOT NULL DEFAULT 0,
  [SuppMasterView] BOOLEAN NOT NULL DEFAULT 0,
  [SuppMasterEdit] BOOLEAN NOT NULL DEFAULT 0,
  [SuppInvoice] BOOLEAN NOT NULL DEFAULT 0,
  [SuppCreditNote] BOOLEAN NOT NULL DEFAULT 0,
  [SuppReports] BOOLEAN NOT NULL DEFAULT 0,
  [SuppReconcile] BOOLEAN NOT NULL DEFAULT 0,
  [Right16] BOOLEAN NOT NULL DEFAULT 0,
  [SuppPurchOrders] BOOLEAN NOT NULL DEFAULT 0,
  [GLMasterView] BOOLEAN NOT NULL DEFAULT 0,
  [GLMasterEdit] BOOLEAN NOT NULL DEFAULT 0,
  [GLJournals] BOOLEAN NOT NULL DEFAULT 0,
  [GLCashbook] BOOLEAN NOT NULL DEFAULT 0,
  [GLReports] BOOLEAN NOT NULL DEFAULT 0,
  [GLReconcile] BOOLEAN NOT NULL DEFAULT 0,
  [GLSubAcc] BOOLEAN NOT NULL DEFAULT 0,
  [GLSetupCategories] BOOLEAN NOT NULL DEFAULT 0,
  [StockMasterView] BOOLEAN NOT NULL DEFAULT 0,
  [StockMasterEdit] BOOLEAN NOT NULL DEFAULT 0,
  [StockIssues] BOOLEAN NOT NULL DEFAULT 0,
  [StockReceipts] BOOLEAN NOT NULL DEFAULT 0,
  [Right30] BOOLEAN NOT NULL DEFAULT 0,
  [Right31] BOOLEAN NOT NULL DEFAULT 0,
  [StockReports] BOOLEAN NOT NULL DEFAULT 0,
  [StockSetupCategories] BOOLEAN NOT NULL DEFAULT 0,
  [StockTake] BOOLEAN NOT NULL DEFAULT 0,
  [SystemCompanySetup] BOOLEAN NOT NULL DEFAULT 0,
  [SystemAccSetup] BOOLEAN NOT NULL DEFAULT 0,
  [SystemProcedures] BOOLEAN NOT NULL DEFAULT 0,
  [SystemManuf] BOOLEAN NOT NULL DEFAULT 0,
  [SystemJob] BOOLEAN NOT NULL DEFAULT 0,
  [SystemUserAccess] BOOLEAN NOT NULL DEFAULT 0,
  [SystemDataMaint] BOOLEAN NOT NULL DEFAULT 0,
  [StockViewCosts] BOOLEAN NOT NULL DEFAULT 0,
  [FixedAssets] BOOLEAN NOT NULL DEFAULT 0,
  [SerialNumbers] BOOLEAN NOT NULL DEFAULT 0,
  [ReOpenJobs] BOOLEAN NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [Users_Key] ON [Users] ([CompanyCode], [UserName], [BranchCode]);

-- Saved grid layouts of the purchase-order windows, one row per column.
-- A column shows unless hidden (1): an unset flag means visible.
CREATE TABLE [SavedFormLayout] (
  [FormName] TEXT(50) NONEMPTY NOT NULL,
  [FormView] TEXT(100),
  [FieldName] TEXT(64),
  [FieldCaption] TEXT(64),
  [FieldColNo] SMALLINT NOT NULL DEFAULT 0,
  [FieldVisible] BOOLEAN NOT NULL DEFAULT 1
);
CREATE INDEX [SavedFormLayout_View] ON [SavedFormLayout] ([FormName], [FormView], [FieldColNo]);

-- Data maintenance settings; the first row is used. Paths may be empty; a last
-- exported ID of 0 means nothing has been exported yet.
CREATE TABLE [DataMaintenance] (
  [BackupPath] TEXT(255),
  [RestorePath] TEXT(255),
  [CompactPath] TEXT(255),
  [Branch1Path] TEXT(255),
  [Branch2Path] TEXT(255),
  [Branch1DrsID] LONG NOT NULL DEFAULT 0,
  [Branch1CrsID] LONG NOT NULL DEFAULT 0,
  [Branch1LedID] LONG NOT NULL DEFAULT 0,
  [Branch1CostLedID] LONG NOT NULL DEFAULT 0,
  [Branch2DrsID] LONG NOT NULL DEFAULT 0,
  [Branch2CrsID] LONG NOT NULL DEFAULT 0,
  [Branch2LedID] LONG NOT NULL DEFAULT 0,
  [Branch2CostLedID] LONG NOT NULL DEFAULT 0
);

-- The program sessions working in this database (replaces the engine's lock
-- file): written at login, removed at exit. A row whose process no longer runs,
-- or whose process id now belongs to a process with another ProcessStart (the
-- id was reused), is dead: ignored, and removed by the next program to start.
CREATE TABLE [Sessions] (
  [SessionId] COUNTER PRIMARY KEY,
  [HostName] TEXT(255) NONEMPTY NOT NULL,
  [UserName] TEXT(20),
  [ProcessId] LONG NOT NULL DEFAULT 0,
  [ProcessStart] TEXT(64),
  [LoginTime] DATETIME
);

-- Edit locks of rows being edited in bound forms: one row per locked row of a
-- table. The row's key is LockedRowId (a column named RowId would hide the
-- table's own rowid).
CREATE TABLE [RecordLocks] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [LockedRowId] LONG NOT NULL DEFAULT 0,
  [SessionId] LONG NOT NULL DEFAULT 0,
  [Since] DATETIME
);
CREATE UNIQUE INDEX [RecordLocks_Row] ON [RecordLocks] ([TableName], [LockedRowId]);
CREATE INDEX [RecordLocks_Session] ON [RecordLocks] ([SessionId]);

-- Field properties SQLite cannot express (validation rule and text, display
-- format, a zero-length rule that is not enforced), for the database utility.
CREATE TABLE [_tav_fieldprops] (
  [TableName] TEXT(64) NONEMPTY NOT NULL,
  [FieldName] TEXT(64) NONEMPTY NOT NULL,
  [PropName] TEXT(64) NONEMPTY NOT NULL,
  [PropValue] LONGTEXT
);
CREATE UNIQUE INDEX [_tav_fieldprops_Key] ON [_tav_fieldprops] ([TableName], [FieldName], [PropName]);
