#pragma once
// The production window "ManufactureWIP" ("Production Maintenance"), one
// instance with two modes that the manufacturing menu sets up. A set-up is
// applied on top of what the open window has and never undone: the other
// menu button on an open window hides the buttons the first left, and the
// designed state returns only when the window is loaded again.
//
// Issue mode ("&Authorise Production"): the clerk names the finished good, the
// date, the work ticket, the quantity to produce and an issue reference,
// retrieves the materials the ticket still needs (the session's work list),
// changes "Quantity To Issue" where wanted and issues them into production.
// Receive mode ("Receive ex &Production"): the clerk retrieves everything
// issued against a ticket, may change the date and the quantity produced (the
// unit cost follows) and receives the finished goods into stock.
//
// A change of finished good, ticket or quantity to produce disables issuing
// until the next retrieval; a change of ticket disables receiving. A run that
// is refused or fails keeps the window, its fields and its list; a run done
// closes the window.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "manufacturing/core/Production.h"
#include "picklists/core/PickSelection.h"
#endif

#include <memory>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

enum class ProductionMode { Issue, Receive };

class ManufactureWIP : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 7200;
    static constexpr int kHeightTwips = 9180;
    static constexpr int kIssueHelpContext = 14200;
    static constexpr int kReceiveHelpContext = 14300;
    static constexpr int kTotalCostHelpContext = 14310;

    explicit ManufactureWIP(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The one window (made when none is open) in the mode, shown in front.
    static ManufactureWIP *open(ProductionMode mode);
    static ManufactureWIP *current();

    void setMode(ProductionMode mode);
    ProductionMode mode() const { return m_mode; }

    QLineEdit *box(const QString &name) const;
    QPushButton *button(const QString &name) const;
    QTableWidget *grid() const { return m_grid; }

    // A finished good chosen in the "Bills Of Material" list, a ticket in "Work Tickets".
    void pickFinishedGood(const QString &code, const QString &description);
    void pickTicket(const QString &ticket);
    // A row dragged from a list and dropped on a field.
    void dropOn(QWidget *target, const PickDrag &drag);

public slots:
    void RetrieveShortItems_Click();
    void IssueIntoProduction_Click();
    void RetrieveWTIssues_Click();
    void ReceiveIntoStock_Click();
    void Exit_Click();
    void btnFromItem_Click();
    void btnWorkTicket_Click();
    void btnDate_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showWorkList(const std::vector<production::WorkListRow> &rows);
    void showTicket(const production::OpenTicket &ticket);
    void showUnitCost();
    void quantityToIssueEdited(int row, int column);

    std::shared_ptr<Database> m_db;
    ProductionMode m_mode = ProductionMode::Issue; // Receive once the receive set-up is applied
    bool m_filling = false;
    bool m_retrieved = false; // a work list retrieved since the window opened (issue mode)
    // A quantity typed in the work list and refused as the clerk pressed the
    // issue button: that press shows it and issues nothing.
    std::optional<MsgRequest> m_pendingRefusal;
    bool m_committingForIssue = false;
    Currency m_totalCost;       // of the ticket retrieved (receive mode)
    bool m_ticketShown = false; // a ticket's issues retrieved since the window opened

    QLineEdit *m_fromItem = nullptr;
    QLineEdit *m_fromItemName = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_ticket = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_issueRef0 = nullptr;
    QLineEdit *m_issueRef1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label5 = nullptr;
    QCheckBox *m_force = nullptr;
    QPushButton *m_retrieveShort = nullptr;
    QPushButton *m_retrieveIssues = nullptr;
    QPushButton *m_issue = nullptr;
    QPushButton *m_receive = nullptr;
    QTableWidget *m_grid = nullptr;
};

// The list rows that write into the production window: a finished good from
// "Bills Of Material", a ticket from "Work Tickets".
void installProductionSteps();
