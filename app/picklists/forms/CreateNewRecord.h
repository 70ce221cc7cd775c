#pragma once
// The new-record dialog "Create New Record(s)": a branch, a code and a name,
// and the choice to create the record across all branches or all companies.
// The caller sets it up for a kind (setUp) and shows it; Accept refuses a blank
// branch ("No Branch Code Specified"), code ("No Item Code Specified") or,
// except for a new branch, name ("No Description / Name Specified"), then
// hands a NewRecordRequest (the branch normalised) to createMasterRecord and
// shows its refusal, or runs the after-steps of the kind (afterCreateHook(),
// supplied by the master-records area) and closes. When the after-steps could
// not open the kind's master file (a refused right, a declined retry: the
// opener has said why), the record stays created and the dialog stays open
// with its entries, as after a refusal. Enter moves to the next control; Exit
// closes without writing.
//
// The kinds and their limits: customers, suppliers and ledger accounts (code 6,
// name 35; a customer's name 50), stock items (code 15, "Stock Code"), finished
// products (code 15, both across-boxes off), users ("User Name", "Password",
// 10 each). An offer of FindMasterRecord keeps the heading "Master File" and
// shows the company, the padded branch and the code sought, the first two fixed.

#include "ui/MdiChild.h"

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "masters/core/MasterRecords.h"
#endif

#include <functional>
#include <memory>
#include <optional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct NewRecordOffer;

class CreateNewRecord : public MdiChild {
    Q_OBJECT

public:
    explicit CreateNewRecord(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Sets the dialog up for a kind: heading, labels, limits, the company box
    // (the current company, fixed) and an empty code.
    void setUp(MasterRecordKind kind, bool fromCustomerMasterFile = false);
    // Sets it up for a record FindMasterRecord did not find.
    void setUpOffer(const NewRecordOffer &offer);
    std::optional<MasterRecordKind> recordKind() const { return m_kind; }

    QLineEdit *companyBox() const { return m_company; }
    QLineEdit *branchBox() const { return m_branch; }
    QLineEdit *codeBox() const { return m_code; }
    QLineEdit *nameBox() const { return m_name; }
    QCheckBox *acrossCompaniesBox() const { return m_acrossCompanies; }
    QCheckBox *acrossBranchesBox() const { return m_acrossBranches; }
    QLabel *heading() const { return m_heading; }

public slots:
    void NewRecAccept_Click();
    void NewRecAbort_Click();

private:
    std::shared_ptr<Database> m_db;
    std::optional<MasterRecordKind> m_kind;
    QLabel *m_heading = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_company = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_dataField = nullptr;
    QLineEdit *m_dataField2 = nullptr;
    QCheckBox *m_acrossCompanies = nullptr;
    QCheckBox *m_acrossBranches = nullptr;
};

// What follows a creation (refresh the kind's pick list, open its master file on
// the new record ...): supplied by the master-records area. It gives false when
// it stopped because the master file could not be opened: the dialog then stays
// open. Without it the dialog only closes.
std::function<bool(const NewRecordRequest &request, const NewRecordResult &result)> &afterCreateHook();

// Opens the dialog (one instance) set up for a kind, or for an offer, with the
// focus in its code box.
CreateNewRecord *showCreateNewRecord(MasterRecordKind kind);
CreateNewRecord *showCreateNewRecord(const NewRecordOffer &offer);
