#pragma once
// The two-list selection window: the entries not chosen on the left
// (nUnselected), the chosen ones on the right (nSelected). "Select >" moves
// the highlighted left entry to the end of the right list, "< Unselect" the
// highlighted right entry to the end of the left list; "Select All >>" and
// "<< Unselect All" move every entry. "Cancel" closes the window and writes
// nothing. The buttons stand in one column between the lists; each list is
// wider than the frame that clips it and slides sideways with the scroll bar
// under it.
//
// "Done" with the Tag "Issues" writes the chosen units, in list order, into
// the capture rows of the line the window was opened for (from the first row
// on) and closes the window; with no capture rows it warns and stays open,
// with more units chosen than rows it writes what fits and warns. The capture
// list showing that line follows.
//
// "Done" with any other Tag (job-card mode, the design caption) makes the
// links of the job card the window was opened for equal to the right list in
// one transaction (links another clerk made or took off since the lists were
// filled stay as that clerk left them), and closes the window.

#include "ui/MdiChild.h"

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "jobs/core/JobCardContext.h"
#include "stock/core/SerialCapture.h"
#endif

#include <memory>

class Database;
class QListWidget;
class QPushButton;

class SelectionLists : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 9060;
    static constexpr int kHeightTwips = 4230;

    explicit SelectionLists(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~SelectionLists() override;

    // The entries of both lists (replacing what they held).
    void setUnits(const UnitSelection &units);
    // The line whose capture rows "Done" writes into.
    void setCapture(const CaptureKey &key) { m_key = key; }
    const CaptureKey &capture() const { return m_key; }
    // The job card whose links "Done" writes in job-card mode.
    void setJobCard(const JobCardContext &card) { m_card = card; }
    const JobCardContext &jobCard() const { return m_card; }
    // The serial numbers of the right list, in list order.
    QStringList chosenSerials() const;

    QListWidget *unselectedList() const { return m_unselected; }
    QListWidget *selectedList() const { return m_selected; }

    // Shows the window; the first showing gives it its fixed frame and places
    // it in the middle of the main window.
    void showDialog();

public slots:
    void Select_Click();
    void SelectAll_Click();
    void Unselect_Click();
    void UnselectAll_Click();
    void Done_Click();
    void Cancel_Click();

private:
    void buildControls();

    std::shared_ptr<Database> m_db;
    CaptureKey m_key;
    JobCardContext m_card;
    QStringList m_readSelected; // the serial numbers chosen (a card's links) when the lists were filled
    QListWidget *m_unselected = nullptr;
    QListWidget *m_selected = nullptr;
    bool m_placed = false;
};

// "Add Units To Job": the window in job-card mode (Tag and caption as
// designed) with the customer's units of the card, those linked to it chosen.
SelectionLists *AddUnitsToJob(const std::shared_ptr<Database> &db, const JobCardContext &card);
