// tav_scenario: runs one scenario script (tests/README.md) against the main
// program's forms, offscreen and in this process.
//
//   tav_scenario [--keep] [--screen] [--program tav32|dbutility|fixture] <script.test>
//   tav_scenario --clerk <name> --program <kind>      (started by the runner for "@name start")
//
// --screen: the real-screen mode (run-under-xvfb starts the X server and the
// window manager): keys and clicks go through the X server, and the layout
// checks look at every window that opens. Further clerks inherit the mode.
//
// The runner makes its own temporary folder for the scenario and points
// TAV_WINDIR, XDG_CONFIG_HOME, XDG_DATA_HOME and TAV_LOCALE at it, so a script
// never touches the user's own configuration. Exit code 0 when the script
// passed, 1 when it failed, 2 when the script itself or the command line is wrong.

#include "engine.h"
#include "program_driver.h"
#include "script.h"
#include "tav_test.h"

#include "ui/EventGuard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::unique_ptr<scenario::ProgramDriver> makeProgramDriver(const QString &kind)
{
    if (kind == QLatin1String("tav32")) return scenario::makeTav32Driver();
    if (kind == QLatin1String("dbutility")) return scenario::makeDBUtilityDriver();
    if (kind == QLatin1String("fixture")) return scenario::makeFixtureDriver();
    return nullptr;
}

// The offscreen platform reports every window-manager request it cannot do
// ("This plugin does not support raise()"); that says nothing about a scenario,
// nor does Qt's warning when the program's end unwinds through an event loop.
QtMessageHandler g_defaultHandler = nullptr;
void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    // The program's end and the runner's failures unwind through the event
    // loop on purpose (the runner reports an exception of the program's own).
    if (message.startsWith(QLatin1String("Qt has caught an exception thrown from an event handler"))) return;
    g_defaultHandler(type, context, message);
}

std::unique_ptr<QApplication> makeApplication(const QString &kind, char **argv)
{
    static int qtArgc = 1;
    if (kind == QLatin1String("tav32")) return scenario::makeTav32Application(qtArgc, argv);
    // The utility runs on the guarded application object, as TavDBUtility does.
    if (kind == QLatin1String("dbutility")) return std::make_unique<GuardedApplication>(qtArgc, argv);
    return std::make_unique<QApplication>(qtArgc, argv);
}

int usage()
{
    std::fprintf(stderr, "usage: tav_scenario [--keep] [--screen] [--program tav32|dbutility|fixture] <script.test>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(filterMessages);

    QString script, clerk, program = QStringLiteral("tav32");
    bool keep = false;
    bool screen = qEnvironmentVariableIsSet("TAV_SCENARIO_SCREEN");
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--keep"))
            keep = true;
        else if (!std::strcmp(a, "--screen"))
            screen = true;
        else if (!std::strcmp(a, "--clerk") && i + 1 < argc)
            clerk = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(a, "--program") && i + 1 < argc)
            program = QString::fromLocal8Bit(argv[++i]);
        else if (a[0] == '-')
            return usage();
        else if (script.isEmpty())
            script = QString::fromLocal8Bit(a);
        else
            return usage();
    }
    if (script.isEmpty() == clerk.isEmpty()) return usage();
    if (screen) {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb")) {
            std::fprintf(stderr, "tav_scenario: --screen needs a real X server (QT_QPA_PLATFORM=xcb; run-under-xvfb sets it)\n");
            return 2;
        }
        qputenv("TAV_SCENARIO_SCREEN", "1");
    }

    if (!clerk.isEmpty()) {
        // A further clerk: the environment and the working folder are the runner's.
        const std::unique_ptr<QApplication> app = makeApplication(program, argv);
        std::unique_ptr<scenario::ProgramDriver> driver = makeProgramDriver(program);
        if (!driver) return usage();
        scenario::EngineOptions options;
        options.scenarioDir = QDir::currentPath();
        options.sourceDir = QStringLiteral(TAV_SOURCE_DIR);
        options.clerkMode = true;
        options.realScreen = screen;
        int rc = 0;
        {
            scenario::Engine engine(*driver, options);
            rc = engine.serveClerk();
        }
        // As the program itself ends: exit() with the application object alive.
        std::fflush(nullptr);
        std::exit(rc);
    }

    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tav_scenario: cannot read %s\n", qPrintable(script));
        return 2;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QString scriptName = QFileInfo(script).fileName();
    QList<scenario::Command> commands;
    try {
        commands = scenario::parseScript(text, script);
    } catch (const scenario::ScriptError &e) {
        const QString where = e.file().isEmpty() ? script : QDir(QFileInfo(script).path()).filePath(e.file());
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(where), e.line(), qPrintable(e.message()));
        return 2;
    }

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "tav_scenario: cannot create a temporary folder\n");
        return 2;
    }
    dir.setAutoRemove(!keep);
    tavtest::pointEnvironmentAt(dir.path());
    const QString runtime = QDir(dir.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QDir::setCurrent(dir.path());

    const std::unique_ptr<QApplication> app = makeApplication(program, argv);
    std::unique_ptr<scenario::ProgramDriver> driver = makeProgramDriver(program);
    if (!driver) return usage();
    scenario::EngineOptions options;
    options.scenarioDir = dir.path();
    options.sourceDir = QStringLiteral(TAV_SOURCE_DIR);
    options.runnerPath = QCoreApplication::applicationFilePath();
    options.realScreen = screen;
    bool passed = false;
    QString failure;
    {
        scenario::Engine engine(*driver, options);
        passed = engine.run(commands);
        failure = engine.failure();
    }
    if (passed) {
        std::printf("PASS %s (%d commands)\n", qPrintable(scriptName), int(commands.size()));
    } else {
        std::printf("FAIL %s, %s\n", qPrintable(scriptName), qPrintable(failure));
    }
    if (keep)
        std::printf("scenario folder kept: %s\n", qPrintable(dir.path()));
    else
        dir.remove();
    // As the program itself ends: exit() with the application object alive, so
    // the program's own program-wide objects go in the order they do in Tav32.
    std::fflush(nullptr);
    std::exit(passed ? 0 : 1);
}
