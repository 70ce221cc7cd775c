#pragma once
// The fixture of the customer and supplier ledger report tests: a company
// database built from the template, opened as the program's with the
// session's rpt database attached, company 00 with branches 000 and 001
// (and company 01), periods 1..12 of 2024 (period n ends on the last day of
// month n), the report engine on the source tree's layouts printing to PDF,
// and every printer form answered OK.

#include "tav_test.h"
#include "common/report/report_test_support.h"

#include "ledger_reports/core/ReportCriteria.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/workspace.h"
#include "schema/schema_builder.h"
#include "ui/FormRegistry.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"
#include "value/vbdate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <ostream>


class LedgerReportsFixture : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        programState().reset();
        FormRegistry::global().clear();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        OpenDatabases::openPrimary(path);
        OpenDatabases::attachReportWork();
        db = PrimaryDBPtr();
        sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, Address1, Telephone, "
            "EndOfFinPeriod) VALUES ('00', '000', 'Main Branch', '  Acme Trading  ', '1 Main Road', '011 111', "
            "'2024-12-31'), ('00', '001', 'North', 'Acme North', '9 North Street', '012 222', '2024-12-31'), "
            "('01', '000', 'Other Main', 'Other Company', 'Elsewhere', '', '2024-12-31')");
        for (int p = 1; p <= 12; ++p)
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES "
                                       "(?, ?, '00')"),
                        {Variant(p), Variant(monthEnd(2024, p))});
        ProgramState &state = programState();
        state.CurrentCompanyCode = QStringLiteral("00");
        state.CurrentUserName = QStringLiteral("ANNA");
        ReportEngine::setPreviewHost(&area);
        printerTimer.setInterval(10);
        QObject::connect(&printerTimer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                    ++printerForms;
                    if (printerLandscape) w->findChild<QRadioButton *>(QStringLiteral("Option1_1"))->setChecked(true);
                    w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                }
        });
    }

    void TearDown() override
    {
        printerTimer.stop();
        for (QMdiSubWindow *w : area.subWindowList()) delete w;
        FormRegistry::global().beginQuit();
        for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
        FormRegistry::global().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        programState().reset();
        ReportTestBase::TearDown();
    }

    static vb::Date monthEnd(int year, int month)
    {
        return vb::DateAdd(QStringLiteral("d"), -1,
                           vb::DateAdd(QStringLiteral("m"), 1, vb::DateSerial(year, month, 1)));
    }

    void sql(const char *text, const Binds &binds = {}) { db->execute(QString::fromUtf8(text), binds); }
    Variant scalar(const QString &text, const Binds &binds = {}) { return db->scalar(text, binds); }

    // A customer or supplier of company 00.
    void account(const char *table, const QString &code, const QString &name,
                 const QString &branch = QStringLiteral("000"), const QString &group = QString())
    {
        db->execute(QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, LedgName, Telephone, PostAdd1) "
                                   "VALUES ('00', ?, ?, ?, '021 555', 'PO Box 1')")
                            .arg(QString::fromLatin1(table)),
                    {Variant(branch), Variant(code), Variant(name)});
        if (!group.isEmpty())
            db->execute(QStringLiteral("UPDATE Debtors SET GroupOfCompanies = ? WHERE CompanyCode = '00' AND "
                                       "BranchCode = ? AND Code = ?"),
                        {Variant(group), Variant(branch), Variant(code)});
    }
    void customer(const QString &code, const QString &name, const QString &branch = QStringLiteral("000"),
                  const QString &group = QString())
    {
        account("Debtors", code, name, branch, group);
    }
    void supplier(const QString &code, const QString &name, const QString &branch = QStringLiteral("000"))
    {
        account("Creditors", code, name, branch);
    }

    // A transaction of its period, its whole amount in its current bucket.
    struct Row {
        QString code;
        int period = 1;
        int amount = 0;
        int paid = 0;
        int periodCleared = 100;
        int periodReconciled = 100;
        QString ref = QStringLiteral("REF");
        QString branch = QStringLiteral("000");
        QString company = QStringLiteral("00");
    };
    void trans(const char *table, const Row &r)
    {
        const bool crs = QLatin1String(table) == QLatin1String("CrsTrans");
        db->execute(
                QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                               "Amount, ForexAmount, Paid, PeriodCleared, Period, AgeCurr, [Desc]%2) VALUES (?, ?, ?, "
                               "?, ?, 'IN', ?, ?, ?, ?, ?, ?, 'Line'%3)")
                        .arg(QString::fromLatin1(table), crs ? QStringLiteral(", PeriodReconciled") : QString(),
                             crs ? QStringLiteral(", ?") : QString()),
                crs ? Binds{Variant(r.company), Variant(r.branch), Variant(r.code),
                            Variant(monthEnd(2024, std::max(1, r.period))), Variant(r.ref), Variant(r.amount),
                            Variant(r.amount * 2), Variant(r.paid), Variant(r.periodCleared), Variant(r.period),
                            Variant(r.amount), Variant(r.periodReconciled)}
                    : Binds{Variant(r.company), Variant(r.branch), Variant(r.code),
                            Variant(monthEnd(2024, std::max(1, r.period))), Variant(r.ref), Variant(r.amount),
                            Variant(r.amount * 2), Variant(r.paid), Variant(r.periodCleared), Variant(r.period),
                            Variant(r.amount)});
    }
    void drs(const Row &r) { trans("DrsTrans", r); }
    void crs(const Row &r) { trans("CrsTrans", r); }

    static ledger_reports::ReportCriteria criteria(ledger_reports::ReportMode mode, int period)
    {
        ledger_reports::ReportCriteria c;
        c.mode = mode;
        c.company = QStringLiteral("00");
        c.branch = QStringLiteral("000");
        c.branchName = QStringLiteral("Main Branch");
        c.period = QString::number(period);
        c.reportingDate = QStringLiteral("2024-03-31");
        return c;
    }
    static ledger_reports::ReportCriteria statements(ledger_reports::ReportMode mode, int period)
    {
        ledger_reports::ReportCriteria c = criteria(mode, period);
        c.option = 1;
        c.panel = mode == ledger_reports::ReportMode::Suppliers ? ledger_reports::ReportPanel::RemittanceSettings
                                                                : ledger_reports::ReportPanel::StatementSettings;
        c.balancesOnly = false;
        c.allCustomers = false;
        return c;
    }

    // Rows of a work table as "col=value|col=value" lines, in the given order.
    QStringList rows(const QString &sql)
    {
        Statement st(*db, sql);
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) {
                const Variant v = st.value(i);
                cells << (v.isNull() ? QStringLiteral("-") : v.toText());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    QString money(const char *text)
    {
        return vb::Format(Variant(QString::fromLatin1(text).toDouble()), QStringLiteral("Standard"));
    }

    std::shared_ptr<Database> db;
    QMdiArea area;
    QTimer printerTimer;
    int printerForms = 0;
    // Landscape chosen in the printer forms (a wide report), else the form's own choice.
    bool printerLandscape = false;
};
