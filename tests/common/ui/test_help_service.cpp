// Help by window: every help context the programs use and every window named in
// the table has a section of the help pages, and F1 and a box's Help button
// open the help window there.

#include "tav_test.h"

#include "ui/FormRegistry.h"
#include "ui/HelpService.h"
#include "ui/HelpWindow.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QShortcut>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>

#include <map>

namespace {

using namespace Qt::StringLiterals;

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The program sources (app, common, config, dbutility), path -> text.
std::map<QString, QString> programSources(const QString &root)
{
    std::map<QString, QString> sources;
    for (const char *dir : {"app", "common", "config", "dbutility"}) {
        QDirIterator it(root + u'/' + QLatin1String(dir), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            sources[path] = readAll(path);
        }
    }
    return sources;
}

// The top-level arguments of every call of `function` in the text.
std::vector<QStringList> callArguments(const QString &text, const QString &function)
{
    std::vector<QStringList> calls;
    const QRegularExpression call(QRegularExpression::escape(function) + u"\\s*\\("_s);
    for (auto m = call.globalMatch(text); m.hasNext();) {
        qsizetype i = m.next().capturedEnd();
        int depth = 0;
        QString argument;
        QStringList arguments;
        bool inString = false;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'"' && (i == 0 || text[i - 1] != u'\\')) inString = !inString;
            if (!inString) {
                if (c == u'(' || c == u'{' || c == u'[') ++depth;
                if (c == u')' || c == u'}' || c == u']') {
                    if (depth == 0) break;
                    --depth;
                }
                if (c == u',' && depth == 0) {
                    arguments << argument.trimmed();
                    argument.clear();
                    continue;
                }
            }
            argument += c;
        }
        arguments << argument.trimmed();
        calls.push_back(arguments);
    }
    return calls;
}

// Every help context number written in the sources, with where it was found:
// the help context constants and fields, setHelpContext and "HelpContextID"
// calls, F1 handlers, a message's help context (the field after its buttons)
// and the help argument of the small lists' opener.
std::map<int, QString> helpContextsInSources(const QString &root)
{
    const QRegularExpression patterns[] = {
            QRegularExpression(u"\\b\\w*Help\\w*\\s*=\\s*(\\d+)\\b"_s, QRegularExpression::CaseInsensitiveOption),
            QRegularExpression(u"setHelpContext\\(\\s*(\\d+)\\s*\\)"_s),
            QRegularExpression(u"\"HelpContextID\"\\s*,\\s*(\\d+)"_s),
            QRegularExpression(u"showHelp\\(\\s*(\\d+)\\s*\\)"_s),
            QRegularExpression(u"MsgButtons::\\w+\\s*,\\s*(\\d+)\\s*\\}"_s),
    };
    std::map<int, QString> found;
    for (const auto &[path, text] : programSources(root)) {
        for (const QRegularExpression &pattern : patterns)
            for (auto m = pattern.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch match = m.next();
                found.emplace(match.captured(1).toInt(), path + u": "_s + match.captured(0));
            }
        for (const QStringList &arguments : callArguments(text, u"lookupList"_s))
            if (arguments.size() > 4) {
                bool number = false;
                const int context = arguments[4].toInt(&number);
                if (number) found.emplace(context, path + u": lookupList(... "_s + arguments[4]);
            }
    }
    found.erase(0);
    return found;
}

class HelpServiceTest : public TavTest {
protected:
    void TearDown() override
    {
        delete HelpWindow::current();
        FormRegistry::global().clear();
        TavTest::TearDown();
    }
};

TEST_F(HelpServiceTest, EveryHelpContextInTheSourcesHasASection)
{
    const std::map<int, QString> contexts = helpContextsInSources(sourceDir());
    // The scan itself: contexts of each kind of place are found.
    for (int known : {30, 160, 475, 500, 710, 1230, 12010, 13020, 14310})
        EXPECT_TRUE(contexts.count(known)) << "the scan missed help context " << known;
    for (const auto &[context, where] : contexts)
        EXPECT_TRUE(HelpService::topicForContext(context).has_value())
                << "help context " << context << " has no help page (" << where.toStdString() << ")";
}

TEST_F(HelpServiceTest, EverySectionOfTheTablesIsAPageWithItsAnchor)
{
    std::vector<std::pair<QString, HelpService::Topic>> topics;
    for (const HelpService::ContextTopic &entry : HelpService::contextTopics())
        topics.emplace_back(QString::number(entry.context), entry.topic);
    for (const HelpService::FormTopic &entry : HelpService::formTopics())
        topics.emplace_back(entry.form, entry.topic);
    for (const auto &[key, topic] : topics) {
        SCOPED_TRACE(key.toStdString());
        const QString page = readAll(HelpWindow::helpFolder() + u'/' + topic.page);
        ASSERT_FALSE(page.isEmpty()) << topic.page.toStdString() << " is not among the help pages";
        if (!topic.anchor.isEmpty()) {
            EXPECT_TRUE(page.contains(u"<a name=\""_s + topic.anchor + u'"'))
                    << topic.page.toStdString() << " has no anchor " << topic.anchor.toStdString();
        }
    }
}

TEST_F(HelpServiceTest, EveryFormInTheTableIsAWindowOfThePrograms)
{
    // A misspelt form name would never be found: each one is written in the sources.
    QString all;
    for (const auto &[path, text] : programSources(sourceDir()))
        if (!path.endsWith(u"HelpService.cpp"_s)) all += text;
    for (const HelpService::FormTopic &entry : HelpService::formTopics())
        EXPECT_TRUE(all.contains(u'"' + entry.form + u'"')) << entry.form.toStdString() << " is no form name";
}

TEST_F(HelpServiceTest, AWindowFindsItsSectionByContextThenByFormName)
{
    QWidget cashBook;
    cashBook.setObjectName(u"CashBook"_s);
    auto *frame = new QWidget(&cashBook);
    auto *field = new QWidget(frame);
    QWidget manufacture;
    manufacture.setObjectName(u"ManufactureWIP"_s);
    manufacture.setProperty("HelpContextID", 14300);
    auto *cost = new QWidget(&manufacture);
    cost->setProperty("HelpContextID", 14310);
    // One form class, several windows: the instance name tells them apart.
    QWidget supplierInvoice;
    supplierInvoice.setObjectName(u"Invoice"_s);
    FormRegistry::global().adopt(u"SupplierInvoiceForm"_s, &supplierInvoice);
    auto *line = new QWidget(&supplierInvoice);
    QWidget customerInvoice;
    customerInvoice.setObjectName(u"Invoice"_s);
    QWidget unknown;
    unknown.setObjectName(u"NoSuchWindow"_s);
    unknown.setProperty("HelpContextID", 99999);
    struct Case {
        const QWidget *widget;
        QString target; // "" the contents page
    };
    const Case cases[] = {
            {field, u"cashbook.html#CashBook"_s},
            {&cashBook, u"cashbook.html#CashBook"_s},
            {cost, u"manufacturing.html#ManufactureWIP"_s},
            {line, u"supplier-documents.html#SupplierInvoiceForm"_s},
            {&customerInvoice, u"documents.html#Invoice"_s},
            {&unknown, QString()},
            {nullptr, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const std::optional<HelpService::Topic> topic = HelpService::topicForWidget(c.widget);
        EXPECT_EQ(topic ? topic->target() : QString(), c.target);
        HelpWindow *help = HelpService::showFor(c.widget);
        ASSERT_NE(help, nullptr);
        const QString shown = help->anchor().isEmpty() ? help->pageName() : help->pageName() + u'#' + help->anchor();
        EXPECT_EQ(shown, c.target.isEmpty() ? u"index.html"_s : c.target);
    }
}

// F1 bound to one window (Qt::WindowShortcut) opens the section of that window,
// from the control with the focus in it: its own help context first, else the
// window's. Which section each window of the programs gets is held where the
// windows are built (tests/app/shell/forms/test_help_by_window.cpp).
TEST_F(HelpServiceTest, F1BoundToAWindowOpensTheSectionOfTheFocusInIt)
{
    QWidget window;
    window.setObjectName(u"ConfigurationOptions"_s);
    auto *plain = new QLineEdit(&window);
    auto *addresses = new QLineEdit(&window);
    addresses->setProperty("HelpContextID", 13020);
    QShortcut *f1 = HelpService::installHelpKey(&window, Qt::WindowShortcut);
    ASSERT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(f1->context(), Qt::WindowShortcut);
    QWidget unknown;
    unknown.setObjectName(u"NoSuchWindow"_s);
    QShortcut *unknownF1 = HelpService::installHelpKey(&unknown, Qt::WindowShortcut);
    const struct {
        QShortcut *key;
        QLineEdit *focus; // nullptr: no control of the window has had the focus
        QString target;
    } cases[] = {
            {f1, nullptr, u"tavconfig.html#ConfigurationOptions"_s},
            {f1, plain, u"tavconfig.html#ConfigurationOptions"_s},
            {f1, addresses, u"lists.html#AlternativeAddresses"_s},
            {unknownF1, nullptr, u"index.html"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        if (c.focus) c.focus->setFocus();
        emit c.key->activated();
        HelpWindow *help = HelpWindow::current();
        ASSERT_NE(help, nullptr);
        const QString shown = help->anchor().isEmpty() ? help->pageName() : help->pageName() + u'#' + help->anchor();
        EXPECT_EQ(shown, c.target);
        delete help;
    }
}

TEST_F(HelpServiceTest, AContextOpensItsPageAtItsSectionAndAnUnknownOneTheContents)
{
    const std::pair<int, QString> cases[] = {
            {13020, u"lists.html#AlternativeAddresses"_s},
            {1230, u"purchasing.html#PurchOrdReceiving"_s},
            {0, u"index.html"_s},
            {424242, u"index.html"_s},
    };
    for (const auto &[context, target] : cases) {
        SCOPED_TRACE(context);
        HelpWindow *help = HelpService::show(context);
        ASSERT_NE(help, nullptr);
        const QString shown = help->anchor().isEmpty() ? help->pageName() : help->pageName() + u'#' + help->anchor();
        EXPECT_EQ(shown, target);
    }
}

TEST_F(HelpServiceTest, ASectionOpensScrolledToItsAnchor)
{
    HelpWindow *help = HelpWindow::open(u"setup-menu.html"_s);
    ASSERT_NE(help, nullptr);
    help->resize(600, 300);
    QCoreApplication::processEvents();
    QScrollBar *scroll = help->browser()->verticalScrollBar();
    EXPECT_EQ(scroll->value(), 0);
    help = HelpWindow::open(u"setup-menu.html#Cumulative"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(help->anchor(), u"Cumulative"_s);
    EXPECT_GT(scroll->value(), 0);
    // The same section again, after the reader scrolled away: back at the section.
    const int atSection = scroll->value();
    scroll->setValue(0);
    HelpWindow::open(u"setup-menu.html#Cumulative"_s);
    EXPECT_EQ(scroll->value(), atSection);
}

} // namespace
