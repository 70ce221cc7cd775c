#pragma once
// The manufacturing menu "ManufactureMenu" ("Bill Of Materials Menu"): one
// small child window of six buttons in a column: Exit, the bill-of-materials
// editor (with the "Bills Of Material" list), the cost update, the production
// window in issue mode and in receive mode, and the manufacturing reports. It
// stays open behind the windows it opens; Exit and the close box close it.

#include "ui/MdiChild.h"

#include <QString>
#include <functional>
#include <memory>

class Database;
class QPushButton;

class ManufactureMenu : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3732; // the buttons at left 600 with as much room on their right
    static constexpr int kHeightTwips = 5400;
    static constexpr int kHelpContext = 14000;

    explicit ManufactureMenu(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The one menu (made when none is open), shown in front.
    static ManufactureMenu *open();

    QPushButton *button(const QString &control) const;

public slots:
    void Exit_Click();
    void BOM_Click();
    void UpdateBOMCostsB_Click();
    void ProductionStart_Click();
    void ProductionEnd_Click();
    void Reports_Click();

private:
    std::shared_ptr<Database> m_db;
};
