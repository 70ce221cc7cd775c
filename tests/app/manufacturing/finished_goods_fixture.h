#pragma once
// The cost update's and the production reports' cases: company 00 (branches
// 000 and 001) as the program's primary database with the session's work-table
// database attached as rpt, the report engine over the repository's layouts
// with previews in an MDI area. Company 01 holds rows under the same codes,
// which nothing of company 00 may read or change.
//
// Stock (company, branch, code: AvgCost, LastPaid, ProjectedCost, ForeignPrice):
//   00 000 M1: 5.5, 6, 7, 2.5      00 001 M1: 50, 60, 70, 25
//   00 000 M2: 1.25, 1.5, 1.75, 0.5   01 000 M1: 999, 998, 997, 996
// Bills (company, branch, finished good, material: produced, required, CostValue, TotalCost):
//   00 000 K1 M1: 4, 3, 5, 15     00 000 K1 M2: 4, 8, 1.25, 10    00 000 K1 M3: 4, 1, 9, 9 (no stock item)
//   00 001 K1 M1: 4, 3, 5, 15     00 000 Z9 M1: 1, 1, 1, 1        01 000 K1 M1: 1, 1, 1, 1

#include "common/report/report_test_support.h"
#include "stock/stock_window_fixture.h"

#include "report/report_document.h"
#include "report/report_preview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class FinishedGoodsTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        setCurrentReportPrinter(PrintToPdfName);
        ReportEngine::setPreviewHost(&area);
        db->execute("UPDATE [Company Setup] SET CompanyName = 'Acme Manufacturing' WHERE CompanyCode = '00'");
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) VALUES "
                    "('01', '000', 'Other Main', 'Other Company')");
        struct Item {
            const char *company, *branch, *code;
            double avg, last, projected, foreign;
        } items[] = {{"00", "000", "M1", 5.5, 6, 7, 2.5},
                     {"00", "001", "M1", 50, 60, 70, 25},
                     {"00", "000", "M2", 1.25, 1.5, 1.75, 0.5},
                     {"01", "000", "M1", 999, 998, 997, 996}};
        for (const Item &i : items)
            addItem(QString::fromLatin1(i.company), QString::fromLatin1(i.branch), QString::fromLatin1(i.code),
                    {{"AvgCost", Variant(i.avg)},
                     {"LastPaid", Variant(i.last)},
                     {"ProjectedCost", Variant(i.projected)},
                     {"ForeignPrice", Variant(::Currency::fromDouble(i.foreign))}});
        db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode, "
                    "MaterialDescription, QuantityProduced, QuantityRequired, CostValue, ForeignPrice, TotalCost) "
                    "VALUES ('00', '000', 'K1', 'Kit', 'M1', 'Steel Plate', 4, 3, 5, 0, 15),"
                    "('00', '000', 'K1', 'Kit', 'M2', 'Bolt', 4, 8, 1.25, 0, 10),"
                    "('00', '000', 'K1', 'Kit', 'M3', 'Paint', 4, 1, 9, 9, 9),"
                    "('00', '001', 'K1', 'Kit', 'M1', 'Steel Plate', 4, 3, 5, 0, 15),"
                    "('00', '000', 'Z9', 'Zinc Kit', 'M1', 'Steel Plate', 1, 1, 1, 0, 1),"
                    "('01', '000', 'K1', 'Other Kit', 'M1', 'Other Plate', 1, 1, 1, 0, 1)");
    }
    void TearDown() override
    {
        ReportEngine::close();
        ReportEngine::setPreviewHost(nullptr);
        ReportEngine::setReportsFolder(QString());
        StockWindowTest::TearDown();
    }

    // A work-in-progress row (history: of the production history).
    void wip(bool history, const char *company, const char *branch, const char *good, const char *material,
             const char *issue, const char *ticket, double issued, double required, double cost, const char *date)
    {
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, FinishedGood, RawMaterial, IssueNo, "
                                   "JobNo, QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, "
                                   "DateOfIssue, DateOfReceipt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(history ? QStringLiteral("WorkInProgressControl") : QStringLiteral("WorkInProgress")),
                    {Variant(company), Variant(branch), Variant(good), Variant(material), Variant(issue),
                     Variant(ticket), Variant(issued), Variant(required), Variant(::Currency::fromDouble(cost)),
                     Variant(::Currency::fromDouble(cost)), Variant(date),
                     history ? Variant("2026-11-20") : Variant::null()});
    }

    // One column of a query's rows, joined by "|".
    std::string column(const QString &sql)
    {
        return db->scalar(QStringLiteral("SELECT group_concat(v, '|') FROM (") + sql + QLatin1Char(')'))
                .toText()
                .toStdString();
    }

    QString printed(const QString &pdf) { return QFile::exists(pdf) ? pdfText(pdf) : QString(); }

    QMdiArea area;
};
