#pragma once
// The stock reports' tests: a company database from the templates with the
// session's work tables attached as rpt, company 00 "Acme Trading" with its
// branches 000 and 001 (and company 01, whose items no report may show), the
// first financial period ending 31 March 2026, and the report engine over the
// source tree's Reports folder printing to PDF.

#include "common/report/report_test_support.h"

#include "printing/reports/stock_master.h"

#include "db/database.h"
#include "db/statement.h"
#include "schema/schema_builder.h"
#include "shell/core/program_state.h"

#include <string>
#include <vector>

class StockReportTest : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        programState().reset();
        path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        db->execute(QStringLiteral(
                "INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) VALUES "
                "('00', '000', 'Main Branch', '  Acme Trading  '), ('00', '001', 'North', NULL), "
                "('01', '000', 'Other Main', 'Other Company')"));
        db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (1, '2026-03-31'), "
                                   "(2, '2026-04-30')"));
    }
    void TearDown() override
    {
        if (db) db->close();
        db.reset();
        programState().reset();
        ReportTestBase::TearDown();
    }

    struct Item {
        const char *company, *branch, *code, *group;
        double qty, avgCost;
        double sellPrice;
        double eoq;
    };
    void addItems(std::initializer_list<Item> items)
    {
        for (const Item &i : items)
            db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, ProductType, "
                                       "QtyInStock, AvgCost, SellPrice, Eoq, UNIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "'each')"),
                        {Variant(i.company), Variant(i.branch), Variant(i.code),
                         Variant(QStringLiteral("Item %1").arg(QLatin1String(i.code))), Variant(i.group),
                         Variant(i.qty), Variant(i.avgCost), Variant(::Currency::fromDouble(i.sellPrice)),
                         Variant(i.eoq)});
    }

    // Criteria of company 00 as the window starts: the master file list, every branch.
    static StockReportCriteria criteria()
    {
        StockReportCriteria c;
        c.company = QStringLiteral("00");
        c.reportSelection = stockreports::MasterFileList;
        c.showCosts = true;
        return c;
    }

    // The rows of a query, columns joined by "|", Null as "<null>".
    std::vector<std::string> rows(const QString &sql)
    {
        std::vector<std::string> out;
        Statement st(*db, sql);
        while (st.step()) {
            QStringList cols;
            for (int c = 0; c < st.columnCount(); ++c)
                cols << (st.isNull(c) ? QStringLiteral("<null>") : st.readText(c));
            out.push_back(cols.join(u'|').toStdString());
        }
        return out;
    }
    using Rows = std::vector<std::string>;

    // Prints the criteria's report to a PDF file and returns its text.
    QString printed(const StockReportCriteria &c, const QString &name = QStringLiteral("stock.pdf"))
    {
        const QString pdf = tempPath(name);
        EXPECT_FALSE(PrintStockMasterReports(db, c, {pdf}).has_value());
        return pdfText(pdf);
    }

    QString path;
    std::shared_ptr<Database> db;
};
