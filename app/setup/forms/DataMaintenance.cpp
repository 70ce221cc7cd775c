#include "setup/forms/DataMaintenance.h"

#include "setup/core/DataMaintenanceStore.h"
#include "setup/reports/BranchExportPreview.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/workspace.h"
#include "errors/program_end.h"
#include "ui/Controls.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/WaitCursor.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kFormName = QStringLiteral("DataMaintenance");

DataMaintenance::PathChooser &chooser()
{
    static DataMaintenance::PathChooser c;
    return c;
}

// The file dialog of the "change" buttons. Neither kind insists on anything:
// the save dialog takes an existing file without asking, and the open dialog
// takes the name of a file that does not exist yet (a native open dialog
// would insist, so the dialog is Qt's own). Cancel gives no value.
std::optional<QString> choosePath(QWidget *parent, const QString &title, bool save)
{
    if (chooser()) return chooser()(title, save);
    QFileDialog dialog(parent, title);
    prepareFileNameDialog(&dialog, save);
    dialog.setNameFilter(QStringLiteral("Database (*.MDB *.mdb)"));
    return execFileNameDialog(&dialog);
}

bool configured(const QString &path) { return !path.trimmed().isEmpty() && !path.startsWith(QLatin1String("No")); }

struct PathTab {
    const char *tab;
    const char *jobButton;
    const char *jobCaption;
    const char *labelText;
    const char *box;
    const char *change;
    const char *title;
    bool save;
    const char *field;
    FileJob job;
};

constexpr PathTab kPathTabs[] = {
        {"&Back Up", "BackupB", "Backup Now", "The program is set to backup to the following path and file",
         "BackupPath", "ChangeBackUp", "Path and File Name to backup to...", true, "BackupPath", FileJob::Backup},
        {"&Compact", "CompactB", "Compact Now", "The old DataBase will be located in the following path and file",
         "CompactPath", "CompactChange", "Path and File Name to save old Database to...", true, "CompactPath",
         FileJob::Compact},
        {"Rest&ore", "RestoreB", "Restore Now", "The program is set to restore from the following path and file",
         "RestorePath", "RestoreChange", "Path and File Name to recover from...", false, "RestorePath",
         FileJob::Restore},
};

struct ExportRow {
    ExportTable table;
    const char *caption;
    const char *kind; // the handlers' middle name: Drs, Crs, Led, CostLed
};
constexpr ExportRow kExportRows[] = {
        {ExportTable::Drs, "Last Debtors Trans ID", "Drs"},
        {ExportTable::Crs, "Last Creditors Trans ID", "Crs"},
        {ExportTable::Led, "Last Ledger Trans ID", "Led"},
        {ExportTable::CostLed, "Last Cost Ledger Trans ID", "CostLed"},
};

QString idBoxName(ExportTable table, int branch)
{
    return QStringLiteral("txt%1TransID%2").arg(QLatin1String(kExportRows[int(table)].kind)).arg(branch);
}

QString pathBoxName(int branch) { return QStringLiteral("txtCompany%1Path").arg(branch); }

} // namespace

void DataMaintenance::setPathChooser(PathChooser c) { chooser() = std::move(c); }

DataMaintenance::DataMaintenance(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Data Maintenance"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setFormFont(this, 7.8, true);
    m_settingsBinder = new RecordBinder(nullptr, this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(m_tabs, 0, 0, kWidthTwips, 4092);

    for (const PathTab &t : kPathTabs) {
        auto *page = new QWidget;
        m_tabs->addTab(page, QString::fromLatin1(t.tab));
        const FileJob job = t.job;
        connect(makeButton(page, QString::fromLatin1(t.jobButton), QString::fromLatin1(t.jobCaption), 180, 1100, 1440,
                           1032),
                &QPushButton::clicked, this, [this, job] { runJob(job); });
        makeLabel(page, "", QString::fromLatin1(t.labelText), 180, 180, 6300, 240);
        makeTextBox(page, QString::fromLatin1(t.box), 1560, 540, 3972);
        const QString title = QString::fromLatin1(t.title), field = QString::fromLatin1(t.field),
                      box = QString::fromLatin1(t.box);
        const bool save = t.save;
        connect(makeButton(page, QString::fromLatin1(t.change), QStringLiteral("change"), 5580, 558, 852, 252),
                &QPushButton::clicked, this, [this, title, save, field, box] { changePath(title, save, field, box); });
        if (job == FileJob::Compact) {
            static const char *const names[] = {"Accounts - main database", "Accounts - History 1",
                                                "Accounts - History 2",     "Reports database",
                                                "Estimating database",      "Costing database"};
            for (int i = 0; i < 6; ++i) {
                auto *c = new QCheckBox(QString::fromLatin1(names[i]), page);
                c->setObjectName(QStringLiteral("FileName%1").arg(10 + i));
                c->setLayoutDirection(Qt::RightToLeft);
                placeTwips(c, 1740, 960 + i * 300, 2800, 288);
                c->setEnabled(i < 4);
            }
        }
        // The data control below the restore path.
        if (job == FileJob::Restore)
            placeDataControl(page, m_settingsBinder, QStringLiteral("Data1"), 1740, 960, 2052, 300);
    }
    {
        auto *page = new QWidget;
        m_tabs->addTab(page, QStringLiteral("&Reconnect Tables"));
        makeButton(page, QStringLiteral("ReconnectB"), QStringLiteral("Reconnect Tables Now"), 180, 1100, 2100, 1032);
    }
    auto *page = new QWidget;
    m_tabs->addTab(page, QStringLiteral("Data Export"));
    int top = 60;
    for (int branch = 1; branch <= 2; ++branch) {
        QLabel *head = makeLabel(page, "", QStringLiteral("Path to Company ") + exportBranchCode(branch), 120, top + 24,
                                 2200, 240);
        head->setStyleSheet(QStringLiteral("color: #800000"));
        makeTextBox(page, pathBoxName(branch), 2520, top, 3240);
        const QString field = exportPathField(branch), box = pathBoxName(branch);
        const QString title = QStringLiteral("Path and File Name to Company %1...").arg(exportBranchCode(branch));
        connect(makeButton(page, QStringLiteral("btnPathToCompany%1").arg(branch), QStringLiteral("change"), 5820,
                           top + 18, 780, 252),
                &QPushButton::clicked, this, [this, title, field, box] { changePath(title, false, field, box); });
        top += 340;
        for (const ExportRow &row : kExportRows) {
            makeLabel(page, "", QString::fromLatin1(row.caption), 240, top + 24, 2250, 240);
            makeTextBox(page, idBoxName(row.table, branch), 2520, top, 1080);
            const QString kind = QString::fromLatin1(row.kind);
            const ExportTable table = row.table;
            connect(makeButton(page, QStringLiteral("btnExport%1Company%2").arg(kind).arg(branch),
                               QStringLiteral("Export"), 3660, top, 960, 288),
                    &QPushButton::clicked, this, [this, table, branch] { exportRows(table, branch); });
            connect(makeButton(page, QStringLiteral("btn%1%2Print").arg(kind).arg(branch), QStringLiteral("Print"),
                               4680, top, 960, 288),
                    &QPushButton::clicked, this, [this, table, branch] { printPreview(table, branch); });
            top += 310;
        }
        top += 60;
    }
}

DataMaintenance::~DataMaintenance() { releaseSettingsRows(); }

void DataMaintenance::openSettingsRows()
{
    releaseSettingsRows();
    DataMaintenanceStore::ensureRow(*m_db);
    m_settingsRows = std::make_unique<Recordset>(*m_db, QStringLiteral("SELECT * FROM DataMaintenance ORDER BY rowid"),
                                                 RecordsetType::Dynaset);
    m_settingsBinder->setRecordset(m_settingsRows.get());
    m_settingsBinder->moveFirst();
}

void DataMaintenance::releaseSettingsRows() noexcept
{
    if (m_settingsBinder) m_settingsBinder->detach();
    m_settingsRows.reset();
}

QLineEdit *DataMaintenance::box(const QString &name) const { return findChild<QLineEdit *>(name); }

DataMaintenance *DataMaintenance::LoadDataMaintenanceSettings(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form = FormRegistry::global().instance<DataMaintenance>(kFormName, db);
    form->loadSettings();
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        moveFormTwips(form, 1356, 1560);
        form->tabs()->setCurrentIndex(0);
    }
    if (QWidget *window = formWindow(form)) {
        window->raise();
        window->activateWindow();
    }
    return form;
}

void DataMaintenance::loadSettings()
{
    openSettingsRows();
    for (const DataMaintenanceStore::Field &f : DataMaintenanceStore::kFields)
        if (QLineEdit *e = box(f.box.toString())) e->setText(NonBlankText(DataMaintenanceStore::value(*m_db, f.field)));
}

void DataMaintenance::changePath(const QString &title, bool save, const QString &field, const QString &boxName)
{
    const std::optional<QString> path = choosePath(this, title, save);
    if (!path) return;
    // A path that cannot be stored ends the choice without a message: the
    // field and the box keep what they held.
    try {
        DataMaintenanceStore::setValue(*m_db, field, Variant(*path));
    } catch (const TavError &) {
        return;
    }
    if (QLineEdit *e = box(boxName)) e->setText(*path);
}

void DataMaintenance::runJob(FileJob job)
{
    const QString field = job == FileJob::Backup    ? QStringLiteral("BackupPath")
                          : job == FileJob::Compact ? QStringLiteral("CompactPath")
                                                    : QStringLiteral("RestorePath");
    FileJobRequest r;
    r.job = job;
    const Variant stored = DataMaintenanceStore::value(*m_db, field);
    r.pathStored = !stored.isNull() && !stored.toText().trimmed().isEmpty();
    r.path = box(field)->text();
    r.databasePath = m_db->path();
    const ProgramState &s = programState();
    const std::pair<int, QString> others[] = {{11, s.HistoryDB1Path}, {12, s.HistoryDB2Path}, {13, s.ReportsDBPath}};
    for (const auto &[index, path] : others) {
        if (!configured(path)) continue;
        r.programDatabases << path.trimmed();
        auto *c = findChild<QCheckBox *>(QStringLiteral("FileName%1").arg(index));
        if (job == FileJob::Compact && c && c->isChecked()) r.otherDatabases << path.trimmed();
    }
    if (auto refusal = fileJobRefusal(r)) {
        Msg::show(*refusal);
        return;
    }
    for (const MsgRequest &question : fileJobQuestions(r))
        if (Msg::show(question) != vbYes) return;
    if (job == FileJob::Restore)
        if (auto refusal = restoreFileRefusal(r.path)) {
            Msg::show(*refusal);
            return;
        }
    // Other clerks in the database: asked before the shutdown question, and
    // again after it, for one who logged in while it waited for its answer.
    const auto refusedInUse = [this] {
        const auto refusal = databaseInUseRefusal(*m_db, Sessions::currentSessionId());
        if (refusal) Msg::show(*refusal);
        return refusal.has_value();
    };
    if (refusedInUse()) return;
    if (Msg::show(shutdownQuestion()) != vbYes) return;
    if (refusedInUse()) return;

    // Every database closes before the files are touched. The hourglass shows
    // while the files are closed and copied; each outcome is shown as it comes,
    // with the ordinary pointer, before the next database is touched. A
    // compaction's old-copy box shows the path of the old copy each message
    // names (on the screen only; the stored path keeps its value).
    const std::vector<CompactTarget> targets =
            job == FileJob::Compact ? compactTargets(r) : std::vector<CompactTarget>{};
    WaitCursor busy;
    Sessions::endCurrentSession();
    releaseSettingsRows();
    m_db->close();
    m_db.reset();
    OpenDatabases::closeAll();
    MainWorkspace().closeAll();
    runFileJob(r, [this, &targets, &busy](const MsgRequest &message, int target) {
        if (target > 0 && std::size_t(target) < targets.size())
            box(QStringLiteral("CompactPath"))->setText(targets[std::size_t(target)].oldCopy);
        busy.off();
        Msg::show(message);
        busy.on();
    });
    busy.off();
    terminateProgram(0);
}

void DataMaintenance::exportRows(ExportTable table, int branch)
{
    const QString idBox = idBoxName(table, branch);
    const std::int64_t from = exportFromId(box(idBox)->text());
    const std::int64_t stored = DataMaintenanceStore::value(*m_db, exportSettingsField(table, branch)).toLongLong();
    if (auto question = exportFromQuestion(from, stored))
        if (Msg::show(*question) != vbYes) return;
    BranchExportRequest r;
    r.table = table;
    r.branch = branch;
    r.receivingPath = box(pathBoxName(branch))->text();
    r.fromId = from;
    r.storedSeen = stored;
    try {
        const BranchExportResult result = exportBranchTransactions(*m_db, r);
        if (result.refusal) {
            Msg::show(*result.refusal);
            return;
        }
        box(idBox)->setText(QString::number(result.lastId));
    } catch (const TavError &e) {
        Msg::show(QString(), e.description(), MsgIcon::None);
    }
}

void DataMaintenance::printPreview(ExportTable table, int branch)
{
    const std::int64_t from = exportFromId(box(idBoxName(table, branch))->text());
    PrintBranchExportPreview(m_db, table, branch, programState().CurrentCompanyCode, from,
                             box(pathBoxName(branch))->text());
}
