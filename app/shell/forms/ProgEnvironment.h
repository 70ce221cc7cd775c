#pragma once
// The program environment window: a read-only snapshot, taken when it loads, of
// who works in the company database (the live rows of Sessions), the versions
// of the database and the engine, the configuration file, program folder,
// database and error-log paths in use, and the number of databases open in
// the workspace. Its Exit button closes it; opening it again takes a new
// snapshot.
//
// Value labels (objectNames): PrimaryDBVersion, DBEngineVersion, IniFile,
// ExePath, PrimaryDatabase, HistoryDatabase1, HistoryDatabase2,
// ReportsDatabase, ErrorFilePath, DatabasesOpen, DiskSpaceDatabase,
// DiskSpaceReports; the list of users present is UserList.

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QListWidget;

class ProgEnvironment : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6552;
    static constexpr int kHeightTwips = 6048;

    explicit ProgEnvironment(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Opens the window (the one instance, loaded afresh when it was closed) and shows it.
    static ProgEnvironment *showEnvironment(const std::shared_ptr<Database> &db);

    // The load steps: place, list the users present, fill the values.
    void Form_Load();

    QListWidget *userList() const { return m_users; }

public slots:
    void Exit_Click();

private:
    void setValue(const char *name, const QString &text);
    std::shared_ptr<Database> m_db;
    QListWidget *m_users = nullptr;
};

// Adds one row per live session of the company database to the list: the
// machine name padded to 32 characters, then the user name. Stops quietly when
// anything fails, keeping the rows added so far.
void ListDatabaseUsers(QListWidget *list, Database &db);
// The row text of one session.
QString databaseUserRow(const QString &hostName, const QString &userName);
