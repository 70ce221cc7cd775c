#include "report_preview.h"

#include "printer_setup.h"
#include "report_document.h"
#include "report_printing.h"
#include "report_progress.h"

#include "errors/handle_error.h"
#include "base/tav_error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPdfWriter>
#include <QHeaderView>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}
} // namespace

ReportPreview::ReportPreview(std::shared_ptr<ReportDocument> document, const QString &title,
                             const ReportWindowOptions &options, QWidget *parent)
        : QWidget(parent), m_document(std::move(document)), m_options(options)
{
    if (m_options.hasGroupTree || m_options.canDrillDown) m_groups = m_document->groups();
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);

    auto *bar = new QHBoxLayout;
    m_first = toolButton(this, QStringLiteral("btnFirst"), QStringLiteral("|<"), QStringLiteral("First page"));
    m_previous = toolButton(this, QStringLiteral("btnPrevious"), QStringLiteral("<"), QStringLiteral("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_next = toolButton(this, QStringLiteral("btnNext"), QStringLiteral(">"), QStringLiteral("Next page"));
    m_last = toolButton(this, QStringLiteral("btnLast"), QStringLiteral(">|"), QStringLiteral("Last page"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->setCurrentIndex(2);
    auto *print =
            toolButton(this, QStringLiteral("btnPrint"), QStringLiteral("Print"), QStringLiteral("Print the report"));
    auto *pdf = toolButton(this, QStringLiteral("btnExport"), QStringLiteral("Export PDF"),
                           QStringLiteral("Save the report as a PDF file"));
    auto *closeButton =
            toolButton(this, QStringLiteral("btnClose"), QStringLiteral("Close"), QStringLiteral("Close the preview"));
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(12);
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addStretch();
    bar->addWidget(closeButton);

    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(false);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    buildGroupTree();
    if (m_groupTree) {
        auto *split = new QSplitter(Qt::Horizontal, this);
        split->setObjectName(QStringLiteral("groupSplitter"));
        split->addWidget(m_groupTree);
        split->addWidget(m_scroll);
        split->setStretchFactor(1, 1);
        split->setSizes({200, 700});
        main->addWidget(split, 1);
    } else {
        main->addWidget(m_scroll, 1);
    }

    connect(m_first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportPreview::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(m_zoomBox, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { setZoomPercent(m_zoomBox->itemData(i).toInt()); });
    connect(print, &QToolButton::clicked, this, [this] { printReport(); });
    connect(pdf, &QToolButton::clicked, this, [this] { exportPdf(); });
    connect(closeButton, &QToolButton::clicked, this, [this] {
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    });
    refresh();
}

void ReportPreview::buildGroupTree()
{
    if (!m_options.hasGroupTree || m_groups.empty()) return;
    m_groupTree = new QTreeWidget(this);
    m_groupTree->setObjectName(QStringLiteral("groupTree"));
    m_groupTree->setHeaderHidden(true);
    // A double click opens the group (drill-down); the branch arrows fold and unfold.
    m_groupTree->setExpandsOnDoubleClick(false);
    m_groupTree->setColumnCount(1);
    m_groupTree->header()->setStretchLastSection(true);
    // Nested by level: a group hangs under the nearest earlier group of a lower level.
    std::vector<std::pair<int, QTreeWidgetItem *>> parents;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const ReportDocument::Group &g = m_groups[i];
        while (!parents.empty() && parents.back().first >= g.level) parents.pop_back();
        auto *item = parents.empty() ? new QTreeWidgetItem(m_groupTree) : new QTreeWidgetItem(parents.back().second);
        item->setText(0, g.label);
        item->setData(0, Qt::UserRole, int(i));
        parents.emplace_back(g.level, item);
    }
    m_groupTree->expandAll();
    // A group chosen by the keys or clicked (again) shows the page it starts on.
    auto showGroup = [this](QTreeWidgetItem *item) {
        if (item) showPage(m_groups[size_t(item->data(0, Qt::UserRole).toInt())].page);
    };
    connect(m_groupTree, &QTreeWidget::currentItemChanged, this, showGroup);
    connect(m_groupTree, &QTreeWidget::itemClicked, this, showGroup);
    // Opened once the double click (or the key) that asked for it is over, so the
    // new preview is not put behind this one by the end of that click.
    connect(m_groupTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int group = item->data(0, Qt::UserRole).toInt();
        QMetaObject::invokeMethod(this, [this, group] { drillDown(group); }, Qt::QueuedConnection);
    });
}

ReportPreview *ReportPreview::drillDown(int group)
{
    if (!m_options.canDrillDown || group < 0 || size_t(group) >= m_groups.size()) return nullptr;
    const ReportDocument::Group &g = m_groups[size_t(group)];
    std::shared_ptr<ReportDocument> alone;
    try {
        ReportProgress progress(windowTitle());
        alone = m_document->drillDown(g, [&](int pages) { return progress.layingOut(pages); });
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Report Preview Drill Down"));
        return nullptr;
    }
    if (!alone) return nullptr;
    auto *view = new ReportPreview(alone, windowTitle() + QStringLiteral(" - ") + g.label, m_options);
    ReportEngine::showPreview(view);
    return view;
}

int ReportPreview::pageCount() const { return m_document->pageCount(); }

void ReportPreview::showDocument(std::shared_ptr<ReportDocument> document)
{
    m_document = std::move(document);
    // The same groups in the same order, on the pages they now start on.
    if (m_options.hasGroupTree || m_options.canDrillDown) m_groups = m_document->groups();
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    refresh();
}

void ReportPreview::showPage(int page)
{
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page && !m_pageView->pixmap().isNull()) return;
    m_page = page;
    refresh();
}

void ReportPreview::firstPage() { showPage(0); }
void ReportPreview::previousPage() { showPage(m_page - 1); }
void ReportPreview::nextPage() { showPage(m_page + 1); }
void ReportPreview::lastPage() { showPage(pageCount() - 1); }

void ReportPreview::setZoomPercent(int percent)
{
    percent = std::clamp(percent, 25, 400);
    if (percent == m_zoom) return;
    m_zoom = percent;
    const int i = m_zoomBox->findData(percent);
    if (i >= 0) m_zoomBox->setCurrentIndex(i);
    refresh();
}

void ReportPreview::refresh()
{
    const double dpi = logicalDpiX() * m_zoom / 100.0;
    const QImage img = m_document->renderPage(m_page, dpi);
    m_pageView->setPixmap(QPixmap::fromImage(img));
    m_pageView->resize(img.size());
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
}

bool ReportPreview::printReport()
{
    if (!ChooseReportPrinter()) return false;
    const ReportLayout &L = m_document->layout();
    PrintRequest request;
    request.title = windowTitle();
    request.pageLayout = reportPageLayout(L.pageSize, L.orientation);
    ReportProgress progress(windowTitle());
    // Paper turned the other way than the pages shown: the kept rows are laid
    // out again on it, printed, and shown from then on.
    std::shared_ptr<ReportDocument> pages = m_document;
    PrintSteps steps;
    if (request.pageLayout.orientation() != L.orientation)
        steps.prepare = [&] {
            pages = m_document->turned(request.pageLayout.orientation(),
                                       [&](int laid) { return progress.layingOut(laid); });
            return pages != nullptr;
        };
    steps.sending = [&] { progress.sending(); };
    const PrintResult result = printToCurrentPrinter(
            request,
            [&](QPdfWriter &writer, QPainter &painter) {
                return pages->writePages(writer, painter,
                                         [&](int page) { return progress.writing(page, pages->pageCount()); });
            },
            steps);
    if (pages && pages != m_document) showDocument(pages);
    if (result.status == PrintResult::Status::Failed) printFailureMessage(result.reason);
    return result.printed();
}

bool ReportPreview::exportPdf()
{
    const QString path = askPdfFileName(windowTitle() + QStringLiteral(".pdf"));
    if (path.isEmpty()) return false;
    return exportPdfTo(path);
}

bool ReportPreview::exportPdfTo(const QString &path)
{
    try {
        ReportProgress progress(windowTitle());
        return m_document->writePdf(path, [&](int page) { return progress.writing(page, pageCount()); });
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Report Preview Export"));
        return false;
    }
}
