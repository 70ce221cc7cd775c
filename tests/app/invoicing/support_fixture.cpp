#include "invoicing/invoicing_fixture.h"

#include "shell/core/program_state.h"

#include "schema/schema_builder.h"

namespace invtest {

Currency money(const char *text)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), c)) << text;
    return c;
}

} // namespace invtest

using namespace invtest;

void InvoicingDbTest::SetUp()
{
    TavTest::SetUp();
    dbPath = tempPath(QStringLiteral("company.db"));
    createCompanyDatabase(dbPath);
    db = Database::open(dbPath);
    for (const char *branch : {"000", "001"})
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                                   "InvPrefix, InvoiceMessage, DefaultTaxRate, DefaultSalesAccount) "
                                   "VALUES ('00', ?, ?, 'Test Company', 'INV', 'Thank you', 14, '1000')"),
                    {Variant(QString::fromLatin1(branch)),
                     Variant(QStringLiteral("Branch ") + QString::fromLatin1(branch))});
    programState().CurrentCompanyCode = QStringLiteral("00");
    programState().CurrentUserName = QStringLiteral("CLERK");
}

void InvoicingDbTest::TearDown()
{
    db.reset();
    programState().reset();
    TavTest::TearDown();
}

void InvoicingDbTest::addCustomer(const CustomerSpec &s)
{
    db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate, PriceList, "
                               "Suspended, MonthlyContract, InvoiceGroup, GroupOfCompanies, PostAdd1, Rep, "
                               "CreditTerms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1 Main Road', 'REP1', '30 Days')"),
                {Variant(s.company), Variant(s.branch), Variant(s.code), Variant(s.name), Variant(s.vat),
                 s.priceList.isEmpty() ? Variant::null() : Variant(s.priceList), Variant(s.suspended),
                 Variant(s.monthlyContract), Variant(s.invoiceGroup),
                 s.group.isEmpty() ? Variant::null() : Variant(s.group)});
}

void InvoicingDbTest::addSupplier(const QString &code, const QString &branch)
{
    db->execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VATRate) "
                               "VALUES ('00', ?, ?, 'Supplier', 14)"),
                {Variant(branch), Variant(code)});
}

void InvoicingDbTest::addStock(const StockSpec &s)
{
    Binds b{Variant(s.company), Variant(s.branch), Variant(s.code), Variant(s.name), Variant(money(s.price))};
    for (const char *l : s.lists) b.push_back(Variant(money(l)));
    b.push_back(Variant(s.avgCost));
    b.push_back(Variant(s.vat));
    b.push_back(Variant(s.unit));
    db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, SellPrice, ListA, "
                               "ListB, ListC, ListD, ListE, ListF, AvgCost, VAT, UNIT) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                b);
}

void InvoicingDbTest::setOption(const QString &field, const Variant &value, const QString &branch)
{
    // Field names come from the tests themselves.
    if (branch.isEmpty())
        db->execute(QStringLiteral("UPDATE [Company Setup] SET [%1] = ? WHERE CompanyCode = '00'").arg(field), {value});
    else
        db->execute(QStringLiteral("UPDATE [Company Setup] SET [%1] = ? WHERE CompanyCode = '00' AND BranchCode = ?")
                            .arg(field),
                    {value, Variant(branch)});
}

DocumentModel InvoicingDbTest::newModel(DocumentKind kind) const
{
    DocumentModel m;
    m.kind = kind;
    m.companyCode = QStringLiteral("00");
    m.userName = QStringLiteral("CLERK");
    m.docKey = QStringLiteral("S1:") + kindInstanceName(kind) + QStringLiteral(":1");
    m.header.accountCode = isCustomerKind(kind) ? QStringLiteral("C1") : QStringLiteral("V1");
    m.header.accountName = QStringLiteral("Customer One");
    m.header.accountBranch = QStringLiteral("000");
    m.header.accountVatRate = 14;
    m.header.date = vb::Date(2024, 3, 5);
    return m;
}

DocumentLine InvoicingDbTest::stockLine(const char *code, double supplied, const char *price, double vat, double disc)
{
    DocumentLine l;
    l.code = QString::fromLatin1(code);
    l.description = QStringLiteral("Item ") + l.code;
    l.supplied = supplied;
    l.price = money(price);
    l.vatPerc = vat;
    l.discPerc = disc;
    l.stockBranch = QStringLiteral("000");
    recalcLine(l);
    return l;
}

int InvoicingDbTest::count(const QString &sql, const Binds &binds) const
{
    return int(db->scalar(sql, binds).toLongLong());
}
