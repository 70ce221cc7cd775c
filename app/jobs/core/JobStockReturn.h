#pragma once
// Returning a job card's stock-linked lines to stock: the lines the clerk
// chose, read as stored (never as the grid displays them), become the user's
// receipts batch under the goods received reference, each line at the branch
// whose stock it was issued from (the card's branch for a line that names
// none): received into another branch, one branch would keep the loss and the
// other a quantity it never had. The user's earlier batch of that reference at
// each branch written is replaced: the deletes and the new rows are one
// transaction. Posting the batch in the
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
    QString branch; // the branch the line was issued from, as stored
};

// The card's lines of these IDs, in the order given (IDs of no line of the
// company are left out).
std::vector<JobReturnLine> readJobReturnLines(Database &db, const QString &company, const std::vector<long long> &ids);

// The branch a line goes back to: the one it was issued from, else the card's
// (the key's).
QString jobReturnBranch(const JobReturnLine &line, const QString &cardBranch);

// Replaces the user's batch of the key (and of the key's reference at each
// other branch a line goes back to) with the stock-linked lines (the others
// are left out); returns the rows written.
int writeJobReturnBatch(Database &db, const ReceiptsBatchKey &key, const std::vector<JobReturnLine> &lines);

// The branch the receipts window opens at to show the batch: the card's when a
// stock-linked line goes back there (or none is stock-linked), else the
// branch the first stock-linked line goes back to.
QString jobReturnWindowBranch(const std::vector<JobReturnLine> &lines, const QString &cardBranch);
