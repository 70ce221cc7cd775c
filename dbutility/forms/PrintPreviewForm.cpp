#include "forms/PrintPreviewForm.h"

#include "report/printer_setup.h"
#include "report/report_printing.h"
#include "ui/MdiChild.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QPointer<PrintPreviewForm> &thePreview()
{
    static QPointer<PrintPreviewForm> form;
    return form;
}

constexpr int kLabelWidth = 1332;
constexpr int kLabelHeight = 252;

} // namespace

PrintPreviewForm::PrintPreviewForm(QWidget *parent)
        : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("PrintPreviewForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Table Structure Print Preview"));
    // A page: the system's window colour (the colour behind text), not the button face.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The lines stand on a page that fills the window and scrolls in it where
    // they need more room than the window has.
    m_frame = new QScrollArea(this);
    m_frame->setObjectName(QStringLiteral("PageFrame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frame->setBackgroundRole(QPalette::Base);
    m_frame->viewport()->setBackgroundRole(QPalette::Base);
    m_frame->viewport()->setAutoFillBackground(true);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("Page"));
    m_page->setBackgroundRole(QPalette::Base);
    m_page->setAutoFillBackground(true);
    m_frame->setWidget(m_page);
    m_title = new QLabel(m_page);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(formFont(7.8, true));
    placeTwips(m_title, 0, 0, 3372, kLabelHeight);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PrintMenu"));
    QAction *print = m_menu->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("PrintMenuPrint"));
    connect(print, &QAction::triggered, this, [this] { printForm(); });
    resize(twipsToPixels(8400), twipsToPixels(1500));
}

PrintPreviewForm *PrintPreviewForm::instance() { return thePreview().data(); }

PrintPreviewForm &PrintPreviewForm::showStructure(const QString &caption, const QList<QStringList> &rows, int gridWidth,
                                                  int gridHeight)
{
    if (!thePreview()) thePreview() = new PrintPreviewForm;
    thePreview()->layOut(caption, rows, gridWidth, gridHeight);
    thePreview()->show();
    thePreview()->raise();
    return *thePreview();
}

void PrintPreviewForm::layOut(const QString &caption, const QList<QStringList> &rows, int gridWidth, int gridHeight)
{
    for (const Row &r : std::as_const(m_rows)) {
        for (QLabel *l : r.cells) delete l;
        delete r.rule;
    }
    m_rows.clear();
    // A column is as wide as laid out (1332 twips), or as its widest text
    // where that needs more (a long field name), so every name prints whole.
    int widths[3];
    for (int c = 0; c < 3; ++c) widths[c] = twipsToPixels(kLabelWidth);
    for (int i = 0; i < rows.size(); ++i) {
        Row r{};
        for (int c = 0; c < 3; ++c) {
            static const char *const names[] = {"lblCol0", "lblCol1", "lblCol2"};
            auto *l = new QLabel(rows.at(i).value(c), m_page);
            l->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[c])).arg(i));
            widths[c] = qMax(widths[c], l->sizeHint().width());
            r.cells[c] = l;
        }
        r.rule = new QFrame(m_page);
        r.rule->setObjectName(QStringLiteral("Line1_%1").arg(i));
        r.rule->setFrameShape(QFrame::HLine);
        r.rule->setFrameShadow(QFrame::Plain);
        m_rows << r;
    }
    // Each label stands at the widths of the labels before it in its row.
    for (int i = 0; i < m_rows.size(); ++i) {
        int left = 0;
        for (int c = 0; c < 3; ++c) {
            QLabel *l = m_rows.at(i).cells[c];
            l->setGeometry(left, twipsToPixels((i + 1) * kLabelHeight), widths[c], twipsToPixels(kLabelHeight));
            l->show();
            left += widths[c];
        }
        m_rows.at(i).rule->show();
    }
    // The editor grid's size, and never narrower than the three columns.
    resize(qMax(twipsToPixels(gridWidth + 200), widths[0] + widths[1] + widths[2]), twipsToPixels(gridHeight + 300));
    m_title->setText(caption);
    m_frame->verticalScrollBar()->setValue(0);
    placePage();
}

void PrintPreviewForm::placePage()
{
    m_frame->setGeometry(rect());
    // The lines' foot, and a line's height below it as the margin a sheet has.
    const int foot = twipsToPixels((int(m_rows.size()) + 2) * kLabelHeight);
    const bool scrolls = foot > height();
    m_frame->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int barWidth = scrolls ? m_frame->verticalScrollBar()->sizeHint().width() : 0;
    const int pageWidth = qMax(0, width() - barWidth);
    m_page->resize(pageWidth, qMax(height(), foot));
    // The title and every rule reach the page's edge: the window's, less its scroll bar.
    m_title->resize(qMax(0, pageWidth - twipsToPixels(100)), m_title->height());
    for (const Row &r : std::as_const(m_rows)) {
        const QLabel *last = r.cells[2];
        const int left = last->x() + last->width();
        r.rule->setGeometry(left, last->y() + last->height() - 1, qMax(0, pageWidth - left), 1);
    }
}

QLabel *PrintPreviewForm::cell(int row, int column) const { return m_rows.at(row).cells[column]; }
QFrame *PrintPreviewForm::rule(int row) const { return m_rows.at(row).rule; }

void PrintPreviewForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePage();
}

void PrintPreviewForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_menu->popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

bool PrintPreviewForm::printForm()
{
    // The page goes straight to the current printer, as a print of the window
    // does: no printer is asked for. Every line prints, the ones scrolled out
    // of the window too: a page longer than a sheet goes on over further
    // sheets, each broken between two lines.
    PrintRequest request;
    request.title = QStringLiteral("Table Structure Print Preview");
    request.pageLayout = QPageLayout(QPageSize(QPageSize::A4), PrinterDevMode().orientation, QMarginsF(0, 0, 0, 0));
    const PrintResult result = printToCurrentPrinter(request, [this](QPdfWriter &writer, QPainter &painter) {
        const QRectF sheet = writer.pageLayout().paintRectPixels(writer.resolution());
        const double inset = sheet.width() * 0.05;
        const double scale = (sheet.width() - 2 * inset) / qMax(1, m_page->width());
        const int room = qMax(1, int((sheet.height() - 2 * inset) / scale)); // a sheet's height on the page
        // Where a sheet may break: at the top of a line.
        QList<int> breaks;
        for (const Row &r : std::as_const(m_rows)) breaks << r.cells[0]->y();
        const int end = m_page->height();
        for (int top = 0; top < end;) {
            int bottom = qMin(end, top + room);
            if (bottom < end) {
                int cut = top;
                for (const int b : std::as_const(breaks))
                    if (b > top && b <= bottom) cut = b;
                if (cut > top) bottom = cut;
            }
            if (top > 0) writer.newPage();
            painter.save();
            painter.translate(sheet.left() + inset, sheet.top() + inset);
            painter.scale(scale, scale);
            m_page->render(&painter, QPoint(), QRegion(0, top, m_page->width(), bottom - top),
                           QWidget::DrawChildren | QWidget::DrawWindowBackground);
            painter.restore();
            top = bottom;
        }
        return true;
    });
    if (result.status == PrintResult::Status::Failed) printFailureMessage(result.reason);
    return result.status == PrintResult::Status::Printed;
}
