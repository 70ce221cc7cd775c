// The job costing reports over the job cards: job costs, work in progress,
// the job card list, technician productivity and technician commission.

#include "jobs/reports/JobCostingReports.h"

#include "ledger_reports/core/AnalysisStaging.h"
#include "printing/reports/order_report_steps.h"
#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "report/report_job.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/day_bounds.h"

#include <QStringList>
#include <iterator>
#include <vector>

namespace jobcostreports {

namespace {

using C = JobCostReportCriteria;

bool wholeNumber(const QString &text, qint64 &out)
{
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

MsgRequest warning(const char *title, const char *text)
{
    return {QString::fromLatin1(title), QString::fromLatin1(text), MsgIcon::Exclamation, MsgButtons::OK};
}

// The range by job card number over the column JobCardNo, compared as whole
// numbers.
Criteria cardNumberRange(const C &c)
{
    qint64 from = 0, to = 0;
    wholeNumber(c.fromCriteria, from);
    wholeNumber(c.toCriteria, to);
    return between(castInt(QStringLiteral("JobCardNo")), Variant(static_cast<long long>(from)),
                   Variant(static_cast<long long>(to)));
}

// The date range as whole days: a row of the last day is kept however its
// date is held.
DayBounds criteriaDays(const C &c)
{
    vb::Date from, to;
    readCriteriaDate(c.fromCriteria, from);
    readCriteriaDate(c.toCriteria, to);
    return dayBounds(from, to);
}

// The completion, invoicing and cost centre conditions, and with withRange the
// range, over the JobCards columns.
Criteria cardConditions(const C &c, bool withRange)
{
    Criteria s;
    if (withRange) {
        if (c.range == C::Range::JobCardNumber) {
            s = s && cardNumberRange(c);
        } else {
            const DayBounds days = criteriaDays(c);
            s = s && between("Date", days.from, days.through);
        }
    }
    if (c.completion == C::Completion::Complete) s = s && eq("Complete", Variant(true));
    if (c.completion == C::Completion::Incomplete) s = s && !eq("Complete", Variant(true));
    if (c.invoicing == C::Invoicing::Invoiced) s = s && eq("Invoiced", Variant(true));
    if (c.invoicing == C::Invoicing::NotInvoiced) s = s && !eq("Invoiced", Variant(true));
    if (c.costCentre.trimmed() != AllCostCentres) s = s && eq("JobCostCentre", Variant(c.costCentre.trimmed()));
    return s;
}

::Currency money(const Variant &v) { return v.isNull() || v.isEmpty() ? ::Currency() : v.toCurrency(); }

// Only "All" asks for every technician; any other text, a blank one included,
// names the technician the cards must carry.
bool everyTechnician(const C &c) { return c.technician.trimmed() == AllTechnicians; }

struct Column {
    QString name, type;
};

// A company table's columns with their declared types.
std::vector<Column> tableColumns(Database &db, const QString &table)
{
    std::vector<Column> columns;
    for (const FieldInfo &f : tableFields(db, table)) columns.push_back({f.name, f.declaredType});
    return columns;
}

QString nameList(const std::vector<Column> &columns)
{
    QStringList names;
    for (const Column &col : columns) names << sqlName(col.name);
    return names.join(QStringLiteral(", "));
}

// The session's work table `name` made afresh with the columns' declared
// types, so that the layouts read money, dates and Yes/No as the company
// tables hold them.
void recreateWorkTable(Database &db, const QString &name, const std::vector<Column> &columns)
{
    const QString table = sqlName(QStringLiteral("rpt"), name);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    QStringList defs;
    for (const Column &col : columns) defs << sqlName(col.name) + QLatin1Char(' ') + col.type;
    const QString columnDefinitions = defs.join(QStringLiteral(", "));
    db.execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columnDefinitions + QLatin1Char(')'));
}

const QString kItemsCost = QStringLiteral("(SELECT COALESCE(money_sum(i.Quantity * i.Cost), 0) FROM JobCardItems AS i"
                                          " WHERE i.CompanyCode = j.CompanyCode AND i.JobCardNo = j.JobCardNo)");

} // namespace

bool readsJobCardNumbers(const QString &kind) { return kind != JobCostLedger && kind != SalesAgentsReport; }

std::optional<MsgRequest> checkRange(const JobCostReportCriteria &c, bool numbersRead)
{
    if (c.fromCriteria.trimmed().isEmpty()) return warning("No From Value Specified", "You must specify a from value!");
    if (c.toCriteria.trimmed().isEmpty()) return warning("No To Value Specified", "You must specify a to value!");
    if (c.range == C::Range::JobCardNumber) {
        if (!numbersRead) return std::nullopt;
        qint64 n = 0;
        if (!wholeNumber(c.fromCriteria, n))
            return warning("Invalid From Job Card Number", "You must specify a whole from job card number!");
        if (!wholeNumber(c.toCriteria, n))
            return warning("Invalid To Job Card Number", "You must specify a whole to job card number!");
    } else {
        vb::Date d;
        if (!readCriteriaDate(c.fromCriteria, d))
            return warning("Invalid From Date Specified", "You must specify a valid from date!");
        if (!readCriteriaDate(c.toCriteria, d))
            return warning("Invalid To Date Specified", "You must specify a valid to date!");
    }
    return std::nullopt;
}

Criteria cardSelection(const QString &companyCode, const JobCostReportCriteria &c)
{
    return eq("CompanyCode", Variant(companyCode)) && cardConditions(c, true);
}

QString selectionDescription(const JobCostReportCriteria &c)
{
    QString s = c.range == C::Range::JobCardNumber ? QStringLiteral("JobCard Number Between ")
                                                   : QStringLiteral("Date Between ");
    s += c.fromCriteria + QStringLiteral(" And ") + c.toCriteria;
    if (c.completion == C::Completion::Complete) s += QStringLiteral(", Complete JobCards");
    if (c.completion == C::Completion::Incomplete) s += QStringLiteral(", Not Complete JobCards");
    if (c.invoicing == C::Invoicing::Invoiced) s += QStringLiteral(", Invoiced JobCards");
    if (c.invoicing == C::Invoicing::NotInvoiced) s += QStringLiteral(", Not Invoiced JobCards");
    if (c.costCentre.trimmed() != AllCostCentres) s += QStringLiteral(", Cost Centre = ") + c.costCentre.trimmed();
    return s;
}

int StageJobCostingReport(Database &db, const QString &companyCode, const QString &kind, const JobCostReportCriteria &c)
{
    const bool list = kind == JobCardList;
    const std::vector<Column> cards = tableColumns(db, QStringLiteral("JobCards"));
    std::vector<Column> columns;
    QStringList select;
    if (!list) {
        const std::vector<Column> items = tableColumns(db, QStringLiteral("JobCardItems"));
        for (const char *name :
             {"Description", "UsedYesNo", "Comments", "Quantity", "Cost", "SellPrice", "JobCategory"})
            for (const Column &col : items)
                if (col.name == QLatin1String(name)) {
                    columns.push_back(col);
                    select << sqlName(QStringLiteral("i"), col.name);
                }
    }
    for (const Column &col : cards) {
        const bool duplicate = !list && (col.name == QLatin1String("Quantity") || col.name == QLatin1String("Cost") ||
                                         col.name == QLatin1String("SellPrice"));
        columns.push_back({duplicate ? QStringLiteral("JobCards_") + col.name : col.name, col.type});
        select << sqlName(QStringLiteral("j"), col.name);
    }
    if (list) {
        columns.push_back({QStringLiteral("LedgName"), QStringLiteral("TEXT(50)")});
        select << QStringLiteral("d.LedgName");
    } else {
        // Each item's cost and sell value, for the layout's lines and totals.
        columns.push_back({QStringLiteral("LineCost"), QStringLiteral("CURRENCY")});
        columns.push_back({QStringLiteral("LineSell"), QStringLiteral("CURRENCY")});
        select << QStringLiteral("i.Quantity * i.Cost") << QStringLiteral("i.Quantity * i.SellPrice");
    }
    const QString columnNames = nameList(columns);
    const QString selected = select.join(QStringLiteral(", "));
    QString sql = QStringLiteral("INSERT INTO rpt.JobCostingReport (") + columnNames + QStringLiteral(") SELECT ") +
                  selected + QStringLiteral(" FROM (SELECT * FROM JobCards WHERE CompanyCode = ? AND ");
    std::vector<Variant> values{Variant(companyCode)};
    cardConditions(c, true).appendSql(sql, values);
    sql += QStringLiteral(") AS j");
    if (list)
        sql += QStringLiteral(
                " INNER JOIN Debtors AS d ON d.CompanyCode = j.CompanyCode AND d.BranchCode = j.BranchCode"
                " AND d.Code = j.CustCode");
    else
        sql += QStringLiteral(" INNER JOIN JobCardItems AS i ON i.CompanyCode = j.CompanyCode"
                              " AND i.JobCardNo = j.JobCardNo");
    if (kind == WorkInProgressCosting) sql += QStringLiteral(" WHERE i.Invoiced = 0");

    Transaction t(db);
    recreateWorkTable(db, QStringLiteral("JobCostingReport"), columns);
    db.execute(sql, values);
    const int rows =
            static_cast<int>(db.scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.JobCostingReport")).toLongLong());
    t.commit();
    return rows;
}

int StageTechnicianCommission(Database &db, const QString &companyCode, const JobCostReportCriteria &c, double rate)
{
    const char *headerColumns[] = {"CustCode",    "CustName",   "Date",     "Description", "InvNo",          "Rep",
                                   "DocType",     "TotalExVAT", "Carriage", "DiscPerc",    "OverAllDiscAmt", "VATAmt",
                                   "OverAllTotal"};
    const std::vector<Column> history = tableColumns(db, QStringLiteral("InvoiceHistDetails"));
    const std::vector<Column> cards = tableColumns(db, QStringLiteral("JobCards"));
    auto typeOf = [](const std::vector<Column> &cols, const char *name) {
        for (const Column &col : cols)
            if (col.name == QLatin1String(name)) return col.type;
        return QString();
    };
    std::vector<Column> columns;
    QStringList select;
    for (const char *name : headerColumns) {
        columns.push_back({QString::fromLatin1(name), typeOf(history, name)});
        select << sqlName(QStringLiteral("h"), QString::fromLatin1(name));
    }
    for (const char *name : {"Details2", "Details3"}) {
        columns.push_back({QString::fromLatin1(name), typeOf(cards, name)});
        select << sqlName(QStringLiteral("j"), QString::fromLatin1(name));
    }
    columns.push_back({QStringLiteral("Cost"), QStringLiteral("CURRENCY")});
    select << kItemsCost;
    columns.push_back({QStringLiteral("SellPrice"), typeOf(cards, "SellPrice")});
    select << QStringLiteral("j.SellPrice");
    columns.push_back({QStringLiteral("ThisJobCardNo"), typeOf(history, "DeliveryNote")});
    select << QStringLiteral("h.DeliveryNote");
    const size_t staged = columns.size();
    const size_t docType = 6, vatAmt = 11, overAllTotal = 12, itemsCost = std::size(headerColumns) + 2;
    columns.push_back({QStringLiteral("NetExVAT"), QStringLiteral("CURRENCY")});
    columns.push_back({QStringLiteral("CardCost"), QStringLiteral("CURRENCY")});
    columns.push_back({QStringLiteral("Profit"), QStringLiteral("CURRENCY")});
    columns.push_back({QStringLiteral("Commission"), QStringLiteral("CURRENCY")});

    // The invoices of the chosen cards: by card number, or by invoice date.
    Criteria cardsWanted = cardConditions(c, c.range == C::Range::JobCardNumber);
    if (!everyTechnician(c)) cardsWanted = cardsWanted && eq("Technicians", Variant(c.technician.trimmed()));
    const QString selected = select.join(QStringLiteral(", "));
    QString sql =
            QStringLiteral("SELECT ") + selected +
            QStringLiteral(" FROM InvoiceHistDetails AS h INNER JOIN (SELECT * FROM JobCards WHERE CompanyCode = ? "
                           "AND ");
    std::vector<Variant> values{Variant(companyCode)};
    cardsWanted.appendSql(sql, values);
    sql += QStringLiteral(") AS j ON j.CompanyCode = h.CompanyCode AND j.JobCardNo = h.DeliveryNote"
                          " WHERE h.CompanyCode = ?");
    values.emplace_back(companyCode);
    if (c.range == C::Range::Date) {
        sql += QStringLiteral(" AND h.[Date] BETWEEN ? AND ?");
        const DayBounds days = criteriaDays(c);
        values.push_back(days.from);
        values.push_back(days.through);
    }
    sql += QStringLiteral(" ORDER BY h.DeliveryNote, h.[Date], h.ID");

    QStringList marks;
    for (size_t i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    const QString columnNames = nameList(columns), placeholders = marks.join(QStringLiteral(", "));
    const QString insert = QStringLiteral("INSERT INTO rpt.InvoiceHistoryDetailsJobCards (") + columnNames +
                           QStringLiteral(") VALUES (") + placeholders + QLatin1Char(')');

    Transaction t(db);
    recreateWorkTable(db, QStringLiteral("InvoiceHistoryDetailsJobCards"), columns);
    int rows = 0;
    {
        Statement st(db, sql);
        st.bindAll(values);
        QString previousCard;
        bool first = true;
        while (st.step()) {
            std::vector<Variant> row;
            for (size_t i = 0; i < staged; ++i) row.push_back(st.value(static_cast<int>(i)));
            const QString card = row[staged - 1].toText();
            // The card's item cost counts once, on its first document.
            const ::Currency cardCost = first || card != previousCard ? row[itemsCost].toCurrency() : ::Currency();
            const ::Currency net =
                    ledger_reports::netExVAT(money(row[overAllTotal]), money(row[vatAmt]), row[docType].toText());
            const ::Currency profit = net - cardCost;
            row.emplace_back(net);
            row.emplace_back(cardCost);
            row.emplace_back(profit);
            row.emplace_back(ledger_reports::commissionOn(profit, rate));
            db.execute(insert, row);
            previousCard = card;
            first = false;
            ++rows;
        }
    }
    t.commit();
    return rows;
}

int RecostInvoicedJobCards(Database &db, const QString &companyCode, const JobCostReportCriteria &c)
{
    QString sql = QStringLiteral(
            "UPDATE JobCards SET Cost = " // the save's own figure, each item counted once
            "(SELECT COALESCE(money_sum(i.Quantity * i.Cost), 0) FROM JobCardItems AS i"
            " WHERE i.CompanyCode = JobCards.CompanyCode AND i.JobCardNo = JobCards.JobCardNo)"
            " WHERE CompanyCode = ?"
            " AND EXISTS (SELECT 1 FROM JobCardItems AS i WHERE i.CompanyCode = JobCards.CompanyCode"
            " AND i.JobCardNo = JobCards.JobCardNo)"
            " AND EXISTS (SELECT 1 FROM InvoiceHistDetails AS h WHERE h.CompanyCode = JobCards.CompanyCode"
            " AND h.BranchCode = JobCards.BranchCode AND h.DeliveryNote = JobCards.JobCardNo");
    std::vector<Variant> values{Variant(companyCode)};
    if (c.range == C::Range::Date) {
        sql += QStringLiteral(" AND h.[Date] BETWEEN ? AND ?)");
        const DayBounds days = criteriaDays(c);
        values.push_back(days.from);
        values.push_back(days.through);
    } else {
        sql += QStringLiteral(") AND ");
        cardNumberRange(c).appendSql(sql, values);
    }
    return db.execute(sql, values);
}

bool PrintJobCostingReport(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &kind,
                           const JobCostReportCriteria &c, const QString &pdfPath)
{
    if (const std::optional<MsgRequest> refusal = checkRange(c)) {
        Msg::show(*refusal);
        return false;
    }
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            QStringLiteral("Job Costing Reports"),
            [&] {
                StageJobCostingReport(*db, companyCode, kind, c);
                job.open(kind == JobCardList ? QStringLiteral("JobCardList.rpt") : QStringLiteral("JobCostList.rpt"));
                job.setParam(QStringLiteral("CompanyName"),
                             Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
                if (kind != JobCardList) job.setParam(QStringLiteral("ReportTitle"), Variant(kind));
                output = finishReportJob(job, db, JobTables::Reports, QStringLiteral("Job Costing Report Preview"),
                                         pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

bool PrintTechnicianProductivityReport(const std::shared_ptr<Database> &db, const QString &companyCode,
                                       const JobCostReportCriteria &c, const QString &pdfPath)
{
    if (const std::optional<MsgRequest> refusal = checkRange(c)) {
        Msg::show(*refusal);
        return false;
    }
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            QStringLiteral("Technician Productivity"),
            [&] {
                job.open(QStringLiteral("JobCostTechnicianProductivity.rpt"));
                job.setParam(QStringLiteral("CompanyName"),
                             Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
                job.setParam(QStringLiteral("SelectionCriteria"), Variant(selectionDescription(c)));
                Criteria selection = cardSelection(companyCode, c);
                if (!everyTechnician(c)) selection = selection && eq("Technicians", Variant(c.technician.trimmed()));
                job.setSelection(selection);
                output = finishReportJob(job, db, JobTables::Company,
                                         QStringLiteral("Technician Productivity Report Preview"), pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

bool PrintTechnicianCommissionReport(const std::shared_ptr<Database> &db, const QString &companyCode,
                                     const JobCostReportCriteria &c, const QString &pdfPath)
{
    if (const std::optional<MsgRequest> refusal = checkRange(c)) {
        Msg::show(*refusal);
        return false;
    }
    const std::optional<QString> typed = Msg::input(QStringLiteral("Input Commission Rate"),
                                                    QStringLiteral("Commission rate (%)"), QStringLiteral("0"));
    // A cancelled box gives an empty rate: the report still runs, at nothing.
    const double rate = TextToNumber(Variant(typed.value_or(QString())));
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            QStringLiteral("Technician Commission"),
            [&] {
                RecostInvoicedJobCards(*db, companyCode, c);
                StageTechnicianCommission(*db, companyCode, c, rate);
                job.open(QStringLiteral("JobCostTechnicianCommission.rpt"));
                job.setParam(QStringLiteral("CompanyName"),
                             Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
                job.setParam(QStringLiteral("SelectionCriteria"), Variant(selectionDescription(c)));
                job.setParam(QStringLiteral("CommissionRate"), Variant(rate));
                output = finishReportJob(job, db, JobTables::Reports,
                                         QStringLiteral("Technician Commission Report Preview"), pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

} // namespace jobcostreports
