#include "picklists/core/list_rows.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/locale.h"

namespace {

// The latest opening-balance date of a transaction table of the company.
std::optional<vb::Date> latestOpeningBalanceDate(Database &db, ListKind kind, const QString &company)
{
    QString sql;
    switch (kind) {
    case ListKind::DebtorsTakeOnBalances:
        sql = QStringLiteral("SELECT max([Date]) FROM DrsTrans WHERE CompanyCode = ? AND Type = 'OB'");
        break;
    case ListKind::CreditorsTakeOnBalances:
        sql = QStringLiteral("SELECT max([Date]) FROM CrsTrans WHERE CompanyCode = ? AND Type = 'OB'");
        break;
    default:
        sql = QStringLiteral("SELECT max([Date]) FROM LedTrans WHERE CompanyCode = ? AND Type = 'OB'");
        break;
    }
    const Variant v = db.scalar(sql, {Variant(company)});
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    vb::Date d;
    if (v.isDate()) return v.toDate();
    if (vb::Date::fromIso(v.toText(), d)) return d;
    return std::nullopt;
}

} // namespace

bool listCellKept(Database &db, ListKind kind, const QString &field, const Variant &stored)
{
    if (kind != ListKind::AccountTypes || field.compare(QLatin1String("AccountType"), Qt::CaseInsensitive) != 0)
        return false;
    if (stored.isNull() || stored.toText().isEmpty()) return false;
    return !db.scalar(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM GeneralLedger WHERE [Type] = ?1) OR "
                                     "EXISTS (SELECT 1 FROM [Account Parents] WHERE Category = ?1)"),
                      {stored})
                    .isNull();
}

QString alternativeAddressMasterFile(const QString &callerKey)
{
    if (callerKey == QLatin1String("DebtorsMaster") || callerKey == QLatin1String("Invoice") ||
        callerKey == QLatin1String("CustCreditNote"))
        return QStringLiteral("Debtor");
    if (callerKey == QLatin1String("CreditorsMaster")) return QStringLiteral("Creditor");
    return QString();
}

TypedTakeOnDate readTakeOnDate(const QString &boxText)
{
    TypedTakeOnDate out;
    const QString text = boxText.trimmed();
    out.blank = text.isEmpty();
    vb::Date date;
    if (!out.blank && Locale::parseShortDate(text, date)) out.date = date;
    return out;
}

FieldValues newRowDefaults(Database &db, ListKind kind, const QString &tag, const ListContext &context,
                           const QString &companyCode, const vb::Date &today)
{
    const Variant company(NormaliseCompanyCode(companyCode));
    switch (kind) {
    case ListKind::AlternativeAddresses: {
        FieldValues v{{QStringLiteral("CompanyCode"), company}};
        const QString master = alternativeAddressMasterFile(tag);
        if (master.isEmpty()) return v;
        v.push_back({QStringLiteral("BranchCode"), Variant(NormaliseBranchCode(context.branchCode))});
        v.push_back({QStringLiteral("Code"), Variant(context.code)});
        v.push_back({QStringLiteral("MasterFile"), Variant(master)});
        return v;
    }
    case ListKind::SalesAgents:
        return {{QStringLiteral("CompanyCode"), company}, {QStringLiteral("BranchCode"), Variant(MainBranchCode)}};
    case ListKind::CommissionStructure:
        return {{QStringLiteral("CompanyCode"), company},
                {QStringLiteral("BranchCode"), Variant(NormaliseBranchCode(context.agentBranch))},
                {QStringLiteral("SalesAgent"), Variant(context.agentName)}};
    case ListKind::StockEquivalents:
        return {{QStringLiteral("StockCode"), Variant(context.stockCode)}};
    case ListKind::FinancialCalendar:
        return {{QStringLiteral("CompanyCode"), company}};
    case ListKind::JobItemsTemplate:
    case ListKind::AddSelectedItemsToJob:
        return {{QStringLiteral("BranchCode"), Variant(MainBranchCode)},
                {QStringLiteral("CompanyCode"), company},
                {QStringLiteral("JobCardNo"), Variant(QStringLiteral("Template"))}};
    case ListKind::DebtorsTakeOnBalances:
    case ListKind::CreditorsTakeOnBalances:
    case ListKind::LedgerTakeOnBalances: {
        // Text that is no date is refused by the menu when its box is left; one
        // that reaches a row all the same dates it today, as the list always has.
        vb::Date date = today;
        const TypedTakeOnDate typed = readTakeOnDate(context.takeOnDate ? context.takeOnDate() : QString());
        if (typed.date) {
            date = *typed.date;
        } else if (typed.blank) {
            if (const auto latest = latestOpeningBalanceDate(db, kind, company.toText())) date = *latest;
        }
        return {{QStringLiteral("CompanyCode"), company},
                {QStringLiteral("Date"), Variant(date)},
                {QStringLiteral("Transaction"), Variant(QStringLiteral("Opening Balance"))},
                {QStringLiteral("Type"), Variant(QStringLiteral("OB"))}};
    }
    default:
        return {};
    }
}
