#pragma once
// The openers of the four master files: OpenCustomerMasterFile (right 1),
// OpenSupplierMasterFile (10), OpenLedgerMasterFile (18), OpenStockMasterFile
// (26; the style master file in clothing mode). Each checks its right with the
// warning ("Access Denied"), opens the form through the hooks its area
// registers (the form takes its records with edit locks), and shows the
// kind's pick list beside it in the normal state. A failure while opening asks
// "Data Access Contention" (the failure, " Retry ?"): Yes tries again, No closes
// the half-opened form and gives false. False too when the right is refused or
// the form's area has not registered it yet (nothing is shown then).
//
// The master-file forms register (masterFileFormHooks):
//  - open: load the form, give it its records, show it; the form (or nullptr
//    when the form refused to open and said why);
//  - positionOn: move the open form to the record of a branch and code,
//    offering the new-record dialog when it is missing;
//  - repoint: re-read the form's records after the context menu changed the
//    table (only while the form is open; never opens one);
//  - close: unload the form (after a declined retry).

#ifndef Q_MOC_RUN
#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSearch.h"
#endif

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct MasterFileFormHooks {
    std::function<QWidget *()> open;
    std::function<bool(const QString &branch, const QString &code)> positionOn;
    // The stock master file only: the first item of the branch with this
    // description, by code; none: the stock dialog with the description.
    std::function<bool(const QString &branch, const QString &name)> positionOnName;
    std::function<void()> repoint;
    std::function<void()> close;
    // A record was just made and is shown: what the master file offers for it
    // (the ledger's: the type of a new account).
    std::function<void()> created;
};
MasterFileFormHooks &masterFileFormHooks(MasterKind kind);

// The right that opens the kind's master file (1, 10, 18, 26), and the pick list beside it.
int masterFileRight(MasterKind kind);
PickListKind masterFilePickList(MasterKind kind);

// Tests the kind's right, opens its form (retrying on "Data Access
// Contention" when the clerk says Yes) and shows its pick list beside it; the
// master file stays the active window (keepMasterFileActive).
bool OpenMasterFile(MasterKind kind);
bool OpenCustomerMasterFile();
bool OpenSupplierMasterFile();
bool OpenLedgerMasterFile();
bool OpenStockMasterFile();

// After its pick list was shown (in front), the master file form is made the
// active window again with the focus in its code box "CodeSelect", so what the
// clerk types goes there and never into the list's search box.
void keepMasterFileActive(QWidget *form, QWidget *pickList);

// The form of the kind re-reads its records when it is open.
void repointMasterFile(MasterKind kind);

// The master files whose form is not registered yet, with the folder that supplies it.
QStringList pendingMasterFiles();
