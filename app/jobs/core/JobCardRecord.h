#pragma once
// Reading one job card of a company for the job card window: the header as
// the window shows it (the appointment's day and time in place of the card's
// date), the customer's name, the stored totals; the card's lines as the
// invoice of a job card takes them; the totals of the stored lines.

#include "jobs/core/JobCardSaver.h"

#include "invoicing/core/JobCardInvoice.h"
#include "value/currency.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct JobCardRecord {
    JobCardHeader header;  // texts as shown: blank columns as one space (NonBlankText)
    QString customerName;  // empty when the customer is not in the card's branch
    Currency cost;         // JobCards.Cost, SellPrice as last saved
    Currency sell;
};

// The company's card `number` (compared exactly), or nothing. The header's
// hasAppointment, dateText and timeText come from the card's appointment
// (jobCardAppointment) when it has one.
std::optional<JobCardRecord> readJobCard(Database &db, const QString &company, const QString &number);

// The sums of Quantity x Cost and Quantity x SellPrice over the card's stored lines.
struct JobCardTotals {
    Currency cost;
    Currency sell;
};
JobCardTotals jobCardTotals(Database &db, const QString &company, const QString &number);
// The same sums with one line's figures in place of what is stored for it
// (lineId 0: a line not yet written); raises the overflow error (6) where they
// pass what money holds.
JobCardTotals jobCardTotalsWithLine(Database &db, const QString &company, const QString &number, long long lineId,
                                    double quantity, const Currency &cost, const Currency &sell);

// The card's stored lines in their order, as the invoice takes them.
std::vector<JobCardItemValues> jobCardItems(Database &db, const QString &company, const QString &number);
