#include "printing/reports/DocumentPrintSteps.h"

#include "printing/reports/InvoicePrint.h"
#include "printing/reports/SerialNumbersAtLocation.h"

#include "accounts/forms/CustAccTrans.h"
#include "accounts/forms/JobCostingEnquiry.h"
#include "invoicing/forms/Invoice.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

void installDocumentPrinting()
{
    // The print tells the user itself when it cannot print (printer warning, HandleError).
    setInvoicePrinter([](const QString &company, const QString &branch, const QString &number, const QString &copyKind,
                         bool preview, const QString &kindWord, double printCopies) {
        PrintInvoiceDocument(PrimaryDBPtr(), DocumentRef{company, branch, kindWord, number}, copyKind, preview,
                             printCopies);
        return QString();
    });
    accountEnquiryHooks().reprintDocument = [](const QString &company, const QString &branch, const QString &number,
                                               const QString &kindWord, const QString &customer) {
        PrintAccountDocumentCopy(PrimaryDBPtr(), company, branch, number, kindWord, customer);
    };
    accountEnquiryHooks().reprintIssueDocument = [](const QString &company, const QString &branch,
                                                    const QString &number, const QString &kindWord,
                                                    const QString &customer) {
        ReprintInvoiceExternal(PrimaryDBPtr(), company, branch, number, QStringLiteral("Copy"), true, kindWord,
                               customer);
    };
    serialNumbersAtLocationPrinter() = [](const QString &location, const QString &unitType) {
        PrintSerialNumbersAtLocation(PrimaryDBPtr(), programState().CurrentCompanyCode,
                                     currentCompanySettings().CompanyName(), location, unitType);
    };
}
