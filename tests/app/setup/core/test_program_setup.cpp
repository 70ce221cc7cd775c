#include "tav_test.h"

#include "setup/core/ProgramSetup.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "schema/schema_builder.h"

namespace {

class ProgramSetupTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
    }
    QString rows()
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT CompanyCode, BranchCode, IFNULL(Branchname, '-') FROM [Company Setup] "
                                         "ORDER BY CompanyCode, BranchCode"));
        while (st.step()) out << st.value(0).toText() + "/" + st.value(1).toText() + "/" + st.value(2).toText();
        return out.join(' ');
    }
    std::shared_ptr<Database> db;
};

// The company asked for gets its first row only when it has none; other companies' rows do not count.
TEST_F(ProgramSetupTest, ACompanyWithoutARowGetsItsCodeAndBranch000OnceOnly)
{
    struct Case {
        const char *existing; // rows before, as "company/branch" pairs
        const char *company;
        bool added;
        const char *after;
    };
    const Case cases[] = {
            {"", "00", true, "00/000/-"},
            {"01/000", "00", true, "00/000/- 01/000/x"},
            {"00/005", "00", false, "00/005/x"},
            {"00/000 00/001", "00", false, "00/000/x 00/001/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.existing) + " -> " + c.company);
        db->execute(QStringLiteral("DELETE FROM [Company Setup]"));
        for (const QString &pair : QString::fromLatin1(c.existing).split(' ', Qt::SkipEmptyParts)) {
            const QStringList parts = pair.split('/');
            db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) "
                                       "VALUES (?, ?, 'x')"),
                        {Variant(parts[0]), Variant(parts[1])});
        }
        EXPECT_EQ(EnsureCompanySetupRow(*db, QString::fromLatin1(c.company)), c.added);
        EXPECT_EQ(rows(), QString::fromLatin1(c.after));
        // A row made here starts with the invoice style, so that its invoices print.
        if (c.added) {
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT InvoiceType FROM [Company Setup] WHERE CompanyCode = ?"),
                                 {Variant(QString::fromLatin1(c.company))})
                              .toText(),
                      QStringLiteral("Logo A4 VAT"));
        }
        // A second press adds nothing.
        EXPECT_FALSE(EnsureCompanySetupRow(*db, QString::fromLatin1(c.company)));
        EXPECT_EQ(rows(), QString::fromLatin1(c.after));
    }
}

TEST_F(ProgramSetupTest, AFailedInsertRaisesAndWritesNothing)
{
    // A company code longer than its field is refused by the engine.
    EXPECT_THROW(EnsureCompanySetupRow(*db, QStringLiteral("ABC")), TavError);
    EXPECT_EQ(rows(), QString());
    EXPECT_EQ(db->transactionDepth(), 0);
}

} // namespace
