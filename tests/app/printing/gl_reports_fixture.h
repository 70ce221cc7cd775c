#pragma once
// The fixture of the general ledger report tests: a company database from the
// template opened as the program's, with the session's work-table database
// attached as rpt; companies "00" (branches 000, 001) and "01"; a financial
// year of calendar 2024 (period 1 January .. period 12 December) with the
// previous year's periods in the first history calendar when one is attached;
// the account categories INCOME (ISBS "I", ReportMult -1), EXPENSE ("I", 1),
// ASSET ("B", 1) and LIABILITY ("B", -1). Preview windows open in an MDI area;
// every printer form shown is answered OK (or as printerAnswers, then
// printerAnswer, say).

#include "common/report/report_test_support.h"

#include "ledger/core/GLReportCriteria.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/workspace.h"
#include "schema/schema_builder.h"
#include "ui/FormRegistry.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/vbdate.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

class GLReportsFixture : public ReportTestBase {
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
        sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, EndOfFinPeriod, Advert4)"
            " VALUES ('00', '000', 'Main Branch', '  Acme Trading  ', '2024-12-31', '150'),"
            " ('00', '001', 'North', 'Acme Trading', '2024-12-31', ''),"
            " ('01', '000', 'Other Main', 'Other Company', '2024-12-31', '')");
        for (int p = 1; p <= 12; ++p)
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES "
                                       "(?, ?, '00')"),
                        {Variant(p), Variant(monthEnd(2024, p))});
        sql("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('INCOME', 'I', -1),"
            " ('EXPENSE', 'I', 1), ('ASSET', 'B', 1), ('LIABILITY', 'B', -1)");
        ProgramState &state = programState();
        state.CurrentCompanyCode = QStringLiteral("00");
        state.CurrentUserName = QStringLiteral("ANNA");
        ReportEngine::setPreviewHost(&area);
        // Every printer form is answered OK (a report may open two jobs).
        printerTimer.setInterval(10);
        QObject::connect(&printerTimer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                    ++printerForms;
                    const QString answer = printerAnswers.isEmpty() ? printerAnswer : printerAnswers.takeFirst();
                    if (printerLandscape) w->findChild<QRadioButton *>(QStringLiteral("Option1_1"))->setChecked(true);
                    w->findChild<QPushButton *>(answer)->click();
                }
        });
        printerTimer.start();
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
        return vb::DateAdd(QStringLiteral("d"), -1, vb::DateAdd(QStringLiteral("m"), 1, vb::DateSerial(year, month, 1)));
    }

    void sql(const char *text, const Binds &binds = {}) { db->execute(QString::fromUtf8(text), binds); }
    Variant scalar(const QString &text, const Binds &binds = {}) { return db->scalar(text, binds); }

    // A ledger account with the figures given by column name.
    void account(const QString &company, const QString &branch, const QString &code, const QString &name,
                 const QString &type, const std::vector<std::pair<QString, ::Currency>> &figures = {},
                 const QString &department = QString())
    {
        QString cols = QStringLiteral("CompanyCode, BranchCode, Code, LedgName, Type, Department");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?");
        Binds binds{Variant(company), Variant(branch), Variant(code), Variant(name), Variant(type),
                    department.isNull() ? Variant(Variant::Null) : Variant(department)};
        for (const auto &[column, value] : figures) {
            cols += QStringLiteral(", [") + column + QStringLiteral("]");
            marks += QStringLiteral(", ?");
            binds.push_back(Variant(value));
        }
        db->execute(QStringLiteral("INSERT INTO GeneralLedger (%1) VALUES (%2)").arg(cols, marks), binds);
    }

    // A ledger transaction; returns its ID.
    std::int64_t trans(const QString &company, const QString &branch, const QString &code, int period,
                       const vb::Date &date, const QString &ref, ::Currency amount, const QString &desc = QString())
    {
        db->execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Period, [Date], [Transaction],"
                                   " [Type], Amount, [Desc], [User]) VALUES (?, ?, ?, ?, ?, ?, 'JN', ?, ?, 'ANNA')"),
                    {Variant(company), Variant(branch), Variant(code), Variant(period), Variant(date), Variant(ref),
                     Variant(amount), Variant(desc.isEmpty() ? ref : desc)});
        return db->lastInsertRowId();
    }

    static ::Currency cur(const char *text) { return ::Currency::fromRaw(std::llround(std::stod(text) * 10000)); }

    GLReportCriteria criteria(GLReport report, const QString &from, const QString &to) const
    {
        GLReportCriteria c;
        c.report = report;
        c.companyCode = QStringLiteral("00");
        c.companyName = QStringLiteral("Acme Trading");
        c.branchCode = QStringLiteral("000");
        c.branchName = QStringLiteral("Main Branch");
        c.fromPeriod = from;
        c.toPeriod = to;
        c.includeNil = true;
        return c;
    }

    // The previews open now, oldest first.
    QList<ReportPreview *> previews() const
    {
        QList<ReportPreview *> out;
        for (QMdiSubWindow *w : area.subWindowList(QMdiArea::CreationOrder))
            if (auto *p = qobject_cast<ReportPreview *>(w->widget())) out << p;
        return out;
    }

    // The text of a preview's document, through a PDF (pdftotext -layout).
    QString printedText(ReportPreview *preview)
    {
        const QString pdf = tempPath(QStringLiteral("preview%1.pdf").arg(++pdfCount));
        EXPECT_TRUE(preview->document()->writePdf(pdf));
        return pdfText(pdf);
    }

    // The rows of a query as text: columns joined by "|", rows by ";" (Null as "").
    QString rows(const QString &select)
    {
        QStringList out;
        Recordset rs(*db, select, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).value().toText();
            out << row.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    std::shared_ptr<Database> db;
    QMdiArea area;
    QTimer printerTimer;
    int printerForms = 0;
    // The button the printer forms are answered with.
    QString printerAnswer = QStringLiteral("btnOK");
    // The answers for the next printer forms, in turn, before printerAnswer.
    QStringList printerAnswers;
    // Landscape chosen in the printer forms (a wide report), else the form's own choice.
    bool printerLandscape = false;
    int pdfCount = 0;
};
