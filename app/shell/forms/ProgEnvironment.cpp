#include "shell/forms/ProgEnvironment.h"

#include "db/sessions.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/workspace.h"
#include "errors/error_log.h"
#include "platform/platform.h"
#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "shell/keys.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPushButton>

namespace {

struct Row {
    const char *valueName; // nullptr: a heading only
    const char *heading;
    int top;
    int valueLeft;
    bool rightAligned;
};

constexpr Row kRows[] = {
        {"PrimaryDBVersion", "Primary Database version", 2040, 3000, false},
        {"DBEngineVersion", "DBEngine version", 2280, 1920, false},
        {"IniFile", "INI File", 2520, 1920, false},
        {"ExePath", "Path to EXE file", 2880, 1920, false},
        {"PrimaryDatabase", "Primary Database", 3240, 1920, false},
        {"HistoryDatabase1", "History Database 1", 3600, 1920, false},
        {"HistoryDatabase2", "History Database 2", 3960, 1920, false},
        {"ReportsDatabase", "Reports Database", 4320, 1920, false},
        {"ErrorFilePath", "Path to error file", 4680, 1920, false},
        {"DatabasesOpen", "Databases (Instances) Open", 5160, 3000, true},
        {"DiskSpaceDatabase", "Available disk space on database drive", 5400, 4680, true},
        {"DiskSpaceReports", "Available disk space on reports drive", 5640, 4680, true},
};

} // namespace

QString databaseUserRow(const QString &hostName, const QString &userName)
{
    return hostName.leftJustified(32, QLatin1Char(' ')) + userName;
}

void ListDatabaseUsers(QListWidget *list, Database &db)
{
    try {
        for (const SessionRow &s : Sessions::liveSessions(db)) list->addItem(databaseUserRow(s.hostName, s.userName));
    } catch (const std::exception &) {
        // The rows added so far stay; nothing is reported.
    }
}

ProgEnvironment::ProgEnvironment(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::mainmenu::ProgEnvironmentForm.toString(), parent), m_db(std::move(db))
{
    setCaption(keys::startup::ProgramEnvironmentCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setFormFont(this, 7.8, true);

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 60, 1332, 852);
    connect(exit, &QPushButton::clicked, this, &ProgEnvironment::Exit_Click);

    auto *label1 = new QLabel(QStringLiteral("Label1"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(label1, 120, 960, 6252, 240);
    auto *machine = new QLabel(QStringLiteral("Machine Name"), this);
    machine->setObjectName(QStringLiteral("MachineNameHeading"));
    placeTwips(machine, 120, 1200, 2100, 240);
    auto *user = new QLabel(QStringLiteral("User Name"), this);
    user->setObjectName(QStringLiteral("UserNameHeading"));
    placeTwips(user, 2280, 1200, 2100, 240);

    m_users = new QListWidget(this);
    m_users->setObjectName(QStringLiteral("UserList"));
    m_users->setSortingEnabled(true);
    m_users->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    placeTwips(m_users, 120, 1440, 6252, 600);

    for (const Row &r : kRows) {
        auto *heading = new QLabel(QString::fromLatin1(r.heading), this);
        heading->setObjectName(QString::fromLatin1(r.valueName) + QStringLiteral("Heading"));
        placeTwips(heading, 120, r.top, r.valueLeft - 120, 240);
        auto *value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(r.valueName));
        value->setFont(formFont(7.8));
        value->setWordWrap(!r.rightAligned);
        value->setAlignment(r.rightAligned ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        // Paths wrap onto a second line, as wide as the window leaves beside their
        // heading; counts are right-aligned in a short box.
        const int width = r.rightAligned ? 1572 : kWidthTwips - 120 - r.valueLeft;
        placeTwips(value, r.valueLeft, r.top, width, r.rightAligned ? 240 : 360);
    }
}

ProgEnvironment *ProgEnvironment::showEnvironment(const std::shared_ptr<Database> &db)
{
    const QString name = keys::mainmenu::ProgEnvironmentForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<ProgEnvironment>(name, db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        form->Form_Load();
    }
    return form;
}

void ProgEnvironment::setValue(const char *name, const QString &text)
{
    if (auto *l = findChild<QLabel *>(QString::fromLatin1(name))) l->setText(text);
}

void ProgEnvironment::Form_Load()
{
    // Centre in the main window (200 twips from its edge when it does not fit).
    centreInMainWindow(this);
    findChild<QLabel *>(QStringLiteral("Label1"))->setText(QStringLiteral("Present users of primary database"));
    ListDatabaseUsers(m_users, *m_db);

    const ProgramState &state = programState();
    QString dbVersion, engineVersion;
    try {
        dbVersion = m_db->scalar(QStringLiteral("PRAGMA user_version")).toText();
        engineVersion = m_db->scalar(QStringLiteral("SELECT sqlite_version()")).toText();
    } catch (const std::exception &) {}
    setValue("PrimaryDBVersion", dbVersion);
    setValue("DBEngineVersion", engineVersion);
    setValue("IniFile", state.IniFilePath.trimmed());
    setValue("ExePath", platform::programFolder());
    setValue("PrimaryDatabase", state.PrimaryDBPath);
    setValue("HistoryDatabase1", state.HistoryDB1Path);
    setValue("HistoryDatabase2", state.HistoryDB2Path);
    setValue("ReportsDatabase", state.ReportsDBPath);
    setValue("ErrorFilePath", ErrorLog::path());
    setValue("DatabasesOpen", QString::number(MainWorkspace().databases().size()));
    setValue("DiskSpaceDatabase", QStringLiteral("0"));
    setValue("DiskSpaceReports", QStringLiteral("0"));
}

void ProgEnvironment::Exit_Click()
{
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
}
