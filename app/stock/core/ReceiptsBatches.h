#pragma once
// Prepared movement batches: ReceiptsBatch rows that a stock movement window
// loads as its lines. A batch is known by its company, reference, branch and
// user; a clerk's return from a job card replaces only that clerk's batch,
// while an order issued to a job card replaces the batch of its reference and
// branch of every user (one set of the order's lines is pending at a time).

#include "stock/core/StockMovement.h"

#include <QString>
#include <vector>

class Database;

struct ReceiptsBatchKey {
    QString company;
    QString reference;
    QString branch;
    QString user;
};

// The batch's rows as movement lines in stock code order, rows of one code
// in the order they were written (the line id is the row's ID).
std::vector<MovementLine> readReceiptsBatch(Database &db, const ReceiptsBatchKey &key);
// Deletes the batch's rows (inside the caller's transaction, when one is open).
void deleteReceiptsBatch(Database &db, const ReceiptsBatchKey &key);
// Deletes the rows of the key's company, reference and branch, of every user.
void deleteReceiptsBatchOfEveryUser(Database &db, const ReceiptsBatchKey &key);
