#pragma once
// A company database for the invoicing tests: company "00" with branches
// "000" and "001", a few customers, suppliers and stock items added by the
// test, and helpers to build document models.

#include "tav_test.h"

#include "invoicing/core/DocumentModel.h"

#include "db/database.h"

#include <QString>
#include <memory>

namespace invtest {

Currency money(const char *text);

struct CustomerSpec {
    QString code = QStringLiteral("C1");
    QString branch = QStringLiteral("000");
    QString name = QStringLiteral("Customer One");
    double vat = 14;
    QString priceList;
    bool suspended = false;
    bool monthlyContract = false;
    bool invoiceGroup = false;
    QString group;
    QString company = QStringLiteral("00");
};

struct StockSpec {
    QString code = QStringLiteral("S1");
    QString branch = QStringLiteral("000");
    QString name = QStringLiteral("Stock One");
    const char *price = "25";
    std::array<const char *, 6> lists{"0", "0", "0", "0", "0", "0"};
    double avgCost = 0;
    double vat = 14;
    QString unit = QStringLiteral("EA");
    QString company = QStringLiteral("00");
};

} // namespace invtest

class InvoicingDbTest : public TavTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void addCustomer(const invtest::CustomerSpec &spec);
    void addSupplier(const QString &code, const QString &branch = QStringLiteral("000"));
    void addStock(const invtest::StockSpec &spec);
    // Sets a [Company Setup] field of company "00" (all branches, or one).
    void setOption(const QString &field, const Variant &value, const QString &branch = QString());
    // A model of a kind for company "00", its account C1 of branch 000 (customers) or V1 (suppliers).
    DocumentModel newModel(DocumentKind kind = DocumentKind::CustomerInvoice) const;
    // A line of stock item S1 of branch 000.
    static DocumentLine stockLine(const char *code, double supplied, const char *price, double vat = 14,
                                  double disc = 0);
    int count(const QString &sql, const Binds &binds = {}) const;

    std::shared_ptr<Database> db;
    QString dbPath;
};
