#include "shell/core/UserRights.h"

#include "db/recordset.h"
#include "shell/core/program_state.h"

#include <initializer_list>

namespace {

constexpr std::array<RightInfo, kRightCount> kCatalogue{{
        {Right::CustMasterView, u"CustMasterView"},
        {Right::CustMasterEdit, u"CustMasterEdit"},
        {Right::CustInvoice, u"CustInvoice"},
        {Right::CustCreditNote, u"CustCreditNote"},
        {Right::CustReports, u"CustReports"},
        {Right::CustSetupReps, u"CustSetupReps"},
        {Right::CustSetupAreas, u"CustSetupAreas"},
        {Right::CustSetupCategories, u"CustSetupCategories"},
        {Right::CustSalesOrders, u"CustSalesOrders"},
        {Right::SuppMasterView, u"SuppMasterView"},
        {Right::SuppMasterEdit, u"SuppMasterEdit"},
        {Right::SuppInvoice, u"SuppInvoice"},
        {Right::SuppCreditNote, u"SuppCreditNote"},
        {Right::SuppReports, u"SuppReports"},
        {Right::SuppReconcile, u"SuppReconcile"},
        {Right::Right16, u"Right16"},
        {Right::SuppPurchOrders, u"SuppPurchOrders"},
        {Right::GLMasterView, u"GLMasterView"},
        {Right::GLMasterEdit, u"GLMasterEdit"},
        {Right::GLJournals, u"GLJournals"},
        {Right::GLCashbook, u"GLCashbook"},
        {Right::GLReports, u"GLReports"},
        {Right::GLReconcile, u"GLReconcile"},
        {Right::GLSubAcc, u"GLSubAcc"},
        {Right::GLSetupCategories, u"GLSetupCategories"},
        {Right::StockMasterView, u"StockMasterView"},
        {Right::StockMasterEdit, u"StockMasterEdit"},
        {Right::StockIssues, u"StockIssues"},
        {Right::StockReceipts, u"StockReceipts"},
        {Right::Right30, u"Right30"},
        {Right::Right31, u"Right31"},
        {Right::StockReports, u"StockReports"},
        {Right::StockSetupCategories, u"StockSetupCategories"},
        {Right::StockTake, u"StockTake"},
        {Right::SystemCompanySetup, u"SystemCompanySetup"},
        {Right::SystemAccSetup, u"SystemAccSetup"},
        {Right::SystemProcedures, u"SystemProcedures"},
        {Right::SystemManuf, u"SystemManuf"},
        {Right::SystemJob, u"SystemJob"},
        {Right::SystemUserAccess, u"SystemUserAccess"},
        {Right::SystemDataMaint, u"SystemDataMaint"},
        {Right::StockViewCosts, u"StockViewCosts"},
        {Right::FixedAssets, u"FixedAssets"},
        {Right::SerialNumbers, u"SerialNumbers"},
        {Right::ReOpenJobs, u"ReOpenJobs"},
}};

const QString kGranted = QStringLiteral("-1");
const QString kRefused = QStringLiteral(" 0");

} // namespace

const std::array<RightInfo, kRightCount> &rightsCatalogue() { return kCatalogue; }

QString rightFieldName(Right right)
{
    const int n = rightNumber(right);
    if (n < 1 || n > kRightCount) return QString();
    return QString::fromUtf16(kCatalogue[n - 1].fieldName);
}

QString buildUserRights(Recordset &users)
{
    QString rights;
    rights.reserve(2 * kRightCount);
    for (const RightInfo &info : kCatalogue) {
        const Variant v = users.value(QString::fromUtf16(info.fieldName));
        const bool granted = !v.isNull() && !v.isEmpty() && v.toBool();
        rights += granted ? kGranted : kRefused;
    }
    return rights;
}

QString allRightsString() { return kGranted.repeated(kRightCount); }

QString rightsStringWithout(std::initializer_list<int> refused)
{
    QString rights = allRightsString();
    for (int n : refused)
        if (n >= 1 && n <= kRightCount) rights.replace(2 * n - 2, 2, kRefused);
    return rights;
}

bool RightGranted(const QString &rights, int n)
{
    // Characters 2n-1 and 2n (1-based).
    const qsizetype start = 2 * qsizetype(n) - 2;
    return n >= 1 && start + 2 <= rights.size() && QStringView(rights).mid(start, 2) == kGranted;
}
