#pragma once
// Returning a job card's stock-linked lines to stock: the lines the clerk
// chose, read as stored (never as the grid displays them), become the user's
// receipts batch under the goods received reference at the card's branch.
// The user's earlier batch of that reference and branch is replaced: its
// delete and the new rows are one transaction. Posting the batch in the
// receipts window puts the goods back and deletes (or, for a part return,
// lowers) each returned line.

#ifndef Q_MOC_RUN
#include "stock/core/ReceiptsBatches.h"
#endif

#include <QString>
#include <vector>

class Database;

struct JobReturnLine {
    long long id = 0;
    bool stockLinked = false;
    QString description; // the stock code of a stock-linked line
    QString comments;
    double quantity = 0;
    double cost = 0;
    double sellPrice = 0;
};

// The card's lines of these IDs, in the order given (IDs of no line of the
// company are left out).
std::vector<JobReturnLine> readJobReturnLines(Database &db, const QString &company, const std::vector<long long> &ids);

// Replaces the user's batch of the key with the stock-linked lines (the others
// are left out); returns the rows written.
int writeJobReturnBatch(Database &db, const ReceiptsBatchKey &key, const std::vector<JobReturnLine> &lines);
