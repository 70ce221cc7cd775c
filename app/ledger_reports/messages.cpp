#include "ledger_reports/messages.h"

#include "base/product.h"

namespace LedgerReportMessages {

namespace {

MsgRequest confirmation(const QString &title, const QString &advice, const QString &abort, const QString &question)
{
    return {title, advice + QStringLiteral("\n\n") + abort + QStringLiteral("\n\n") + question, MsgIcon::Exclamation,
            MsgButtons::YesNo};
}

} // namespace

MsgRequest confirmAgeAnalysis(bool suppliers)
{
    return confirmation(QStringLiteral("Confirm Age Analysis Run"),
                        suppliers ? QStringLiteral("It is advisable to run the Recalculate Creditors procedure before "
                                                   "running an Age Analysis.")
                                  : QStringLiteral("It is advisable to run the Recalculate Debtors procedure before "
                                                   "running an Age Analysis."),
                        QStringLiteral("If you want to abort the Age Analysis run then select No, if you want to "
                                       "continue with the Age Analysis run select Yes"),
                        QStringLiteral("Do you wish to continue with the Age Analysis run?"));
}

MsgRequest confirmStatements()
{
    return confirmation(QStringLiteral("Confirm Statement Run"),
                        QStringLiteral("It is advisable to run the Recalculate Debtors procedure before running "
                                       "statements."),
                        QStringLiteral("If you want to abort the statements run then select No, if you want to "
                                       "continue with the statement run select Yes"),
                        QStringLiteral("Do you wish to continue with the Statement run?"));
}

MsgRequest confirmRemittance()
{
    return confirmation(QStringLiteral("Confirm Remittance Advice Run"),
                        QStringLiteral("It is advisable to run the Recalculate Creditors procedure before running "
                                       "remittance advices."),
                        QStringLiteral("If you want to abort the remittance advice run then select No, if you want "
                                       "to continue with the remittance advice run select Yes"),
                        QStringLiteral("Do you wish to continue with the Remittance Advice run?"));
}

MsgRequest invalidPeriod()
{
    return {QStringLiteral("Invalid Period Specified"), QStringLiteral("You must specify a valid period to print for!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest exchangeRateNotSet(const QString &currencyCode)
{
    return {QStringLiteral("Exchange Rate Not Set"),
            QStringLiteral("Exchange Rate for ") + currencyCode +
                    QStringLiteral(" is not set!\n\nPlease set the appropriate exchange rate before continuing."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest noAccountCode(bool suppliers)
{
    return suppliers ? MsgRequest{QStringLiteral("No Supplier Code Specified"),
                                  QStringLiteral("No Supplier Code specified to report on!"), MsgIcon::Exclamation,
                                  MsgButtons::OK}
                     : MsgRequest{QStringLiteral("No Customer Code Specified"),
                                  QStringLiteral("No Customer Code specified to report on!"), MsgIcon::Exclamation,
                                  MsgButtons::OK};
}

MsgRequest noJournalChosen()
{
    return {QStringLiteral("No Journal Specified"), QStringLiteral("You must tick the journal to print!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest buyersStatement(const QString &statement)
{
    return {product::Title.toString(), statement, MsgIcon::None, MsgButtons::OK};
}

} // namespace LedgerReportMessages
