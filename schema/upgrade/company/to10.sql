-- Template 9 to 10: a purchase-order line says which type of order it belongs to
-- (Imported: 1 an imported order, 0 a local one), so that costing or checking in an
-- indent takes only the lines of the type chosen, whatever numbers the lines carry.
ALTER TABLE [PurchaseOrders] ADD COLUMN [Imported] BOOLEAN NOT NULL DEFAULT 0;

-- The type of the lines already stored, as best it can be known: a local order's lines
-- carry no exchange factor or the factor 1, which is what its window gives it; an
-- imported order's costing writes the header's factor into every line. So an order
-- (the order number before its first "/", which takes in its back orders) of which a
-- line carries a factor other than 0 and 1 is imported; every other line stays local,
-- the type the order selection starts with.
UPDATE [PurchaseOrders] SET [Imported] = 1
WHERE [ForeignFactor] NOT IN (0, 1)
   OR EXISTS (
     SELECT 1 FROM [PurchaseOrders] o
     WHERE o.[CompanyCode] IS [PurchaseOrders].[CompanyCode]
       AND o.[ForeignFactor] NOT IN (0, 1)
       AND substr(trim(o.[OrderNo]), 1, instr(trim(o.[OrderNo]) || '/', '/') - 1)
           = substr(trim([PurchaseOrders].[OrderNo]), 1, instr(trim([PurchaseOrders].[OrderNo]) || '/', '/') - 1)
       AND instr(trim([PurchaseOrders].[OrderNo]) || '/', '/') > 1);
