#pragma once
// The prints of a job card and of its suppliers' orders:
//
//  - PrintJobCard: the card's layouts in order (jobCardLayouts): "Job Card",
//    then for a card with a unit "Job Card Serial Numbers"; a layout whose
//    printer choice is cancelled, or that cannot be connected, ends the print
//    (no later layout is offered);
//  - PrintJobCardCosting: "Job Card Progress Payments And Work In Progress
//    Costing" of the card as stored;
//  - PrintJobSupplierOrdersList: "Job Supplier Orders List Preview", the lines
//    of the card's orders with their suppliers, staged first in the session's
//    work table rpt.JobSupplierOrdersList.
//
// Each selects the company's card by its number as text. Output goes to a
// preview window after the printer choice, or, with a PDF folder, to the file
// <folder>/<layout>.pdf without a printer choice. Run-time errors go to
// HandleError with the print's location ("Print Job Card", "Print Job Card
// Progress Payments And Work In Progress Costing", "Print Job Supplier Orders
// List"): 1 retries the failed step, any other code leaves. True when every
// layout was output.

#include <QString>
#include <memory>

class Database;

bool PrintJobCard(const std::shared_ptr<Database> &db, const QString &company, const QString &number,
                  const QString &serial, const QString &pdfFolder = QString());
bool PrintJobCardCosting(const std::shared_ptr<Database> &db, const QString &company, const QString &number,
                         const QString &pdfFolder = QString());
bool PrintJobSupplierOrdersList(const std::shared_ptr<Database> &db, const QString &company, const QString &jobCard,
                                const QString &pdfFolder = QString());
