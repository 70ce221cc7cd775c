#pragma once
// The customer contact log's writes. The customer is the one the log was
// opened for (captured from the master window at opening), never the one the
// master window shows later.

#include "accounts/core/AccountKey.h"
#include "accounts/core/SideViews.h"

#include <QString>
#include <optional>

class Database;

// Replaces the customer's status row (delete plus insert, one transaction);
// every value goes through NonBlankText, so an empty box stores a single blank.
// Throws on a database error, the old row then staying as it was.
// Given the status as the log read it: a box the clerk left as read whose
// stored text another clerk changed since keeps the stored text.
void saveContactStatus(Database &db, const AccountKey &customer, const QString &status, const QString &comments,
                       const std::optional<ContactStatus> &read = std::nullopt);
