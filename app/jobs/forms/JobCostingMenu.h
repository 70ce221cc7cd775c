#pragma once
// The job costing menu "JobCostingMenu": one small child window of the main
// window, one instance, with three frames of buttons of which an opener shows
// one: the job costing functions (job cards, job cost centres, job costing
// reports), the job cost ledger (accounts, sub accounts, contracts, entries,
// reports) and the general ledger structure lists (parent accounts, account
// types, departments).
//
// The window is made one frame wide (2976 twips) with its frames hidden. Each
// opener shows the menu (making it when none is open), places its frame at
// left 0, top 840 and brings the menu to the front; an opener that finds the
// menu open hides the frame shown before, whose buttons would otherwise stand
// under its own at the same place. The main
// menu's "Job Cost Ledger" captions it "Job Cost Ledger" and makes it 4656
// twips high; "General Structure" captions it "General Ledger Structure"; the
// additional modules menu's "&Job Costing" (after right 39, tested there)
// leaves caption and height as they are. Caption and height stay until the
// menu closes. The window is widened where its caption needs more room in the
// title bar. Exit and the close box close it.
//
// The lists it opens are list windows (SalesAgents) bound to a fresh recordset
// of their table at every click: "Job Cost Centres" and "Contracts" in their
// long-lived instances, rows added and changed; "Cost Ledger Accounts" and
// "Cost Ledger Sub Accounts" a new window at every click, rows changed only.
// No list of the four deletes rows. The structure lists check their right
// first (24 parent accounts, 25 account types and departments; refused: the
// warning, nothing opens).
//
// "Cost Ledger Entries" opens the allocation window for entries of the
// clerk's own; while that window is open (in either use) the button brings
// it forward as it stands.

#include "ui/MdiChild.h"

#include <QString>
#include <memory>

class Database;
class QFrame;
class QPushButton;
class SalesAgents;

enum class JobCostingFrame { JobCosting, CostLedger, Structure };

class JobCostingMenu : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 2976;
    static constexpr int kDesignHeightTwips = 3036;
    static constexpr int kCostLedgerHeightTwips = 4656;
    static constexpr int kFrameTopTwips = 840;

    explicit JobCostingMenu(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The three openers.
    static JobCostingMenu *openCostLedger();
    static JobCostingMenu *openStructure();
    static JobCostingMenu *openJobCosting();

    QFrame *frame(JobCostingFrame which) const;
    QPushButton *button(const QString &control) const;

    // Hides the three frames (the window's load).
    void InitialiseMenu();

public slots:
    void ExitB_Click();
    void JobCardsB_Click();
    void JobCostB_Click();
    // The job costing reports window, its cost centre list filled afresh.
    void JobCostReportsB_Click();
    void btnCostLedgerReports_Click();
    void btnCostLedger_Click();
    void btnCostLedgerCategories_Click();
    void btnContracts_Click();
    void btnCostLedgerEntries_Click();
    void GLSub_Click();
    void GLCat_Click();
    void Departments_Click();

private:
    static JobCostingMenu *show(JobCostingFrame which);
    QPushButton *addButton(QFrame *frame, const char *control, const char *caption, int index);

    std::shared_ptr<Database> m_db;
    QFrame *m_frames[3] = {};
    int m_heightTwips = kDesignHeightTwips; // as the last opener that set one left it
};

// The menu's list windows, each over a fresh recordset of its table.
SalesAgents *OpenJobCostCentresList();
SalesAgents *OpenContractsList();
SalesAgents *OpenCostLedgerAccountsList();
SalesAgents *OpenCostLedgerSubAccountsList();
