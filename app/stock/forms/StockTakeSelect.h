#pragma once
// "Stock Take": takes a snapshot of the company's quantities in stock under a
// stock take ID (typed, or the next free number), for one branch and product
// group when given, dated by the answer to "Date Of Stock Take"; and opens a
// stock take, or any selection of the company's stock take rows, in the
// capture window. Right 34 opens it. Each box opens its list on a double
// click or its button: the company's stock take IDs, its branches, the product
// groups (a new list window each time); a pick comes back into the box.

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QLineEdit;
class TaMainMenu;

class StockTakeSelect : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3600;
    static constexpr int kHeightTwips = 3240;

    explicit StockTakeSelect(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    static StockTakeSelect *open(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);

public slots:
    void CreateNew_Click();
    void RetrieveExisting_Click();
    void Exit_Click();
    void btnStockTakeID_Click();
    void btnBranchCode_Click();
    void btnProductGroup_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<Database> m_db;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_group = nullptr;
};
