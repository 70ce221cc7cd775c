#include "ui/HelpWindow.h"

#include "ui/FormRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kIndex = QStringLiteral("index.html");

// The look of every page, under the page's own rules.
const QString kPageStyle = QStringLiteral("body { color: #1f2933; }"
                                          "h1 { color: #7a3b00; font-size: x-large; }"
                                          "h2 { color: #7a3b00; font-size: large; margin-top: 14px; }"
                                          "a { color: #b35900; }"
                                          "code { color: #3e4c59; }"
                                          "td, th { padding: 3px 8px 3px 0; }"
                                          "th { text-align: left; }");

// The pages' address for the browser (a resource's path ":/help/x.html" as "qrc:/help/x.html") and back.
QUrl pageUrl(const QString &path) { return QUrl(QStringLiteral("qrc") + path); }
QString pagePath(const QUrl &url)
{
    if (url.scheme() == u"qrc") return u':' + url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

void styleAsHelpLink(QLineEdit *line)
{
    line->setFrame(false);
    line->setCursor(Qt::PointingHandCursor);
    QFont font = line->font();
    font.setUnderline(true);
    line->setFont(font);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Text, QColor(0xb3, 0x59, 0x00));
    line->setPalette(palette);
}

QString HelpWindow::helpFolder() { return QStringLiteral(":/help"); }

QString HelpWindow::startPage()
{
    const QFileInfo index(QDir(helpFolder()).filePath(kIndex));
    return index.isFile() ? index.filePath() : QString();
}

HelpWindow *HelpWindow::current() { return FormRegistry::global().find<HelpWindow>(FormName); }

HelpWindow *HelpWindow::open(const QString &page)
{
    HelpWindow *window = current();
    if (!window) {
        const QString start = startPage();
        if (start.isEmpty()) return nullptr;
        window = new HelpWindow(start);
        FormRegistry::global().adopt(FormName, window);
        // A box that asks for help is modal: the help window then comes above it
        // (and is used before the box is answered).
        if (QApplication::activeModalWidget()) window->setWindowModality(Qt::ApplicationModal);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            window->resize(std::min(820, area.width() - 40), std::min(640, area.height() - 60));
            window->move(area.center() - window->rect().center());
        }
    }
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow::HelpWindow(const QString &startPage, QWidget *parent) : QWidget(parent, Qt::Window), m_startPage(startPage)
{
    setObjectName(FormName);
    setWindowTitle(Caption);

    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("HelpContents"));
    m_back = new QPushButton(QStringLiteral("&Back"), this);
    m_back->setObjectName(QStringLiteral("HelpBack"));
    m_forward = new QPushButton(QStringLiteral("&Forward"), this);
    m_forward->setObjectName(QStringLiteral("HelpForward"));
    auto *close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("HelpClose"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setOpenLinks(false);
    m_browser->setSearchPaths({helpFolder()});
    m_browser->document()->setDefaultStyleSheet(kPageStyle);
    m_browser->document()->setDocumentMargin(14);
    QFont text = m_browser->font();
    text.setPointSizeF(text.pointSizeF() + 1);
    m_browser->setFont(text);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(contents, &QPushButton::clicked, this, &HelpWindow::HelpContents_Click);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // Links to other pages of the help folder open here; anchors scroll; nothing
    // leaves the window (no web browser is needed or started).
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme().isEmpty()) {
            const QUrl target = m_browser->source().resolved(url);
            const QString path = pagePath(target);
            if (!path.isEmpty() && QFileInfo(path).isFile())
                m_browser->setSource(target);
            else if (!url.fragment().isEmpty() && url.path().isEmpty())
                m_browser->scrollToAnchor(url.fragment());
        }
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    m_browser->setSource(pageUrl(m_startPage));
}

QString HelpWindow::pageName() const { return QFileInfo(pagePath(m_browser->source())).fileName(); }

QString HelpWindow::anchor() const { return m_browser->source().fragment(); }

void HelpWindow::showPage(const QString &page)
{
    // "page.html#anchor": the page, scrolled to the anchor's section.
    const qsizetype hash = page.indexOf(u'#');
    const QString file = hash < 0 ? page : page.left(hash);
    const QString anchor = hash < 0 ? QString() : page.mid(hash + 1);
    const QString path = QDir(helpFolder()).filePath(file.isEmpty() ? kIndex : file);
    if (!QFileInfo(path).isFile()) return;
    QUrl url = pageUrl(path);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    if (url == m_browser->source()) {
        if (!anchor.isEmpty()) m_browser->scrollToAnchor(anchor);
        return;
    }
    m_browser->setSource(url);
}

void HelpWindow::HelpContents_Click() { m_browser->setSource(pageUrl(m_startPage)); }
