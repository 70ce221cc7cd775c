#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"

#include "shell/core/OpenDatabases.h"

#include "schema/schema_builder.h"
#include "test_values.h"

#include <QDate>
#include <QDir>

namespace posting {

Currency cur(const char *text) { return tavtest::cur(text); }

vb::Date period3Date() { return vb::Date(2024, 3, 15); }
vb::Date period4Date() { return vb::Date(2024, 4, 15); }
vb::Date periodM2Date() { return vb::Date(2023, 10, 15); }

namespace {

void seed(Database &db)
{
    for (const char *branch : {"000", "001"}) {
        db.execute(QStringLiteral(
                           "INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                           "CompanyNameLine2, Address1, Address2, Address3, PostCode, Telephone, Facsimile, Advert1, "
                           "Advert2, Advert3, CompanyRegNo, VATReg, InvoiceType, EndOfFinPeriod, InvPrefix, LastInvNo, "
                           "CrnPrefix, LastCreditNoteNo, DefaultSalesAccount, DefaultDrsControl, DefaultTradeDisc, "
                           "DefaultCarriageIn, DefaultVatOutPut) VALUES ('00', ?, ?, ?, 'Line Two', '1 High Street', "
                           "'Town', 'Region', '8001', '021 555 0100', '021 555 0101', 'Advert one', 'Advert two', "
                           "'Advert three', '2001/1', '4100000001', 'Plain A4', ?, 'INV', 41, 'CRN', 41, '4000', "
                           "'1100', '4900', '4500', '2200')"),
                   {QString::fromLatin1(branch),
                    QString::fromLatin1(branch) == QLatin1String("000") ? QStringLiteral("Main Branch")
                                                                        : QStringLiteral("North Branch"),
                    QString::fromLatin1(branch) == QLatin1String("000") ? QStringLiteral("Tavora Trading")
                                                                        : QStringLiteral("Tavora Trading North"),
                    Variant(vb::Date(2024, 12, 31))});
        for (const char *account : {"1100", "2200", "4000", "4100", "4500", "4900"})
            db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) "
                                      "VALUES ('00', ?, ?, ?)"),
                       {QString::fromLatin1(branch), QString::fromLatin1(account),
                        QStringLiteral("Account ") + QString::fromLatin1(account)});
    }
    // The supplier side: creditors control, VAT input, purchases, carriage and
    // trade discount received in both branches, the defaults naming them, and
    // a supplier per branch.
    for (const char *branch : {"000", "001"}) {
        for (const char *account : {"2100", "1500", "5000", "5100", "5500", "5900"})
            db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) "
                                      "VALUES ('00', ?, ?, ?)"),
                       {QString::fromLatin1(branch), QString::fromLatin1(account),
                        QStringLiteral("Account ") + QString::fromLatin1(account)});
        db.execute(QStringLiteral("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5000', DefaultCrsControl = "
                                  "'2100', DefaultTradeDiscRec = '5900', DefaultCarriage = '5500', DefaultVatInPut = "
                                  "'1500' WHERE CompanyCode = '00' AND BranchCode = ?"),
                   {QString::fromLatin1(branch)});
    }
    db.execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, Rep, VATRate) "
                              "VALUES ('00', '000', 'V1', 'First Supplier', 'R1', 15)"));
    db.execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VATRate) "
                              "VALUES ('00', '001', 'V2', 'North Supplier', 15)"));
    db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VATReg, Rep, VatRate) "
                              "VALUES ('00', '000', 'C1', 'First Customer', '4999999999', 'R1', 14)"));
    db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, ExchangeRate, VatRate) "
                              "VALUES ('00', '000', 'F1', 'Foreign Customer', 'USD', 14)"));
    db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) "
                              "VALUES ('00', '001', 'C2', 'North Customer', 14)"));
    db.execute(QStringLiteral("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate, CurrencyName, "
                              "CurrencySymbol) VALUES ('USD', 2, 'US Dollar', '$')"));
    db.execute(QStringLiteral("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate, CurrencyName, "
                              "CurrencySymbol) VALUES ('EUR', 0, 'Euro', 'E')"));
    const QString item = QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, "
                                        "SalesCode, QtyInStock, SerialNumber) VALUES ('00', ?, ?, ?, ?, ?, ?, ?)");
    db.execute(item, {QStringLiteral("000"), QStringLiteral("A1"), QStringLiteral("Item A"), 10.0,
                      QStringLiteral("4000"), 100.0, false});
    db.execute(item, {QStringLiteral("000"), QStringLiteral("B1"), QStringLiteral("Item B"), 20.0,
                      QStringLiteral("4000"), 50.0, false});
    db.execute(item, {QStringLiteral("000"), QStringLiteral("N1"), QStringLiteral("Item N"), 5.0, Variant::null(), 10.0,
                      false});
    db.execute(item, {QStringLiteral("000"), QStringLiteral("S1"), QStringLiteral("Serial item"), 100.0,
                      QStringLiteral("4000"), 5.0, true});
    db.execute(item, {QStringLiteral("001"), QStringLiteral("A1"), QStringLiteral("Item A North"), 12.0,
                      QStringLiteral("4100"), 40.0, false});
    db.execute(QStringLiteral("UPDATE StockMast SET PurchaseCode = CASE Code WHEN 'B1' THEN '5100' ELSE '5000' END "
                              "WHERE CompanyCode = '00' AND Code <> 'N1'"));
}

} // namespace

std::shared_ptr<Database> openCompany(const QString &folder)
{
    const QDir dir(folder);
    auto db = Database::open(dir.filePath(QStringLiteral("company.db")));
    db->attach(dir.filePath(QStringLiteral("hist1.db")), History1Schema, AttachMode::ReadOnly);
    return db;
}

std::shared_ptr<Database> createCompany(const QString &folder)
{
    const QDir dir(folder);
    createCompanyDatabase(dir.filePath(QStringLiteral("company.db")));
    createHistoryDatabase(dir.filePath(QStringLiteral("hist1.db")));
    {
        auto hist = Database::open(dir.filePath(QStringLiteral("hist1.db")));
        tavtest::fillCalendarYear(*hist, 2023);
    }
    {
        auto db = Database::open(dir.filePath(QStringLiteral("company.db")));
        tavtest::fillCalendarYear(*db, 2024);
        seed(*db);
    }
    return openCompany(folder);
}

DocumentLine line(const QString &code, double supplied, double price, double discPerc, double vatPerc,
                  const QString &stockBranch)
{
    DocumentLine l;
    l.code = code;
    l.description = QStringLiteral("Goods ") + code;
    l.unit = QStringLiteral("each");
    l.ordered = supplied;
    l.supplied = supplied;
    l.price = Currency::fromDouble(price);
    l.discPerc = discPerc;
    l.vatPerc = vatPerc;
    l.stockBranch = stockBranch;
    recalcLine(l);
    return l;
}

DocumentModel document(DocumentKind kind, const std::vector<DocumentLine> &lines, const QString &customer,
                       const QString &branch, vb::Date date)
{
    DocumentModel m;
    m.kind = kind;
    m.companyCode = QStringLiteral("00");
    m.userName = QStringLiteral("CLERK");
    m.docKey = QStringLiteral("S1:%1:1").arg(kindInstanceName(kind));
    m.header.accountCode = customer;
    m.header.accountName = QStringLiteral("Customer ") + customer;
    m.header.accountBranch = branch;
    m.header.date = date;
    m.header.accountVatRate = 14;
    m.header.description = QStringLiteral("Goods sold");
    m.header.rep = QStringLiteral("R1");
    for (const DocumentLine &l : lines) m.addLine(l);
    recalc(m);
    return m;
}

void recalc(DocumentModel &model) { recalcDocument(model); }

QString dumpAll(Database &db, const QStringList &leaveOut)
{
    QStringList tables;
    {
        Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite_%' ORDER BY name"));
        while (s.step())
            if (const QString t = s.readText(0); !leaveOut.contains(t)) tables << t;
    }
    QString out;
    for (const QString &t : tables) {
        Statement s(db, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(t));
        out += t + QLatin1Char('\n');
        while (s.step()) {
            for (int c = 0; c < s.columnCount(); ++c) out += s.value(c).toText() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace posting

void PostingTest::SetUp()
{
    TavTest::SetUp();
    db = posting::createCompany(tempDir());
    takeBooks();
}

void PostingTest::takeBooks()
{
    books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
}

void PostingTest::TearDown()
{
    books.reset();
    db.reset();
    TavTest::TearDown();
}

void PostingTest::setOption(const char *field, const Variant &value, const QString &branch)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET [%1] = ? WHERE CompanyCode = '00' AND BranchCode = ?")
                        .arg(QLatin1String(field)),
                {value, branch});
}

PostCheck PostingTest::check(const DocumentModel &model) { return CustomerDocumentPoster(db).check(model); }

PostResult PostingTest::post(const DocumentModel &model, const PostAnswers &answers,
                             const std::optional<AllocationResult> &allocation,
                             const std::optional<ContractEntryRef> &entry)
{
    return CustomerDocumentPoster(db).post(model, answers, allocation, entry);
}

QString PostingTest::postOk(const DocumentModel &model, const std::optional<AllocationResult> &allocation)
{
    CustomerDocumentPoster poster(db);
    const PostCheck c = poster.check(model);
    EXPECT_FALSE(c.refused()) << (c.refusal.empty() ? std::string() : c.refusal.front().text.toStdString());
    PostAnswers answers;
    for (const PostQuestion &q : c.questions) answers.set(q.key, vbYes);
    const PostResult r = poster.post(model, answers, allocation, std::nullopt);
    EXPECT_TRUE(r.posted()) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
    return r.outcome ? r.outcome->number : QString();
}

QString PostingTest::account(const QString &code)
{
    return row("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days, Actual4 FROM Debtors WHERE Code = ?",
               {code}) +
           QStringLiteral(" open: ") +
           row("SELECT COUNT(*) FROM DrsTrans WHERE Code = ? AND money_add(Amount, Paid) <> 0", {code});
}

QString PostingTest::row(const QString &sql, const Binds &binds)
{
    Statement s(*db, sql);
    s.bindAll(binds);
    if (!s.step()) return QStringLiteral("(no row)");
    QStringList parts;
    for (int c = 0; c < s.columnCount(); ++c) parts << (s.isNull(c) ? QStringLiteral("null") : s.value(c).toText());
    return parts.join(QLatin1Char('|'));
}

QStringList PostingTest::ledgerRows(const QString &number)
{
    QStringList rows;
    Statement s(*db, QStringLiteral("SELECT Code, BranchCode, Amount FROM LedTrans WHERE [Transaction] = ? "
                                    "ORDER BY ID"));
    s.bindAll({number});
    while (s.step())
        rows << QStringLiteral("%1 %2 %3").arg(s.readText(0), s.readText(1), s.value(2).toCurrency().toFixed(2));
    return rows;
}

void PostingTest::expectBooks() { EXPECT_TRUE(booksHold(*db, *books)); }
