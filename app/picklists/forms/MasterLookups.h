#pragma once
// The window side of the master-record look-ups (shell/core/master_lookups.h):
// the same look-ups for the current company, with their boxes and the windows
// they open.

#include <QString>
#include <functional>

class QComboBox;
class QTableView;
class Recordset;

// What the creation offer of FindMasterRecord hands to the new-record dialog:
// the company and branch (both shown, fixed), the code sought, the name of the
// code field, and the recordset the record belongs to.
struct NewRecordOffer {
    QString companyCode;
    QString branchCode;
    QString code;
    QString field;
    Recordset *target = nullptr;
};
// Opens the new-record dialog for an offer (supplied by the dialog's window).
std::function<void(const NewRecordOffer &)> &newRecordOfferHook();

// FindMasterRecord for the current company. Found: rs stands on the record
// (a style of the clothing list also shows its quantity matrix). Not found with
// offerToCreate: the new-record dialog opens prefilled (company, padded branch,
// code, field); without: nothing. branch is normalised in place.
bool FindMasterRecord(Recordset &rs, const QString &field, const QString &code, QString &branch, bool offerToCreate);

// ValidateLedgerCode for the current company: the account's cost-ledger code
// (" " when it has none), or "" after "Invalid General Ledger Code Specified!".
QString ValidateLedgerCode(const QString &branch, const QString &code);

// Lists the foreign currencies in the combo; with none the combo keeps its items.
void FillCurrencyCombo(QComboBox *combo);

// The serial-number register with its serial numbers, after right 44 (the
// window is supplied by the serial-numbers area; serialNumbersFormHook()).
// False when refused or the window is not there.
bool OpenSerialNumbersForm();
std::function<void(const QStringList &serialNumbers)> &serialNumbersFormHook();

// The clothing style form's quantity matrix: fills a grid with the matrix of
// a style at a branch of the current company (columns 1 and up 500 twips wide).
void fillStockQtyMatrix(QTableView *grid, const QString &style, const QString &branch);
// The style form's matrix: the grid "ColSiz" of the open "ClothStockMasterFile"
// for the style in its "CodeSelect" box and its "BranchCode" box ("000" when
// it has none); nothing when the form is not open.
void ShowStockQtyMatrix();
