#pragma once
// The preview window of a report: an MDI child of the main window showing one
// page at a time, drawn on demand from the report's kept rows, with page
// navigation, zoom, print and export to PDF. Its caption is the title the
// report procedure gives. With the group tree on, the report's groups are
// listed beside the pages (a click shows the page the group starts on); with
// drill-down on, a group double-clicked (or Enter on it) opens the report of
// that group alone in a preview of its own.

#include "report_document.h"
#include "report_job.h"

#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QTreeWidget;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(std::shared_ptr<ReportDocument> document, const QString &title,
                  const ReportWindowOptions &options = {}, QWidget *parent = nullptr);

    std::shared_ptr<ReportDocument> document() const { return m_document; }
    int currentPage() const { return m_page; } // 0-based
    int pageCount() const;
    // The group tree (nullptr when the report has it off or has no groups).
    QTreeWidget *groupTree() const { return m_groupTree; }
    // Opens the report of one group of the tree (its index in the tree's order) in
    // a preview of its own; nullptr when drill-down is off, there is no such group
    // or the run failed (the error handler has said why).
    ReportPreview *drillDown(int group);
    int zoomPercent() const { return m_zoom; }

public slots:
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoomPercent(int percent);
    // Chooses the printer (the "Select Printer" form) and prints every page; false when
    // the choice was cancelled or printing failed (the printer failure message says why).
    bool printReport();
    // Asks for a file name and writes the report as PDF.
    bool exportPdf();
    // Writes the report as PDF to a file; false on failure (a message tells why).
    bool exportPdfTo(const QString &path);

private:
    void buildGroupTree();
    void refresh();
    // Shows other pages of the same report (laid out on turned paper).
    void showDocument(std::shared_ptr<ReportDocument> document);
    std::shared_ptr<ReportDocument> m_document;
    ReportWindowOptions m_options;
    std::vector<ReportDocument::Group> m_groups;
    QTreeWidget *m_groupTree = nullptr;
    int m_page = 0;
    int m_zoom = 100;
    QLabel *m_pageView;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QToolButton *m_first, *m_previous, *m_next, *m_last;
};
