#pragma once
// A company database with the session's rpt work tables attached (company
// "00" with branches 000 and 001, and company "01"), the report engine over
// the program's layouts, and the reports' output read back: the preview's
// document, its page texts, and its PDF through pdftotext.

#include "printing/reports/order_docs_fixture.h"

#include "ledger_reports/core/ReportCriteria.h"

#include "report/report_document.h"
#include "report/report_preview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class AnalysisReportsTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        ReportEngine::setPreviewHost(&area);
    }
    void TearDown() override
    {
        ReportEngine::close();
        ReportEngine::setPreviewHost(nullptr);
        OrderDocsTest::TearDown();
    }

    ledger_reports::ReportCriteria criteria(ledger_reports::ReportMode mode = ledger_reports::ReportMode::Customers)
    {
        ledger_reports::ReportCriteria c;
        c.mode = mode;
        c.company = QStringLiteral("00");
        c.branch = QStringLiteral("000");
        return c;
    }

    // The document of the preview the last report opened; null when none opened.
    std::shared_ptr<ReportDocument> shown()
    {
        const QList<QMdiSubWindow *> windows = area.subWindowList();
        if (windows.isEmpty()) return nullptr;
        auto *preview = qobject_cast<ReportPreview *>(windows.last()->widget());
        return preview ? preview->document() : nullptr;
    }
    QString shownTitle()
    {
        const QList<QMdiSubWindow *> windows = area.subWindowList();
        return windows.isEmpty() ? QString() : windows.last()->widget()->windowTitle();
    }
    int previews() { return int(area.subWindowList().size()); }

    // The text of the shown report as printed (PDF, pdftotext -layout).
    QString shownPdfText()
    {
        const std::shared_ptr<ReportDocument> doc = shown();
        if (!doc) return QString();
        const QString pdf = tempPath(QStringLiteral("shown%1.pdf").arg(++m_pdfs));
        if (!doc->writePdf(pdf)) return QString();
        return pdfText(pdf);
    }

    // Every text of every page of the shown report, in drawing order.
    QStringList shownTexts()
    {
        QStringList out;
        const std::shared_ptr<ReportDocument> doc = shown();
        if (!doc) return out;
        for (int p = 0; p < doc->pageCount(); ++p) out << doc->pageTexts(p);
        return out;
    }

    QMdiArea area;

private:
    int m_pdfs = 0;
};
