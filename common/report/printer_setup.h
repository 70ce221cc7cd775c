#pragma once
// Printer selection: the program's own "Select Printer" form over the
// system's printers (CUPS, cups_client.h), with "Print to PDF" among them.
// The confirmed choice (printer, orientation) is kept for the program's run as
// PrinterDevMode; the application's current printer is the system default
// until the user picks another.

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QRadioButton;
class QPushButton;

// The choice of the PDF "printer" in the list.
inline const QString PrintToPdfName = QStringLiteral("Print to PDF");

// The kept printer set-up (the device mode of the last confirmed printer).
struct ReportPrinterSettings {
    QString printerName; // device name; PrintToPdfName for PDF files
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool confirmed = false; // false until the first OK
};

// The last confirmed set-up, kept for the program's run.
ReportPrinterSettings &PrinterDevMode();
// The outcome of the last printer choice.
bool &PrinterChosen();
// The paper pages are printed on: the page size given, turned to the
// orientation last confirmed in the form, or to `own` (the page's own
// orientation) while nothing has been confirmed; no margins.
QPageLayout reportPageLayout(const QPageSize &size, QPageLayout::Orientation own);
// The application's current printer (device name): the system default printer at
// first, "Print to PDF" when the system has none.
QString currentReportPrinter();
void setCurrentReportPrinter(const QString &name);
// The installed printers in the system's order, then "Print to PDF".
QStringList reportPrinterNames();

// Lets the user confirm the printer (step 6 of a report); true when confirmed.
// Cancel, closing the form and any failure return false.
bool ChooseReportPrinter();

// Asks for the name of a PDF file (a save-file dialog); tests replace it.
// An empty name means the user cancelled.
using PdfFileNameAsker = std::function<QString(const QString &suggested)>;
void setPdfFileNameAsker(PdfFileNameAsker asker);
QString askPdfFileName(const QString &suggested);

class PrinterSetup : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetup(QWidget *parent = nullptr);

    // Loads the list and stands in the middle of the main window; the load is tried again
    // after a failure message (three times at most, then the form closes as cancelled; a
    // current printer still gone is left unchosen at the third). False when it could not load.
    bool load();

public slots:
    void cmbPrinter_Click(int index);
    void btnOK_Click();
    void btnCancel_Click();

protected:
    // Typing into the printer list does nothing: a typed letter would otherwise
    // pick the printer whose name starts with it and make it current.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // On the last try a current printer missing from the list is left unchosen
    // instead of failing the load.
    void fill(bool lastTry);
    QComboBox *m_cmbPrinter;
    QLabel *m_lblType;
    QLabel *m_lblWhere;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
};
