#pragma once
// "Select Purchase Orders": where purchase-order work starts. The type (local
// or import), the key (indent, order number, supplier, stock code), the filter
// (all, outstanding, received), the For value with its list, and the branch.
// Create New Order proposes the branch's next order number and reserves the
// number the clerk confirms; the three retrieve buttons load the matching
// lines into the purchase order window, which keeps a copy of the selection.
// Costing and checking in are offered once Indent Number has been clicked with
// the mouse (the keyboard changes no button). Right 17 opens it. Retrieving
// by stock code, the For box completes a typed code; a value dragged from the
// list of For values lands in it (dropped on it or on the window), a branch
// dragged from the branch list in the branch box.

#include "purchasing/core/PurchaseSelection.h"

#include "ui/MdiChild.h"

#include <QString>
#include <memory>
#include <optional>

class Database;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PurchOrdCapture;
class TaMainMenu;
struct PickDrag;

class PurchOrderSelection : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 2880;
    static constexpr int kHeightTwips = 6864;

    PurchOrderSelection(std::shared_ptr<Database> db, const QString &company, QWidget *parent = nullptr);

    // Opens (or brings forward) the one window: open() checks right 17 first.
    static PurchOrderSelection *open(const std::shared_ptr<Database> &db);
    static PurchOrderSelection *showWindow(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);

    // The selection as it stands (branch normalised, its name looked up).
    PurchaseSelection selection() const;

    // Loads the selection's order into a fresh purchase order window (a new
    // local order with the suppliers list open in front of it); false when
    // the window being replaced could not save its row, or when a view other
    // than a new order has no For value (its message shown).
    bool RetrieveOrder(OrderView view, const QString &jobCard = QString());
    // The job card's ways in (no right checked): the one window, loaded and
    // left as it is shown or hidden, set to a local order by order number,
    // all items, For `orderNo` (the selection's own branch left as it is);
    // then the order, in the job card's branch `branch`, is
    // retrieved for the job card (CreateNew: a new order; ContinueCreate: to
    // go on with it). The purchase order window, or nullptr when the window
    // being replaced kept its row.
    static PurchOrdCapture *retrieveForJobCard(const std::shared_ptr<Database> &db, OrderView view,
                                               const QString &orderNo, const QString &jobCard,
                                               const QString &branch);

    // Write-backs of the lists the window opens.
    void setForValue(const QString &value);
    void setBranch(const QString &code, const QString &name);

public slots:
    void CreateNew_Click();
    void RetrieveCreate_Click();
    void RetrieveCosting_Click();
    void RetrieveCheckIn_Click();
    // Opens the list of For values of the selected key and filter (the For box's
    // double click and Page Down, and its small button).
    void RetrievePickList();
    void btnSelectCriteria_Click();
    void btnBranchCode_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // RetrieveOrder, with the order window's branch given (the job card's
    // ways in) in place of the selection's.
    bool retrieveOrder(OrderView view, const QString &jobCard, const std::optional<QString> &branch);
    void buildControls();
    void retrieve(OrderView view);
    void createNewOrder();
    void fillBranchName();
    // Drops of the list of For values (on the For box or the window) and of the
    // branch list (on the branch box); rows of other lists are ignored.
    // The list the row came from is put away (`source`: the drag's source).
    void dropForValue(const PickDrag &drag, QWidget *source);
    void dropBranch(const PickDrag &drag, QWidget *source);

    std::shared_ptr<Database> m_db;
    QString m_company;
    QRadioButton *m_local = nullptr;
    QRadioButton *m_import = nullptr;
    QRadioButton *m_keys[4] = {};
    QRadioButton *m_factory = nullptr;
    QRadioButton *m_filters[3] = {};
    QLineEdit *m_for = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QPushButton *m_createNew = nullptr;
    QPushButton *m_retrieveCreate = nullptr;
    QPushButton *m_retrieveCosting = nullptr;
    QPushButton *m_retrieveCheckIn = nullptr;
};
