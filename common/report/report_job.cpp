#include "report_job.h"

#include "printer_setup.h"
#include "report_preview.h"
#include "report_printing.h"
#include "report_progress.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "errors/error_texts.h"
#include "errors/handle_error.h"
#include "errors/trap.h"
#include "platform/platform.h"
#include "value/format.h"
#include "value/vbdate.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <mutex>

namespace {

struct EngineState {
    bool open = false;
    QString folder;
    QPointer<QMdiArea> host;
    std::vector<QPointer<QWidget>> previews;
    // Parsed layouts by path, with the file's modification time.
    std::map<QString, std::pair<QDateTime, std::shared_ptr<const ReportLayout>>> cache;
};

EngineState &engine()
{
    static EngineState s;
    return s;
}

QString defaultReportsFolder()
{
    const QString program = platform::programFolder() + QStringLiteral("/Reports");
    if (QFileInfo(program).isDir()) return program;
#ifdef TAV_DEFAULT_REPORTS_DIR
    return QStringLiteral(TAV_DEFAULT_REPORTS_DIR);
#else
    return program;
#endif
}

// The bare name: folder parts and the extension removed.
QString bareName(const QString &name)
{
    QString n = name.trimmed();
    const int slash = std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) n = n.mid(slash + 1);
    if (n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) n.chop(4);
    return n;
}

const QString kConnectTitle = QStringLiteral("Reporting Setup Problem Detected");
const QString kConnectCompany = QStringLiteral(
        "Cannot connect report to the Tav database - check that the application is setup or installed correctly");
const QString kConnectReports = QStringLiteral(
        "Cannot connect to the reports database - check that the application is setup or installed correctly");

bool dropTable(Database &db, const QString &table, const QString &schema, const QString &location)
{
    if (table.trimmed().isEmpty()) return false;
    TrapPolicy policy;
    policy.action = reportTrapAction; // 1 retries the failed step, 3 ends the program, any other returns false
    const TrapResult r = trap(
            location,
            [&] {
                QString found;
                {
                    Statement list(db, QStringLiteral("SELECT name FROM %1 WHERE type = 'table'")
                                               .arg(sqlName(schema, QStringLiteral("sqlite_master"))));
                    while (list.step()) {
                        const QString name = list.readText(0);
                        if (name == table) { // exact, letter case included
                            found = name;
                            break;
                        }
                    }
                } // the listing is finished before the table is dropped
                if (!found.isEmpty()) db.execute(QStringLiteral("DROP TABLE %1").arg(sqlName(schema, found)));
            },
            policy);
    return r == TrapResult::Done;
}

} // namespace

// ---------------------------------------------------------------------------
// ReportEngine

void ReportEngine::open() { engine().open = true; }

void ReportEngine::close()
{
    EngineState &s = engine();
    for (const QPointer<QWidget> &w : s.previews) {
        if (!w) continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->close();
        else
            w->close();
    }
    s.previews.clear();
    s.open = false;
}

bool ReportEngine::isOpen() { return engine().open; }

void ReportEngine::setReportsFolder(const QString &folder) { engine().folder = folder; }

QString ReportEngine::reportsFolder()
{
    const QString &f = engine().folder;
    return f.isEmpty() ? defaultReportsFolder() : f;
}

QString ReportEngine::findLayout(const QString &name, std::map<QString, bool> *familyFlags)
{
    const QString bare = bareName(name);
    if (bare.isEmpty()) return QString();
    const QDir dir(reportsFolder());
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &fi : files) {
        if (fi.suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) == 0 &&
            fi.completeBaseName().compare(bare, Qt::CaseInsensitive) == 0)
            return fi.absoluteFilePath();
    }
    // A family name: "alias <name> ..." in the [report] section of a layout.
    static const QRegularExpression aliasLine(QStringLiteral("^\\s*alias\\s+(\\S+)"),
                                              QRegularExpression::MultilineOption |
                                                      QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo &fi : files) {
        if (fi.suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) != 0) continue;
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto it = aliasLine.globalMatch(text);
        while (it.hasNext()) {
            if (it.next().captured(1).compare(bare, Qt::CaseInsensitive) == 0) {
                if (familyFlags) {
                    const std::shared_ptr<const ReportLayout> layout = loadLayout(fi.absoluteFilePath());
                    auto a = layout->aliases.find(bare.toUpper());
                    if (a != layout->aliases.end()) *familyFlags = a->second;
                }
                return fi.absoluteFilePath();
            }
        }
    }
    return QString();
}

std::shared_ptr<const ReportLayout> ReportEngine::loadLayout(const QString &name, std::map<QString, bool> *familyFlags)
{
    QString path = QFileInfo(name).isAbsolute() && QFileInfo(name).isFile() ? name : findLayout(name, familyFlags);
    if (path.isEmpty()) throw TavError(20504, errorDescription(20504), name);
    const QFileInfo fi(path);
    auto &cache = engine().cache;
    auto it = cache.find(path);
    if (it != cache.end() && it->second.first == fi.lastModified()) return it->second.second;
    auto layout = std::make_shared<const ReportLayout>(loadLayoutFile(path));
    cache[path] = {fi.lastModified(), layout};
    return layout;
}

void ReportEngine::setPreviewHost(QMdiArea *area) { engine().host = area; }

QMdiArea *ReportEngine::previewHost() { return engine().host; }

namespace {

// A preview window closed in the main window hands the activation to the
// window beneath it, as the program's own windows do (MdiChild).
class PreviewCloseWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            auto *sub = static_cast<QMdiSubWindow *>(watched);
            QMdiArea *area = sub->mdiArea();
            if (area && area->activeSubWindow() == sub) {
                QPointer<QMdiArea> a(area);
                QPointer<QMdiSubWindow> closing(sub);
                QTimer::singleShot(0, area, [a, closing] {
                    if (a) activateTopWindow(a, closing);
                });
            }
        }
        return false;
    }
};

// A preview shown while the main window waits to be active again (the printer
// form has just closed) stays the active window when the main window returns,
// rather than the window the report was started from.
class ActivateOnReturn : public QObject {
public:
    explicit ActivateOnReturn(QMdiSubWindow *sub) : QObject(sub), m_sub(sub) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            QPointer<QMdiSubWindow> sub = m_sub;
            QTimer::singleShot(0, sub, [sub] {
                if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_sub;
};

} // namespace

void ReportEngine::showPreview(ReportPreview *preview)
{
    EngineState &s = engine();
    s.previews.erase(
            std::remove_if(s.previews.begin(), s.previews.end(), [](const QPointer<QWidget> &p) { return !p; }),
            s.previews.end());
    s.previews.emplace_back(preview);
    if (s.host) {
        QMdiSubWindow *sub = s.host->addSubWindow(preview);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // As large as the area allows, and wholly inside it: the area cascades a
        // new window below the ones open, which may put it past the bottom.
        const QSize room = s.host->viewport()->size();
        sub->resize(room.isEmpty() ? 900 : std::min(900, room.width()),
                    room.isEmpty() ? 700 : std::min(700, room.height()));
        sub->show();
        // Where the area's placement put it, the preview lies wholly inside the main window.
        keepInsideArea(preview);
        // Closed, it hands the activation to the window beneath (the report's own window),
        // not to the main menu.
        sub->installEventFilter(new PreviewCloseWatch(sub));
        // The preview is what the clerk asked for: in front, with the focus.
        s.host->setActiveSubWindow(sub);
        preview->setFocus(Qt::OtherFocusReason);
        if (QWidget *top = s.host->window(); top && !top->isActiveWindow()) {
            // One preview waits for the main window's return: a later one shown
            // meanwhile (two reports printed in a row) takes the earlier one's
            // place, so the last preview shown is the one in front.
            static QPointer<ActivateOnReturn> waiting;
            delete waiting.data();
            waiting = new ActivateOnReturn(sub);
            top->installEventFilter(waiting);
        }
    } else {
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->resize(900, 700);
        preview->show();
    }
}

bool DropReportsTable(Database &db, const QString &table)
{
    return dropTable(db, table, QStringLiteral("rpt"), QStringLiteral("Clearing Reports Table"));
}

bool DropCompanyTable(Database &db, const QString &table)
{
    return dropTable(db, table, QStringLiteral("main"), QStringLiteral("Clearing Table"));
}

// ---------------------------------------------------------------------------
// ReportJob

ReportJob::ReportJob() = default;
ReportJob::~ReportJob() = default;

void ReportJob::open(const QString &layoutName)
{
    close();
    m_refused = false;
    m_windowOptions = {};
    std::map<QString, bool> family;
    m_layout = ReportEngine::loadLayout(layoutName, &family);
    m_flags = m_layout->flags;
    for (const auto &[k, v] : family) m_flags[k] = v;
}

void ReportJob::setParam(const QString &name, const QVariant &value) { setParam(name, reportParamValue(value)); }

void ReportJob::setParam(const QString &name, const Variant &value)
{
    // A parameter that names a flag of the layout sets the flag.
    auto f = m_flags.find(name.toLower());
    if (f != m_flags.end() && (value.type() == Variant::Type::Boolean || value.isNumeric()) && !value.isText()) {
        f->second = value.toBool();
        return;
    }
    m_params[name.toUpper()] = value;
}

void ReportJob::setFlag(const QString &name, bool value) { m_flags[name.toLower()] = value; }

void ReportJob::setSelection(const Criteria &selection) { m_selection = selection; }

bool ReportJob::setSubreportSelection(const QString &subreport, const Criteria &selection)
{
    // The subreport is found by its name exactly as the layout writes it, letter case included.
    if (!m_layout || !m_layout->subreports.count(subreport)) return false;
    m_subSelections.insert_or_assign(subreport.toUpper(), selection);
    return true;
}

void ReportJob::outputToWindow(const QString &title)
{
    m_destination = Destination::Window;
    m_title = title;
}

void ReportJob::outputToPrinter(int copies)
{
    m_destination = Destination::Printer;
    m_copies = std::max(1, copies);
}

void ReportJob::outputToPdf(const QString &path)
{
    m_destination = Destination::PdfFile;
    m_pdfPath = path;
}

bool ReportJob::choosePrinter(PrinterWarning warning)
{
    if (ChooseReportPrinter()) return true;
    if (warning == PrinterWarning::OneLine)
        printerNotSelectedMessage();
    else if (warning == PrinterWarning::CancelledByUser)
        printerCancelledMessage();
    else if (warning == PrinterWarning::Reselect)
        printerReselectMessage();
    else
        printFailureMessage(QString());
    m_refused = true;
    close();
    return false;
}

bool ReportJob::choosePrinter(const MsgRequest &refusal)
{
    if (ChooseReportPrinter()) return true;
    Msg::show(refusal);
    m_refused = true;
    close();
    return false;
}

bool ReportJob::connect(const std::shared_ptr<Database> &db, bool reports)
{
    if (!m_layout) return true;
    try {
        if (!db) throw TavError(91, errorDescription(91), QStringLiteral("Configuring Report"));
        m_db = db;
        bool ok = !reports || db->isAttached(QStringLiteral("rpt"));
        // The connection test: every query of the layout must compile on this database.
        auto test = [&](const ReportDataSet &ds) {
            if (!ok) return;
            try {
                Statement st(*db, ds.sql);
            } catch (const TavError &) {
                ok = false;
            }
        };
        test(m_layout->main);
        for (const auto &[name, ds] : m_layout->subreports) test(ds);
        if (!ok) {
            m_connectFailed = true;
            Msg::show(kConnectTitle, reports ? kConnectReports : kConnectCompany, MsgIcon::Exclamation);
        }
        return true;
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Configuring Report"));
        return false;
    }
}

bool ReportJob::ConnectReportToCompanyDB(const std::shared_ptr<Database> &db) { return connect(db, false); }

bool ReportJob::ConnectReportToReportsDB(const std::shared_ptr<Database> &db) { return connect(db, true); }

bool ReportJob::ConnectSubreportsToCompanyDB(const std::shared_ptr<Database> &) { return true; }

bool ReportJob::ConnectSubreportsToReportsDB(const std::shared_ptr<Database> &) { return true; }

bool ReportJob::run()
{
    m_printJobId = 0;
    if (!m_layout || m_refused || m_connectFailed) return false;
    if (!m_db) throw TavError(91, errorDescription(91), m_layout->name);

    // Previewed and printed pages lie on the paper the printer was confirmed with
    // (the preview shows what will print); a file written straight, and pages laid
    // out only, keep the layout's own orientation.
    const bool onPaper = m_destination == Destination::Window || m_destination == Destination::Printer;
    const QPageLayout paper = onPaper ? reportPageLayout(m_layout->pageSize, m_layout->orientation)
                                      : QPageLayout(m_layout->pageSize, m_layout->orientation, QMarginsF(0, 0, 0, 0));
    ReportDocument::Inputs in;
    in.layout = paper.orientation() == m_layout->orientation
                        ? m_layout
                        : std::make_shared<const ReportLayout>(m_layout->turned(paper.orientation()));
    in.db = m_db;
    in.params = m_params;
    in.flags = m_flags;
    in.selection = m_selection;
    in.subreportSelections = m_subSelections;

    const QString title = m_title.isEmpty() ? m_layout->title : m_title;
    ReportProgress progress(title);
    // Lays the pages out; false when the user cancelled in the progress window.
    auto build = [&] {
        m_document.reset();
        m_document = ReportDocument::build(in, [&](int pages) { return progress.layingOut(pages); });
        return m_document != nullptr;
    };
    auto writing = [&](int page) { return progress.writing(page, m_document->pageCount()); };

    switch (m_destination) {
    case Destination::None:
        build(); // laid out only (callers that draw the pages themselves)
        return false;
    case Destination::Window: {
        if (!build()) return false;
        auto *preview = new ReportPreview(m_document, title, m_windowOptions);
        m_preview = preview;
        ReportEngine::showPreview(preview);
        return true;
    }
    case Destination::PdfFile:
        return build() && m_document->writePdf(m_pdfPath, writing);
    case Destination::Printer: {
        PrintRequest request;
        request.title = title;
        request.pageLayout = paper;
        request.copies = m_copies;
        PrintSteps steps;
        steps.prepare = build;
        steps.sending = [&] { progress.sending(); };
        const PrintResult result = printToCurrentPrinter(
                request,
                [&](QPdfWriter &writer, QPainter &painter) { return m_document->writePages(writer, painter, writing); },
                steps);
        m_printJobId = result.jobId;
        if (result.status == PrintResult::Status::Failed) printFailureMessage(result.reason);
        return result.printed();
    }
    }
    return false;
}

void ReportJob::close()
{
    m_layout.reset();
    m_db.reset();
    m_selection.reset();
    m_subSelections.clear();
    m_params.clear();
    m_flags.clear();
    m_connectFailed = false;
}

ReportPreview *ReportJob::previewWindow() const { return qobject_cast<ReportPreview *>(m_preview.data()); }

QString reportGeneratedText()
{
    const Variant now(vb::Date::now());
    return vb::Format(now, QStringLiteral("Short Date")) + QStringLiteral("  ") +
           vb::Format(now, QStringLiteral("Long Time"));
}
