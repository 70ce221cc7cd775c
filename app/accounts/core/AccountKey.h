#pragma once
// The account an enquiry, an editor or a command works on, taken when it opens
// (or, where a window follows the master file, each time it re-reads it): the
// company, the branch, the code and the master row's ID. Nothing reads another
// window's controls to learn the account.
//
// The three kinds of account differ only in their tables and names, kept here
// as data.

#include <QString>
#include <cstdint>

enum class AccountKind { Customer, Supplier, Ledger };

struct AccountKey {
    QString company;
    QString branch;
    QString code;
    std::int64_t id = 0; // the master row's ID (0 when not known, e.g. ledger accounts opened by code)

    bool isEmpty() const { return code.isEmpty() && id == 0; }
    bool operator==(const AccountKey &) const = default;
};

// What differs between the kinds.
struct AccountTables {
    QString master;       // "Debtors", "Creditors", "GeneralLedger"
    QString transactions; // "DrsTrans", "CrsTrans", "LedTrans"
    QString workTable;    // "[DrsTrans Tmp]", "[CrsTrans Tmp]" ("" for ledger accounts)
    QString workIdField;  // "DrsTransID", "CrsTransID"
    QString batch;        // the matching batch: "CustAdjust", "SuppAdjust"
    QString module;       // the posting-period module: "Debtors", "Creditors", "GeneralLedger"
};
const AccountTables &accountTables(AccountKind kind);
