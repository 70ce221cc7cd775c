#pragma once
// The fixture of the accounts tests: a company database built from the
// template and opened as the program's company database, two companies ("00"
// with branches 000 and 001, "01" with 000), a financial year ending 28
// February 2025 (periods March 2024 .. February 2025), a logged-in user ANNA of
// company 00, and a clean program state and window registry before and after.

#include "tav_test.h"

#include "accounts/core/AccountKey.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "check_books.h"
#include "db/database.h"
#include "db/workspace.h"
#include "schema/schema_builder.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/vbdate.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <ostream>


class AccountsFixture : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        programState().reset();
        FormRegistry::global().clear();
        dbPath = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(dbPath);
        OpenDatabases::openPrimary(dbPath);
        db = PrimaryDBPtr();
        sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, EndOfFinPeriod) VALUES "
            "('00', '000', 'Main Branch', 'Acme', '2025-02-28'), ('00', '001', 'North', 'Acme', '2025-02-28'), "
            "('01', '000', 'Other Main', 'Other', '2025-02-28')");
        // Periods 1..12: March 2024 .. February 2025.
        for (int p = 1; p <= 12; ++p) {
            const vb::Date end = vb::DateAdd(QStringLiteral("d"), -1, vb::DateSerial(2024, 3 + p, 1));
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES "
                                       "(?, ?, '00')"),
                        {Variant(p), Variant(end)});
        }
        ProgramState &state = programState();
        state.CurrentCompanyCode = QStringLiteral("00");
        state.CurrentUserName = QStringLiteral("ANNA");
    }

    void TearDown() override
    {
        FormRegistry::global().beginQuit();
        for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
        FormRegistry::global().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecordBinder::setDefaultSessionId(0);
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        programState().reset();
        TavTest::TearDown();
    }

    void sql(const char *text, const Binds &binds = {}) { db->execute(QString::fromUtf8(text), binds); }
    Variant scalar(const char *text, const Binds &binds = {}) { return db->scalar(QString::fromUtf8(text), binds); }

    // A master row; returns its ID.
    std::int64_t addAccount(const char *table, const QString &company, const QString &branch, const QString &code,
                            const QString &name)
    {
        db->execute(QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, LedgName) VALUES (?, ?, ?, ?)")
                            .arg(QString::fromLatin1(table)),
                    {Variant(company), Variant(branch), Variant(code), Variant(name)});
        return db->lastInsertRowId();
    }
    std::int64_t addDebtor(const QString &company, const QString &branch, const QString &code,
                           const QString &name = QStringLiteral("Customer"))
    {
        return addAccount("Debtors", company, branch, code, name);
    }
    std::int64_t addCreditor(const QString &company, const QString &branch, const QString &code,
                             const QString &name = QStringLiteral("Supplier"))
    {
        return addAccount("Creditors", company, branch, code, name);
    }

    // A transaction row of DrsTrans / CrsTrans / LedTrans; returns its ID.
    std::int64_t addTrans(const char *table, const QString &company, const QString &branch, const QString &code,
                          const vb::Date &date, const QString &ref, const QString &type, const Variant &amount,
                          int period)
    {
        db->execute(QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                                   "Amount, Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(QString::fromLatin1(table)),
                    {Variant(company), Variant(branch), Variant(code), Variant(date), Variant(ref), Variant(type),
                     amount, Variant(period)});
        return db->lastInsertRowId();
    }

    AccountKey key(const QString &code, const QString &branch = QStringLiteral("000"),
                   const QString &company = QStringLiteral("00"), std::int64_t id = 0) const
    {
        return AccountKey{company, branch, code, id};
    }

    QString dbPath;
    std::shared_ptr<Database> db;
};
