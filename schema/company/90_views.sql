-- Stored queries of the company database whose SQL is fixed, as views. Queries
-- whose SQL the program rebuilds for every use (CompanySetupStockMast,
-- CrsTransBFWD, IssuesForWorkTicket, SelectJobsForCrossTab,
-- InvoiceHistoryDetailsJobCards) are built in code, and so is the crosstab of a
-- unit's job cards (JobCardsCrossTab), whose columns are the job cards found.

-- Clothing mode: one row per style (the first six characters of the item codes)
-- per company and branch. The style carries the name of its item with the
-- lowest code.
CREATE VIEW [Clothing] AS
SELECT [NewCode], [StockName], [CompanyCode], [BranchCode]
FROM (
  SELECT substr([Code], 1, 6) COLLATE NOCASE AS [NewCode],
         [StockName], [CompanyCode], [BranchCode],
         row_number() OVER (
           PARTITION BY [CompanyCode], [BranchCode], substr([Code], 1, 6) COLLATE NOCASE
           ORDER BY [Code], [ID]) AS [StyleRow]
  FROM [StockMast]
)
WHERE [StyleRow] = 1;

-- The latest movement of every unit (company, stock code and serial number): the
-- movement with the latest Date and, of several on that date, the highest ID.
CREATE VIEW [LastSerialNumberTransactions] AS
SELECT [ID], [CompanyCode], [BranchCode], [SerialNo], [StockCode], [Destination],
       [Date], [SalesAccount], [Reference], [DocType], [Period], [DestinationType]
FROM (
  SELECT t.*,
         row_number() OVER (
           PARTITION BY t.[CompanyCode], t.[StockCode], t.[SerialNo]
           ORDER BY t.[Date] DESC, t.[ID] DESC) AS [MoveRank]
  FROM [SerialNumberTransactions] AS t
)
WHERE [MoveRank] = 1;

-- Serial-numbered units on hand: one row per unit in stock.
CREATE VIEW [SelectOnHandSerialNumbers] AS
SELECT [CompanyCode], [BranchCode], [StockCode], [Desc], [SerialNo], [Date],
       [WarrantyDurationMonths], [InStock]
FROM [SerialNumbers]
WHERE [InStock] <> 0;

-- Cost ledger postings with the names of their cost ledger account, sub-account
-- and contract. CostLedger_Code is the cost ledger account code the reports
-- select on; a posting whose account has no CostLedger row still shows. The
-- account's name is that of the posting's branch, else of the lowest branch.
CREATE VIEW [CostLedgerTransactionsQuery] AS
SELECT t.[ID], t.[BranchCode], t.[LedgCode], t.[CostLedgCode], t.[CostLedgCategoryCode],
       t.[TransactionDate], t.[Amount], t.[TransactionRef], t.[Type], t.[User],
       t.[Description], t.[Period], t.[CostCentre],
       t.[CostLedgCode] AS [CostLedger_Code],
       coalesce(
         (SELECT c.[LedgName] FROM [CostLedger] AS c
           WHERE c.[Code] = t.[CostLedgCode] AND c.[BranchCode] = t.[BranchCode]),
         (SELECT c.[LedgName] FROM [CostLedger] AS c
           WHERE c.[Code] = t.[CostLedgCode]
           ORDER BY c.[BranchCode] LIMIT 1)) AS [CostLedger_LedgName],
       t.[CostLedgCategoryCode] AS [CategoryCode],
       (SELECT k.[LedgName] FROM [CostLedgerCategories] AS k
         WHERE k.[CostLedgerCode] = t.[CostLedgCode]
           AND k.[CategoryCode] = t.[CostLedgCategoryCode]
         LIMIT 1) AS [CostLedgerCategories_LedgName],
       (SELECT n.[ContractDescription] FROM [CostLedgerContracts] AS n
         WHERE n.[Contract] = t.[CostCentre]
         LIMIT 1) AS [ContractDescription]
FROM [CostLedgerTrans] AS t;
