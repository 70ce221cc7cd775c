#pragma once
// A small company for the sales order and quotation tests: companies "00"
// (branches "000" and "001") and "01", a 2024 calendar of month-end periods
// (period 2 closed for debtors), DefaultTaxRate 15 and LastSalesOrdNo 41.
//
//   Customers: C001 in 00/000 and 00/001 (areas "North" / "South"), C9 only
//   in 00/001, C001 in 01/000.
//   Stock: A1, B1, C1, D1, E1 in 00/000; A1 in 00/001 and in 01/000; the
//   summarised ABC123 in 00/000.

#include "tav_test.h"

#include "db/database.h"
#include "value/variant.h"

#include <memory>

class OrdersTest : public TavTest {
public:
    void SetUp() override;
    void TearDown() override;

    Variant scalar(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds); }
    void exec(const QString &sql, const Binds &binds = {}) { db->execute(sql, binds); }
    // Every row of the tables an order save may touch, as text.
    QString dumpOrders();

    // An order line row written straight into SalesOrders.
    void addOrderLine(const QString &company, const QString &branch, const QString &customer, const QString &stock,
                      const QString &custOrderNo, const QString &intOrderNo, double ordered, double delivered,
                      const QString &rep = QStringLiteral("R1"));

    std::shared_ptr<Database> db;
};
