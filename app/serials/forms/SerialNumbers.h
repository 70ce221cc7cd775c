#pragma once
// The serial-number register window "Serial Numbers": one unit at a time.
//
// The serial number typed in the combo (Enter or Down arrow, or a choice from
// its list) is looked up in the company's register with the stock code in
// "Model No" when one is there; choosing from the list empties the stock code
// first, so the choice is looked up alone. One unit found: its fields, the
// warranty expiry, the service history of its job cards and the trail of its
// movements are shown. None: "Serial Number Not Found", and the form keeps
// what it shows so a new unit can be typed over it and saved. Several:
// "Serial Number Used More Than Once" and a new list "Duplicate Serial
// Numbers" of them (rows may be changed and deleted); a pick there loads that
// unit.
//
// The trail grid writes each row when the clerk leaves it (with the row's
// edit lock); a row added there takes the company, branch, serial number and
// stock code shown; a full text cell refuses the next key.
//
// Save checks the fields, asks about a zero service interval when the unit
// is a customer's (the "Service History Summary" frame shows), and saves
// through saveSerialUnit (serials/core/SerialRegister.h); a saved unit closes
// the window, anything else leaves it open with what was typed.

#ifndef Q_MOC_RUN
#include "serials/core/SerialRegister.h"
#include "value/vbdate.h"
#endif

#include "ui/MdiChild.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Database;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;
struct SerialUnit;

class SerialNumbers : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 7704;
    static constexpr int kHeightTwips = 6600;

    explicit SerialNumbers(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~SerialNumbers() override;

    // Opens (or brings to the front) the one window, its combo listing these
    // serial numbers, with no customer (a customer's unit list sets its own after).
    static SerialNumbers *open(const std::shared_ptr<Database> &db, const QStringList &serials);
    static SerialNumbers *find();

    void setSerialList(const QStringList &serials);
    void setSerialNumber(const QString &serial);
    void setStockCode(const QString &code);
    void setStockItem(const QString &code, const QString &name);
    void setBranchCode(const QString &code);
    // A unit list of this customer opened the window: its saves give a new unit its first movement there.
    void setCustomer(const QString &customerCode);
    void showServiceSummary();

    // The unit loaded (0: none, or the last look-up found nothing).
    std::int64_t loadedId() const { return m_loadedId; }
    RecordsetModel *trailModel() const { return m_trailModel; }
    QTableView *trailGrid() const { return m_grid; }

public slots:
    void cbo_SerialNumber_Click();
    bool GetSerialNumbers();
    void Save_Click();
    void Exit_Click();
    void btnBranchCode_Click();
    void btnStockCode_Click();
    void NextServiceDate_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void showUnit(const SerialUnit &unit);
    void loadTrail();
    void showDuplicates(const QString &serial);
    void updateExpiry();
    void focusControl(const QString &name);

    std::shared_ptr<Database> m_db;
    QString m_company;
    std::int64_t m_loadedId = 0;
    bool m_loadedInStock = false; // the loaded unit's status as loaded
    QString m_loadedBranch;
    std::optional<SerialUnit> m_loadedUnit; // the unit as loaded
    QComboBox *m_serial = nullptr;
    QLineEdit *m_companyCode = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_stockCode = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_notes = nullptr;
    QLineEdit *m_location = nullptr;
    QLineEdit *m_specifications = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_budgetNotes = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_budget = nullptr;
    QLineEdit *m_plannedService = nullptr;
    QLineEdit *m_period = nullptr;
    QLineEdit *m_expiry = nullptr;
    QCheckBox *m_inStock = nullptr;
    QGroupBox *m_summary = nullptr;
    QLineEdit *m_interval = nullptr;
    QLineEdit *m_lastService = nullptr;
    QLineEdit *m_nextService = nullptr;
    QLabel *m_gridLabel = nullptr;
    QTableView *m_grid = nullptr;
    RecordsetModel *m_trailModel = nullptr;
    std::unique_ptr<Recordset> m_trail;
};

// What a double click on "Next Service Date" opens: the plain diary at that
// day (none when the field holds no date: the diary's own day). Filled by
// the diary (app/diary); until then the double click does nothing.
std::function<void(const std::optional<vb::Date> &day)> &serialRegisterDiaryHook();

// The register's window, pick-list and list rows, and the unit list's
// commands that need only the register (installed once by the program).
void installSerialRegister();
