#pragma once
// The fixture of the login, main-menu and environment tests: a company
// database built from the template (opened in the main workspace, as start-up
// opens it) with one [Company Setup] row, users added with hashed passwords,
// and a clean program state, window registry and session before and after.

#include "tav_test.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/PasswordHash.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaLogin.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"
#include "shell/core/UserRights.h"

#include "db/database.h"
#include "db/workspace.h"
#include "errors/program_end.h"
#include "shell/core/program_state.h"
#include "report/report_job.h"
#include "schema/schema_builder.h"
#include "ui/FormRegistry.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <initializer_list>
#include <memory>

class LoginFixture : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        programState().reset();
        dbPath = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(dbPath);
        // Opened as start-up opens it, so the windows the menu opens find it.
        OpenDatabases::openPrimary(dbPath);
        db = PrimaryDBPtr();
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) "
                                   "VALUES ('00', '000', 'Main Branch', 'Acme Trading  ')"));
    }

    void TearDown() override
    {
        dropWindowsAndDatabases();
        MainWorkspace().closeAll();
        db.reset();
        programState().reset();
        TavTest::TearDown();
    }

    // Ends the session and drops the windows without their close steps (no exit
    // question), then closes the databases the windows used.
    void dropWindowsAndDatabases()
    {
        Sessions::endCurrentSession();
        FormRegistry::global().beginQuit();
        if (QWidget *login = FormRegistry::global().find(QStringLiteral("TaLogin"))) delete login;
        delete TavDIMain::instance();
        FormRegistry::global().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (ReportEngine::isOpen()) ReportEngine::close();
        OpenDatabases::closeAll();
    }

    // Adds a user row with a hashed password; every right granted except `refused`.
    void addUser(const QString &name, const QString &password, std::initializer_list<int> refused = {},
                 const QString &branch = QStringLiteral("000"), const QString &company = QStringLiteral("00"))
    {
        QString columns = QStringLiteral("CompanyCode, UserName, PassWord, BranchCode");
        QString values = QStringLiteral("?, ?, ?, ?");
        Binds binds{Variant(company), Variant(name), Variant(PasswordHash::hash(password)), Variant(branch)};
        for (const RightInfo &info : rightsCatalogue()) {
            bool granted = true;
            for (int n : refused)
                if (n == rightNumber(info.right)) granted = false;
            columns += QStringLiteral(", [") + QString::fromUtf16(info.fieldName) + QLatin1Char(']');
            values += QStringLiteral(", ?");
            binds.push_back(Variant(granted));
        }
        db->execute(QStringLiteral("INSERT INTO Users (") + columns + QStringLiteral(") VALUES (") + values +
                            QLatin1Char(')'),
                    binds);
    }

    qint64 count(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toLongLong(); }

    // A loaded login window (its load's boxes must be scripted by the caller).
    TaLogin *loadLogin()
    {
        auto *login = new TaLogin(db);
        EXPECT_TRUE(login->Form_Load());
        login->show();
        return login;
    }

    static QLineEdit *box(QWidget *form, const char *name)
    {
        return form->findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    // Types the name and password and clicks Login.
    static void attempt(TaLogin *login, const QString &name, const QString &password)
    {
        box(login, "UserName")->setText(name);
        box(login, "UserPassWord")->setText(password);
        login->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    }

    // Logs a user in (the user must exist and show no box at load or login).
    TaMainMenu *loginAs(const QString &name, const QString &password)
    {
        TaLogin *login = loadLogin();
        attempt(login, name, password);
        return login->mainMenu();
    }

    QString dbPath;
    std::shared_ptr<Database> db;
};
