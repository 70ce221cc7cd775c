#pragma once
// Deleting and renaming master records (customers, suppliers, ledger accounts,
// stock items) of the current company: values in, a result or a refusal out;
// nothing here shows a box.
//
//  - deleteMasterRecord: in one BEGIN IMMEDIATE transaction, the row by ID and
//    company (gone: the no-record message), its transactions at its company,
//    branch and code (any: "Transaction Records Exist"), a row another live
//    session is editing (error 3260 raised for HandleError's retry question),
//    then the delete of that one row. Only the master row goes.
//  - renameMasterRecord: the answer trimmed; an empty answer changes nothing
//    and refuses nothing (Cancel and a blank answer never blank a name); the
//    name of the row of that ID in the company is written; a name the field
//    cannot hold (3163) or another engine failure gives "Unable To Update Name"
//    with the failure's description; a row that is gone changes nothing.

#include "picklists/core/PickSearch.h"

#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <optional>

class Database;

// The kinds are the pick lists' MasterKind: Debtors, Creditors, GeneralLedger, Stock.

// "Debtors", "Creditors", "GeneralLedger", "StockMast".
QString masterTable(MasterKind kind);
// "LedgName", or "StockName" for stock items.
QString masterNameField(MasterKind kind);

struct MasterChange {
    bool changed = false;
    std::optional<MsgRequest> refusal; // the message to show when nothing changed for a reason
};

MasterChange deleteMasterRecord(Database &db, const QString &companyCode, MasterKind kind, std::int64_t id,
                                std::int64_t ownSessionId = 0);
MasterChange renameMasterRecord(Database &db, const QString &companyCode, MasterKind kind, std::int64_t id,
                                const QString &newName);

// True when a live program session other than ownSessionId holds the edit mark
// (RecordLocks) of the row of `table` with that row id: RowLocks::otherHolder,
// the database layer's one liveness test; a dead holder's marks are removed.
bool editedByAnotherSession(Database &db, const QString &table, std::int64_t rowId, std::int64_t ownSessionId);
