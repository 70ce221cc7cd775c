#include "engine.h"

#include "clerk.h"
#include "scenario_sink.h"
#include "ui/qt_message_sink.h"
#include "widgets.h"
#include "x_input.h"

#include "errors/program_end.h"
#include "ui/DragRun.h"
#include "ui/testing/frame_checks.h"
#include "ini/ini_file.h"
#include "ini/tav_ini_config.h"
#include "report/report_document.h"
#include "report/report_preview.h"
#include "schema/schema_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

namespace scenario {

namespace {

class ScriptSource final : public CommandSource {
public:
    explicit ScriptSource(const QList<Command> &commands) : m_commands(commands) {}
    std::optional<Command> next() override
    {
        if (m_index >= m_commands.size()) return std::nullopt;
        return m_commands[m_index++];
    }

private:
    const QList<Command> &m_commands;
    int m_index = 0;
};

std::optional<QString> textOf(const QWidget *w)
{
    if (auto *x = qobject_cast<const QLineEdit *>(w)) return x->text();
    if (auto *x = qobject_cast<const QComboBox *>(w)) return x->currentText();
    if (auto *x = qobject_cast<const QAbstractSpinBox *>(w)) return x->text();
    if (auto *x = qobject_cast<const QPlainTextEdit *>(w)) return x->toPlainText();
    if (auto *x = qobject_cast<const QTextEdit *>(w)) return x->toPlainText();
    if (auto *x = qobject_cast<const QLabel *>(w)) return x->text();
    if (auto *x = qobject_cast<const QAbstractButton *>(w)) return x->text();
    if (auto *x = qobject_cast<const QGroupBox *>(w)) return x->title();
    // A report's preview: the texts its pages print, page after page, one line each.
    if (auto *x = qobject_cast<const ReportPreview *>(w)) {
        QStringList lines;
        if (const std::shared_ptr<ReportDocument> doc = x->document())
            for (int p = 0; p < doc->pageCount(); ++p) lines << doc->pageTexts(p);
        return lines.join(u'\n');
    }
    if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w)) return windowCaption(w);
    const QVariant v = w->property("text");
    if (v.isValid()) return v.toString();
    return std::nullopt;
}

std::optional<bool> parseOnOff(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("on") || t == QLatin1String("1") || t == QLatin1String("true") ||
        t == QLatin1String("checked"))
        return true;
    if (t == QLatin1String("off") || t == QLatin1String("0") || t == QLatin1String("false") ||
        t == QLatin1String("unchecked"))
        return false;
    return std::nullopt;
}

std::optional<MsgIcon> iconFromName(const QString &name)
{
    const QString n = name.toLower();
    for (MsgIcon i : {MsgIcon::None, MsgIcon::Critical, MsgIcon::Question, MsgIcon::Exclamation, MsgIcon::Information})
        if (iconName(i) == n) return i;
    if (n == QLatin1String("warning")) return MsgIcon::Exclamation;
    return std::nullopt;
}

std::optional<MsgButtons> buttonsFromName(const QString &name)
{
    QString n = name.toLower();
    n.remove(u'/');
    for (MsgButtons b : {MsgButtons::OK, MsgButtons::OKCancel, MsgButtons::AbortRetryIgnore, MsgButtons::YesNoCancel,
                         MsgButtons::YesNo, MsgButtons::RetryCancel})
        if (buttonsName(b).toLower().remove(u'/') == n) return b;
    return std::nullopt;
}

// The keys that give a character, as a clerk's keyboard (US layout) gives
// it: a capital letter and a shifted symbol are typed with Shift, as the
// real screen types them.
struct CharKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

CharKey keyOfTypedChar(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'A' && u <= u'Z') return {Qt::Key(Qt::Key_A + (u - u'A')), Qt::ShiftModifier};
    if (u >= u'a' && u <= u'z') return {Qt::Key(Qt::Key_A + (u - u'a')), Qt::NoModifier};
    if (u >= 0x20 && u < 0x7f) {
        static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
        return {Qt::Key(u), shifted.contains(ch) ? Qt::ShiftModifier : Qt::NoModifier};
    }
    return {};
}

// Where a key goes: the focus, as the keyboard sends it, when a key moved it
// to another part of the control the script named (a grid's cell editor that
// the first key opened takes the keys after it); else the part typed into (an
// editable list's text box, not the list holding it).
QWidget *keyReceiver(QWidget *target, QWidget *scope)
{
    QWidget *focus = QApplication::focusWidget();
    if (!scope || !focus || !(focus == scope || scope->isAncestorOf(focus))) return target;
    if (target && (focus == target || focus->isAncestorOf(target))) return target;
    return focus;
}

// Sends the characters of text as key presses (so length limits, validators
// and per-keystroke handlers act as they do for a user): each to the focus
// while it is within scope (see keyReceiver), else to w.
void typeText(QWidget *w, const QString &text, QWidget *scope = nullptr)
{
    // A key's handler may close the control or its window.
    const QPointer<QWidget> first = w;
    const QPointer<QWidget> within = scope;
    for (const QChar ch : text) {
        QWidget *to = keyReceiver(first.data(), within.data());
        if (!to) return;
        if (const CharKey k = keyOfTypedChar(ch); k.key != Qt::Key_unknown) {
            QTest::sendKeyEvent(QTest::Click, to, k.key, QString(ch), k.modifiers);
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(to, &press);
            QApplication::sendEvent(to, &release);
        }
    }
}

// The text a pressed key gives: a letter key its small letter, with Shift its
// capital (QTest gives the small letter either way); Ctrl, Alt and Meta keys
// and keys that give no character, QTest's own.
QString textOfKey(Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QChar small(u'a' + (key - Qt::Key_A));
        return mods & Qt::ShiftModifier ? QString(small.toUpper()) : QString(small);
    }
    const char ascii = QTest::keyToAscii(key);
    return ascii ? QString(QChar::fromLatin1(ascii)) : QString();
}

// An access key presses its button and clicks it a moment later (Qt's
// animated click, on a timer), as the clerk sees it go down and up: the key's
// command waits for that click, at the real screen and offscreen alike.
void awaitAnimatedClick()
{
    auto buttonDown = [] {
        for (QWidget *x : QApplication::allWidgets())
            if (auto *b = qobject_cast<QAbstractButton *>(x); b && b->isVisible() && b->isDown()) return true;
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (buttonDown() && waited.elapsed() < 2000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The point of a control a clerk clicks: an option button's or check box's
// indicator (the control may be far wider than its caption, and a click in
// the empty rest of it does nothing); any other control's middle.
QPoint clickPointOf(QWidget *w)
{
    QStyle::SubElement indicator{};
    if (qobject_cast<QRadioButton *>(w))
        indicator = QStyle::SE_RadioButtonIndicator;
    else if (qobject_cast<QCheckBox *>(w))
        indicator = QStyle::SE_CheckBoxIndicator;
    else
        return w->rect().center();
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.text = static_cast<QAbstractButton *>(w)->text();
    const QRect r = w->style()->subElementRect(indicator, &opt, w);
    return r.isValid() ? r.center() : w->rect().center();
}

struct Sqlite {
    sqlite3 *db = nullptr;
    ~Sqlite()
    {
        if (db) sqlite3_close(db);
    }
};

QString sqliteCell(sqlite3_stmt *st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    default: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        const QString s = QString::fromUtf8(t ? t : "");
        return s.isEmpty() ? QStringLiteral("(empty)") : escape(s);
    }
    }
}

} // namespace

// ---------------------------------------------------------------------------

Engine::Engine(ProgramDriver &driver, EngineOptions options)
        : m_driver(driver), m_options(std::move(options)),
          m_sink(std::make_unique<ScenarioSink>([this](const QString &why) { noteFailure(why); }))
{
    m_previousExit = setExitFunction(throwProgramEnded);
}

Engine::~Engine()
{
    for (ClerkProcess *k : std::as_const(m_clerks)) delete k;
    setExitFunction(std::move(m_previousExit));
}

void Engine::noteFailure(const QString &why)
{
    if (!m_failure.isEmpty()) return;
    if (m_line > 0)
        m_failure = QStringLiteral("%1: %2\n    %3").arg(m_location, m_command, why);
    else
        m_failure = QStringLiteral("at the end of the script:\n    %1").arg(why);
}

QString Engine::takeFailure()
{
    QString f;
    f.swap(m_failure);
    return f;
}

bool Engine::run(const QList<Command> &script)
{
    ScriptSource source(script);
    m_source = &source;
    m_levels = {Level{}};
    runLevel(source, true);
    finish();
    m_source = nullptr;
    return m_failure.isEmpty();
}

int Engine::serveClerk()
{
    PipeSource source(*this);
    m_source = &source;
    m_levels = {Level{}};
    runLevel(source, true);
    source.replyPending();
    m_line = 0;
    if (programRunning()) {
        closeModals();
        try {
            endProgram();
        } catch (const Failure &) {}
    }
    m_source = nullptr;
    return 0;
}

void Engine::runLevel(CommandSource &source, bool top)
{
    for (;;) {
        if (!top) {
            const Level &l = m_levels.last();
            if (l.modal.isNull() || !l.modal->isVisible()) return;
        }
        if (!m_failure.isEmpty() && !(top && m_options.clerkMode)) return;
        std::optional<Command> c = source.next();
        if (!c) {
            if (!top && !m_options.clerkMode)
                noteFailure(QStringLiteral("the script ended while the dialog \"%1\" was still open")
                                    .arg(m_levels.last().modal ? windowCaption(m_levels.last().modal) : QString()));
            return;
        }
        try {
            execute(*c);
        } catch (const Failure &f) {
            noteFailure(f.message);
        }
    }
}

void Engine::execute(const Command &c)
{
    m_line = c.line;
    m_location = c.location();
    m_command = c.source;
    if (!c.clerk.isEmpty() && !m_options.clerkMode) {
        // A clerk's process starts with the first command addressed to it, so
        // answers can be queued before its program starts.
        if (!m_clerks.contains(c.clerk)) {
            if (m_options.runnerPath.isEmpty()) throw Failure(QStringLiteral("this runner cannot start another clerk"));
            m_clerks.insert(c.clerk, new ClerkProcess(c.clerk, m_options.runnerPath,
                                                      m_clerkPrograms.value(c.clerk, m_driver.kind()),
                                                      m_options.scenarioDir, m_options.clerkTimeoutMs));
        }
        const auto it = m_clerks.find(c.clerk);
        Command forwarded = c;
        forwarded.clerk.clear();
        const QString error = (*it)->send(forwarded);
        if (!error.isEmpty() && m_failure.isEmpty()) m_failure = QStringLiteral("clerk %1: %2").arg(c.clerk, error);
        return;
    }
    executeHere(c);
}

void Engine::executeHere(const Command &c)
{
    const QString &v = c.verb;
    if (isActionVerb(v)) checkBoxesExpected();
    // A window that opened since the last command (a dialog whose loop runs
    // this command, a window a timer opened) is checked before the script acts on it.
    if (m_options.realScreen && programRunning()) checkScreen(false);

    if (v == QLatin1String("config"))
        doConfig(c);
    else if (v == QLatin1String("start"))
        doStart(c);
    else if (v == QLatin1String("set"))
        doSet(c.args[0], expand(unescape(c.args[1])));
    else if (v == QLatin1String("click"))
        doClick(c, Click::Left);
    else if (v == QLatin1String("doubleclick"))
        doClick(c, Click::Double);
    else if (v == QLatin1String("rightclick"))
        doClick(c, Click::Right);
    else if (v == QLatin1String("drag"))
        doDrag(c);
    else if (v == QLatin1String("type"))
        doType(c.args[0], expand(unescape(c.args[1])));
    else if (v == QLatin1String("expect selection"))
        doExpectSelection(c.args[0], expand(unescape(c.args[1])));
    else if (v == QLatin1String("key"))
        doKey(c.args[0], c.args[1].trimmed());
    else if (v == QLatin1String("menu"))
        doMenu(expand(c.args[0]));
    else if (v == QLatin1String("answer"))
        doAnswer(c);
    else if (v == QLatin1String("sql"))
        doSql(expand(c.args[0]));
    else if (v == QLatin1String("wait"))
        doWait(c.args.isEmpty() ? 200 : c.args[0].toInt());
    else if (v == QLatin1String("process-events"))
        runAction([] {});
    else if (v == QLatin1String("end")) {
        requireRunning();
        endProgram();
    } else if (v == QLatin1String("expect box"))
        doExpectBox(c, false);
    else if (v == QLatin1String("expect input"))
        doExpectBox(c, true);
    else if (v == QLatin1String("expect window"))
        doExpectWindow(expand(c.args[0]), true);
    else if (v == QLatin1String("expect no window"))
        doExpectWindow(expand(c.args[0]), false);
    else if (v == QLatin1String("expect focus"))
        doExpectFocus(c.args[0]);
    else if (v == QLatin1String("expect text"))
        doExpectText(c.args[0], expand(unescape(c.args[1])), false);
    else if (v == QLatin1String("expect match"))
        doExpectText(c.args[0], expand(c.args[1]), true);
    else if (v == QLatin1String("expect enabled"))
        doExpectEnabled(c.args[0], true);
    else if (v == QLatin1String("expect disabled"))
        doExpectEnabled(c.args[0], false);
    else if (v == QLatin1String("expect checked"))
        doExpectChecked(c.args[0], true);
    else if (v == QLatin1String("expect unchecked"))
        doExpectChecked(c.args[0], false);
    else if (v == QLatin1String("expect centred"))
        doExpectCentred(c.args[0], c.args.size() > 1);
    else if (v == QLatin1String("expect maximised"))
        doExpectMaximised(c.args[0]);
    else if (v == QLatin1String("expect frame"))
        doExpectFrame(c);
    else if (v == QLatin1String("expect query"))
        doExpectQuery(c);
    else if (v == QLatin1String("expect ended"))
        doExpectEnded(c);
    else if (v == QLatin1String("expect layout"))
        doExpectLayout(c);
    else if (v == QLatin1String("expect closebox"))
        doExpectCloseBox(expand(c.args[0]));
    else if (v == QLatin1String("expect active"))
        doExpectActive(expand(c.args[0]));
    else if (v == QLatin1String("expect no frame"))
        doExpectNoFrame();
    else if (v == QLatin1String("closebox"))
        doCloseBox(expand(c.args[0]));
    else if (v == QLatin1String("layout except"))
        m_layout.except(c.args[0], QStringLiteral("%1: %2").arg(c.location(), c.source.trimmed()));
    else
        throw Failure(QStringLiteral("unknown command \"%1\"").arg(v));
    if (m_options.realScreen && programRunning() && isActionVerb(v)) checkScreen(true);
}

// --- actions and modal dialogs ---------------------------------------------

void Engine::runAction(const std::function<void()> &action)
{
    const int levelIndex = int(m_levels.size()) - 1;
    CommandSource *source = m_source;
    const QPointer<QWidget> baseline = QApplication::activeModalWidget();
    PopupWatch popups{QApplication::activePopupWidget(), nullptr, {}};
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [this, levelIndex, source, baseline, &popups] {
        watchHeldPopup(popups);
        onWatch(levelIndex, source, baseline);
    });
    watch.start();
    try {
        action();
        settle();
    } catch (const ProgramEnded &e) {
        watch.stop();
        m_ended = true;
        m_exitCode = e.exitCode();
        // Inside a dialog's loop the program below must unwind too.
        if (levelIndex > 0) throw;
        afterEnd();
        return;
    } catch (const Failure &) {
        watch.stop();
        throw;
    } catch (const XInputError &e) {
        watch.stop();
        throw Failure(e.message());
    } catch (const std::exception &e) {
        watch.stop();
        throw Failure(QStringLiteral("the program let an exception escape: %1").arg(QString::fromUtf8(e.what())));
    }
    watch.stop();
}

void Engine::watchHeldPopup(PopupWatch &w)
{
    // A menu shown with popup() lets the command that opened it return; one
    // run with exec() holds it in the menu's own loop, where the script's next
    // command (a `menu` choosing from it) can never come. Such a menu, open
    // while the command still runs after a while, fails the script at once
    // and is put away so the program goes on.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || menu == w.before) {
        w.menu = nullptr;
        return;
    }
    if (w.menu != menu) {
        w.menu = menu;
        w.since.start();
        return;
    }
    if (w.since.elapsed() < kHeldPopupMs) return;
    noteFailure(QStringLiteral("the menu %1 holds the command in a loop of its own (shown with exec(), not popup()): "
                               "no command can choose from it")
                        .arg(menu->objectName().isEmpty() ? QStringLiteral("(unnamed)") : menu->objectName()));
    menu->hide();
    w.menu = nullptr;
    w.before = menu;
}

void Engine::onWatch(int levelIndex, CommandSource *source, const QPointer<QWidget> &baseline)
{
    if (levelIndex != int(m_levels.size()) - 1 || !source) return;
    QWidget *m = QApplication::activeModalWidget();
    if (!m || m == baseline) return;
    // A report's progress window asks nothing: the action goes on until the printing is done.
    if (m->objectName() == QLatin1String("ReportProgress")) return;
    for (const Level &l : std::as_const(m_levels))
        if (l.modal == m) return;
    if (!m_failure.isEmpty()) {
        // Failing: only let the program go on to its end.
        closeModals();
        return;
    }
    m_levels.append(Level{m});
    try {
        runLevel(*source, false);
    } catch (...) {
        m_levels.removeLast();
        closeModals();
        throw;
    }
    m_levels.removeLast();
    if (!m_failure.isEmpty()) closeModals();
}

void Engine::settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Engine::closeModals()
{
    for (int i = 0; i < 50; ++i) {
        QWidget *m = QApplication::activeModalWidget();
        if (!m) return;
        m->hide(); // leaves a dialog's exec() loop without running its handlers
        QCoreApplication::processEvents();
    }
}

void Engine::afterEnd()
{
    // The process would be gone: its windows leave the screen. They are hidden,
    // not closed, so no close handler of the program runs after its end.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->hide();
    QCoreApplication::processEvents();
}

void Engine::endProgram()
{
    runAction([] { terminateProgram(0); });
}

void Engine::requireRunning() const
{
    if (!m_started) throw Failure(QStringLiteral("the program has not been started (`start` first)"));
    if (m_ended) throw Failure(QStringLiteral("the program has ended"));
}

void Engine::checkBoxesExpected()
{
    if (const RecordedBox *b = m_sink->nextUnchecked())
        throw Failure(QStringLiteral("this %1 was shown and the script does not check it (add `expect box` or "
                                     "`expect input` after the command that showed it)")
                              .arg(ScenarioSink::describe(*b)));
}

void Engine::finish()
{
    m_line = 0;
    if (m_failure.isEmpty()) {
        if (const RecordedBox *b = m_sink->nextUnchecked())
            noteFailure(QStringLiteral("this %1 was shown and the script does not check it")
                                .arg(ScenarioSink::describe(*b)));
        else if (!m_sink->answers().isEmpty())
            noteFailure(QStringLiteral("the answer \"%1\" of %2 was never used")
                                .arg(m_sink->answers().first().button, m_sink->answers().first().location));
        else if (const QStringList unused = m_layout.unusedExceptions(); !unused.isEmpty())
            noteFailure(QStringLiteral("a layout exception hid no layout fault in the whole script (remove it):\n    %1")
                                .arg(unused.join(QStringLiteral("\n    "))));
    }
    closeModals();
    if (programRunning()) {
        try {
            endProgram();
        } catch (const Failure &f) {
            noteFailure(f.message);
        }
    }
    for (ClerkProcess *k : std::as_const(m_clerks)) k->quit();
}

// --- commands ----------------------------------------------------------------

QString Engine::expand(const QString &text) const
{
    static const QRegularExpression var(QStringLiteral("\\$\\{([A-Z_]+)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = var.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("SCENARIO"))
            out += m_options.scenarioDir;
        else if (name == QLatin1String("SOURCE"))
            out += m_options.sourceDir;
        else if (name == QLatin1String("WINDIR"))
            out += qEnvironmentVariable("TAV_WINDIR");
        else
            throw Failure(QStringLiteral("unknown variable ${%1} (known: SCENARIO, SOURCE, WINDIR)").arg(name));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

QString Engine::iniPath() const
{
    if (!m_iniFile.isEmpty()) return m_iniFile;
    return QDir(qEnvironmentVariable("TAV_WINDIR")).filePath(TavIniFileName);
}

QString Engine::companyDatabase() const
{
    if (!m_companyDb.isEmpty()) return m_companyDb;
    const QString ini = iniPath();
    if (!QFileInfo::exists(ini)) return QString();
    const QString primary = readPrimaryDataBase(ini);
    return isDbSpecified(primary) ? primary : QString();
}

void Engine::doConfig(const Command &c)
{
    const QDir base(m_options.scenarioDir);
    auto resolve = [&](const QString &p) { return QDir::cleanPath(base.absoluteFilePath(p)); };
    auto writeIni = [&](const QString &section, const QString &key, const QString &value) {
        if (!IniFile::writeString(iniPath(), section, key, value))
            throw Failure(QStringLiteral("cannot write [%1] %2 into %3").arg(section, key, iniPath()));
    };
    for (const QString &raw : c.block) {
        QString rest = expand(raw);
        const int sp = int(rest.indexOf(u' '));
        const QString word = sp < 0 ? rest : rest.left(sp);
        rest = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
        const QStringList w = rest.split(u' ', Qt::SkipEmptyParts);
        try {
            if (word == QLatin1String("company") || word == QLatin1String("reports") ||
                word == QLatin1String("history1") || word == QLatin1String("history2")) {
                if (w.size() != 1) throw Failure(QStringLiteral("`%1` takes one file name").arg(word));
                const QString path = resolve(w[0]);
                QDir().mkpath(QFileInfo(path).absolutePath());
                if (!QFileInfo::exists(path)) {
                    if (word == QLatin1String("company"))
                        createCompanyDatabase(path);
                    else if (word == QLatin1String("reports"))
                        createReportsDatabase(path);
                    else
                        createHistoryDatabase(path);
                }
                const QString key = word == QLatin1String("company")    ? QStringLiteral("PrimaryDataBase")
                                    : word == QLatin1String("reports")  ? QStringLiteral("ReportsDataBase")
                                    : word == QLatin1String("history1") ? QStringLiteral("HistoryDataBase1")
                                                                        : QStringLiteral("HistoryDataBase2");
                writeIni(QStringLiteral("DataBases"), key, path);
                if (word == QLatin1String("company")) m_companyDb = path;
            } else if (word == QLatin1String("errlog")) {
                if (w.size() != 1) throw Failure(QStringLiteral("`errlog` takes one file name"));
                writeIni(QStringLiteral("DataBases"), QStringLiteral("PathToErrFile"), resolve(w[0]));
            } else if (word == QLatin1String("ini")) {
                if (w.size() < 2) throw Failure(QStringLiteral("`ini` takes a section, a key and a value"));
                writeIni(w[0], w[1], QStringList(w.mid(2)).join(u' '));
            } else if (word == QLatin1String("inifile")) {
                if (w.size() != 1) throw Failure(QStringLiteral("`inifile` takes one file name"));
                m_iniFile = resolve(w[0]);
                QDir().mkpath(QFileInfo(m_iniFile).absolutePath());
            } else if (word == QLatin1String("windir")) {
                if (w.size() != 1) throw Failure(QStringLiteral("`windir` takes one folder"));
                const QString dir = resolve(w[0]);
                QDir().mkpath(dir);
                qputenv("TAV_WINDIR", dir.toLocal8Bit());
            } else if (word == QLatin1String("env")) {
                if (w.isEmpty()) throw Failure(QStringLiteral("`env` takes a name and a value"));
                qputenv(w[0].toLocal8Bit(), QStringList(w.mid(1)).join(u' ').toLocal8Bit());
            } else if (word == QLatin1String("sql")) {
                doSql(rest);
            } else if (word == QLatin1String("clerk")) {
                // A clerk of another program (the database utility beside the
                // main program): named before the clerk's first command.
                if (w.size() != 2 || (w[1] != QLatin1String("tav32") && w[1] != QLatin1String("dbutility")))
                    throw Failure(QStringLiteral("`clerk` takes a clerk's name and a program (tav32, dbutility)"));
                if (m_clerks.contains(w[0])) throw Failure(QStringLiteral("clerk %1 has started already").arg(w[0]));
                m_clerkPrograms.insert(w[0], w[1]);
            } else {
                throw Failure(QStringLiteral("unknown config setting \"%1\" (company, reports, history1, history2, "
                                             "errlog, ini, inifile, windir, env, sql, clerk)")
                                      .arg(word));
            }
        } catch (const Failure &) {
            throw;
        } catch (const std::exception &e) {
            throw Failure(QStringLiteral("config \"%1\": %2").arg(raw, QString::fromUtf8(e.what())));
        }
    }
}

void Engine::doStart(const Command &c)
{
    if (m_started && !m_ended) throw Failure(QStringLiteral("the program is already running"));
    if (m_started && !m_driver.canStartAgain())
        throw Failure(QStringLiteral("the program cannot be started twice in one process; start a clerk "
                                     "(`@name start`) for another run"));
    QStringList args;
    for (const QString &a : c.args) args << expand(a);
    m_started = true;
    m_ended = false;
    m_exitCode = 0;
    runAction([&] { m_driver.start(args); });
}

QWidget *Engine::findWidget(const QString &path, bool forAction) const
{
    const QStringList segs = path.split(u'.');
    QList<QWidget *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (matchesPath(w, segs)) found << w;
    if (found.isEmpty()) throw Failure(QStringLiteral("no control named %1 (%2)").arg(path, describeWindows()));

    QList<QWidget *> visible;
    for (QWidget *w : found)
        if (w->isVisible()) visible << w;

    if (QWidget *modal = QApplication::activeModalWidget(); modal && forAction) {
        QList<QWidget *> inside;
        for (QWidget *w : visible)
            if (insideWindow(modal, w)) inside << w;
        if (inside.isEmpty())
            throw Failure(QStringLiteral("%1 is not in the dialog \"%2\", which is open and modal")
                                  .arg(path, windowCaption(modal)));
        visible = inside;
    }
    if (visible.isEmpty()) {
        if (forAction) throw Failure(QStringLiteral("%1 is not visible").arg(path));
        visible = found;
    }
    if (visible.size() > 1) {
        // A user acts in the active window (and its active MDI child).
        QList<QWidget *> narrowed;
        if (QWidget *active = QApplication::activeWindow())
            for (QWidget *w : visible)
                if (insideWindow(active, w)) narrowed << w;
        if (narrowed.size() > 1) {
            QList<QWidget *> inActiveChild;
            for (QWidget *w : narrowed) {
                QMdiSubWindow *sub = subWindowOf(w);
                if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) inActiveChild << w;
            }
            if (!inActiveChild.isEmpty()) narrowed = inActiveChild;
        }
        if (narrowed.size() == 1) return narrowed.first();
        QStringList paths;
        for (QWidget *w : visible) paths << widgetPath(w);
        throw Failure(QStringLiteral("%1 names several controls (%2): qualify it as Window.Control")
                              .arg(path, paths.join(u", ")));
    }
    return visible.first();
}

void Engine::activate(QWidget *w)
{
    QWidget *top = w->window();
    if (QApplication::activeWindow() != top) {
        top->raise();
        top->activateWindow();
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
    }
    if (QMdiSubWindow *sub = subWindowOf(w))
        if (QMdiArea *area = sub->mdiArea(); area && area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
}

void Engine::doSet(const QString &path, const QString &text)
{
    requireRunning();
    QWidget *w = findWidget(path, true);
    if (!w->isEnabled()) throw Failure(QStringLiteral("%1 is disabled").arg(path));
    if (m_options.realScreen) {
        runAction([&] { realSet(w, path, text); });
        return;
    }
    runAction([&] {
        activate(w);
        auto typeInto = [&](QWidget *target, QLineEdit *edit) {
            if (edit && edit->isReadOnly()) throw Failure(QStringLiteral("%1 is read-only").arg(path));
            target->setFocus(Qt::MouseFocusReason);
            const bool hasText = edit ? !edit->text().isEmpty() : true;
            if (edit) edit->selectAll();
            if (hasText) QTest::keyClick(target, Qt::Key_Backspace);
            typeText(target, text, w);
        };
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            typeInto(le, le);
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            if (cb->isEditable()) {
                cb->setFocus(Qt::MouseFocusReason);
                typeInto(cb->lineEdit(), cb->lineEdit());
            } else {
                const int i = cb->findText(text, Qt::MatchExactly);
                if (i < 0) {
                    QStringList items;
                    for (int k = 0; k < cb->count(); ++k) items << cb->itemText(k);
                    throw Failure(
                            QStringLiteral("%1 has no item \"%2\" (items: %3)").arg(path, text, items.join(u", ")));
                }
                // As a clerk's choice in the list: the item becomes the
                // current one, then the box reports it chosen (the program's
                // handler of the choice runs, even for the item already shown).
                cb->setFocus(Qt::MouseFocusReason);
                cb->setCurrentIndex(i);
                emit cb->activated(i);
                emit cb->textActivated(cb->itemText(i));
            }
        } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
            if (sb->isReadOnly()) throw Failure(QStringLiteral("%1 is read-only").arg(path));
            sb->setFocus(Qt::MouseFocusReason);
            sb->selectAll();
            QTest::keyClick(sb, Qt::Key_Backspace);
            typeText(sb, text, sb);
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
            pe->setFocus(Qt::MouseFocusReason);
            pe->setPlainText(text);
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            te->setFocus(Qt::MouseFocusReason);
            te->setPlainText(text);
        } else if (auto *ab = qobject_cast<QAbstractButton *>(w); ab && ab->isCheckable()) {
            const std::optional<bool> on = parseOnOff(text);
            if (!on) throw Failure(QStringLiteral("%1 is a check box: set it to on or off").arg(path));
            if (ab->isChecked() != *on) QTest::mouseClick(ab, Qt::LeftButton, Qt::NoModifier, clickPointOf(ab));
        } else {
            throw Failure(QStringLiteral("%1 is a %2, which takes no typed text")
                                  .arg(path, QString::fromLatin1(w->metaObject()->className())));
        }
    });
}

namespace {
// A point of the window that shows the window itself, not one of its
// controls: the first found along its rows, a little inside its edges; none
// when its controls cover it.
std::optional<QPoint> backgroundPoint(QWidget *window)
{
    const QRect r = window->rect().adjusted(4, 4, -4, -4);
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4)
            if (!window->childAt(QPoint(x, y))) return QPoint(x, y);
    return std::nullopt;
}
} // namespace

void Engine::doClick(const Command &c, Click how)
{
    requireRunning();
    const QString &path = c.args[0];
    QWidget *w = findWidget(path, true);
    if (!w->isEnabled()) throw Failure(QStringLiteral("%1 is disabled").arg(path));
    runAction([&] {
        if (!m_options.realScreen) activate(w);
        QWidget *target = w;
        QPoint at = clickPointOf(w);
        // A window's background: where no control of it lies, when its
        // middle shows one.
        if (c.args.size() == 1 && (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget())) &&
            w->childAt(at)) {
            const std::optional<QPoint> background = backgroundPoint(w);
            if (!background) throw Failure(QStringLiteral("%1 shows no background: its controls cover it").arg(path));
            at = *background;
        }
        if (c.args.size() == 3 && qobject_cast<QTabWidget *>(w)) {
            // A tab of a tab control: row is the tab's index, column 0.
            QTabBar *bar = static_cast<QTabWidget *>(w)->tabBar();
            const int tab = c.args[1].toInt();
            if (tab < 0 || tab >= bar->count() || c.args[2].toInt() != 0)
                throw Failure(QStringLiteral("%1 has no tab %2 (%3 tabs; the column is 0)")
                                      .arg(path, c.args[1])
                                      .arg(bar->count()));
            target = bar;
            at = bar->tabRect(tab).center();
        } else if (c.args.size() == 3) {
            auto *view = qobject_cast<QAbstractItemView *>(w);
            if (!view || !view->model()) throw Failure(QStringLiteral("%1 is not a list or grid").arg(path));
            const QModelIndex index = view->model()->index(c.args[1].toInt(), c.args[2].toInt());
            if (!index.isValid())
                throw Failure(QStringLiteral("%1 has no cell at row %2, column %3 (%4 rows, %5 columns)")
                                      .arg(path, c.args[1], c.args[2])
                                      .arg(view->model()->rowCount())
                                      .arg(view->model()->columnCount()));
            view->scrollTo(index);
            target = view->viewport();
            at = view->visualRect(index).center();
        }
        if (m_options.realScreen) {
            // The mouse at the point, through the X server: the window
            // system makes the context-menu request of a right click itself.
            realClick(target, at,
                      how == Click::Right ? Qt::RightButton : Qt::LeftButton, how == Click::Double ? 2 : 1, path);
            return;
        }
        // A right click is the right button pressed and released there; the
        // window system follows the press with a context-menu request (QTest
        // hands its mouse events to the widget directly and makes none). What
        // that shows, and whether it moves the current row, is the program's.
        if (how == Click::Right) {
            // The press goes to the innermost part of the control under the mouse
            // (a grid's cells, not its frame), as the window system sends it.
            if (QWidget *inner = target->childAt(at)) {
                at = inner->mapFrom(target, at);
                target = inner;
            }
            const QPointer<QWidget> pressed = target;
            const QPoint global = target->mapToGlobal(at);
            QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
            if (pressed) {
                QContextMenuEvent request(QContextMenuEvent::Mouse, at, global, Qt::NoModifier);
                QApplication::sendEvent(pressed, &request);
            }
            // A menu that opened takes the release (and ignores it).
            QWidget *release = QApplication::activePopupWidget();
            if (!release) release = pressed;
            if (release) QTest::mouseRelease(release, Qt::RightButton, Qt::NoModifier, release->mapFromGlobal(global));
            return;
        }
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        if (how == Click::Double) QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    });
}

// A drag by hand from one cell of a grid to another: the button pressed on
// the first cell, the mouse moved with it held to the second, released there.
// The program's own code starts the drag (or not); its drag goes through
// runDrag (ui/DragRun.h), where the runner stands in for the window system's
// drag loop, which offscreen has none and which would hold the runner: the
// drag's data is carried to the cell dropped on as the window system carries
// it (enter, move, drop) and the action the program took is the drag's.
void Engine::doDrag(const Command &c)
{
    requireRunning();
    const QString &path = c.args[0];
    QWidget *w = findWidget(path, true);
    if (!w->isEnabled()) throw Failure(QStringLiteral("%1 is disabled").arg(path));
    auto *view = qobject_cast<QAbstractItemView *>(w);
    if (!view || !view->model()) throw Failure(QStringLiteral("%1 is not a list or grid").arg(path));
    auto cell = [&](int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        if (!index.isValid())
            throw Failure(QStringLiteral("%1 has no cell at row %2, column %3 (%4 rows, %5 columns)")
                                  .arg(path)
                                  .arg(row)
                                  .arg(column)
                                  .arg(view->model()->rowCount())
                                  .arg(view->model()->columnCount()));
        return index;
    };
    const QModelIndex from = cell(c.args[1].toInt(), c.args[2].toInt());
    // Onto another control (a field of another window, a window's background):
    // dropped on its middle; else onto a second cell of the same grid.
    const bool onto = c.args[3] == QLatin1String("onto");
    QWidget *ontoWidget = onto ? findWidget(c.args[4], true) : nullptr;
    const QModelIndex to = onto ? QModelIndex() : cell(c.args[3].toInt(), c.args[4].toInt());
    const Qt::MouseButton button = c.args[5] == QLatin1String("right") ? Qt::RightButton : Qt::LeftButton;
    QWidget *viewport = view->viewport();
    const QPointer<QWidget> source = viewport;
    const QPointer<QWidget> target = onto ? ontoWidget : viewport;
    QPoint dropAt;
    const DragDriver previous = dragDriver();
    dragDriver() = [&](QDrag *drag, Qt::DropActions supported) {
        if (!target) return Qt::IgnoreAction;
        const QPoint at = dropAt;
        const Qt::DropAction proposed = supported & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
        QDragEnterEvent enter(at, supported, drag->mimeData(), button, Qt::NoModifier);
        enter.setDropAction(proposed);
        QApplication::sendEvent(target, &enter);
        if (!target || !enter.isAccepted()) return Qt::IgnoreAction;
        QDragMoveEvent move(at, supported, drag->mimeData(), button, Qt::NoModifier);
        move.setDropAction(proposed);
        QApplication::sendEvent(target, &move);
        if (!target) return Qt::IgnoreAction;
        QDropEvent drop(QPointF(at), supported, drag->mimeData(), button, Qt::NoModifier);
        drop.setDropAction(proposed);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    };
    struct Restore {
        DragDriver previous;
        ~Restore() { dragDriver() = std::move(previous); }
    } restore{previous};
    runAction([&] {
        if (!m_options.realScreen) activate(w);
        if (!onto) view->scrollTo(to);
        view->scrollTo(from);
        const QPoint start = view->visualRect(from).center();
        dropAt = onto ? ontoWidget->rect().center() : view->visualRect(to).center();
        if (m_options.realScreen) {
            const QPoint global = viewport->mapToGlobal(start);
            QWidget *hit = QApplication::widgetAt(global);
            if (!hit || !insideWindow(viewport, hit))
                throw Failure(QStringLiteral("%1 cannot be dragged from: at %2,%3 the screen shows %4")
                                      .arg(path)
                                      .arg(global.x())
                                      .arg(global.y())
                                      .arg(hit ? widgetPath(hit) : QStringLiteral("no window of the program")));
            const QPoint globalDrop = target->mapToGlobal(dropAt);
            if (onto) {
                // The control dropped on must show where the mouse lets go.
                QWidget *under = QApplication::widgetAt(globalDrop);
                if (!under || !insideWindow(target, under))
                    throw Failure(QStringLiteral("%1 cannot be dropped on: at %2,%3 the screen shows %4")
                                          .arg(c.args[4])
                                          .arg(globalDrop.x())
                                          .arg(globalDrop.y())
                                          .arg(under ? widgetPath(under)
                                                     : QStringLiteral("no window of the program")));
            }
            xinput().drag(global, globalDrop, button);
            return;
        }
        QTest::mousePress(viewport, button, Qt::NoModifier, start);
        // The mouse moves with the button held, past the drag distance when the cells are that near.
        QPoint moveTo = onto ? viewport->mapFromGlobal(target->mapToGlobal(dropAt)) : dropAt;
        if ((moveTo - start).manhattanLength() < QApplication::startDragDistance())
            moveTo = start + QPoint(QApplication::startDragDistance(), 0);
        if (source) {
            QMouseEvent moved(QEvent::MouseMove, QPointF(moveTo), QPointF(viewport->mapToGlobal(moveTo)), Qt::NoButton,
                              button, Qt::NoModifier);
            QApplication::sendEvent(source, &moved);
        }
        // The release goes where the press went (the window system holds the mouse for it).
        if (source) QTest::mouseRelease(source, button, Qt::NoModifier, onto ? moveTo : dropAt);
    });
}

void Engine::doKey(const QString &path, const QString &keyText)
{
    requireRunning();
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString spec = keyText;
    // "Enter" is the main keyboard's Enter (key code 13), as the forms mean it.
    const QString lower = spec.toLower();
    if (lower == QLatin1String("enter") || lower == QLatin1String("return")) {
        key = Qt::Key_Return;
    } else {
        const QKeySequence seq = QKeySequence::fromString(spec, QKeySequence::PortableText);
        if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown)
            throw Failure(
                    QStringLiteral("unknown key \"%1\" (Enter, Tab, Escape, F1, Down, Ctrl+S, A ...)").arg(keyText));
        key = seq[0].key();
        mods = seq[0].keyboardModifiers();
        if (key == Qt::Key_Enter && !(mods & Qt::KeypadModifier)) key = Qt::Key_Return;
    }
    sendToFocus(path, [&](XInput &x) { x.key(key, mods); },
                [&](QWidget *target, QWidget *) {
                    QTest::sendKeyEvent(QTest::Click, target, key, textOfKey(key, mods), mods);
                });
}

void Engine::doType(const QString &path, const QString &text)
{
    requireRunning();
    sendToFocus(path, [&](XInput &x) { x.type(text); },
                [&](QWidget *target, QWidget *control) { typeText(target, text, control); });
}

void Engine::sendToFocus(const QString &path, const std::function<void(XInput &)> &real,
                         const std::function<void(QWidget *, QWidget *)> &offscreen)
{
    QWidget *w = findWidget(path, true);
    if (!w->isEnabled()) throw Failure(QStringLiteral("%1 is disabled").arg(path));
    if (m_options.realScreen) {
        runAction([&] {
            // The key goes where the clerk's keyboard sends it: the focus. A
            // text box without it is clicked first, as a clerk would; any
            // other control must have been given the focus by the script.
            auto here = [w] {
                QWidget *focus = QApplication::focusWidget();
                QWidget *active = QApplication::activeWindow();
                // With no control focused the key goes to the active window.
                return focus ? insideWindow(w, focus) : (active && w->window() == active);
            };
            // A window that just closed hands the activation on through the
            // window manager, a moment later: the clerk's next key waits for it.
            QElapsedTimer waited;
            waited.start();
            while (!QApplication::activeWindow() && waited.elapsed() < 2000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(5);
            }
            if (!here()) focusByClick(w, nullptr, path);
            real(xinput());
            awaitAnimatedClick();
        });
        return;
    }
    runAction([&] {
        activate(w);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (focus != w && !w->isAncestorOf(focus))) {
            w->setFocus(Qt::MouseFocusReason);
            focus = QApplication::focusWidget();
        }
        QWidget *target = (focus && (focus == w || w->isAncestorOf(focus))) ? focus : w;
        offscreen(target, w);
        awaitAnimatedClick();
    });
}

void Engine::doMenu(const QString &path)
{
    requireRunning();
    QStringList segs = splitMenuPath(path);
    for (QString &s : segs) s = withoutMnemonic(s.trimmed());
    QWidget *modal = QApplication::activeModalWidget();

    QList<QAbstractButton *> buttons;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (!b || !b->isVisible() || withoutMnemonic(b->text()) != segs.last()) continue;
        if (modal && !insideWindow(modal, b)) continue;
        int k = int(segs.size()) - 2;
        for (QWidget *p = b->parentWidget(); p && k >= 0; p = p->parentWidget()) {
            QString label;
            if (auto *g = qobject_cast<QGroupBox *>(p))
                label = g->title();
            else if (p->isWindow() || qobject_cast<QMdiSubWindow *>(p))
                label = windowCaption(p);
            if (!label.isEmpty() && withoutMnemonic(label) == segs[k]) --k;
        }
        if (k < 0) buttons << b;
    }

    QList<QAction *> actions;
    // How a clerk reaches each command: the menu bar or open menu it starts
    // from, and the submenu commands opened on the way.
    QHash<QAction *, std::pair<QWidget *, QList<QAction *>>> route;
    std::function<void(QMenu *, QStringList, QWidget *, QList<QAction *>)> walk =
            [&](QMenu *menu, QStringList trail, QWidget *root, QList<QAction *> chain) {
                trail << withoutMnemonic(menu->title());
                for (QAction *a : menu->actions()) {
                    if (a->isSeparator() || !a->isVisible()) continue;
                    if (a->menu()) {
                        walk(a->menu(), trail, root, chain + QList<QAction *>{a});
                        continue;
                    }
                    QStringList full = trail;
                    full << withoutMnemonic(a->text());
                    if (full.size() >= segs.size() && full.mid(full.size() - segs.size()) == segs) {
                        actions << a;
                        route.insert(a, {root, chain});
                    }
                }
            };
    if (!modal)
        for (QWidget *w : QApplication::allWidgets())
            if (auto *bar = qobject_cast<QMenuBar *>(w); bar && bar->isVisible())
                for (QAction *a : bar->actions())
                    if (a->menu() && a->isVisible()) walk(a->menu(), {}, bar, {a});
    // A context menu that is open (a right click or the Menu key) offers its
    // commands too; one of them is the clerk's choice over a button or menu bar
    // command of the same caption (a click anywhere else would close the menu).
    bool inPopup = false;
    if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        QList<QAction *> others;
        others.swap(actions);
        walk(popup, {}, popup, {});
        inPopup = !actions.isEmpty();
        if (inPopup)
            buttons.clear();
        else
            actions.swap(others);
    }

    const qsizetype total = buttons.size() + actions.size();
    if (total == 0) throw Failure(QStringLiteral("no menu command or button \"%1\" on screen").arg(path));
    if (total > 1)
        throw Failure(QStringLiteral("\"%1\" names %2 commands: put the frame or menu in front, as in "
                                     "\"CUSTOMERS/Master File\"")
                              .arg(path)
                              .arg(total));
    if (!buttons.isEmpty()) {
        QAbstractButton *b = buttons.first();
        if (!b->isEnabled()) throw Failure(QStringLiteral("the command \"%1\" is disabled").arg(path));
        runAction([&] {
            if (m_options.realScreen) {
                realClick(b, b->rect().center(), Qt::LeftButton, 1, path);
                return;
            }
            activate(b);
            QTest::mouseClick(b, Qt::LeftButton);
        });
    } else {
        QAction *a = actions.first();
        if (!a->isEnabled()) throw Failure(QStringLiteral("the command \"%1\" is disabled").arg(path));
        runAction([&] {
            if (m_options.realScreen) {
                // The clerk clicks the menu bar's title, each submenu on the
                // way, then the command.
                const auto &[root, chain] = route.value(a);
                QWidget *at = root;
                for (QAction *step : chain) {
                    realMenuClick(at, step, path);
                    at = step->menu();
                    if (!at->isVisible())
                        throw Failure(QStringLiteral("the menu \"%1\" did not open").arg(withoutMnemonic(step->text())));
                }
                realMenuClick(at, a, path);
                return;
            }
            // A click on a context menu's command closes the menu, then the command runs.
            for (int i = 0; inPopup && i < 10; ++i)
                if (QWidget *open = QApplication::activePopupWidget()) open->close();
            a->trigger();
        });
    }
}

void Engine::doAnswer(const Command &c)
{
    QueuedAnswer a;
    a.location = c.location();
    a.button = c.args[0];
    a.code = ScenarioSink::buttonCode(c.args[0]);
    if (a.code == 0)
        throw Failure(
                QStringLiteral("unknown button \"%1\" (OK, Cancel, Yes, No, Abort, Retry, Ignore)").arg(c.args[0]));
    if (c.args.size() > 1) {
        if (a.code != vbOK) throw Failure(QStringLiteral("only OK types a text into an input box"));
        a.text = expand(unescape(c.args[1]));
    }
    m_sink->queue(a);
}

void Engine::doExpectBox(const Command &c, bool input)
{
    const RecordedBox *b = m_sink->nextUnchecked();
    const QString kind = input ? QStringLiteral("input box") : QStringLiteral("message box");
    if (!b) throw Failure(QStringLiteral("no %1 was shown").arg(kind));
    const RecordedBox shown = *b;
    m_sink->markChecked();
    if (shown.isInput != input)
        throw Failure(QStringLiteral("expected a %1, the next box shown was the %2")
                              .arg(kind, ScenarioSink::describe(shown)));
    const QString title = expand(unescape(c.args[0]));
    // A box that names no title is shown under the program's own, as the clerk sees it.
    const QString seenTitle = shown.box.title.isEmpty() ? QtMessageSink::programTitle() : shown.box.title;
    if (seenTitle != title)
        throw Failure(QStringLiteral("expected the %1 \"%2\", the next box shown was the %3")
                              .arg(kind, title, ScenarioSink::describe(shown)));
    if (c.args.size() > 1) {
        const QString text = expand(unescape(c.args[1]));
        if (shown.box.text != text)
            throw Failure(QStringLiteral("the %1 \"%2\" says\n      %3\n    and the script expects\n      %4")
                                  .arg(kind, title, escape(shown.box.text), escape(text)));
    }
    if (c.args.size() > 2) {
        const QStringList w = c.args[2].split(u' ', Qt::SkipEmptyParts);
        for (const QString &word : w) {
            if (const auto icon = iconFromName(word)) {
                if (*icon != shown.box.icon)
                    throw Failure(QStringLiteral("the box \"%1\" has the icon %2, not %3")
                                          .arg(title, iconName(shown.box.icon), word));
            } else if (const auto buttons = buttonsFromName(word)) {
                if (*buttons != shown.box.buttons)
                    throw Failure(QStringLiteral("the box \"%1\" has the buttons %2, not %3")
                                          .arg(title, buttonsName(shown.box.buttons), word));
            } else {
                throw Failure(QStringLiteral("\"%1\" is neither an icon (critical, question, exclamation, information, "
                                             "none) nor a button set (OK, OKCancel, YesNo, YesNoCancel, RetryCancel, "
                                             "AbortRetryIgnore)")
                                      .arg(word));
            }
        }
    }
}

void Engine::doExpectWindow(const QString &caption, bool present)
{
    if (!present && (!m_started || m_ended)) return;
    requireRunning();
    bool open = false;
    for (QWidget *w : openWindows())
        if (windowCaption(w) == caption) open = true;
    if (present && !open)
        throw Failure(QStringLiteral("no window \"%1\" is open (%2)").arg(caption, describeWindows()));
    if (!present && open) throw Failure(QStringLiteral("the window \"%1\" is open").arg(caption));
}

void Engine::doExpectFocus(const QString &path)
{
    requireRunning();
    const QStringList segs = path.split(u'.');
    // On a real X server the window manager activates a new window a moment
    // after it is shown: give the focus up to two seconds to arrive.
    QWidget *f = QApplication::focusWidget();
    QElapsedTimer waited;
    waited.start();
    while (!f && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
        f = QApplication::focusWidget();
    }
    if (!f) throw Failure(QStringLiteral("no control has the focus (%1)").arg(describeWindows()));
    // An inner editor (of a combo or spin box) stands for its owner.
    for (QWidget *w = f; w; w = w->parentWidget()) {
        if (matchesPath(w, segs)) return;
        if (w != f && w->focusProxy() != f && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractSpinBox *>(w))
            break;
        if (w->isWindow()) break;
    }
    throw Failure(QStringLiteral("the focus is in %1, not %2").arg(widgetPath(f), path));
}

void Engine::doExpectText(const QString &path, const QString &text, bool regex)
{
    requireRunning();
    std::optional<QString> actual;
    QWidget *w = nullptr;
    if (QAction *a = findMenuCommand(path))
        actual = a->text();
    else
        actual = textOf(w = findWidget(path, false));
    if (!actual)
        throw Failure(
                QStringLiteral("%1 (a %2) shows no text").arg(path, QString::fromLatin1(w->metaObject()->className())));
    if (regex) {
        const QRegularExpression re(text);
        if (!re.isValid()) throw Failure(QStringLiteral("bad regular expression: %1").arg(re.errorString()));
        if (!re.match(*actual).hasMatch())
            throw Failure(QStringLiteral("%1 shows \"%2\", which does not match %3").arg(path, escape(*actual), text));
    } else if (*actual != text) {
        throw Failure(
                QStringLiteral("%1 shows \"%2\", the script expects \"%3\"").arg(path, escape(*actual), escape(text)));
    }
}

QAction *Engine::findMenuCommand(const QString &path) const
{
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!popup) return nullptr;
    const QStringList segs = path.split(u'.');
    // The command's own name last, the menus it is in (and their windows) before it.
    std::function<QAction *(QMenu *)> find = [&](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions()) {
            if (a->menu())
                if (QAction *inner = find(a->menu())) return inner;
            if (a->objectName() != segs.last()) continue;
            int k = int(segs.size()) - 2;
            for (const QWidget *p = menu; p && k >= 0; p = p->parentWidget())
                if (p->objectName() == segs[k]) --k;
            if (k < 0) return a;
        }
        return nullptr;
    };
    return find(popup);
}

void Engine::doExpectEnabled(const QString &path, bool enabled)
{
    requireRunning();
    if (QAction *a = findMenuCommand(path)) {
        if (a->isEnabled() != enabled)
            throw Failure(QStringLiteral("the menu command %1 (\"%2\") is %3")
                                  .arg(path, withoutMnemonic(a->text()),
                                       a->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
        return;
    }
    QWidget *w = findWidget(path, false);
    if (w->isEnabled() != enabled)
        throw Failure(QStringLiteral("%1 is %2")
                              .arg(path, w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
}

void Engine::doExpectChecked(const QString &path, bool checked)
{
    requireRunning();
    auto *b = qobject_cast<QAbstractButton *>(findWidget(path, false));
    if (!b || !b->isCheckable()) throw Failure(QStringLiteral("%1 is no check box or option button").arg(path));
    if (b->isChecked() != checked)
        throw Failure(QStringLiteral("%1 is %2").arg(path, b->isChecked() ? QStringLiteral("checked")
                                                                          : QStringLiteral("unchecked")));
}

void Engine::doExpectCentred(const QString &path, bool upDownOnly)
{
    requireRunning();
    QWidget *w = findWidget(path, false);
    // The window the control is: its MDI sub-window within the MDI area, or a
    // top-level window on its screen's working area.
    QRect window, area;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()); sub && sub->mdiArea()) {
        window = sub->geometry();
        area = sub->mdiArea()->viewport()->rect();
    } else if (w->isWindow() && w->screen()) {
        window = w->frameGeometry();
        area = w->screen()->availableGeometry();
    } else {
        throw Failure(QStringLiteral("%1 is neither a window nor a window of the MDI area").arg(path));
    }
    const int left = window.left() - area.left(), right = area.right() - window.right();
    const int top = window.top() - area.top(), bottom = area.bottom() - window.bottom();
    // Across to the pixel; up and down within 30 pixels (windows sit a little above the middle).
    if ((!upDownOnly && std::abs(left - right) > 2) || std::abs(top - bottom) > 30 || top < 0 || left < 0)
        throw Failure(QStringLiteral("%1 is not centred: at %2,%3 size %4x%5 in %6x%7 (margins left %8, right %9, "
                                     "top %10, bottom %11)")
                              .arg(path)
                              .arg(window.x() - area.x())
                              .arg(window.y() - area.y())
                              .arg(window.width())
                              .arg(window.height())
                              .arg(area.width())
                              .arg(area.height())
                              .arg(left)
                              .arg(right)
                              .arg(top)
                              .arg(bottom));
}

void Engine::doExpectMaximised(const QString &path)
{
    requireRunning();
    QWidget *w = findWidget(path, false)->window();
    const QRect area = w->screen() ? w->screen()->availableGeometry() : QRect();
    const QRect frame = w->frameGeometry();
    if (!w->isMaximized() || area.isEmpty() || std::abs(frame.width() - area.width()) > 2 ||
        std::abs(frame.height() - area.height()) > 2)
        throw Failure(
                QStringLiteral("%1's window is %2 at %3x%4, the screen's working area is %5x%6")
                        .arg(path, w->isMaximized() ? QStringLiteral("maximised") : QStringLiteral("not maximised"))
                        .arg(frame.width())
                        .arg(frame.height())
                        .arg(area.width())
                        .arg(area.height()));
}

void Engine::doExpectFrame(const Command &c)
{
    requireRunning();
    const QString &path = c.args[0];
    // The window the control is in: its form's MDI sub-window, or its top-level window.
    QWidget *window = findWidget(path, false);
    while (!window->isWindow() && !qobject_cast<QMdiSubWindow *>(window)) window = window->parentWidget();
    // Read as the window tests read it (without a customised title bar the frame shows every button).
    const tavtest::FrameShown shown = tavtest::frameShown(window);
    const bool minimise = shown.minimise;
    const bool maximise = shown.maximise;
    const bool fixed = shown.fixed;
    const auto describe = [](bool isFixed, bool min, bool max) {
        QString d = isFixed ? QStringLiteral("fixed") : QStringLiteral("sizable");
        if (min) d += QStringLiteral(" min");
        if (max) d += QStringLiteral(" max");
        return d;
    };
    const QStringList &want = c.args;
    const bool wantFixed = want[1] == QLatin1String("fixed");
    const bool wantMin = want.contains(QStringLiteral("min"));
    const bool wantMax = want.contains(QStringLiteral("max"));
    if (fixed != wantFixed || minimise != wantMin || maximise != wantMax)
        throw Failure(QStringLiteral("%1's frame is %2, the script expects %3")
                              .arg(path, describe(fixed, minimise, maximise), describe(wantFixed, wantMin, wantMax)));
}

void Engine::doSql(const QString &sql)
{
    const QString path = companyDatabase();
    if (path.isEmpty()) throw Failure(QStringLiteral("no company database: name one with `company` in a config block"));
    Sqlite s;
    if (sqlite3_open_v2(path.toUtf8().constData(), &s.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw Failure(QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(s.db))));
    sqlite3_busy_timeout(s.db, 5000);
    char *error = nullptr;
    if (sqlite3_exec(s.db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw Failure(QStringLiteral("the statement failed: %1").arg(why));
    }
}

void Engine::doExpectQuery(const Command &c)
{
    const QString path = companyDatabase();
    if (path.isEmpty()) throw Failure(QStringLiteral("no company database: name one with `company` in a config block"));
    Sqlite s;
    if (sqlite3_open_v2(path.toUtf8().constData(), &s.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw Failure(QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(s.db))));
    sqlite3_busy_timeout(s.db, 5000);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(s.db, expand(c.args[0]).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw Failure(QStringLiteral("the query failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(s.db))));
    QStringList actual;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i) cells << sqliteCell(st, i);
        actual << cells.join(u'\t');
    }
    const QString stepError = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(s.db));
    sqlite3_finalize(st);
    if (!stepError.isEmpty()) throw Failure(QStringLiteral("the query failed: %1").arg(stepError));
    QStringList expected;
    for (const QString &row : c.block) expected << expand(row);
    if (actual != expected) {
        auto show = [](const QStringList &rows) {
            if (rows.isEmpty()) return QStringLiteral("      (no rows)");
            QStringList out;
            for (const QString &r : rows) out << QStringLiteral("      ") + r;
            return out.join(u'\n');
        };
        throw Failure(QStringLiteral("the query gives\n%1\n    and the script expects\n%2")
                              .arg(show(actual), show(expected)));
    }
}

void Engine::doExpectEnded(const Command &c)
{
    if (!m_started) throw Failure(QStringLiteral("the program was never started"));
    if (!m_ended) throw Failure(QStringLiteral("the program is still running (%1)").arg(describeWindows()));
    if (!c.args.isEmpty() && c.args[0].toInt() != m_exitCode)
        throw Failure(QStringLiteral("the program ended with exit code %1, not %2").arg(m_exitCode).arg(c.args[0]));
}

void Engine::doWait(int ms)
{
    runAction([ms] {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

// --- the real-screen mode ------------------------------------------------------

XInput &Engine::xinput()
{
    if (!m_xinput) {
        try {
            m_xinput = std::make_unique<XInput>();
        } catch (const XInputError &e) {
            throw Failure(e.message());
        }
    }
    return *m_xinput;
}

namespace {

// A control a clerk types into, and the part of it that takes the click.
QWidget *entryOf(QWidget *w)
{
    if (auto *le = qobject_cast<QLineEdit *>(w)) return le;
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->isEditable()) return cb->lineEdit();
    if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
        QLineEdit *inner = sb->findChild<QLineEdit *>();
        return inner ? static_cast<QWidget *>(inner) : sb;
    }
    if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) return pe->viewport();
    if (auto *te = qobject_cast<QTextEdit *>(w)) return te->viewport();
    return nullptr;
}

bool hasFocusIn(const QWidget *w)
{
    const QWidget *f = QApplication::focusWidget();
    return f && insideWindow(w, f);
}

// How long the real screen may take to show the state a click or a key needs
// (a window mapped, placed or taken away, the activation handed on) before
// the command fails with what the screen shows instead.
constexpr int kScreenStateMs = 10000;

// The MDI frame's close box, in the frame's own coordinates, as the style draws it.
QRect closeBoxOf(const QMdiSubWindow *sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.text = sub->windowTitle();
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState());
    opt.subControls = QStyle::SC_All;
    if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) {
        opt.state |= QStyle::State_Active;
        opt.titleBarState |= QStyle::State_Active;
    }
    const bool border = !(sub->windowFlags() & Qt::FramelessWindowHint) && !sub->isMaximized();
    const int b = border ? 4 : 0;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(b, b, sub->width() - 2 * b, height - b);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
}

} // namespace

void Engine::realClick(QWidget *target, const QPoint &at, Qt::MouseButton button, int count, const QString &path)
{
    const QPoint global = target->mapToGlobal(at);
    // A clerk can click only what the screen shows there.
    QScreen *screen = target->screen();
    if (!screen || !screen->geometry().contains(global))
        throw Failure(QStringLiteral("%1 lies off the screen (its middle is at %2,%3)").arg(path).arg(global.x()).arg(global.y()));
    // A window just shown is mapped and placed by the window manager, and one
    // just closed (another clerk's) taken away, in the window manager's own
    // time: the click waits until the screen shows the control there.
    const QPointer<QWidget> alive(target);
    QWidget *hit = nullptr;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        hit = QApplication::widgetAt(global);
        if ((hit && insideWindow(target, hit)) || waited.elapsed() > kScreenStateMs) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
        if (!alive) throw Failure(QStringLiteral("%1 went from the screen before it could be clicked").arg(path));
    }
    if (!hit || !insideWindow(target, hit))
        throw Failure(QStringLiteral("%1 cannot be clicked: at %2,%3 the screen shows %4")
                              .arg(path)
                              .arg(global.x())
                              .arg(global.y())
                              .arg(hit ? QStringLiteral("%1 of the window \"%2\"").arg(widgetPath(hit), windowCaption(hit->window()))
                                       : QStringLiteral("no window of the program")));
    xinput().click(global, button, count);
}

void Engine::realMenuClick(QWidget *menuOrBar, QAction *a, const QString &path)
{
    QRect r;
    if (auto *bar = qobject_cast<QMenuBar *>(menuOrBar))
        r = bar->actionGeometry(a);
    else if (auto *menu = qobject_cast<QMenu *>(menuOrBar))
        r = menu->actionGeometry(a);
    if (r.isEmpty())
        throw Failure(QStringLiteral("the menu command \"%1\" is not shown").arg(withoutMnemonic(a->text())));
    realClick(menuOrBar, r.center(), Qt::LeftButton, 1, path);
}

void Engine::focusByClick(QWidget *w, QWidget *entry, const QString &path)
{
    if (!entry) entry = entryOf(w);
    if (!entry)
        throw Failure(QStringLiteral("%1 does not have the focus (%2): click it or Tab to it first")
                              .arg(path, QApplication::focusWidget()
                                                 ? QStringLiteral("the focus is in %1").arg(widgetPath(QApplication::focusWidget()))
                                                 : QStringLiteral("no control has it")));
    realClick(entry, entry->rect().center(), Qt::LeftButton, 1, path);
    // A click into a window that is not the active one activates it through
    // the window manager, which hands the program the focus after the click.
    QElapsedTimer waited;
    waited.start();
    while (!hasFocusIn(w) && waited.elapsed() < kScreenStateMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    if (!hasFocusIn(w))
        throw Failure(QStringLiteral("clicking %1 did not give it the focus (%2)")
                              .arg(path, QApplication::focusWidget()
                                                 ? QStringLiteral("the focus is in %1").arg(widgetPath(QApplication::focusWidget()))
                                                 : QStringLiteral("no control has it")));
}

void Engine::realSet(QWidget *w, const QString &path, const QString &text)
{
    XInput &x = xinput();
    if (auto *ab = qobject_cast<QAbstractButton *>(w); ab && ab->isCheckable()) {
        const std::optional<bool> on = parseOnOff(text);
        if (!on) throw Failure(QStringLiteral("%1 is a check box: set it to on or off").arg(path));
        if (ab->isChecked() != *on) realClick(ab, clickPointOf(ab), Qt::LeftButton, 1, path);
        return;
    }
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && !cb->isEditable()) {
        // The list opens under the click; the clerk clicks the item in it.
        const int i = cb->findText(text, Qt::MatchExactly);
        if (i < 0) {
            QStringList items;
            for (int k = 0; k < cb->count(); ++k) items << cb->itemText(k);
            throw Failure(QStringLiteral("%1 has no item \"%2\" (items: %3)").arg(path, text, items.join(u", ")));
        }
        realClick(cb, cb->rect().center(), Qt::LeftButton, 1, path);
        QAbstractItemView *view = cb->view();
        if (!view || !view->isVisible()) throw Failure(QStringLiteral("clicking %1 did not open its list").arg(path));
        const QModelIndex index = cb->model()->index(i, cb->modelColumn(), cb->rootModelIndex());
        view->scrollTo(index);
        realClick(view->viewport(), view->visualRect(index).center(), Qt::LeftButton, 1, path);
        return;
    }
    QWidget *entry = entryOf(w);
    if (!entry)
        throw Failure(QStringLiteral("%1 is a %2, which takes no typed text").arg(path, QString::fromLatin1(w->metaObject()->className())));
    QString current;
    if (auto *le = qobject_cast<QLineEdit *>(entry)) {
        if (le->isReadOnly()) throw Failure(QStringLiteral("%1 is read-only").arg(path));
        current = le->text();
    } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
        if (sb->isReadOnly()) throw Failure(QStringLiteral("%1 is read-only").arg(path));
        current = sb->text();
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        if (pe->isReadOnly()) throw Failure(QStringLiteral("%1 is read-only").arg(path));
        current = pe->toPlainText();
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        if (te->isReadOnly()) throw Failure(QStringLiteral("%1 is read-only").arg(path));
        current = te->toPlainText();
    }
    // The clerk clicks into the box (unless the cursor is already there),
    // selects what it holds, deletes it and types.
    if (!hasFocusIn(w)) focusByClick(w, entry, path);
    if (!current.isEmpty()) {
        x.key(Qt::Key_A, Qt::ControlModifier);
        x.key(Qt::Key_Backspace, Qt::NoModifier);
    }
    x.type(text);
}

void Engine::checkScreen(bool afterAction)
{
    QStringList faults;
    // Windows gone from the screen are forgotten, so they are checked again when they reopen.
    m_checkedWindows.removeIf([](const QPointer<QWidget> &w) { return w.isNull() || !w->isVisible(); });
    QList<QWidget *> opened;
    for (QWidget *w : openWindows()) {
        if (!LayoutCheck::isCheckedWindow(w)) continue;
        bool seen = false;
        for (const QPointer<QWidget> &c : std::as_const(m_checkedWindows))
            if (c == w) seen = true;
        if (!seen) opened << w;
        // A window already open is checked again after every action: what the
        // action filled in (a grid's rows, a box's amount) is checked as shown.
        else if (afterAction) faults << m_layout.faults(w);
    }
    // The windows that come up together with the main menu (the diary the
    // login opens after it) are the program's own, opened at no command of
    // the clerk's.
    const auto isMainMenu = [](const QWidget *w) {
        auto *sub = qobject_cast<const QMdiSubWindow *>(w);
        return sub && sub->widget() && sub->widget()->objectName() == QLatin1String("TaMainMenu");
    };
    if (std::any_of(opened.cbegin(), opened.cend(), isMainMenu))
        for (QWidget *w : std::as_const(opened))
            if (!isMainMenu(w)) m_layout.setOpenedByItself(w);
    for (QWidget *w : std::as_const(opened)) {
        // A new top-level window is placed by the window manager a moment after it is shown.
        if (QWindow *handle = w->windowHandle(); handle && w->isWindow()) {
            QElapsedTimer waited;
            waited.start();
            while (!handle->isExposed() && waited.elapsed() < 2000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(5);
            }
        }
        m_checkedWindows << QPointer<QWidget>(w);
        faults << m_layout.faults(w);
    }
    if (afterAction) faults << LayoutCheck::emptyFrames();
    if (!faults.isEmpty()) throw Failure(QStringLiteral("layout: ") + faults.join(QStringLiteral("\n    layout: ")));
}

QWidget *Engine::findWindow(const QString &caption) const
{
    QList<QWidget *> found;
    for (QWidget *w : openWindows())
        if (windowCaption(w) == caption && LayoutCheck::isCheckedWindow(w)) found << w;
    if (found.isEmpty()) throw Failure(QStringLiteral("no window \"%1\" is open (%2)").arg(caption, describeWindows()));
    if (found.size() > 1) throw Failure(QStringLiteral("%1 windows \"%2\" are open").arg(found.size()).arg(caption));
    return found.first();
}

void Engine::doExpectLayout(const Command &c)
{
    requireRunning();
    QStringList faults;
    if (!c.args.isEmpty()) {
        faults = m_layout.faults(findWindow(expand(c.args[0])));
    } else {
        for (QWidget *w : openWindows())
            if (LayoutCheck::isCheckedWindow(w)) faults << m_layout.faults(w);
        faults << LayoutCheck::emptyFrames();
    }
    if (!faults.isEmpty()) throw Failure(QStringLiteral("layout: ") + faults.join(QStringLiteral("\n    layout: ")));
}

void Engine::doExpectNoFrame()
{
    requireRunning();
    const QStringList faults = LayoutCheck::emptyFrames();
    if (!faults.isEmpty()) throw Failure(faults.join(QStringLiteral("\n    ")));
}

void Engine::doExpectCloseBox(const QString &caption)
{
    requireRunning();
    QWidget *w = findWindow(caption);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
        if (closeBoxOf(sub).isEmpty())
            throw Failure(QStringLiteral("the window \"%1\" has no close box").arg(caption));
        return;
    }
    // The window manager draws a top-level window's close box unless the program leaves it out.
    if (!tavtest::frameShown(w).closeBox)
        throw Failure(QStringLiteral("the window \"%1\" has no close box").arg(caption));
}

void Engine::doCloseBox(const QString &caption)
{
    requireRunning();
    QWidget *w = findWindow(caption);
    runAction([&] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            const QRect box = closeBoxOf(sub);
            if (box.isEmpty()) throw Failure(QStringLiteral("the window \"%1\" has no close box").arg(caption));
            if (m_options.realScreen) {
                realClick(sub, box.center(), Qt::LeftButton, 1, caption);
            } else {
                // The title bar presses the button the pointer was last moved
                // over: the pointer goes to the close box first, as a clerk's
                // does (sent to the frame itself, as the click is).
                const QPointF at(box.center());
                QMouseEvent move(QEvent::MouseMove, at, sub->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(sub, &move);
                QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, box.center());
            }
            return;
        }
        if (m_options.realScreen) {
            // The window manager hands the request on in its own time: let it
            // arrive (the window goes, or the program keeps it after a question).
            QPointer<QWidget> target(w);
            xinput().closeTopLevel(w->winId());
            QElapsedTimer waited;
            waited.start();
            while (target && target->isVisible() && waited.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } else {
            w->close();
        }
    });
}

void Engine::doExpectSelection(const QString &path, const QString &text)
{
    requireRunning();
    QWidget *w = findWidget(path, false);
    QLineEdit *edit = qobject_cast<QLineEdit *>(w);
    if (auto *cb = qobject_cast<QComboBox *>(w)) edit = cb->lineEdit();
    if (!edit) throw Failure(QStringLiteral("%1 is not a text box").arg(path));
    if (edit->selectedText() != text)
        throw Failure(QStringLiteral("%1 shows \"%2\" with \"%3\" selected, the script expects \"%4\" selected")
                              .arg(path, escape(edit->text()), escape(edit->selectedText()), escape(text)));
}

void Engine::doExpectActive(const QString &caption)
{
    requireRunning();
    QWidget *active = nullptr;
    QString shown;
    auto look = [&] {
        active = QApplication::activeWindow();
        shown = active ? windowCaption(active) : QString();
        // In the main window the active window is its active MDI child, if any.
        if (active)
            if (auto *area = active->findChild<QMdiArea *>(); area && area->activeSubWindow())
                shown = windowCaption(area->activeSubWindow());
    };
    look();
    // On a real X server the window manager activates a new window a moment after it is shown.
    QElapsedTimer waited;
    waited.start();
    while (shown != caption && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
        look();
    }
    if (!active) throw Failure(QStringLiteral("no window of the program is active (%1)").arg(describeWindows()));
    if (shown != caption)
        throw Failure(QStringLiteral("the active window is \"%1\", not \"%2\"").arg(shown, caption));
}

} // namespace scenario
