#pragma once
// The scenario engine: runs the commands of a script against a program started
// in this process, and hands commands that name another clerk ("@bob ...") to a
// clerk process (the same runner binary started with --clerk, driven over its
// standard input and output).
//
// Modal dialogs: every action (start, set, click, key, menu, wait ...) runs
// with a watch timer of its own. When the action blocks in a modal dialog's
// event loop, the timer sees the new modal widget and the engine goes on with
// the script's next commands inside that loop, until the dialog closes; then the
// blocked action finishes and the script continues after the commands already
// run. Message and input boxes never block: they go through the Msg service,
// whose sink here answers them from the queue of `answer` commands.

#include "layout_check.h"
#include "program_driver.h"
#include "script.h"

#include "errors/program_end.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace scenario {

class ScenarioSink;
class ClerkProcess;
class XInput;

// Where the engine takes its commands from: a parsed script, or (in a clerk
// process) the runner's pipe.
class CommandSource {
public:
    virtual ~CommandSource() = default;
    // The next command, or none at the end.
    virtual std::optional<Command> next() = 0;
};

struct EngineOptions {
    QString scenarioDir;    // the scenario's temporary folder (${SCENARIO})
    QString sourceDir;      // the repository (${SOURCE})
    QString runnerPath;     // this runner's executable, started for further clerks
    bool clerkMode = false; // true in a clerk process
    int clerkTimeoutMs = 60000;
    // The real-screen mode: a real X server with a window manager; keys and
    // clicks go through the X server (XTEST), focus is given as a clerk gives
    // it, and every window is checked by the layout checks when it opens.
    bool realScreen = false;
};

class Engine {
public:
    Engine(ProgramDriver &driver, EngineOptions options);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Runs a whole script. True when every command passed; otherwise failure()
    // tells the line and the reason. Ends the program and the clerks at the end.
    bool run(const QList<Command> &script);
    // The first failure: "line N: <command>\n  <reason>".
    const QString &failure() const { return m_failure; }

    // Clerk process: serves the commands arriving on standard input until the
    // runner says "quit"; the answer to each is written to standard output.
    int serveClerk();

    // Used by the clerk's pipe: the failure since the last call, cleared.
    QString takeFailure();

    // Whether the program has ended (terminateProgram), and its exit code.
    bool programEnded() const { return m_ended; }
    bool programRunning() const { return m_started && !m_ended; }

    // The sink reports an unexpected box here.
    void noteFailure(const QString &why);

private:
    struct Level {
        QPointer<QWidget> modal; // the dialog this level runs in (none at the top)
    };
    class Failure {
    public:
        explicit Failure(QString why) : message(std::move(why)) {}
        QString message;
    };

    void runLevel(CommandSource &source, bool top);
    void execute(const Command &c);
    void executeHere(const Command &c);
    void runAction(const std::function<void()> &action);
    void onWatch(int levelIndex, CommandSource *source, const QPointer<QWidget> &baseline);
    // The popup menus a command's watch has seen: the one open before it, the
    // one open now and since when.
    struct PopupWatch {
        QPointer<QWidget> before;
        QPointer<QWidget> menu;
        QElapsedTimer since;
    };
    static constexpr int kHeldPopupMs = 5000;
    void watchHeldPopup(PopupWatch &w);
    void afterEnd();
    void settle();
    void closeModals();
    void endProgram();
    void finish();
    void checkBoxesExpected();
    void requireRunning() const;

    // Commands.
    void doConfig(const Command &c);
    void doStart(const Command &c);
    void doSet(const QString &path, const QString &text);
    enum class Click { Left, Double, Right };
    void doClick(const Command &c, Click how);
    void doDrag(const Command &c);
    void doKey(const QString &path, const QString &key);
    void doType(const QString &path, const QString &text);
    // Sends keys where they go: the control's focus (a text box without it is
    // clicked first on the real screen; offscreen it is given the focus). The
    // offscreen sender gets the focus (or the control) and the control named.
    // A button whose access key was pressed is clicked before it returns.
    void sendToFocus(const QString &path, const std::function<void(XInput &)> &real,
                     const std::function<void(QWidget *, QWidget *)> &offscreen);
    void doExpectSelection(const QString &path, const QString &text);
    void doMenu(const QString &path);
    void doAnswer(const Command &c);
    void doExpectBox(const Command &c, bool input);
    void doExpectWindow(const QString &caption, bool present);
    void doExpectFocus(const QString &path);
    void doExpectText(const QString &path, const QString &text, bool regex);
    void doExpectEnabled(const QString &path, bool enabled);
    void doExpectChecked(const QString &path, bool checked);
    // A command of the open context menu named by its object name (path as for controls), if any.
    QAction *findMenuCommand(const QString &path) const;
    void doExpectCentred(const QString &path, bool upDownOnly);
    void doExpectMaximised(const QString &path);
    void doExpectFrame(const Command &c);
    void doExpectQuery(const Command &c);
    void doExpectEnded(const Command &c);
    void doSql(const QString &sql);
    void doWait(int ms);

    void doExpectLayout(const Command &c);
    void doExpectCloseBox(const QString &caption);
    void doExpectActive(const QString &caption);
    void doExpectNoFrame();
    void doCloseBox(const QString &caption);

    // The real-screen mode.
    XInput &xinput();
    void realSet(QWidget *w, const QString &path, const QString &text);
    void realClick(QWidget *target, const QPoint &at, Qt::MouseButton button, int count, const QString &path);
    void realMenuClick(QWidget *menuOrBar, QAction *a, const QString &path);
    void focusByClick(QWidget *w, QWidget *entry, const QString &path);
    // Checks the windows opened since the last check; after an action also
    // that no empty frame is left.
    void checkScreen(bool afterAction);
    QWidget *findWindow(const QString &caption) const;

    // Widgets.
    QWidget *findWidget(const QString &path, bool forAction) const;
    void activate(QWidget *w);
    QString expand(const QString &text) const;
    QString companyDatabase() const;
    QString iniPath() const;

    ClerkProcess &clerk(const QString &name);

    ProgramDriver &m_driver;
    EngineOptions m_options;
    std::unique_ptr<ScenarioSink> m_sink;
    QList<Level> m_levels;
    CommandSource *m_source = nullptr;
    QString m_failure;
    int m_line = 0;
    QString m_location; // "line 12" or "<included file>, line 5"
    QString m_command;
    bool m_started = false;
    bool m_ended = false;
    int m_exitCode = 0;
    QString m_iniFile;   // set by "inifile"; else $TAV_WINDIR/TAV.INI
    QString m_companyDb; // set by "company"; else TAV.INI's PrimaryDataBase
    QMap<QString, ClerkProcess *> m_clerks;
    QMap<QString, QString> m_clerkPrograms; // a clerk's program other than the runner's own
    ExitFunction m_previousExit;
    std::unique_ptr<XInput> m_xinput;
    LayoutCheck m_layout;
    QList<QPointer<QWidget>> m_checkedWindows; // the windows on screen the layout checks have seen
};

} // namespace scenario
