#pragma once
// The take-on window "TakeOnMenu" (caption "Take On Menu"): the take-on date
// box and one button per ledger that creates the company's opening-balance
// rows (after its question; an empty calendar refuses) and opens them in a new
// capture list each press (also after No); the list's "Recalculate And Check"
// sets the customer or supplier amounts from their ageing or checks the
// ledger's balance, then closes the list. "Check System Take on Balances"
// checks the take-on against the control accounts and posts it. "&Accounts"
// and "&Business" show the accounts set-up and company details windows of the
// program set-up and hide this one; Exit closes the whole set-up group.

#include "ui/MdiChild.h"

#include "setup/core/TakeOn.h"

#include <array>
#include <functional>
#include <memory>

class Database;
class QLineEdit;
class QPushButton;
class SalesAgents;

class TakeOnMenu : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6264;
    static constexpr int kHeightTwips = 3252;

    explicit TakeOnMenu(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The one instance (created when none is loaded); shown when show is set.
    static TakeOnMenu *instance(const std::shared_ptr<Database> &db, bool show);

    QLineEdit *takeOnDateBox() const { return m_date; }

    // A take-on button: the question, the rows, the capture list (returned).
    SalesAgents *takeOn(TakeOnLedger ledger);
    void CheckAndPostTakeOnBalances();

public slots:
    void Exit_Click();
    void Accounts_Click();
    void Business_Click();

private:
    // A take-on date box left holding text that is no date: "Invalid Date",
    // and the box gets the focus back with its text selected. True when refused.
    bool refuseDateThatIsNone();
    // The box left for another control: refused unless the focus came back or
    // went to a button that uses no date (Exit, Accounts, Business).
    void refuseDateLeft();

    std::shared_ptr<Database> m_db;
    QLineEdit *m_date = nullptr;
    std::array<QPushButton *, 3> m_leaveButtons{};
    bool m_refusingDate = false;
};

// Opens a new capture list of the company's opening-balance rows of a ledger;
// each row added takes the date takeOnDateText gives at that moment.
SalesAgents *OpenTakeOnList(TakeOnLedger ledger, std::function<QString()> takeOnDateText);
