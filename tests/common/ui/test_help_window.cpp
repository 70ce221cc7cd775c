// The help window: the local help pages in a text browser, links followed
// inside the window, nothing handed to a web browser, one window per program.

#include "tav_test.h"

#include "ui/FormRegistry.h"
#include "ui/HelpWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

namespace {

using namespace Qt::StringLiterals;

// Records what would have been handed to the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class HelpWindowTest : public TavTest {
protected:
    void TearDown() override
    {
        delete HelpWindow::current();
        FormRegistry::global().clear();
        TavTest::TearDown();
    }
};

TEST_F(HelpWindowTest, OpensTheStartPageAndFollowsLinksInsideTheWindow)
{
    UrlCatcher browser;
    HelpWindow *help = HelpWindow::open();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), u"Tavora Help"_s);
    EXPECT_EQ(help->pageName(), u"index.html"_s);
    EXPECT_TRUE(help->browser()->toPlainText().contains(u"Contents"_s));

    auto *back = help->findChild<QPushButton *>(u"HelpBack"_s);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isEnabled());
    emit help->browser()->anchorClicked(QUrl(u"login.html"_s));
    EXPECT_EQ(help->pageName(), u"login.html"_s);
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(help->pageName(), u"index.html"_s);

    // A page that is not there, or an address outside the help folder: the window stays as it is.
    emit help->browser()->anchorClicked(QUrl(u"no-such-page.html"_s));
    emit help->browser()->anchorClicked(QUrl(u"https://example.org/"_s));
    EXPECT_EQ(help->pageName(), u"index.html"_s);
    EXPECT_TRUE(browser.urls.isEmpty());

    // Help asked for again: the same window, at the page asked for.
    EXPECT_EQ(HelpWindow::open(u"tavconfig.html"_s), help);
    EXPECT_EQ(help->pageName(), u"tavconfig.html"_s);
    help->findChild<QPushButton *>(u"HelpContents"_s)->click();
    EXPECT_EQ(help->pageName(), u"index.html"_s);
    EXPECT_TRUE(FormRegistry::global().isFormLoaded(u"HelpWindow"_s));
}

// Every link between the help pages leads to a page that is there (and to its
// section's anchor), and no page points outside the help folder.
TEST_F(HelpWindowTest, EveryLinkOfTheHelpPagesLeadsToAPage)
{
    const QString start = HelpWindow::startPage();
    ASSERT_FALSE(start.isEmpty());
    const QDir folder = QFileInfo(start).absoluteDir();
    const QStringList pages = folder.entryList({u"*.html"_s}, QDir::Files);
    EXPECT_GE(pages.size(), 2);
    static const QRegularExpression href(u"href=\"([^\"]*)\""_s);
    for (const QString &page : pages) {
        QFile f(folder.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_FALSE(target.contains(u':')) << page.toStdString() << ": " << target.toStdString();
            const QString file = target.section(u'#', 0, 0).isEmpty() ? page : target.section(u'#', 0, 0);
            EXPECT_TRUE(QFileInfo(folder.filePath(file)).isFile())
                    << page.toStdString() << ": " << target.toStdString();
            // A link to a section finds its anchor there.
            const QString anchor = target.section(u'#', 1);
            if (anchor.isEmpty()) continue;
            QFile linked(folder.filePath(file));
            EXPECT_TRUE(linked.open(QIODevice::ReadOnly) &&
                        QString::fromUtf8(linked.readAll()).contains(u"<a name=\""_s + anchor + u'"'))
                    << page.toStdString() << ": " << target.toStdString();
        }
    }
}

// The pages are part of the program: found from any working folder, with no
// help folder beside the program or up its parents.
TEST_F(HelpWindowTest, ThePagesAreFoundWhereverTheProgramRuns)
{
    const QString elsewhere = tempPath(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    EXPECT_EQ(HelpWindow::startPage(), u":/help/index.html"_s);
    HelpWindow *help = HelpWindow::open(u"login.html"_s);
    QDir::setCurrent(before);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->pageName(), u"login.html"_s);
    EXPECT_TRUE(help->browser()->toPlainText().contains(u"Logging in"_s));
}

} // namespace

#include "test_help_window.moc"
