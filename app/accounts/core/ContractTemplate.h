#pragma once
// "Use This Invoice For Contract Billing": the customer's contract billing
// template replaced by a copy of one of its posted invoices, in one
// transaction.
//
// The invoice is the posted invoice (DocType "IN") numbered invoiceNumber of
// the customer (its company, branch and code). When there is none, or it has no
// lines, nothing changes and the "Invoice Not Found" refusal comes back: the
// old template stays. Otherwise every template entry of the customer at its
// branch (ContractBillingDetails and its ContractBillingItems lines) goes and
// the invoice's header and lines are copied in, column by column, with new row
// IDs and no billing date yet.

#include "accounts/core/AccountKey.h"

#include "errors/message_sink.h"

#include <QString>
#include <optional>

class Database;

struct ContractTemplateOutcome {
    int lines = 0;                     // lines copied
    std::optional<MsgRequest> refusal; // "Invoice Not Found"
};

// Database errors raise after the rollback (the window shows "Couldnt Update Contract Billing").
ContractTemplateOutcome useInvoiceAsContractTemplate(Database &db, const AccountKey &customer,
                                                     const QString &invoiceNumber);
