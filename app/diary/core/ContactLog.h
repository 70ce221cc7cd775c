#pragma once
// The customer contact log's writes. The customer is the one the log was
// opened for (captured from the master window at opening), never the one the
// master window shows later.

#include "accounts/core/AccountKey.h"

#include <QString>

class Database;

// Replaces the customer's status row (delete plus insert, one transaction);
// every value goes through NonBlankText, so an empty box stores a single blank.
// Throws on a database error, the old row then staying as it was.
void saveContactStatus(Database &db, const AccountKey &customer, const QString &status, const QString &comments);

