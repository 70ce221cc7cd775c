#pragma once
// "Apportion Job Costs": the units linked to one job card (every link, with
// its unit's stock code) and each unit's share of the card's cost and sell
// value. "Re Apportion" splits the card's sell value (as this window shows
// it) and its cost (its lines read again) equally over the links; a share typed
// in the grid is written to its link when the cell is left. "Amount
// Apportioned" adds up the sell shares beside "Value Of Job Card". The serial
// number and stock code columns are read-only; no row is added or deleted.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "jobs/core/JobCardContext.h"
#endif

#include <memory>
#include <vector>

class Database;
class QLabel;
class QPushButton;
class QTableWidget;

class JobCostsApportion : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 7020;
    static constexpr int kHeightTwips = 3840;
    // The row of buttons stands this far above the window's bottom edge.
    static constexpr int kButtonsFromBottom = 2340;

    explicit JobCostsApportion(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~JobCostsApportion() override;

    // The card whose links the window shows (read again).
    void setJobCard(const JobCardContext &card);
    const JobCardContext &jobCard() const { return m_card; }

    QTableWidget *grid() const { return m_grid; }
    QString amountApportioned() const;
    QString amountOfJob() const;

public slots:
    void Reapportion_Click();
    void Update_Click() {}
    void Exit_Click();
    void RecalcTotals();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void reload();
    // The card's links read again after another clerk changed them.
    void showLinksAsTheyAre();
    void cellEdited(int row, int column);

    std::shared_ptr<Database> m_db;
    JobCardContext m_card;
    QTableWidget *m_grid = nullptr;
    QLabel *m_apportioned = nullptr;
    QLabel *m_ofJob = nullptr;
    QLabel *m_apportionedLabel = nullptr;
    QLabel *m_ofJobLabel = nullptr;
    std::vector<QPushButton *> m_buttons;
    bool m_loading = false;
};

// "Amend Job Card Costs Apportioned": the window on the card's links.
JobCostsApportion *OpenJobCostsApportion(const std::shared_ptr<Database> &db, const JobCardContext &card);
