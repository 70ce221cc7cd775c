#pragma once
// The price mark-up window "Stock Mark Up Menu": which items (a code range, a
// product group, a branch, each optional), which prices (the default selling
// price and the six price lists), the base (the price itself or a cost) and
// the amount (a fixed amount or a percentage). "Markup Items As Selected"
// checks the settings, asks before a percentage of 0 is applied, and marks
// the current company's selected prices up in one transaction; a success
// shows nothing and the window keeps its settings. It asks for no user right.

#include "stock/core/MarkUp.h"

#include "ui/MdiChild.h"

#include <array>
#include <memory>

class Database;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TaMainMenu;

class StockMarkUp : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 7680;
    static constexpr int kHeightTwips = 5160;

    StockMarkUp(std::shared_ptr<Database> db, const QString &company, QWidget *parent = nullptr);

    // Opens the one instance when right 27 is granted (the refusal shown otherwise).
    static StockMarkUp *open(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);

    // The settings as they stand (amounts read with TextToNumber).
    MarkUpSpec spec() const;

    // Write-backs of the lists the window opens.
    void setFromStock(const QString &code, const QString &name);
    void setToStock(const QString &code, const QString &name);
    void setProductGroup(const QString &group);
    void setBranch(const QString &code, const QString &name);

public slots:
    void btnMarkup_Click();
    void btnFromStockCode_Click();
    void btnToStockCode_Click();
    void btnProductGroup_Click();
    void btnBranch_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();

    std::shared_ptr<Database> m_db;
    QString m_company;
    QLineEdit *m_fromCode = nullptr;
    QLineEdit *m_fromName = nullptr;
    QLineEdit *m_toCode = nullptr;
    QLineEdit *m_toName = nullptr;
    QLineEdit *m_group = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    std::array<QCheckBox *, kMarkUpPrices> m_prices{};
    std::array<QRadioButton *, 4> m_basedOn{};
    std::array<QRadioButton *, 2> m_markupBy{};
    QLineEdit *m_fixedAmount = nullptr;
    QLineEdit *m_percentage = nullptr;
};
