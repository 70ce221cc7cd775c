#pragma once
// A job card onto a customer invoice. The job-card window hands its card over
// as values (JobCardValues); the window of the invoice asks the questions this
// plan names, in order, and then builds the document.
//
//  1. Sales account: the cost centre's SalesAccountCode; a blank cost centre
//     asks "Use Default Sales Account", a cost centre without a code asks
//     "Use Default Sales Account Code"; Yes takes [Company Setup]
//     DefaultSalesAccount, No stops.
//  2. Layout: UserChoosesInvoiceFormat asks "Summarise Or Detailed" (Yes one
//     summary line); else JobCostingInvoiceItemised gives one line per item.
//  3. Customer: the card's customer of the card's branch ("Customer Does Not
//     Exist" when missing); a member of a group of companies is invoiced
//     through the group customer of the same branch, and a missing group asks
//     "Invoice Selected Customer" (No stops).
//  4. The invoiced customer fills the header first (its VAT rate is the lines'
//     rate), then the lines are written: non-stock lines on the sales account,
//     marker "True". An itemised card without items is refused.
// Nothing marks the card invoiced.

#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/DocumentModel.h"

#include <optional>
#include <vector>

class Database;

struct JobCardItemValues {
    QString branchCode;
    QString description; // goes to the line's code column
    QString comments;    // goes to the line's description
    Currency sellPrice;
    double quantity = 0;
    bool used = false;
};

struct JobCardValues {
    QString jobCardNumber;
    QString branchCode;
    QString customerCode;
    QString costCentre;
    QString customerOrderNo;
    QString internalOrderNo;
    QString salesRep;
    QString technician;
    QString description; // the job description
    QString notes;       // the job notes
    Currency sell;       // the card's sell value
    std::vector<JobCardItemValues> items;
    // The branch of the summary line; empty: the first item's, else the card's.
    QString summaryBranch;
};

// What is invoiced, a job card or a quotation: how the questions name it (a
// quotation is "Quote" in the cost-centre question and "Quotation" in the
// rest), the invoice's description prefix and delivery-note caption, and
// whether an itemised source without items is refused (a job card) or gives
// an invoice without lines (a quotation whose items are all hidden).
struct InvoiceSource {
    QString costCentre = QStringLiteral("Job Card");
    QString other = QStringLiteral("Job Card");
    QString descriptionPrefix = QStringLiteral("Job Card : ");
    QString deliveryNoteCaption = QStringLiteral("Job Card Number");
    bool refuseEmpty = true;
};

// What the window asks before the invoice is built, and what it already knows.
struct JobCardInvoicePlan {
    // Step 1: the question for the default account (no value: none needed).
    std::optional<MsgRequest> salesAccountQuestion;
    QString salesAccount;        // the cost centre's account (when no question)
    QString defaultSalesAccount; // [Company Setup] DefaultSalesAccount (Yes to the question)
    // Step 2: the layout question (no value: `summarise` decided by the settings).
    std::optional<MsgRequest> layoutQuestion;
    bool summarise = false;
    // Step 3: the customer not found, or the customer to invoice; with the
    // group question, `customer` is the card's own customer (invoiced on Yes).
    std::optional<MsgRequest> refusal;
    std::optional<DocumentAccount> customer;
    std::optional<MsgRequest> groupQuestion;
    // Settings used when the header and lines are built.
    bool repNotSpecific = false;
    bool useJobNotes = false;
    InvoiceSource source;
};

JobCardInvoicePlan planJobCardInvoice(Database &db, const QString &companyCode, const JobCardValues &card,
                                      const InvoiceSource &source = {});

// The answers: the account the lines are sold to and the layout.
struct JobCardDecisions {
    QString salesAccount;
    bool summarise = false;
};

// The header and lines of the invoice: the invoiced customer's details first,
// then the lines at its VAT rate; the refusal when an itemised card has no items.
struct JobCardInvoice {
    std::optional<MsgRequest> refusal;
    DocumentHeader header;
    std::vector<DocumentLine> lines;
};
JobCardInvoice buildJobCardInvoice(const JobCardValues &card, const DocumentAccount &customer,
                                   const JobCardDecisions &decisions, const JobCardInvoicePlan &plan,
                                   const DocumentHeader &base);

// Fills a header from an account (what the header shows when the account is
// chosen); the rep is kept when keepRep (InvoiceRepNotSpecific) is set.
void fillHeaderFromAccount(DocumentHeader &header, const DocumentAccount &account, bool keepRep);
