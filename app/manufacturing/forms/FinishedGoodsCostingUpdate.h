#pragma once
// "Finished Goods Cost Update": the window where the clerk brings the material
// costs of the bills of materials up to date from the stock master file, for a
// range of finished goods (From Item .. To Item). "Update Foreign Costs" copies
// the stock items' foreign prices; one of the three options copies their
// weighted average cost, last price paid or projected cost into the lines'
// unit cost. "Update Above Specifications" runs the update in one transaction
// (manufacturing/core/CostUpdate.h) and shows its messages after the commit.
//
// Finished goods come from the "Bills Of Material" list: a double click, the
// picture button or Page Down opens it (caller keys "FGUpdate-FromItem" and
// "FGUpdate-ToItem"), a pick writes the code and description back; a row
// dragged from that list drops in; a row of any other list is refused with a
// message. Typed codes complete from the stock master file.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "manufacturing/core/CostUpdate.h"
#include "picklists/core/PickSelection.h"
#endif

#include <memory>

class Database;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class FinishedGoodsCostingUpdate : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6600;
    static constexpr int kHeightTwips = 3840;
    static constexpr int kHelpContext = 14100;

    FinishedGoodsCostingUpdate(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Opens the one instance (brought forward with its fields as they are when open).
    static FinishedGoodsCostingUpdate *open(const std::shared_ptr<Database> &db);

    // The run the controls describe, for the current company.
    manufacturing::CostUpdateRequest request() const;

    // What the list writes back: the code and description of one end of the range.
    void setFromItem(const QString &code, const QString &name);
    void setToItem(const QString &code, const QString &name);

    // A row dragged from a list dropped on the From (or To) pair.
    void dropOn(bool fromPair, const PickDrag &drag);

public slots:
    void UpdateB_Click();
    void Exit_Click();
    void btnFromItem_Click();
    void btnToItem_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();

    std::shared_ptr<Database> m_db;
    QLineEdit *m_fromItem = nullptr;
    QLineEdit *m_toItem = nullptr;
    QLineEdit *m_fromName = nullptr;
    QLineEdit *m_toName = nullptr;
    QCheckBox *m_foreign = nullptr;
    QRadioButton *m_weighted = nullptr;
    QRadioButton *m_lastPaid = nullptr;
    QRadioButton *m_projected = nullptr;
};

// The manufacturing menu's "&Update Bills Of Material": opens the window over
// the company database.
void openFinishedGoodsCostingUpdate(QWidget *parent = nullptr);

// The "Bills Of Material" list's rows for the two caller keys.
void installFinishedGoodsCostingRows();
