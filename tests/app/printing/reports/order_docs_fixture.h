#pragma once
// A company database (two companies; company "00" with branches 000 and 001)
// with the session's work-table database attached as rpt, for the order
// documents and the job costing reports.

#include "common/report/report_test_support.h"

#include "schema/schema_builder.h"

#include "db/database.h"

#include <QStringList>

class OrderDocsTest : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        const QString path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        setup("00", "000", "Acme Trading", "1 Main Road");
        setup("00", "001", "Acme North", "9 Hill Street");
        setup("01", "000", "Other Company", "7 Elsewhere");
    }
    void TearDown() override
    {
        db.reset();
        ReportTestBase::TearDown();
    }

    void setup(const char *company, const char *branch, const char *name, const char *address)
    {
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                                   "Address1, Telephone, VATReg) VALUES (?, ?, ?, ?, ?, '021 555 0100', '4000111222')"),
                    {Variant(company), Variant(branch), Variant(QStringLiteral("Branch ") + QLatin1String(branch)),
                     Variant(name), Variant(address)});
    }
    void customer(const char *company, const char *branch, const char *code, const char *name)
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, Rep, PostAdd1, "
                                   "PostCode, DelAdd1) VALUES (?, ?, ?, ?, 'Customer Rep', '12 Long Street', '8001', "
                                   "'Dock 4, Harbour Road')"),
                    {Variant(company), Variant(branch), Variant(code), Variant(name)});
    }

    // The text of a PDF written by a print, one string; empty when nothing was written.
    QString printed(const QString &pdf) { return QFile::exists(pdf) ? pdfText(pdf) : QString(); }

    std::shared_ptr<Database> db;
};
