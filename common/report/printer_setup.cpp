#include "printer_setup.h"

#include "cups_client.h"

#include "base/tav_error.h"
#include "platform/platform.h"
#include "ui/Controls.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString &currentPrinterStore()
{
    static QString name;
    return name;
}

PdfFileNameAsker &pdfAsker()
{
    static PdfFileNameAsker asker;
    return asker;
}

QString printerType(const QString &name)
{
    if (name == PrintToPdfName) return QStringLiteral("PDF file");
    return cups::printerInfo(name).makeAndModel;
}

QString printerWhere(const QString &name)
{
    if (name == PrintToPdfName) return QStringLiteral("File");
    const cups::PrinterInfo info = cups::printerInfo(name);
    return info.location.isEmpty() ? info.deviceUri : info.location;
}

// The printer's own orientation, as the form opens with it: portrait where its
// queue sets portrait or no orientation at all (the PDF file too), landscape
// for any other setting. The orientation the last OK kept plays no part.
bool printerOrientedPortrait(const QString &name)
{
    if (name == PrintToPdfName) return true;
    const int orientation = cups::printerInfo(name).orientation;
    return orientation == 0 || orientation == 3;
}

} // namespace

ReportPrinterSettings &PrinterDevMode()
{
    static ReportPrinterSettings settings;
    return settings;
}

bool &PrinterChosen()
{
    static bool chosen = false;
    return chosen;
}

QPageLayout reportPageLayout(const QPageSize &size, QPageLayout::Orientation own)
{
    const ReportPrinterSettings &dm = PrinterDevMode();
    return QPageLayout(size, dm.confirmed ? dm.orientation : own, QMarginsF(0, 0, 0, 0));
}

QStringList reportPrinterNames()
{
    QStringList names = cups::printerNames();
    names << PrintToPdfName;
    return names;
}

QString currentReportPrinter()
{
    QString &name = currentPrinterStore();
    if (name.isEmpty()) {
        name = cups::defaultPrinter();
        if (name.isEmpty()) name = PrintToPdfName;
    }
    return name;
}

void setCurrentReportPrinter(const QString &name) { currentPrinterStore() = name; }

void setPdfFileNameAsker(PdfFileNameAsker asker) { pdfAsker() = std::move(asker); }

QString askPdfFileName(const QString &suggested)
{
    if (pdfAsker()) return pdfAsker()(suggested);
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Print to PDF"), suggested,
                                        QStringLiteral("PDF files (*.pdf)"));
}

bool ChooseReportPrinter()
{
    PrinterChosen() = false;
    try {
        // IsWindows9x is never true here: the program's own form is the choice.
        if (platform::IsWindows9x()) return false;
        PrinterSetup form;
        if (!form.load()) return false;
        form.exec();
        return PrinterChosen();
    } catch (const std::exception &) {
        PrinterChosen() = false;
        return false;
    }
}

PrinterSetup::PrinterSetup(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PrinterSetup"));
    setWindowTitle(QStringLiteral("Select Printer"));
    setModal(true);

    auto *printerFrame = new QGroupBox(QStringLiteral("Printer"), this);
    auto *grid = new QGridLayout(printerFrame);
    const char *captions[] = {"Printer Name", "Type", "Where"};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromLatin1(captions[i]), printerFrame);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        grid->addWidget(l, i, 0);
    }
    m_cmbPrinter = new QComboBox(printerFrame);
    m_cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    m_cmbPrinter->setEditable(false);
    m_cmbPrinter->setMinimumWidth(260);
    m_cmbPrinter->installEventFilter(this);
    m_cmbPrinter->view()->installEventFilter(this);
    m_lblType = new QLabel(printerFrame);
    m_lblType->setObjectName(QStringLiteral("lblType"));
    m_lblWhere = new QLabel(printerFrame);
    m_lblWhere->setObjectName(QStringLiteral("lblWhere"));
    grid->addWidget(m_cmbPrinter, 0, 1);
    grid->addWidget(m_lblType, 1, 1);
    grid->addWidget(m_lblWhere, 2, 1);

    auto *orientationFrame = new QGroupBox(QStringLiteral("Orientation"), this);
    auto *ol = new QHBoxLayout(orientationFrame);
    m_portrait = new QRadioButton(QStringLiteral("Portrait"), orientationFrame);
    m_portrait->setObjectName(QStringLiteral("Option1_0"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), orientationFrame);
    m_landscape->setObjectName(QStringLiteral("Option1_1"));
    ol->addWidget(m_portrait);
    ol->addWidget(m_landscape);
    // Tab stops in the frame on the orientation chosen, whichever it is.
    tabStopOnChosen({m_portrait, m_landscape});

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(printerFrame);
    main->addWidget(orientationFrame);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &PrinterSetup::btnOK_Click);
    connect(cancel, &QPushButton::clicked, this, &PrinterSetup::btnCancel_Click);
}

void PrinterSetup::fill(bool lastTry)
{
    m_cmbPrinter->blockSignals(true);
    m_cmbPrinter->clear();
    const QStringList names = reportPrinterNames();
    m_cmbPrinter->addItems(names);
    const QString current = currentReportPrinter();
    // The current printer gone since it was chosen (its queue deleted, its
    // print server out of reach) fails the load, with the reason, so the user
    // is told; the last try opens on the list as it stands, the gone printer
    // not chosen, so that another can be picked.
    if (!lastTry && !names.contains(current)) {
        const cups::PrinterCheck check = cups::checkPrinter(current);
        if (!check.ok) {
            m_cmbPrinter->blockSignals(false);
            throw TavError(484, check.reason, QStringLiteral("PrinterSetup"));
        }
    }
    m_cmbPrinter->setCurrentIndex(int(names.indexOf(current)));
    m_cmbPrinter->blockSignals(false);
    connect(m_cmbPrinter, qOverload<int>(&QComboBox::activated), this, &PrinterSetup::cmbPrinter_Click,
            Qt::UniqueConnection);
    m_lblType->setText(printerType(current));
    m_lblWhere->setText(printerWhere(current));
    (printerOrientedPortrait(current) ? m_portrait : m_landscape)->setChecked(true);
}

bool PrinterSetup::load()
{
    // A failed load (an unreachable printer server, a current printer gone) is
    // reported and tried again, a few times at most; a current printer still gone
    // at the last try is left unchosen, any other failure then counts as a cancel.
    constexpr int kTries = 3;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        try {
            fill(attempt == kTries - 1);
            // Loaded, the window stands in the middle of the main window.
            adjustSize();
            centreInMainWindow(this);
            return true;
        } catch (const std::exception &e) {
            const QString description = dynamic_cast<const TavError *>(&e)
                                                ? static_cast<const TavError &>(e).description()
                                                : QString::fromUtf8(e.what());
            Msg::show(QStringLiteral("Printer Selection Error"),
                      description +
                              QStringLiteral("\n\nPlease ensure that you have logged into the Network / Printer Server!"
                                             "\n\nAlternatively change your default printer to a local printer."),
                      MsgIcon::Exclamation);
            PrinterChosen() = false;
        }
    }
    return false;
}

bool PrinterSetup::eventFilter(QObject *watched, QEvent *event)
{
    // A typed character is swallowed, in the closed list and in its open drop-down
    // alike; the keys that move in the list, the blank that opens it and shortcuts act.
    if (event->type() == QEvent::KeyPress && (watched == m_cmbPrinter || watched == m_cmbPrinter->view())) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && text.at(0) != QLatin1Char(' ') &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PrinterSetup::cmbPrinter_Click(int index)
{
    // The clicked printer becomes the current printer at once; Cancel does not undo it.
    if (index >= 0) setCurrentReportPrinter(m_cmbPrinter->itemText(index));
}

void PrinterSetup::btnOK_Click()
{
    const int index = m_cmbPrinter->currentIndex();
    if (index < 0) {
        // No printer selected: counts as a cancel.
        btnCancel_Click();
        return;
    }
    const QString name = m_cmbPrinter->itemText(index).trimmed();
    setCurrentReportPrinter(name);
    ReportPrinterSettings &dm = PrinterDevMode();
    dm.printerName = name;
    dm.orientation = m_portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
    dm.confirmed = true;
    PrinterChosen() = true;
    accept();
}

void PrinterSetup::btnCancel_Click()
{
    PrinterChosen() = false;
    reject();
}
