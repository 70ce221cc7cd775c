#pragma once
// The serial numbers captured for the lines of an open document, one
// SerialNumberCapture row per unit, before the document is posted.
//
// A line's rows are keyed by the company, the document's key (DocKey: one
// open movement window or document form), the line's capture reference
// (Reference: "L" and the line id, serialCaptureReference of StockMovement.h
// for a movement line, lineWorkReference for a document line), the line's branch
// and its stock code. Two documents, or two lines of one document, never share
// rows. The posting applies the rows of each line and deletes them; closing
// the document without posting, or deleting a line, deletes the rows it held.
//
// Nothing here shows anything: the windows (serials/forms) ask and show.

#include "errors/message_sink.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Recordset;

// The capture rows of one document line.
struct CaptureKey {
    QString company;
    QString docKey;
    QString reference; // the line's capture reference ("L" and the line id)
    QString branch;    // the line's branch, normalised
    QString stockCode; // trimmed when the rows are read or written
};

struct CapturedUnit {
    std::int64_t captureId = 0;
    QString serial;         // trimmed; empty for a blank capture row
    int warrantyMonths = 0; // whole months, as the register keeps them
};

// The capture rows of a line in capture order (blank serials included).
std::vector<CapturedUnit> capturedUnits(Database &db, const QString &company, const QString &docKey,
                                        const QString &lineReference, const QString &branch, const QString &stockCode);
std::vector<CapturedUnit> capturedUnits(Database &db, const CaptureKey &key);
// Deletes the capture rows of a line, or with an empty line reference every
// capture row of the document.
void deleteCapturedUnits(Database &db, const QString &company, const QString &docKey,
                         const QString &lineReference = {});
// Deletes the capture rows of a line that capturedUnits reads: those of its
// branch and stock code only.
void deleteCapturedUnits(Database &db, const CaptureKey &key);
// Gives the capture rows of a line another document key and line reference
// (a line captured before it had its own key, moved to it once stored). Rows
// already under the new key are stale leftovers of a line that held it before
// and are deleted first.
void moveCapturedUnits(Database &db, const QString &company, const QString &fromDocKey, const QString &fromReference,
                       const QString &toDocKey, const QString &toReference);
// The capture of a line's quantity: a blank row added for each whole unit by
// which the quantity exceeds the rows the line has (2.5 over none adds 2),
// or, when the line already has more rows than units, the mismatch warning
// (rows are never removed: the clerk corrects them). A blank stock code is
// refused and adds nothing.
struct CaptureTopUp {
    int rowsBefore = 0;
    int added = 0;
    std::optional<MsgRequest> refusal; // "No Stock Code Specified"
    std::optional<MsgRequest> warning; // "Serial Numbers And Receipts Mismatch"
};
CaptureTopUp topUpCaptureRows(Database &db, const CaptureKey &key, double quantity);

// The line's capture rows as the capture window edits them (an updatable
// recordset of every field, in capture order).
std::unique_ptr<Recordset> openCaptureRows(Database &db, const CaptureKey &key);

// The units of the line's item in stock at its branch, for the selection
// window: those whose serial number a capture row holds are chosen, the
// others not; each list in serial-number order. None when the line has no
// capture rows (nothing can be chosen).
struct SelectableUnit {
    QString serial;
    QString entry; // as the lists show it: Location, " [", SerialNo and "]"
};
struct UnitSelection {
    std::vector<SelectableUnit> unselected;
    std::vector<SelectableUnit> selected;
};
std::optional<UnitSelection> unitsForSelection(Database &db, const CaptureKey &key);

// Writes the chosen serial numbers, in order, over the line's capture rows
// from the first row on, in one transaction; rows beyond the chosen numbers
// keep what they held, except a unit the lists offered (in stock at the
// line's branch), which is cleared; numbers beyond the rows are not written.
struct SelectionWriteBack {
    int captureRows = 0;
    int written = 0;
    int chosen = 0;
    bool tooMany() const { return chosen > captureRows; }
};
SelectionWriteBack writeSelectedSerials(Database &db, const CaptureKey &key, const QStringList &serials);
