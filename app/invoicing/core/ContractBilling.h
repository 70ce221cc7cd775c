#pragma once
// Contract billing schedules: named sets of template customer invoices kept in
// ContractBillingDetails (one header per entry) and ContractBillingItems (its
// lines). An entry is keyed by company, branch, customer and the schedule name
// (trimmed); its lines are stored under the entry's branch.
//
//  - saveContractEntry: the customer invoice as an entry of a schedule; the
//    old header and lines of the entry go and the new ones are written in one
//    transaction (the entry is replaced whole or not at all). Blank lines are
//    left out; a line of another stock branch than the entry's is refused.
//  - loadContractEntry: an entry as a customer invoice model: the stored header
//    (name and addresses as stored), its lines with net round((price - disc
//    amount per unit) x quantity) and the totals recomputed.
//  - runContractBilling: every entry of a schedule built into a model (no
//    window), checked as Accept checks a document and posted through the
//    customer invoice poster, which sets the entry's LastBilledDate in its own
//    transaction; an entry whose LastBilledDate is its Date is skipped, so a
//    schedule is never billed twice for one date, by a rerun or by two runs at once.
//  - the workbench: schedule names, the crosstab of a schedule (customer,
//    branch, name, the amount of each stock code), and the billing date and
//    notes of every entry of a schedule.

#include "invoicing/core/DocumentModel.h"

#include <QStringList>
#include <functional>
#include <map>
#include <variant>
#include <vector>

class Database;

struct ContractEntryKey {
    QString companyCode;
    QString branchCode;
    QString customerCode;
    QString schedule;
};

// Saves the document (a customer invoice) as the entry (company, its account
// branch, its account, schedule). Refusals (nothing written): a blank schedule
// name, a line of another stock branch. Database errors raise.
std::optional<MsgRequest> saveContractEntry(Database &db, const DocumentModel &model, const QString &schedule);

// The entry as a customer invoice; `base` gives the model's kind-independent
// values (company, user, document key). Refusals: no header, no lines.
std::variant<DocumentModel, MsgRequest> loadContractEntry(Database &db, const ContractEntryKey &key,
                                                          const DocumentModel &base);

struct ScheduleEntry {
    ContractEntryKey key;
    vb::Date date;
    bool hasDate = false;
    vb::Date lastBilled;
    bool billed() const { return hasDate && !lastBilled.isZero() && lastBilled == date; }
};

// The entries of a schedule (name trimmed), by customer and branch.
std::vector<ScheduleEntry> scheduleEntries(Database &db, const QString &companyCode, const QString &schedule);
// The schedule names of the company that have at least one line, in order.
QStringList scheduleNames(Database &db, const QString &companyCode);

// Sets the billing date of every header and line of the schedule, or the notes
// (Description) of every header, in one transaction; returns the headers changed.
int setScheduleDate(Database &db, const QString &companyCode, const QString &schedule, const vb::Date &date);
int setScheduleNotes(Database &db, const QString &companyCode, const QString &schedule, const QString &notes);

// The schedule as a crosstab: one row per entry (customer and branch), one
// column per stock code of the schedule, the amount round((price - disc amount)
// x quantity) summed over the entry's lines of that code.
struct ScheduleCrosstab {
    QStringList codes;
    struct Row {
        QString customer;
        QString branch;
        QString name;
        std::map<QString, Currency> amounts; // by code as listed in `codes`
    };
    std::vector<Row> rows;
};
ScheduleCrosstab scheduleCrosstab(Database &db, const QString &companyCode, const QString &schedule);

// What the window does during a run (between postings; no transaction is open).
struct BillingRunHooks {
    // Asks the poster's questions; false stops this entry quietly.
    std::function<bool(const std::vector<PostQuestion> &questions, PostAnswers &answers)> ask;
    // An entry was not billed (its load, a check or the posting refused): hands
    // a posting's run-time error to HandleError, shows the boxes and returns
    // true to abort the run.
    std::function<bool(const ContractEntryKey &entry, const std::vector<MsgRequest> &boxes,
                       const std::optional<PostError> &error)>
            failed;
};

struct BillingRunResult {
    int posted = 0;
    int skipped = 0; // already billed for their date
    int failed = 0;
    bool aborted = false;
    std::vector<PostOutcome> outcomes;
};

// Bills every entry of the schedule. `base` carries the user and document key
// of the models built.
BillingRunResult runContractBilling(Database &db, const DocumentModel &base, const QString &schedule,
                                    DocumentPoster &poster, const BillingRunHooks &hooks);
