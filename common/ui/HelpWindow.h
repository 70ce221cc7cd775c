#pragma once
// The programs' own help window: a text browser over the help pages
// (help/*.html of the source tree, compiled into the programs as resources
// under ":/help", so a program finds them wherever it is run from), with
// Contents, Back, Forward and Close. It needs no web browser: the pages are
// shown here, their links followed inside the window.
//
// One help window per program (window name "HelpWindow", caption "Tavora
// Help"): opening help again brings it to the front at the page asked for. Help
// asked for from inside a message box opens the window above that box.

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTextBrowser;

// Makes a read-only line (a window's "home page" box that opens the help
// window) read as a link: no frame, underlined, in the link colour, a pointing hand.
void styleAsHelpLink(QLineEdit *line);

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    static inline const QString FormName = QStringLiteral("HelpWindow");
    static inline const QString Caption = QStringLiteral("Tavora Help");

    // The folder of the compiled-in pages (":/help").
    static QString helpFolder();
    // The help start page, ":/help/index.html"; empty when the program was
    // built without its pages.
    static QString startPage();

    // Opens the help window at a page of the help folder ("" the start page;
    // "page.html#anchor" the page at an anchor's section) and brings it to the
    // front. Nullptr when no help pages are found.
    static HelpWindow *open(const QString &page = QString());
    // The open help window, or nullptr.
    static HelpWindow *current();

    explicit HelpWindow(const QString &startPage, QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // The page shown (its file name within the help folder).
    QString pageName() const;
    // The anchor of the section asked for ("" when the page was opened at its top).
    QString anchor() const;
    void showPage(const QString &page);

public slots:
    void HelpContents_Click();

private:
    QString m_startPage;
    QTextBrowser *m_browser = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
};
