#include "sales_orders/orders_fixture.h"

#include "db/statement.h"
#include "schema/schema_builder.h"

#include <QDate>
#include <QDir>

void OrdersTest::SetUp()
{
    TavTest::SetUp();
    const QString path = QDir(tempDir()).filePath(QStringLiteral("company.db"));
    createCompanyDatabase(path);
    db = Database::open(path);
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2024, m, 1);
        exec(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode, Debtors) "
                            "VALUES (?, ?, '00', ?)"),
             {m, Variant(vb::Date(QDate(2024, m, first.daysInMonth()))), m != 2});
    }
    for (const char *cb : {"00000", "00001", "01000"}) {
        const QString key = QString::fromLatin1(cb);
        exec(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                            "EndOfFinPeriod, DefaultTaxRate, LastSalesOrdNo, Advert4) "
                            "VALUES (?, ?, 'Branch', 'Tavora Trading', ?, 15, 41, 'Prices valid 30 days')"),
             {key.left(2), key.mid(2), Variant(vb::Date(2024, 12, 31))});
    }
    const QString customer = QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, Area, "
                                            "CustomerType, VatRate) VALUES (?, ?, ?, ?, ?, 'Retail', ?)");
    exec(customer, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("First"),
                    QStringLiteral("North"), 15.0});
    exec(customer, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C001"), QStringLiteral("First North"),
                    QStringLiteral("South"), 15.0});
    exec(customer, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C9"), QStringLiteral("Ninth"),
                    QStringLiteral("East"), 0.0});
    exec(customer, {QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("Other"),
                    QStringLiteral("West"), 15.0});
    const QString item = QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, "
                                        "SellPrice, ProductType, VAT, Unit, Summarise) VALUES (?, ?, ?, ?, 5, 10, "
                                        "'Tools', 15, 'each', ?)");
    for (const char *code : {"A1", "B1", "C1", "D1", "E1"})
        exec(item, {QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code),
                    QStringLiteral("Item ") + QString::fromLatin1(code), false});
    exec(item, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("ABC123"), QStringLiteral("Shirt"), true});
    exec(item, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("A1"), QStringLiteral("Item A North"),
                false});
    exec(item, {QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("A1"), QStringLiteral("Item A Other"),
                false});
}

void OrdersTest::TearDown()
{
    db.reset();
    TavTest::TearDown();
}

void OrdersTest::addOrderLine(const QString &company, const QString &branch, const QString &customer,
                              const QString &stock, const QString &custOrderNo, const QString &intOrderNo,
                              double ordered, double delivered, const QString &rep)
{
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, SummaryInfo, Description, "
                        "CustomerCode, IntOrderNumber, CustOrderNumber, OrderQuantity, QuantityDelivered, "
                        "QuotedPrice, Rep) VALUES (?, ?, ?, ?, 'Line', ?, ?, ?, ?, ?, 1, ?)"),
         {company, branch, stock, stock, customer, intOrderNo, custOrderNo, ordered, delivered, rep});
}

QString OrdersTest::dumpOrders()
{
    QString out;
    for (const char *table : {"SalesOrders", "[Company Setup]"}) {
        Statement s(*db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(table)));
        while (s.step()) {
            for (int c = 0; c < s.columnCount(); ++c) out += s.value(c).toText() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}
