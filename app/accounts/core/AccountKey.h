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

// The ON condition joining the customer or supplier master (alias m) to a
// movement or order row of one item (alias t, its account code in
// t.<codeColumn>). Such a row carries the item's branch, which a document may
// take from another branch than the account's, so the row's account is the one
// of that code in the row's company whose ledger holds the row's reference
// (t.Reference; withReference false for orders, which have none), that of the
// row's own branch first; else the account of the row's branch; else the first
// branch having the code. One account per row: none is lost, none doubled.
QString counterpartMasterOn(AccountKind kind, const QString &codeColumn, bool withReference);
