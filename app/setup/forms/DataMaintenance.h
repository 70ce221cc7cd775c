#pragma once
// The data maintenance window "DataMaintenance": five tabs (back up, compact,
// restore, reconnect tables, data export) over the settings row of the table
// DataMaintenance. The row (the first by rowid, created when missing) is read
// into the boxes when the window opens (trimmed; an empty field shows a single space);
// each "change" button writes its chosen path to the row and the box at once,
// and Cancel in its chooser changes nothing. Typing into a box changes the box
// only: the jobs take their path from the box.
//
// "Backup Now", "Compact Now" and "Restore Now" run the checks of the file
// jobs (setup/core/FileJobs.h), ask the shutdown question, close every
// database, run the job, show its outcome and end the program the orderly way.
// The "Data Export" tab's eight "Export" buttons send a branch's new rows to
// its company database (setup/core/BranchExport.h); the eight "Print" buttons
// preview them. The "Rest&ore" tab shows the data control "Data1" over the
// settings table (its arrows move within its one row). "Reconnect Tables Now"
// does nothing; the "Estimating database" and "Costing database" boxes are
// disabled (no such databases exist).

#include "ui/MdiChild.h"

#include "setup/core/BranchExport.h"
#include "setup/core/FileJobs.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Database;
class QLineEdit;
class QTabWidget;
class RecordBinder;
class Recordset;

class DataMaintenance : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6720;
    static constexpr int kHeightTwips = 4128;

    explicit DataMaintenance(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~DataMaintenance() override;

    // Opens the one window (or brings it back), reading the settings row into
    // every box (typed changes are discarded), and brings it to the front.
    static DataMaintenance *LoadDataMaintenanceSettings(const std::shared_ptr<Database> &db);

    // The path chooser: title, save (else open) dialog; no value on Cancel.
    // Tests replace it; an empty function restores the file dialog.
    using PathChooser = std::function<std::optional<QString>(const QString &title, bool save)>;
    static void setPathChooser(PathChooser chooser);

    QLineEdit *box(const QString &name) const;
    QTabWidget *tabs() const { return m_tabs; }

    void loadSettings();
    // A "change" button's work: choose, store, show.
    void changePath(const QString &title, bool save, const QString &field, const QString &box);
    // One file job from its button to the program's end (or an early stop).
    void runJob(FileJob job);
    // One export or preview of a branch and table.
    void exportRows(ExportTable table, int branch);
    void printPreview(ExportTable table, int branch);

private:
    // The settings table under the data control "Data1" of the "Rest&ore" tab
    // (read again each time the window is opened); let go before the files close.
    void openSettingsRows();
    void releaseSettingsRows() noexcept;

    std::shared_ptr<Database> m_db;
    QTabWidget *m_tabs = nullptr;
    std::unique_ptr<Recordset> m_settingsRows;
    RecordBinder *m_settingsBinder = nullptr;
};
