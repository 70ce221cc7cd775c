#pragma once
// The selection window of job cards, customer quotations and supplier quote
// requests, one instance per mode: a number typed or picked is retrieved, or a
// new document is numbered and created for the customer (supplier) in the
// window. The Branch box is the branch of new quotations and the branch list's
// target in every mode.

#include "ui/MdiChild.h"

#include <memory>

class Database;
struct PickDrag;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
enum class QuoteKind;

enum class JobCardSelectMode { JobCard, CustomerQuote, SupplierQuote };

class JobCardSelect : public MdiChild {
    Q_OBJECT

public:
    JobCardSelect(std::shared_ptr<Database> db, JobCardSelectMode mode, QWidget *parent = nullptr);
    ~JobCardSelect() override;

    // Opens (or brings back) the mode's instance; for the supplier quote
    // requests the supplier's code goes into the code box and its tick is set,
    // every time.
    static JobCardSelect *open(const std::shared_ptr<Database> &db, JobCardSelectMode mode,
                               const QString &code = QString());
    static QString instanceName(JobCardSelectMode mode);

    JobCardSelectMode mode() const { return m_mode; }

    // A pick from the customers (suppliers) list: the code, and the customer's
    // branch, which a new job card takes while the code box still holds it.
    void setPickedCustomer(const QString &code, const QString &branch);
    void setBranch(const QString &code);
    void setNumber(const QString &number);
    void setStockCode(const QString &code);
    // A row dragged from a list (the drag's source: a widget of the list's
    // window) onto a box: the code box takes the customers (suppliers) list's
    // rows, the stock box the stock items', the branch box the branch list's
    // and the number box the job card and quote lists'; the list is then put
    // away (the branch list closed, the others minimised). Any other drop is
    // ignored.
    void JobCardSelectDrop(const PickDrag &drag, QWidget *source, QWidget *destination);

    // Create New of each mode: the number offered and typed, the checks, the
    // header written and the new document opened in its form.
    void CreateNewJobCard();
    void CreateNewQuote();
    void CreateNewSupplierQuote();

public slots:
    void CreateNew_Click();
    void ReceiveExisting_Click();
    void Exit_Click();
    void btnJobCardNo_Click();
    void btnBranchCode_Click();
    void btnCustCode_Click();
    void btnStockCode_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void branchChanged();
    void createQuoteOfKind(QuoteKind kind);

    std::shared_ptr<Database> m_db;
    JobCardSelectMode m_mode;
    QString m_company;
    QString m_pickedCode;   // the code as picked from the list
    QString m_pickedBranch; // and its branch
    QLabel *m_numberLabel = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QCheckBox *m_optCode = nullptr;
    QLineEdit *m_code = nullptr;
    QCheckBox *m_optOrder = nullptr;
    QLineEdit *m_order = nullptr;
    QCheckBox *m_optStock = nullptr;
    QLineEdit *m_stock = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_retrieve = nullptr;
};
