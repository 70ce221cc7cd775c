#pragma once
// User rights: the 45 rights of a Users row, the rights string of the run and
// the right check every guarded function calls before it opens.
//
// A Users row holds CompanyCode, UserName, PassWord, BranchCode and then one
// Boolean column per right, right n being column n + 3 (0-based). The rights are
// read here by column name from the one catalogue below; a test checks that the
// template's column positions give the same order.
//
// The rights string (ProgramState::UserRights) holds two characters per right:
// "-1" granted, " 0" refused; right n at characters 2n-1 and 2n (1-based).

#include <QString>
#include <array>

class Recordset;

enum class Right : int {
    CustMasterView = 1,
    CustMasterEdit = 2,
    CustInvoice = 3,
    CustCreditNote = 4,
    CustReports = 5,
    CustSetupReps = 6,
    CustSetupAreas = 7,
    CustSetupCategories = 8,
    CustSalesOrders = 9,
    SuppMasterView = 10,
    SuppMasterEdit = 11,
    SuppInvoice = 12,
    SuppCreditNote = 13,
    SuppReports = 14,
    SuppReconcile = 15,
    Right16 = 16, // a field no window shows
    SuppPurchOrders = 17,
    GLMasterView = 18,
    GLMasterEdit = 19,
    GLJournals = 20,
    GLCashbook = 21,
    GLReports = 22,
    GLReconcile = 23,
    GLSubAcc = 24,
    GLSetupCategories = 25,
    StockMasterView = 26,
    StockMasterEdit = 27, // tested without a message
    StockIssues = 28,
    StockReceipts = 29,
    Right30 = 30, // a field no window shows
    Right31 = 31, // a field no window shows
    StockReports = 32,
    StockSetupCategories = 33,
    StockTake = 34,
    SystemCompanySetup = 35,
    SystemAccSetup = 36,
    SystemProcedures = 37,
    SystemManuf = 38,
    SystemJob = 39,
    SystemUserAccess = 40,
    SystemDataMaint = 41,
    StockViewCosts = 42, // never refused with a message
    FixedAssets = 43,
    SerialNumbers = 44,
    ReOpenJobs = 45, // never refused with a message
};

inline constexpr int kRightCount = 45;

struct RightInfo {
    Right right;
    const char16_t *fieldName; // the Users column
};

// The 45 rights in number order (element i is right i + 1).
const std::array<RightInfo, kRightCount> &rightsCatalogue();
// The Users column of a right.
QString rightFieldName(Right right);
inline int rightNumber(Right right) { return static_cast<int>(right); }

// The rights string of the current row of a Users recordset: "-1" for a True
// field, " 0" for False or Null, fields taken by name in catalogue order.
QString buildUserRights(Recordset &users);

// The rights string with every right granted ("-1" x 45), or with the listed
// rights refused; for the developer start and tests.
QString allRightsString();
QString rightsStringWithout(std::initializer_list<int> refused);

// True when right n is granted in a rights string; a right beyond the end of
// the string (or below 1) reads as refused. Windows call HasAccess
// (shell/forms/HasAccess.h), which shows the refusal.
bool RightGranted(const QString &rights, int n);
