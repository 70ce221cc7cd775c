#pragma once
// The capture of a document line's serial numbers in the list window's
// instance "SerialNumbersList" (Caption "Serial Numbers - " and the stock
// code), and the choice of the line's units from those in stock.
//
// CaptureReceiptSerialNumbers sets the window up on the line's capture rows,
// after topping them up to the line's quantity (the mismatch warning when the
// line already has more rows; a blank stock code is refused and opens
// nothing), and shows it with its grid focused. The clerk types the serial
// numbers and warranty months; each committed cell is saved at once, so a
// posting started from the document finds what was typed. A pick in the list
// (a double click on a row, or Enter; cells are edited by typing or F2)
// opens the selection of the line's units in stock (SelectIssueSerialNumbers),
// whose "Done" writes the choice into the rows.

#include <QString>
#include <memory>

class Database;
class SalesAgents;
class SelectionLists;
struct CaptureKey;

// The capture list of a line with `quantity` units; null when refused.
SalesAgents *CaptureReceiptSerialNumbers(const std::shared_ptr<Database> &db, const CaptureKey &key,
                                         double quantity);
// The selection window "Select Units" (Tag "Issues") over the units of the
// line's item in stock at its branch, those the line holds on the right; null
// (after its warning) when the line has no capture rows or the units cannot
// be read.
SelectionLists *SelectIssueSerialNumbers(const std::shared_ptr<Database> &db, const CaptureKey &key);

// The capture list's edit not yet saved, saved; the list read again when it
// shows this line.
void saveCaptureListEdits();
void reloadCaptureList(const CaptureKey &key);
// Closes the capture list and the selection window when they show a line of
// this document, or with a line reference that line (its rows are gone:
// posted, the document closed or the line deleted). Edits not yet saved are
// dropped.
void closeCaptureWindows(const QString &docKey, const QString &lineReference = {});

// The pick of a capture list row: the selection of the line's units; and the
// register window with its rows and the unit list's commands
// (installSerialRegister, SerialNumbers.h).
void installSerialSteps();
