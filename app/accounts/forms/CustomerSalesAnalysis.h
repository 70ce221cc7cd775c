#pragma once
// The quantity analysis CustomerSalesAnalysis: an account's or stock item's
// quantities by counterpart and period of the financial year (months named
// from the company's year end), or by week for a customer ("Show Weekly
// Analysis"). Its Caption is its mode; the customer's window is the default
// instance, every other mode a new window.
//
// Each time the window becomes active it takes the account or item its master
// file shows (the order modes only while that is still the item of their
// Caption; every window keeps its last subject once the master file closed)
// and builds the cross-tab again.

#ifndef Q_MOC_RUN
#include "accounts/core/QuantityAnalysis.h"
#include "accounts/forms/EnquirySubject.h"
#endif

#include "ui/MdiChild.h"

#include <memory>
#include <optional>

class Database;
class QCheckBox;
class QLabel;
class QTableView;
class TextGridModel;

class CustomerSalesAnalysis : public MdiChild {
    Q_OBJECT

public:
    explicit CustomerSalesAnalysis(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Opens the window of a Caption ("" the customer's default window) on the subject and builds it.
    static CustomerSalesAnalysis *openFor(const QString &caption, const EnquirySubject &subject);

    AnalysisMode mode() const;
    QTableView *grid() const { return Grid1; }
    TextGridModel *model() const { return m_model; }
    QCheckBox *weeklyAnalysis() const { return WeeklyAnalysis; }

    void Form_Activate();
    void build();

public slots:
    void WeeklyAnalysis_MouseUp();
    void Exit_Click();

private:
    std::shared_ptr<Database> m_db;
    std::optional<EnquirySubject> m_subject;
    TextGridModel *m_model = nullptr;
    QLabel *Code = nullptr;
    QLabel *CustName = nullptr;
    QCheckBox *WeeklyAnalysis = nullptr;
    QTableView *Grid1 = nullptr;
    QLabel *NoRecords = nullptr;
};
