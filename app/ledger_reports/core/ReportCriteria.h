#pragma once

// What the customer or supplier report window holds when Print is pressed,
// copied into a value so that every report procedure (and every other caller:
// the trial balances, the ageing runs) works on its own copy and never reads
// the window's controls.
//
// Texts are kept as typed where a report prints them as typed (dates, period,
// commission rate); the check boxes keep the window's names because several
// panels give the same box another meaning (see the comments).

#include <QString>

namespace ledger_reports {

enum class ReportMode { Customers, Suppliers };

// The panel shown on the right of the window; Print dispatches on it.
enum class ReportPanel {
    None,                // width 3200: only the report options and filters
    StatementSettings,   // "Statement Settings"
    RemittanceSettings,  // "Remittance Settings"
    DetailedAgeAnalysis, // "Detailed Age Analysis Options"
    SalesAgentsCommission, // "Sales Agents Commission Reports"
    JournalSettings,     // "Journal Settings"
    UnitServiceHistory,  // "Unit Service History"
    CustomerProductSales, // "Customer Product Sales Report"
    BuyersReports,       // "Buyers Reports" (supplier mode's buyer option)
};

struct ReportCriteria {
    ReportMode mode = ReportMode::Customers;
    int option = 0; // the chosen report, 0-7, as the window's option buttons
    ReportPanel panel = ReportPanel::None;
    bool detailed = false; // "Detailed" age analysis

    QString company;                    // CurrentCompanyCode
    QString branch = QStringLiteral("000"); // normalised; "*" every branch
    QString branchName;
    QString period; // "Period To Report (1-12)" as typed

    // Filters: "*" means any.
    QString area = QStringLiteral("*");
    QString category = QStringLiteral("*");
    QString agent = QStringLiteral("*"); // "Buyer" in supplier mode
    QString department = QStringLiteral("*");
    bool includeNil = false; // "Summary Receipts Only" for the supplier purchase-order option

    // The options panel, texts as typed.
    QString reportingDate;   // "Reporting date" / "From date"
    QString finYearEnd;      // "Financial year end" / "To date"
    QString reportingPeriod; // hidden "Reporting period"
    QString commissionRate = QStringLiteral("0"); // "Rate Of Commission"

    bool balanceForward = false;
    bool unsettledOnly = true;        // "Weekly Report" / "Print For Customer" on some panels
    bool settledCurrentPeriod = true;

    // The "Print For" boxes. On the journal panel they choose the journal:
    // activeOrBalance receipts (payments), allCustomers sales (purchases),
    // balancesOnly credits (returns), singleCustomer journal entries.
    bool activeOrBalance = true;
    bool allCustomers = true;
    bool balancesOnly = true; // "Print For Group Of Companies" on the statement panel
    bool singleCustomer = false;
    bool foreignCurrency = false;

    QString accountCode; // one account, or the group's code
    QString accountName;

    bool suppliers() const { return mode == ReportMode::Suppliers; }
};

} // namespace ledger_reports
