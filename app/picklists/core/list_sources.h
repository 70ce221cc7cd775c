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
//    included), with or without item lines, over the cards alone (so the list
//    opens on its first screen, its rows read as they are shown) with each
//    card's branch: the customer's name beside it comes from
//    jobCardCustomerName; filtered by customer, by an item line's description
//    (EXISTS) and by customer order number;
//  - customer quotations and supplier quote requests, newest first, filtered by
//    customer (supplier) and by an item line's description (EXISTS);
//  - the company's stock take IDs, once each, sorted as text ("10" before "2").

#include "db/statement.h"
#include "value/vbdate.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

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
    // The box as typed: outer blanks do not count, and an empty box takes
    // the cards without an order number (saved blank, or never given one).
    std::optional<QString> customerOrderNo;
};
ListSource jobCardsSource(const QString &companyCode, const JobCardFilter &filter);
// The name of a job card's customer, from the card's branch and customer code
// (in that order): Null where the branch has no such customer. Each name is
// read once per look-up made.
std::function<Variant(const std::vector<Variant> &)> jobCardCustomerName(Database &db, const QString &companyCode);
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
