#include "ledger/forms/IncomeStatement.h"

#include "ledger/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "report/printer_setup.h"
#include "report/report_printing.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/WindowPlace.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

void valueBox(QWidget *page, const char *name, int l, int t)
{
    QLabel *box = makeLabel(page, QString::fromLatin1(name), QString(), l, t, 1572, 252);
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(1);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void rectangle(QWidget *page, const char *name, int l, int t, int w, int h)
{
    auto *shape = new QFrame(page);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setFrameShape(QFrame::Box);
    shape->setLineWidth(1);
    placeTwips(shape, l, t, w, h);
    shape->lower();
}

} // namespace

QString IncomeStatement::instanceName() { return keys::ledger::IncomeStatement.toString(); }

IncomeStatement *IncomeStatement::open()
{
    auto *form = FormRegistry::global().instance<IncomeStatement>(instanceName());
    const bool first = !form->subWindow();
    form->showForm();
    // A new window opens at its designed place; one already open keeps its place.
    if (first) moveFormTwips(form, 48, 336);
    return form;
}

IncomeStatementScroll IncomeStatement::scrollFor(int formWidth, int formHeight, int pageHeight)
{
    IncomeStatementScroll s;
    if (formHeight - kButtonRow >= pageHeight) return s;
    s.visible = true;
    s.left = formWidth - 348;
    s.height = formHeight - kButtonRow;
    s.max = pageHeight - formHeight + 2080;
    s.largeChange = s.height;
    return s;
}

IncomeStatement::IncomeStatement(QWidget *parent) : MdiChild(instanceName(), parent)
{
    setCaption(QStringLiteral("Form1"));
    // The form shows the system's window colour (the colour behind text), not the button face.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    QPushButton *exit = makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit"), 0, 0, 1332, 852);
    QPushButton *print = makeButton(this, QStringLiteral("Accept"), QStringLiteral("&Print"), 1440, 0, 1332, 852);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    placeTwips(VScroll1, 6720, kButtonRow, 252, 7692);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette p = Picture1->palette();
    p.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(p);
    placeTwips(Picture1, 0, kButtonRow, kPageWidth, kPageHeight);
    Picture1->lower();

    QString heading = CompanySettings(PrimaryDBPtr(), programState().CurrentCompanyCode).CompanyName().trimmed();
    QLabel *title = makeLabel(Picture1, QStringLiteral("Label3"), QString(), 120, 360, 6492, 372);
    title->setText(heading);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(formFont(13.8));
    QLabel *subtitle = makeLabel(Picture1, QStringLiteral("Label2"),
                                 QStringLiteral("Income Statement For The Period Ended"), 120, 840, 6492, 252);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFont(formFont(9.6));
    makeLabel(Picture1, QStringLiteral("SalesCaption"), QStringLiteral("Sales"), 120, 1440, 1932, 252);
    valueBox(Picture1, "Sales1Total", 2760, 1440);
    rectangle(Picture1, "Shape1", 2640, 1800, 1812, 1812);
    rectangle(Picture1, "Shape2", 4560, 1800, 1812, 1812);
    makeLabel(Picture1, QStringLiteral("SalesLabel_0"), QStringLiteral("Sales"), 480, 1920, 1932, 252);
    valueBox(Picture1, "SalesValue1_0", 2760, 1920);
    valueBox(Picture1, "SalesValue2_0", 4680, 1920);
    makeLabel(Picture1, QStringLiteral("Label1"), QStringLiteral("Cost Of Sales"), 120, 3720, 1932, 252);
    valueBox(Picture1, "CostOfSales1", 2760, 3720);
    rectangle(Picture1, "Shape3", 2640, 4080, 1812, 1572);
    makeLabel(Picture1, QStringLiteral("OpeningStockLabel_0"), QStringLiteral("Opening Stock"), 480, 4200, 1932, 252);
    makeLabel(Picture1, QStringLiteral("PurchasesLabel_0"), QStringLiteral("Purchases"), 480, 4560, 1932, 252);
    auto *rule = new QFrame(Picture1);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    placeTwips(rule, 2640, 4905, 1800, 30);
    makeLabel(Picture1, QStringLiteral("ClosingStockLabel_0"), QStringLiteral("Closing Stock"), 480, 5400, 1932, 252);
    makeLabel(Picture1, QStringLiteral("OperatingIncomeLabel"), QStringLiteral("Operating Income"), 120, 5760, 1932,
              252);
    makeLabel(Picture1, QStringLiteral("OtherIncomeTotalLabel"), QStringLiteral("Other Income"), 120, 6240, 1932, 252);
    rectangle(Picture1, "Shape4", 2640, 6600, 1812, 492);
    makeLabel(Picture1, QStringLiteral("OtherIncomeLabel_0"), QStringLiteral("Other Income"), 480, 6720, 1932, 252);
    makeLabel(Picture1, QStringLiteral("Label5"), QStringLiteral("Gross Income"), 120, 7320, 1932, 252);
    makeLabel(Picture1, QStringLiteral("Label7"), QStringLiteral("Expenditure"), 120, 7680, 1932, 252);
    rectangle(Picture1, "Shape5", 2640, 7920, 1812, 972);
    makeLabel(Picture1, QStringLiteral("ExpenditureLabel_0"), QStringLiteral("Expenditure"), 480, 8040, 1932, 252);

    connect(exit, &QPushButton::clicked, this, &IncomeStatement::Exit_Click);
    connect(print, &QPushButton::clicked, this, &IncomeStatement::Accept_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &IncomeStatement::VScroll1_Change);
    resize(twipsToPixels(6996), twipsToPixels(8820));
}

void IncomeStatement::fitScrollBar()
{
    QWidget *window = formWindow(this);
    if (window->isMinimized()) return;
    const int w = int(pixelsToTwips(width()));
    const int h = int(pixelsToTwips(height()));
    const IncomeStatementScroll s = scrollFor(w, h);
    if (!s.visible) {
        // The whole page fits: it rests under the buttons.
        VScroll1->hide();
        VScroll1->setValue(0);
        Picture1->move(0, twipsToPixels(kButtonRow));
        return;
    }
    VScroll1->show();
    placeTwips(VScroll1, s.left, kButtonRow, 252, s.height);
    VScroll1->setRange(0, s.max);
    VScroll1->setPageStep(s.largeChange);
    VScroll1->setSingleStep(120);
    VScroll1_Change(VScroll1->value());
}

void IncomeStatement::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    fitScrollBar();
}

void IncomeStatement::VScroll1_Change(int value) { Picture1->move(0, twipsToPixels(kButtonRow - value)); }

void IncomeStatement::Accept_Click()
{
    // The page goes straight to the current printer, as a print of the form
    // does: no printer is asked for.
    PrintRequest request;
    request.title = QStringLiteral("Income Statement");
    request.pageLayout = reportPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait);
    const PrintResult result = printToCurrentPrinter(request, [this](QPdfWriter &writer, QPainter &painter) {
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        const double inset = page.width() * 0.05;
        // As large as the sheet allows, across and down: on a landscape sheet
        // the height decides, so the lower sections are not cut off.
        const double scale = std::min((page.width() - 2 * inset) / Picture1->width(),
                                      (page.height() - 2 * inset) / Picture1->height());
        painter.translate(page.left() + inset, page.top() + inset);
        painter.scale(scale, scale);
        Picture1->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
        return true;
    });
    if (result.status == PrintResult::Status::Failed) printFailureMessage(result.reason);
}

void IncomeStatement::Exit_Click() { formWindow(this)->close(); }
