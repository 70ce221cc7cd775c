#pragma once
// What the list openers list: the statement and bound values of each list,
// always for the current company, every value bound.
//
//  - branches of the company ("Select Branch"), with their ID for the company
//    set-up;
//  - bills of material: each finished good once per description, by code;
//  - a stock item's supplier equivalents, by stock code then supplier;
//  - the serial-numbered units of a stock item at a branch (every column of
//    the register, in its order), by serial number;
//  - an account's alternative addresses (customer "Debtor", supplier "Creditor");
//  - the user names of the company, once each;
//  - work tickets: in production (WorkInProgress) or completed (WorkInProgressControl);
//  - job cards, highest number first by its whole number (numbers past 32767
//    included), with or without item lines, the customer's name where the
//    customer exists; filtered by customer, by an item line's description
//    (EXISTS) and by customer order number;
//  - customer quotations and supplier quote requests, newest first, filtered by
//    customer (supplier) and by an item line's description (EXISTS);
//  - the company's stock take IDs, once each, sorted as text ("10" before "2").

#include "db/statement.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class Database;

struct ListSource {
    QString sql;
    Binds binds;
};

ListSource companyBranchesSource(const QString &companyCode);
ListSource companySetupRowsSource(const QString &companyCode);
ListSource billsOfMaterialSource(const QString &companyCode);
ListSource stockEquivalentsSource(const QString &stockCode);
ListSource stockItemSerialNumbersSource(const QString &companyCode, const QString &branchCode,
                                        const QString &stockCode);
ListSource alternativeAddressesSource(const QString &companyCode, const QString &branchCode, const QString &code,
                                      const QString &masterFile);
ListSource userNamesSource(const QString &companyCode);
ListSource workTicketsSource(const QString &companyCode, bool completed);
ListSource stockTakeIdsSource(const QString &companyCode);

// The filters of the job-card and quote selection window (a value for each box
// whose check box is set).
struct JobCardFilter {
    std::optional<QString> customerCode;
    std::optional<QString> stockCode;
    std::optional<QString> customerOrderNo; // NonBlankText of the box
};
ListSource jobCardsSource(const QString &companyCode, const JobCardFilter &filter);
ListSource quotesSource(const QString &companyCode, bool suppliers, const JobCardFilter &filter);

// The number proposed for a new quotation: LastQuoteNo of the company's row of
// the branch (Null counts as 0) plus one, as text. Nothing is written.
QString GetNextQuoteNo(Database &db, const QString &companyCode, const QString &branchCode);

// The dates of a reconciliation period picked from the calendar list: To is
// the period's close date; From the day after the close date of the period
// numbered one less, else (the first period, or a gap) the first of the close
// date's month. Read by period number, so the rows on screen play no part.
struct ReconciliationDates {
    std::optional<vb::Date> from;
    std::optional<vb::Date> to;
};
ReconciliationDates reconciliationDates(Database &db, int period);
