#pragma once
// The settlement-discount VAT analysis ("Cashbook - VAT Analysis") of a cash
// book receipt from a customer or payment to a supplier that has just been
// allocated. The clerk confirms the bank amount or the discount; the other
// follows and the VAT in the discount is worked out (VatAnalysis). Accept
// hands the analysis and its accounts back to the cash book, which stores the
// line with its discount, VAT and bank lines; Exit drops the line.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "cashbook/core/CashBookVatAnalysis.h"
#endif

#include <functional>
#include <memory>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct CashBookVatRequest {
    QString company;
    QString branch;    // the cash book's branch: accounts are looked up there
    bool customer = true;
    Currency lineAmount;  // the account line's signed amount
    Currency bucketTotal; // its allocation
    double vatRate = 0;
    std::function<void(const VatAnalysis &, const VatAnalysisAccounts &)> accepted;
    std::function<void()> exited;
};

class CashBookVat : public MdiChild {
    Q_OBJECT

public:
    explicit CashBookVat(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~CashBookVat() override;

    // Loads (or reuses) the window, fills it for the request and shows it
    // with the focus in TotalBank.
    static CashBookVat *open(const std::shared_ptr<Database> &db, CashBookVatRequest request);

    const VatAnalysis &analysis() const { return m_analysis; }
    // The analysis is shown and neither accepted nor left by Exit: its line is not yet in the grid.
    bool inProgress() const { return !m_done && isVisible(); }
    // Brings the window forward with the focus in the bank amount.
    void takeFocusBack();
    // The ledger list's selection for the bank or the discount field.
    void pickAccount(bool bank, const QString &code, const QString &name);

public slots:
    void TotalBank_LostFocus();
    void DiscountAmount_LostFocus();
    void BankAccCode_LostFocus();
    void SettlementDiscAccount_LostFocus();
    void btnBankAccountCode_Click();
    void btnSettlementDisc_Click();
    void ButtonAccept_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setUp(CashBookVatRequest request);
    void showAmounts();
    // Page Down on the bank (or discount) account: the ledger list, its search emptied.
    void showLedgerListEmpty(bool bank);
    void lookUpAccount(QLineEdit *code, QLineEdit *name);
    // The account's name into the name field: false (the name emptied) for an unknown code.
    bool takeAccountName(QLineEdit *code, QLineEdit *name);
    // The focus is leaving for Exit.
    bool leavingForExit() const;
    // The focus is leaving the analysis while the ledger list is open for the field (its tag).
    bool leavingForList(const QString &tag) const;
    Currency amountOf(QLineEdit *box) const;
    // The amount left in TotalBank or DiscountAmount: the other follows.
    void takeAmount(QLineEdit *box);

    std::shared_ptr<Database> m_db;
    CashBookVatRequest m_request;
    VatAnalysis m_analysis;
    bool m_done = false;
    QMetaObject::Connection m_exitLeft;

    QLabel *m_subLabel = nullptr;
    QLabel *m_bankLabel = nullptr;
    QLabel *m_settlementLabel = nullptr;
    QLineEdit *m_totalSub = nullptr;
    QLineEdit *m_totalBank = nullptr;
    QLineEdit *m_bankCode = nullptr;
    QLineEdit *m_bankName = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_discountCode = nullptr;
    QLineEdit *m_discountName = nullptr;
    QLineEdit *m_vat = nullptr;
    QLineEdit *m_vatRate = nullptr;
    QPushButton *m_exit = nullptr;
    // The account box whose code the last look-up refused (its box shown, the
    // focus put back): a button clicked out of it does not act on the code.
    QLineEdit *m_refusedBox = nullptr;
    // An amount's refusal is putting the focus back.
    bool m_refusing = false;
    // The tag of the ledger list being opened for an account box, while it opens.
    QString m_listOpening;
};
