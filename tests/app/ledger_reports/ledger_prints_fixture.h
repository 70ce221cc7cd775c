#pragma once
// The fixture of the journal, account transactions, details list and opening
// balance prints: the ledger reports' company (companies "00" with branches
// 000 and 001, and "01"; previews in an MDI area; printer forms answered OK)
// with customers, suppliers, their transactions and invoice headers.

#include "printing/gl_reports_fixture.h"

#include "ledger_reports/core/ReportCriteria.h"

#include "value/format.h"

class LedgerPrintsFixture : public GLReportsFixture {
protected:
    // True when the printed text holds the part, runs of blanks taken as one
    // (pdftotext lays out the words, not the blanks between them).
    static bool holds(const QString &printed, const QString &part)
    {
        return printed.simplified().contains(part.simplified());
    }

    static QString shortDate(int y, int m, int d)
    {
        return vb::Format(Variant(vb::DateSerial(y, m, d)), QStringLiteral("Short Date"));
    }

    void debtor(const char *company, const char *branch, const char *code, const char *name,
                std::vector<double> buckets = {0, 0, 0, 0, 0}, const char *area = "NORTH")
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, Area, PostAdd1, "
                                   "Telephone, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) VALUES (?, ?, ?, "
                                   "?, ?, '1 Main Road', '021 555 0100', ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(code), Variant(name), Variant(area),
                     Variant(buckets[0]), Variant(buckets[1]), Variant(buckets[2]), Variant(buckets[3]),
                     Variant(buckets[4])});
    }

    void creditor(const char *company, const char *branch, const char *code, const char *name)
    {
        db->execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES (?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(code), Variant(name)});
    }

    // A customer, supplier or ledger row (table "DrsTrans", "CrsTrans" or "LedTrans").
    void row(const char *table, const char *company, const char *branch, const char *code, const char *type,
             const vb::Date &date, const char *ref, const char *amount, int period = 7, const char *desc = "")
    {
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, [Type], [Date], [Transaction], "
                                   "Amount, Period, [Desc]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(QString::fromLatin1(table)),
                    {Variant(company), Variant(branch), Variant(code), Variant(type), Variant(date), Variant(ref),
                     Variant(cur(amount)), Variant(period),
                     Variant(QString::fromLatin1(*desc ? desc : ref))});
    }

    void invoice(const char *company, const char *branch, const char *docType, const char *number,
                 const vb::Date &date, const char *customer, const char *total, const char *vat)
    {
        db->execute(QStringLiteral("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, DocType, InvNo, [Date], "
                                   "CustCode, CustName, Rep, OverAllTotal, VATAmt) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                   "'A1', ?, ?)"),
                    {Variant(company), Variant(branch), Variant(docType), Variant(number), Variant(date),
                     Variant(customer), Variant(QStringLiteral("Customer ") + QString::fromLatin1(customer)),
                     Variant(cur(total)), Variant(cur(vat))});
    }

    // The journal panel's criteria with one box ticked (0 sales/purchases,
    // 1 credits/returns, 2 receipts/payments, 3 journal entries).
    ledger_reports::ReportCriteria journal(bool suppliers, int box, const QString &from, const QString &to,
                                           const QString &branch = QStringLiteral("000")) const
    {
        ledger_reports::ReportCriteria c;
        c.mode = suppliers ? ledger_reports::ReportMode::Suppliers : ledger_reports::ReportMode::Customers;
        c.option = 4;
        c.panel = ledger_reports::ReportPanel::JournalSettings;
        c.company = QStringLiteral("00");
        c.branch = branch;
        c.reportingDate = from;
        c.finYearEnd = to;
        c.allCustomers = box == 0;
        c.balancesOnly = box == 1;
        c.activeOrBalance = box == 2;
        c.singleCustomer = box == 3;
        return c;
    }
};
