-- Document history, contract-billing templates, orders, quotations and
-- non-stock entry lines. Unique indexes that stop a document number being issued
-- twice sit on HEADER tables only (InvoiceHistDetails, Quotes and the one-row-per-
-- order PurchaseOrdersDetails), never on line tables.

-- Invoice and credit-note headers (DocType IN/CN). DeliveryNote carries the job card
-- number of an invoice raised from a job card. One number per kind, company and branch.
CREATE TABLE [InvoiceHistDetails] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY NOT NULL,
  [BranchCode] TEXT(3) NONEMPTY NOT NULL,
  [CustCode] TEXT(10),
  [InvNo] TEXT(20) NONEMPTY NOT NULL,
  [Date] DATETIME,
  [CustName] TEXT(50),
  [PostAdd1] TEXT(50),
  [PostAdd2] TEXT(50),
  [PostAdd3] TEXT(50),
  [PostAdd4] TEXT(50),
  [PostCode] TEXT(10),
  [DelAdd1] TEXT(50),
  [DelAdd2] TEXT(50),
  [DelAdd3] TEXT(50),
  [DelAdd4] TEXT(50),
  [Description] TEXT(50),
  [User] TEXT(20),
  [Rep] TEXT(50),
  [InvType] TEXT(50),
  [Fax] TEXT(20),
  [Telephone] TEXT(20),
  [Carriage] CURRENCY NOT NULL DEFAULT 0,
  [DiscPerc] DOUBLE NOT NULL DEFAULT 0,
  [OverAllDiscAmt] CURRENCY NOT NULL DEFAULT 0,
  [VATAmt] CURRENCY NOT NULL DEFAULT 0,
  [OverAllTotal] CURRENCY NOT NULL DEFAULT 0,
  [TotalExVAT] CURRENCY NOT NULL DEFAULT 0,
  [CustVatRate] DOUBLE NOT NULL DEFAULT 0,
  [IntOrderNo] TEXT(20),
  [CustOrdNo] TEXT(20),
  [CompanyName] TEXT(50),
  [CompanyNameLine2] TEXT(50),
  [CompanyAddress1] TEXT(50),
  [CompanyAddress2] TEXT(50),
  [CompanyAddress3] TEXT(50),
  [CompanyPostCode] TEXT(10),
  [CompanyTelephone] TEXT(20),
  [CompanyFacsimile] TEXT(20),
  [Advert1] TEXT(100),
  [Advert2] TEXT(100),
  [Advert3] TEXT(100),
  [CompanyRegNo] TEXT(30),
  [VATReg] TEXT(30),
  [DocType] TEXT(5) NONEMPTY NOT NULL,
  [InvoiceMessage] TEXT(255),
  [WayBillNo] TEXT(30),
  [DispatchedVia] TEXT(50),
  [DeliveryNote] TEXT(20),
  [CurrencySymbol] TEXT(13),
  [Terms] TEXT(30),
  [CustVATReg] TEXT(30),
  [Time] DATETIME,
  [AuditTrail] LONG NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [InvoiceHistDetails_Number] ON [InvoiceHistDetails] ([CompanyCode], [BranchCode], [DocType], [InvNo]);
CREATE INDEX [InvoiceHistDetails_Customer] ON [InvoiceHistDetails] ([CustCode], [BranchCode], [InvNo]);
CREATE INDEX [InvoiceHistDetails_Date] ON [InvoiceHistDetails] ([Date]);
CREATE INDEX [InvoiceHistDetails_DeliveryNote] ON [InvoiceHistDetails] ([DeliveryNote]);

-- Invoice and credit-note lines (never negated; VAT is a percentage). A line is
-- stored under its stock branch, which may differ from its header's branch, so
-- HeaderID (the header's InvoiceHistDetails.ID) is what ties the lines of one
-- document together for prints and enquiries.
CREATE TABLE [InvoiceHistItems] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(15),
  [Description] LONGTEXT,
  [Unit] TEXT(10),
  [Quantity] DOUBLE NOT NULL DEFAULT 0,
  [SellPrice] CURRENCY NOT NULL DEFAULT 0,
  [LineDiscount] DOUBLE NOT NULL DEFAULT 0,
  [DiscountAmount] CURRENCY NOT NULL DEFAULT 0,
  [TotalSell] CURRENCY NOT NULL DEFAULT 0,
  [CostPrice] DOUBLE NOT NULL DEFAULT 0,
  [TotalCost] CURRENCY NOT NULL DEFAULT 0,
  [Reference] TEXT(20),
  [Customer] TEXT(10),
  [Ledger] TEXT(10),
  [Date] DATETIME,
  [VAT] DOUBLE NOT NULL DEFAULT 0,
  [Time] DATETIME,
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [HeaderID] LONG NOT NULL DEFAULT 0
);
CREATE INDEX [InvoiceHistItems_Document] ON [InvoiceHistItems] ([Reference], [Customer], [BranchCode]);
CREATE INDEX [InvoiceHistItems_Header] ON [InvoiceHistItems] ([HeaderID]);
CREATE INDEX [InvoiceHistItems_Code] ON [InvoiceHistItems] ([Code]);

-- Contract-billing entries: the same columns as InvoiceHistDetails, so a posted
-- invoice's header can be copied whole. InvNo holds the schedule name; one entry
-- per company, branch, customer and schedule. LastBilledDate is the entry's Date
-- when a billing run last posted it (a run never bills an entry twice for one date).
CREATE TABLE [ContractBillingDetails] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CustCode] TEXT(10),
  [InvNo] TEXT(20) NONEMPTY,
  [Date] DATETIME,
  [CustName] TEXT(50),
  [PostAdd1] TEXT(50),
  [PostAdd2] TEXT(50),
  [PostAdd3] TEXT(50),
  [PostAdd4] TEXT(50),
  [PostCode] TEXT(10),
  [DelAdd1] TEXT(50),
  [DelAdd2] TEXT(50),
  [DelAdd3] TEXT(50),
  [DelAdd4] TEXT(50),
  [Description] TEXT(50),
  [User] TEXT(20),
  [Rep] TEXT(50),
  [InvType] TEXT(50),
  [Fax] TEXT(20),
  [Telephone] TEXT(20),
  [Carriage] CURRENCY NOT NULL DEFAULT 0,
  [DiscPerc] DOUBLE NOT NULL DEFAULT 0,
  [OverAllDiscAmt] CURRENCY NOT NULL DEFAULT 0,
  [VATAmt] CURRENCY NOT NULL DEFAULT 0,
  [OverAllTotal] CURRENCY NOT NULL DEFAULT 0,
  [TotalExVAT] CURRENCY NOT NULL DEFAULT 0,
  [CustVatRate] DOUBLE NOT NULL DEFAULT 0,
  [IntOrderNo] TEXT(20),
  [CustOrdNo] TEXT(20),
  [CompanyName] TEXT(50),
  [CompanyNameLine2] TEXT(50),
  [CompanyAddress1] TEXT(50),
  [CompanyAddress2] TEXT(50),
  [CompanyAddress3] TEXT(50),
  [CompanyPostCode] TEXT(10),
  [CompanyTelephone] TEXT(20),
  [CompanyFacsimile] TEXT(20),
  [Advert1] TEXT(100),
  [Advert2] TEXT(100),
  [Advert3] TEXT(100),
  [CompanyRegNo] TEXT(30),
  [VATReg] TEXT(30),
  [DocType] TEXT(5),
  [InvoiceMessage] TEXT(255),
  [WayBillNo] TEXT(30),
  [DispatchedVia] TEXT(50),
  [DeliveryNote] TEXT(20),
  [CurrencySymbol] TEXT(13),
  [Terms] TEXT(30),
  [CustVATReg] TEXT(30),
  [Time] DATETIME,
  [AuditTrail] LONG NOT NULL DEFAULT 0,
  [LastBilledDate] DATETIME
);
CREATE UNIQUE INDEX [ContractBillingDetails_Entry] ON [ContractBillingDetails] ([CompanyCode], [BranchCode], [CustCode], [InvNo]);

-- Contract-billing entry lines: the same columns as InvoiceHistItems. Reference holds the schedule name.
CREATE TABLE [ContractBillingItems] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(15),
  [Description] LONGTEXT,
  [Unit] TEXT(10),
  [Quantity] DOUBLE NOT NULL DEFAULT 0,
  [SellPrice] CURRENCY NOT NULL DEFAULT 0,
  [LineDiscount] DOUBLE NOT NULL DEFAULT 0,
  [DiscountAmount] CURRENCY NOT NULL DEFAULT 0,
  [TotalSell] CURRENCY NOT NULL DEFAULT 0,
  [CostPrice] DOUBLE NOT NULL DEFAULT 0,
  [TotalCost] CURRENCY NOT NULL DEFAULT 0,
  [Reference] TEXT(20),
  [Customer] TEXT(10),
  [Ledger] TEXT(10),
  [Date] DATETIME,
  [VAT] DOUBLE NOT NULL DEFAULT 0,
  [Time] DATETIME,
  [AuditTrail] LONG NOT NULL DEFAULT 0
);
CREATE INDEX [ContractBillingItems_Entry] ON [ContractBillingItems] ([BranchCode], [Customer], [Reference]);

-- Sales-order LINES (one row per item of an order; no header table). Description is as
-- wide as the invoice line's, so an invoice's back order keeps the line's whole text.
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
CREATE INDEX [SalesOrders_Line] ON [SalesOrders] ([CompanyCode], [BranchCode], [StockCode], [CustomerCode], [CustOrderNumber]);
CREATE INDEX [SalesOrders_IntOrder] ON [SalesOrders] ([IntOrderNumber]);
CREATE INDEX [SalesOrders_Customer] ON [SalesOrders] ([CustomerCode]);

-- Purchase-order LINES (one row per stock item of an order; no header table). Grids show
-- this column order by default. Stored spellings ExpectedDt, ForeignFob, ForeignTot are exact.
-- JobOrBatchNo: "", Null and "0" all mean no job card. ID is the line's identity
-- (edit locks, back orders, the purchase journal); Imported, after it, the line's order
-- type (1 an imported order, 0 a local one, the default; Null not known: a line an upgrade
-- could not tell), by which costing and checking in an indent take only the lines of the type
-- chosen; a line of no known type is taken by either and given the type it is costed
-- or checked in as. The order window's grid names the other columns and shows neither.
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
CREATE INDEX [PurchaseOrders_Order] ON [PurchaseOrders] ([BranchCode], [OrderNo]);
CREATE INDEX [PurchaseOrders_Indent] ON [PurchaseOrders] ([IndentNo]);
CREATE INDEX [PurchaseOrders_Supplier] ON [PurchaseOrders] ([Supplier]);
CREATE INDEX [PurchaseOrders_Stock] ON [PurchaseOrders] ([CompanyCode], [BranchCode], [StockCode]);
CREATE INDEX [PurchaseOrders_Job] ON [PurchaseOrders] ([JobOrBatchNo]);

-- One row per purchase order of a company: its notes. Found by company and order number
-- whatever branch the window showed; BranchCode holds the normalised branch it was saved under.
CREATE TABLE [PurchaseOrdersDetails] (
  [CompanyCode] TEXT(2) NONEMPTY NOT NULL,
  [BranchCode] TEXT(3) NONEMPTY NOT NULL,
  [OrderNo] TEXT(20) NONEMPTY NOT NULL,
  [OrderNotes] LONGTEXT
);
CREATE UNIQUE INDEX [PurchaseOrdersDetails_Order] ON [PurchaseOrdersDetails] ([CompanyCode], [OrderNo]);

-- Quotation headers. StockCode is the KIND: "Customer" (a quote) or "Supplier" (a quote
-- request); the two kinds share numbers, so the kind is part of the number's key.
CREATE TABLE [Quotes] (
  [ID] COUNTER PRIMARY KEY,
  [QuoteNo] TEXT(15) NONEMPTY NOT NULL,
  [StockCode] TEXT(15) NONEMPTY NOT NULL,
  [CompanyCode] TEXT(2) NONEMPTY NOT NULL,
  [BranchCode] TEXT(3) NONEMPTY NOT NULL,
  [CustCode] TEXT(10),
  [Date] DATETIME,
  [Technicians] TEXT(50),
  [Details1] TEXT(50),
  [Details2] TEXT(255),
  [Details3] TEXT(255),
  [JobCardNo] TEXT(15),
  [Complete] BOOLEAN NOT NULL DEFAULT 0,
  [QuoteAccepted] BOOLEAN NOT NULL DEFAULT 0,
  [Cost] CURRENCY NOT NULL DEFAULT 0,
  [SellPrice] CURRENCY NOT NULL DEFAULT 0,
  [JobCostCentre] TEXT(50),
  [CustomerOrderNo] TEXT(20),
  [InternalOrderNo] TEXT(15)
);
CREATE UNIQUE INDEX [Quotes_Number] ON [Quotes] ([CompanyCode], [BranchCode], [StockCode], [QuoteNo]);
CREATE INDEX [Quotes_Customer] ON [Quotes] ([CustCode]);

-- Quotation lines, addressed by position in the quote grid (ID at 11, RemoteTableID =
-- the header's Quotes.ID at 12).
CREATE TABLE [QuoteItems] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [QuoteNo] TEXT(15),
  [Description] TEXT(255),
  [Comments] TEXT(255),
  [Quantity] DOUBLE NOT NULL DEFAULT 0,
  [Cost] DOUBLE NOT NULL DEFAULT 0,
  [SellPrice] CURRENCY NOT NULL DEFAULT 0,
  [JobCategory] TEXT(50),
  [Invoiced] BOOLEAN NOT NULL DEFAULT 0,
  [StockLinked] BOOLEAN NOT NULL DEFAULT 0,
  [ID] COUNTER PRIMARY KEY,
  [RemoteTableID] LONG NOT NULL DEFAULT 0,
  [JobCardNo] TEXT(15)
);
CREATE INDEX [QuoteItems_Header] ON [QuoteItems] ([RemoteTableID]);
CREATE INDEX [QuoteItems_QuoteNo] ON [QuoteItems] ([QuoteNo]);

-- Distribution lines of non-stock supplier documents, shown by position in the entry
-- grid: ID at 0 and the three unused Spare columns at 10-12 are hidden.
CREATE TABLE [DrsCrsNonStock] (
  [ID] COUNTER PRIMARY KEY,
  [BranchCode] TEXT(3) NONEMPTY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [LedgerCode] TEXT(10),
  [LedgerName] TEXT(50),
  [AccountCode] TEXT(10),
  [Reference] TEXT(15),
  [Description] TEXT(50),
  [EntryDate] DATETIME,
  [Amount] CURRENCY NOT NULL DEFAULT 0,
  [Spare1] TEXT(50),
  [Spare2] TEXT(50),
  [Spare3] TEXT(50)
);
CREATE INDEX [DrsCrsNonStock_Reference] ON [DrsCrsNonStock] ([Reference]);
