#pragma once
// What an enquiry window lists: an account or a stock item (company, branch,
// code; the master row's ID when known) and its name, taken from the master
// file that opened it. Windows that follow their master file take it again
// when they become active, and keep the last one once that master file has
// closed.

#ifndef Q_MOC_RUN
#include "accounts/core/AccountKey.h"
#endif

#include <QString>
#include <functional>
#include <optional>

struct EnquirySubject {
    AccountKey key;
    QString name;
};

// The account the customer or supplier master file shows now (none when it is
// not open or shows no account).
std::optional<EnquirySubject> masterFileSubject(AccountKind kind);

// The stock item the stock master file shows now, supplied by the stock area;
// empty while pending (the item windows then keep the item they were opened on).
std::function<std::optional<EnquirySubject>()> &stockMasterSubject();
