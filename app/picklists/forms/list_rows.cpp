#include "picklists/forms/list_rows.h"

#include "picklists/core/list_sources.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"

#include "value/format.h"

#include <QTableView>

// Pick-list rows (pick_dispatch.h) waiting for their target forms (caller key -> the area that
// supplies the target; the documents, master files and stock windows registered theirs):
//  Customers: ("JobCardSelect", "QuoteSelect": jobs/forms/JobSteps.cpp; "DebtorsReports":
//    ledger_reports/forms/CustomersReports.cpp.)
//  Suppliers: ("SupplierQuoteRequest": jobs/forms/JobSteps.cpp; "SuppliersReports":
//    ledger_reports/forms/CustomersReports.cpp).
//  (General Ledger: the "AccSetUp..." keys: setup/forms/SetupSteps.)
//  Stock Items: ("JobCostReports": jobs/forms/JobCostReports.cpp; "BillOfMaterials": purchasing/forms/PurchaseOrderRows.cpp;
//    "SerialNumbers": serials/forms/SerialNumbers.cpp)
//    ("JobCardSelect", "QuoteSelect": jobs/forms/JobSteps.cpp).
//
// The non-stock window registers the Suppliers, Customers, General Ledger and
// Select Branch rows of its three captions (supplier_posting/forms/DrsCrsNonStock.cpp).
// The stock reports and stock sales reports windows register their own rows
// (printing/forms/StockReportMenu.cpp, printing/forms/StockSalesReps.cpp).
//
// List-window rows waiting for their target forms (caller key -> the area that supplies the target):
//  Select Branch: ("UserAccess", "CompanySetup": setup);
//    ("Customers Reports", "Suppliers Reports": ledger_reports/forms/CustomersReports.cpp);
//    ("SerialNumbers": serials/forms/SerialNumbers.cpp; "Select Job Card(s)", "Select Quote":
//    jobs/forms/JobSteps.cpp).
//  (Select User: setup.)
//  (Sales agents and Product Groups "JobCostReports": jobs/forms/JobCostReports.cpp;
//    Sales agents "JobCard": jobs/forms/JobSteps.cpp.)
//  Select "PurchOrdPick" -> purchasing.
//  (The ledger's rows, and the reconciliation window that the Select Cashbook
//    and Financial Calendar rows below write into, are registered by
//    ledger/forms/LedgerSteps.cpp.)
//  Select Brand: the Tag cleared, the list unloaded for a key without a row ("JobCard": jobs/forms/JobSteps.cpp).
//  Bills Of Material, Work Tickets -> manufacturing ("BillOfMaterials": purchasing/forms/PurchaseOrderRows.cpp;
//    "FGUpdate-FromItem", "FGUpdate-ToItem": manufacturing/forms/FinishedGoodsCostingUpdate.cpp;
//    "FGReportsFromStockCode", "FGReportsToStockCode": manufacturing/forms/FinishedGoodsReports.cpp;
//    "ManufactureIssueIntoProduction": manufacturing/forms/ManufactureWIP.cpp).
//  (Supplier-order lists: jobs/forms/JobOrderCommands.cpp; Job Cards, Quotes: jobs/forms/JobSteps.cpp.)
//
// The company set-up windows register theirs (General Ledger "AccSetUp..." keys, Select Branch
// "CompanySetup" and "UserAccess", Select User: setup/forms/SetupSteps.cpp).
// The sales order and quotation windows register theirs (sales_orders/forms/SalesOrdSelect.cpp,
// sales_orders/forms/Quotes.cpp).
// The serial-number lists register theirs (serials/forms/SerialNumbers.cpp).
//  Select Contract Billing Schedule -> invoicing (its own schedule list).

namespace {

void branchRow(const QString &key, const QString &instance, bool account)
{
    ListRow row;
    row.tag = key;
    row.target = instance;
    row.clear = TagClear::First;
    row.steps = [account](QWidget *t, const ListSelection &s) {
        pickrow::write(t, account ? u"DrsBranchCode" : u"StkBranchCode", s.column(0));
        pickrow::write(t, account ? u"DrsBranchName" : u"StkBranchName", s.column(1));
    };
    row.after = AfterPick::Minimise;
    row.focus = instance;
    addListRow(ListKind::SelectBranch, std::move(row));
}

void addressRow(const QString &key, const QString &instance)
{
    ListRow row;
    row.tag = key;
    row.target = instance;
    row.steps = [](QWidget *t, const ListSelection &s) {
        pickrow::write(t, u"DelAdd1", s.column(5));
        pickrow::write(t, u"DelAdd2", s.column(6));
        pickrow::write(t, u"DelAdd3", s.column(7));
    };
    row.after = AfterPick::Minimise;
    addListRow(ListKind::AlternativeAddresses, std::move(row));
}

// Writes a value into a column of a list window's current row (its new-row
// line when no row is current), as the clerk typing it would.
void writeIntoCurrentRow(QWidget *target, int column, const QVariant &value)
{
    auto *list = qobject_cast<SalesAgents *>(target);
    if (!list) return;
    list->grid()->setFocus(Qt::OtherFocusReason);
    int row = list->grid()->currentIndex().row();
    if (row < 0) row = list->model()->newRowLine();
    if (row < 0) return;
    RecordsetModel *m = list->model();
    m->setData(m->index(row, column), value);
}

// A pick in a commission structure asks the product groups for the product
// type, which comes back into the commission list's current row.
void commissionRows()
{
    const QString commission = listKindInfo(ListKind::CommissionStructure).instance.toString();
    addListRow(ListKind::CommissionStructure, {kAnyTag, commission, TagClear::None,
                                               [](QWidget *, const ListSelection &) {
                                                   OpenProductGroupsList(keys::lists::SalesAgentCommission.toString());
                                               },
                                               AfterPick::Stays, QString()});
    addListRow(ListKind::ProductGroups,
               {keys::lists::SalesAgentCommission.toString(), commission, TagClear::None,
                [](QWidget *t, const ListSelection &s) { writeIntoCurrentRow(t, 4, s.column(0)); }, AfterPick::Minimise,
                QStringLiteral("DBGrid1")});
}

QString shortDate(const std::optional<vb::Date> &d)
{
    return d ? vb::Format(Variant(*d), QStringLiteral("Short Date")) : QString();
}

// The reconciliation's bank account and period. The period's From date comes
// from the calendar by period number, so where the list is scrolled plays no part.
void reconciliationRows()
{
    const QString target = keys::reconciliation::ReconcileInstance.toString();
    addListRow(ListKind::SelectCashbook, {kAnyTag, target, TagClear::None,
                                          [](QWidget *t, const ListSelection &s) {
                                              pickrow::write(t, u"CodeSelect", s.column(0));
                                              pickrow::write(t, u"NameSelect", s.column(1));
                                          },
                                          AfterPick::Unload, QString()});
    const auto period = [](QWidget *t, const ListSelection &s) {
        const Variant p = s.field(QStringLiteral("Period"));
        const ReconciliationDates dates = reconciliationDates(PrimaryDB(), p.isNull() ? 0 : int(p.toLongLong()));
        pickrow::write(t, u"FinPeriod", s.column(1));
        pickrow::write(t, u"ToDate", dates.to ? shortDate(dates.to) : s.column(2));
        pickrow::write(t, u"FromDate", shortDate(dates.from));
    };
    for (const QStringView key :
         {keys::reconciliation::BankReconciliation, keys::reconciliation::CreditorsReconciliation})
        addListRow(ListKind::FinancialCalendar,
                   {key.toString(), target, TagClear::None, period, AfterPick::Unload, QString()});
}

} // namespace

void registerListRows()
{
    // The documents: caption -> instance.
    const std::pair<const char *, const char *> documents[] = {
            {"Invoice - Customer", "Invoice"},
            {"Credit Note - Customer", "CustomerCreditNoteForm"},
            {"Invoice - Supplier", "SupplierInvoiceForm"},
            {"Credit Note - Supplier", "SupplierCreditNoteForm"},
    };
    for (const auto &[caption, instance] : documents) {
        branchRow(QString::fromLatin1(caption) + QStringLiteral("Customer"), QString::fromLatin1(instance), true);
        branchRow(QString::fromLatin1(caption) + QStringLiteral("Stock"), QString::fromLatin1(instance), false);
    }
    addressRow(QStringLiteral("Invoice"), QStringLiteral("Invoice"));
    addressRow(QStringLiteral("CustCreditNote"), QStringLiteral("CustomerCreditNoteForm"));
    reconciliationRows();
    commissionRows();

    // The equivalents list asks the Suppliers list for a supplier ...
    ListRow equivalents;
    equivalents.tag = kAnyTag;
    equivalents.target = keys::picklists::SupplierPickListInstance.toString();
    equivalents.steps = [](QWidget *t, const ListSelection &) {
        if (auto *suppliers = qobject_cast<CustPickList *>(t))
            suppliers->showFor(keys::suppliers::StockEquivalents.toString());
    };
    equivalents.after = AfterPick::Stays;
    addListRow(ListKind::StockEquivalents, std::move(equivalents));

    // ... which writes it into the equivalents list's current row.
    PickRow supplier;
    supplier.tag = keys::suppliers::StockEquivalents.toString();
    supplier.target = listKindInfo(ListKind::StockEquivalents).instance.toString();
    supplier.clear = TagClear::Last;
    supplier.steps = [](QWidget *t, const PickSelection &s) {
        writeIntoCurrentRow(t, 1, s.code);
        writeIntoCurrentRow(t, 2, s.name);
    };
    addPickRow(keys::picklists::SuppliersCaption, std::move(supplier));
}
