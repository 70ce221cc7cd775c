#pragma once
// The job card a window opened from the job card's Job Menu acts on. The job
// card window hands it over when the other window opens, so that window keeps
// acting on that card even when the job card window has since been filled
// with another card or closed.

#include "value/currency.h"

#include <QString>

struct JobCardContext {
    QString company;  // the card's company (CompanyCode)
    QString branch;   // the card's branch
    QString number;   // JobCardNo, trimmed
    QString customer; // the card's customer code
    QString serial;   // the unit serviced (Details1), trimmed
    Currency cost;    // "Cost Value" as the window showed it
    Currency sell;    // "Sell Value" as the window showed it
};
