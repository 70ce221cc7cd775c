#pragma once
// The criteria form JobCostingEnquiry, shared with the stock reports: its
// Caption is its mode. "Customer Transaction Enquiry", "Supplier Transaction
// Enquiry" and "Account Transaction Enquiry" search the customer, supplier or
// ledger transactions of the company by the ticked rows (Branch, Code, Date,
// Reference, Type, Description, Amount, Period, each a From and an optional To
// value); "Find and Display" opens the results in a new read-only window and
// leaves the criteria as they are. "Serial Number Enquiry" prints the serial
// numbers at a location (the report engine's, supplied through a hook).

#ifndef Q_MOC_RUN
#include "accounts/core/AccountKey.h"
#include "accounts/core/TransactionSearch.h"
#endif

#include "ui/MdiChild.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class JobCostingEnquiry : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kRows = 14;

    explicit JobCostingEnquiry(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The transaction search set-up of an enquiry of that kind (the criteria
    // form's one instance, made on first use, keeping its ticks and texts);
    // withCaption false leaves the Caption as it stands (a list window's search).
    static JobCostingEnquiry *openForSearch(AccountKind kind, bool withCaption = true);

    // The serial number report's set-up (the stock reports' "Serial Number
    // Report"): the location and unit-type lists emptied, then filled with these
    // texts in order; the form 2860 twips high with Print at its foot; the rows
    // but "Location" and "Type" hidden, and the FROM label; the Caption "Serial
    // Number Enquiry". Shown, not modal.
    static JobCostingEnquiry *openForSerialNumbers(const QStringList &locations, const QStringList &unitTypes);
    QComboBox *locationList() const { return cmbLocation; }
    QComboBox *unitTypeList() const { return cmbType; }

    QCheckBox *Check1(int row) const { return m_check[size_t(row)]; }
    QLineEdit *txtFrom(int row) const { return m_from[size_t(row)]; }
    QLineEdit *txtTo(int row) const { return m_to[size_t(row)]; }

    // The search of the form's rows for its Caption.
    TransactionSearch gatherSearch() const;

public slots:
    void btnPrint_Click();
    void Exit_Click();

private:
    void RunTransactionEnquiry();

    std::shared_ptr<Database> m_db;
    std::array<QCheckBox *, kRows> m_check{};
    std::array<QLineEdit *, kRows> m_from{};
    std::array<QLineEdit *, kRows> m_to{};
    QComboBox *cmbLocation = nullptr;
    QComboBox *cmbType = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *btnPrint = nullptr;
};

// The serial-number report of the criteria form's "Serial Number Enquiry" mode
// (location and unit type texts), supplied by the report engine's area.
std::function<void(const QString &location, const QString &unitType)> &serialNumbersAtLocationPrinter();
