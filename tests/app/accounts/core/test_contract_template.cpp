// The contract billing template taken from a posted invoice: the customer's
// own invoice replaces header and lines whole; an unknown invoice (or one of
// another customer, or a credit note) changes nothing.

#include "accounts/accounts_fixture.h"

#include "accounts/core/ContractTemplate.h"

#include <QSet>

namespace {

class ContractTemplateTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        // The old template of C1 (two entries) and C2's.
        sql("INSERT INTO ContractBillingDetails (CompanyCode, BranchCode, CustCode, InvNo, CustName) VALUES "
            "('00', '000', 'C1', 'MONTHLY', 'Old'), ('00', '000', 'C1', 'WEEKLY', 'Old'), "
            "('00', '000', 'C2', 'MONTHLY', 'Keep')");
        sql("INSERT INTO ContractBillingItems (CompanyCode, BranchCode, Customer, Reference, Code) VALUES "
            "('00', '000', 'C1', 'MONTHLY', 'OLD1'), ('00', '000', 'C2', 'MONTHLY', 'KEEP')");
        addInvoice(QStringLiteral("IN"), QStringLiteral("C1"), QStringLiteral("105"), {"S1", "S2"});
        addInvoice(QStringLiteral("CN"), QStringLiteral("C1"), QStringLiteral("106"), {"S9"});
        addInvoice(QStringLiteral("IN"), QStringLiteral("C2"), QStringLiteral("107"), {"S3"});
    }

    void addInvoice(const QString &type, const QString &customer, const QString &number,
                    std::initializer_list<const char *> codes)
    {
        db->execute(QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, DocType, "
                                   "CustName, OverAllTotal, [Date]) VALUES ('00', '000', ?, ?, ?, 'Customer One', "
                                   "123.45, '2024-05-01')"),
                    {Variant(customer), Variant(number), Variant(type)});
        const std::int64_t header = db->lastInsertRowId();
        for (const char *code : codes)
            db->execute(QStringLiteral("INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Code, Quantity, "
                                       "SellPrice, Reference, Customer, HeaderID) VALUES ('00', '000', ?, 2, 10.5, ?, "
                                       "?, ?)"),
                        {Variant(QString::fromLatin1(code)), Variant(number), Variant(customer),
                         Variant(static_cast<long long>(header))});
    }

    QString templateOf(const char *customer)
    {
        QStringList out;
        Statement h(*db,
                    QStringLiteral("SELECT InvNo, CustName FROM ContractBillingDetails WHERE CustCode = ? ORDER BY "
                                   "InvNo"));
        h.bindAll({Variant(QString::fromLatin1(customer))});
        while (h.step()) out << h.readText(0) + u'/' + h.readText(1);
        Statement l(*db, QStringLiteral("SELECT Code FROM ContractBillingItems WHERE Customer = ? ORDER BY Code"));
        l.bindAll({Variant(QString::fromLatin1(customer))});
        while (l.step()) out << l.readText(0);
        return out.join(u' ');
    }

    static QSet<QString> columnsOf(Database &db, const QString &table)
    {
        QSet<QString> out;
        Statement st(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        st.bindAll({Variant(table)});
        while (st.step()) out.insert(st.readText(0).toLower());
        return out;
    }
};

TEST_F(ContractTemplateTest, TheCustomersInvoiceReplacesHeaderAndLines)
{
    const ContractTemplateOutcome out =
            useInvoiceAsContractTemplate(*db, key(QStringLiteral("C1")), QStringLiteral("105"));
    EXPECT_FALSE(out.refusal);
    EXPECT_EQ(out.lines, 2);
    EXPECT_EQ(templateOf("C1"), QStringLiteral("105/Customer One S1 S2"));
    EXPECT_EQ(templateOf("C2"), QStringLiteral("MONTHLY/Keep KEEP"));
    EXPECT_EQ(scalar("SELECT OverAllTotal FROM ContractBillingDetails WHERE CustCode = 'C1'").toCurrency().toString(),
              QStringLiteral("123.45"));
    EXPECT_TRUE(scalar("SELECT LastBilledDate FROM ContractBillingDetails WHERE CustCode = 'C1'").isNull());
}

TEST_F(ContractTemplateTest, NothingToCopyKeepsTheOldTemplateWithTheMessage)
{
    // Unknown number, a credit note's number, another customer's invoice.
    for (const char *number : {"999", "106", "107"}) {
        const ContractTemplateOutcome out =
                useInvoiceAsContractTemplate(*db, key(QStringLiteral("C1")), QString::fromLatin1(number));
        ASSERT_TRUE(out.refusal) << number;
        EXPECT_EQ(out.refusal->title, QStringLiteral("Invoice Not Found"));
        EXPECT_EQ(out.refusal->text, QStringLiteral("No posted invoice ") + QString::fromLatin1(number) +
                                             QStringLiteral(" of this customer was found.\n\nThe contract billing "
                                                            "template was not changed."));
        EXPECT_EQ(templateOf("C1"), QStringLiteral("MONTHLY/Old WEEKLY/Old OLD1")) << number;
    }
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(ContractTemplateTest, AFailedCopyRollsTheDeletesBack)
{
    sql("CREATE TRIGGER fail_copy BEFORE INSERT ON ContractBillingItems BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(useInvoiceAsContractTemplate(*db, key(QStringLiteral("C1")), QStringLiteral("105")), TavError);
    EXPECT_EQ(templateOf("C1"), QStringLiteral("MONTHLY/Old WEEKLY/Old OLD1"));
}

TEST_F(ContractTemplateTest, EveryColumnTheTablesShareIsCopied)
{
    // A column added to both tables later must be added to the copy's lists too.
    QSet<QString> header = columnsOf(*db, QStringLiteral("InvoiceHistDetails"));
    header.intersect(columnsOf(*db, QStringLiteral("ContractBillingDetails")));
    header.remove(QStringLiteral("id"));
    QSet<QString> lines = columnsOf(*db, QStringLiteral("InvoiceHistItems"));
    lines.intersect(columnsOf(*db, QStringLiteral("ContractBillingItems")));

    useInvoiceAsContractTemplate(*db, key(QStringLiteral("C1")), QStringLiteral("105"));
    // Each shared column of the header holds the invoice's value.
    for (const QString &c : header) {
        const Variant a = db->scalar(QStringLiteral("SELECT [%1] FROM InvoiceHistDetails WHERE InvNo = '105'").arg(c));
        const Variant b =
                db->scalar(QStringLiteral("SELECT [%1] FROM ContractBillingDetails WHERE CustCode = 'C1'").arg(c));
        EXPECT_EQ(a.toText(), b.toText()) << c.toStdString();
    }
    EXPECT_EQ(header.size(), 53);
    EXPECT_EQ(lines.size(), 19);
}

} // namespace
