#pragma once
// The configuration program's tests: each test starts with a fresh program
// state, records the program's end instead of ending the test run, answers the
// file dialogs from a queue and never starts a browser.

#include "tav_test.h"

#include "ConfigurationDetails.h"
#include "ConfigurationOptions.h"
#include "StartConfiguration.h"

#include "db/database.h"
#include "errors/program_end.h"
#include "schema/schema_builder.h"
#include "ui/HelpWindow.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class TavConfigTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        tavconfig::state().reset();
        m_exit = std::make_unique<ScopedExitFunction>([this](int code) { exitCodes.push_back(code); });
        ConfigurationDetails::setFileDialog(
                [this](QWidget *, const ConfigurationDetails::FileDialogRequest &r) -> std::optional<QString> {
                    dialogRequests.push_back(r);
                    if (dialogAnswers.isEmpty()) {
                        ADD_FAILURE() << "unexpected file dialog " << r.title.toStdString();
                        return std::nullopt;
                    }
                    return dialogAnswers.takeFirst();
                });
    }

    void TearDown() override
    {
        delete ConfigurationDetails::current();
        delete ConfigurationOptions::current();
        ConfigurationDetails::setFileDialog({});
        delete HelpWindow::current();
        m_exit.reset();
        tavconfig::state().reset();
        TavTest::TearDown();
    }

    static QLineEdit *box(const char *name)
    {
        ConfigurationDetails *w = ConfigurationDetails::current();
        return w ? w->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
    }
    static void setBox(const char *name, const QString &text) { box(name)->setText(text); }

    static QString readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void writeFile(const QString &path, const QString &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // The details window as the user reaches it: started without arguments, then "Configure".
    static ConfigurationDetails *openDetailsWindow()
    {
        tavconfig::StartConfiguration({});
        ConfigurationOptions::current()->Configure_Click();
        return ConfigurationDetails::current();
    }

    // A company database made from the template whose company (main branch of "00") is named.
    static void makeCompany(const QString &path, const QString &companyName)
    {
        createCompanyDatabase(path);
        auto db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) "
                                   "VALUES ('00', '000', 'Main Branch', ?)"),
                    {companyName});
        db->close();
    }

    // One value of a database.
    static Variant scalar(const QString &dbPath, const QString &sql)
    {
        auto db = Database::open(dbPath);
        Variant v = db->scalar(sql);
        db->close();
        return v;
    }

    QList<int> exitCodes;
    QList<std::optional<QString>> dialogAnswers;
    QList<ConfigurationDetails::FileDialogRequest> dialogRequests;

private:
    std::unique_ptr<ScopedExitFunction> m_exit;
};
