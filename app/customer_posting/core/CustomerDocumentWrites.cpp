#include "customer_posting/core/CustomerDocumentWrites.h"

#include "accounts/core/OpenItemWrite.h"
#include "customer_posting/keys.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/DocumentCounters.h"
#include "shell/core/OpenDatabases.h"
#include "shell/messages.h"
#include "shell/core/PostingPeriods.h"

#include "base/tav_error.h"
#include "db/sql_names.h"
#include "errors/error_texts.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/tolerances.h"

#include <algorithm>
#include <array>
#include <vector>

CustomerDocumentPeriod customerDocumentPeriod(CompanySettings &main, vb::Date date, bool markSetupWhenEmpty)
{
    CustomerDocumentPeriod out;
    Database &db = main.database();
    CalendarService calendar(db.shared_from_this());
    calendar.setHistoryAttached(1, db.isAttached(History1Schema));
    calendar.setHistoryAttached(2, db.isAttached(History2Schema));
    const PeriodLookup lookup =
            ClassifyPostingPeriod(date, keys::customer_posting::ModuleDebtors.toString(), false, calendar, main);
    if (lookup.refused()) {
        if (markSetupWhenEmpty) markSetupModeWhenCalendarEmpty(lookup, main);
        out.refusal = lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly();
        return out;
    }
    // Two years back the previous-year columns do not reach: refuse as a date outside the years.
    if (auto beyond = refusalBeyondPostingColumns(lookup.period, date, main)) {
        out.refusal = *beyond;
        return out;
    }
    out.period = lookup.period;
    return out;
}

void openPostingFiles(Database &db, std::initializer_list<PostingFile> files, QString &step)
{
    for (const PostingFile &f : files) {
        step = QString::fromUtf8(f.step);
        // Reading no row fails as opening the table would. The read is run,
        // not only prepared: a statement kept from an earlier posting is
        // prepared again against the file as it is now only when it runs, so
        // a table gone since then is met here too.
        Statement &probe = db.cached(QString::fromUtf8(f.probe));
        probe.step();
        probe.reset();
    }
}

std::optional<DocumentCustomer> findDocumentCustomer(Database &db, const QString &company, const QString &branch,
                                                     const QString &code)
{
    DocumentCustomer c;
    {
        Statement &s = db.cached(QStringLiteral("SELECT Code, VATReg, ExchangeRate FROM Debtors "
                                                "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
        s.bindAll({company, branch, code});
        const bool found = s.step();
        if (found) {
            c.code = s.readText(0);
            c.vatReg = s.readText(1);
            c.currency = s.readText(2).trimmed();
        }
        s.reset();
        if (!found) return std::nullopt;
    }
    c.currencySymbol = HomeCurrencySymbol;
    if (!c.currency.isEmpty()) {
        Statement &s = db.cached(
                QStringLiteral("SELECT ExchangeRate, CurrencySymbol FROM ForeignExchange WHERE ForeignCurrency = ?"));
        s.bindAll({c.currency});
        const bool found = s.step();
        // A rate below zero would turn the document's amounts round in home
        // currency (an invoice crediting the customer): it counts as not set.
        c.rate = found ? std::max(s.readDouble(0), 0.0) : 0;
        c.currencySymbol = found ? s.readText(1) : QString();
        s.reset();
    }
    return c;
}

CustomerDocumentWriter::CustomerDocumentWriter(Database &db, const DocumentModel &model, CustomerDocumentTarget target,
                                               CustomerDocumentStyle style, QString &step)
        : m_db(db), m_model(model), m_target(std::move(target)), m_style(std::move(style)), m_step(step)
{}

void CustomerDocumentWriter::exec(const QString &sql, const Binds &binds)
{
    Statement &s = m_db.cached(sql);
    s.bindAll(binds);
    s.execute();
}

void CustomerDocumentWriter::execOne(const QString &sql, const Binds &binds)
{
    Statement &s = m_db.cached(sql);
    s.bindAll(binds);
    if (s.execute() != 1) throw TavError(3021, errorDescription(3021));
}

QString CustomerDocumentWriter::takeNumber(const QString &stepText)
{
    m_step = stepText;
    const bool cn = m_style.creditNote;
    const std::optional<std::int64_t> counter = raiseDocumentCounter(
            m_db, cn ? DocumentCounter::CreditNote : DocumentCounter::Invoice, m_target.company, m_target.docBranch);
    if (!counter) throw TavError(3021, errorDescription(3021));
    Statement &s = m_db.cached(
            cn ? QStringLiteral("SELECT CrnPrefix FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?")
               : QStringLiteral("SELECT InvPrefix FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?"));
    s.bindAll({m_target.company, m_target.docBranch});
    s.step();
    const QString prefix = NonBlankText(s.value(0)).trimmed();
    s.reset();
    return prefix + QString::number(*counter);
}

void CustomerDocumentWriter::header(const QString &number, const QString &stepText)
{
    m_step = stepText;
    const DocumentHeader &h = m_model.header;
    const CompanySettings &cs = *m_target.settings;
    const DocumentLedger &l = *m_target.ledger;
    const int sign = m_style.headerSign;
    auto setting = [&](const char *field) { return cs.value(QString::fromLatin1(field)); };
    const Variant terms = m_style.writeTerms ? Variant(NonBlankText(h.creditTerms)) : Variant::null();
    exec(QStringLiteral(
                 "INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, [Date], CustName, "
                 "PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, DelAdd1, DelAdd2, DelAdd3, DelAdd4, "
                 "Description, [User], Rep, InvType, Fax, Telephone, Carriage, DiscPerc, OverAllDiscAmt, VATAmt, "
                 "OverAllTotal, TotalExVAT, CustVatRate, IntOrderNo, CustOrdNo, CompanyName, CompanyNameLine2, "
                 "CompanyAddress1, CompanyAddress2, CompanyAddress3, CompanyPostCode, CompanyTelephone, "
                 "CompanyFacsimile, Advert1, Advert2, Advert3, CompanyRegNo, VATReg, DocType, InvoiceMessage, "
                 "WayBillNo, DispatchedVia, DeliveryNote, CurrencySymbol, Terms, CustVATReg) VALUES (?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {m_target.company,
          m_target.docBranch,
          h.accountCode,
          number,
          Variant(h.date),
          h.accountName,
          h.postAdd[0],
          h.postAdd[1],
          h.postAdd[2],
          h.postAdd[3],
          h.postCode,
          h.delAdd[0],
          h.delAdd[1],
          h.delAdd[2],
          h.delAdd[3],
          m_style.nonBlankDescription ? NonBlankText(h.description) : h.description,
          m_target.userName,
          NonBlankText(h.rep).trimmed(),
          setting("InvoiceType"),
          h.facsimile,
          h.telephone,
          Variant(l.carriage * sign),
          h.overallDiscPerc,
          Variant(l.overallDiscount * sign),
          Variant(l.vat * sign),
          Variant(l.total * sign),
          Variant(l.goods * sign),
          h.accountVatRate,
          h.internalOrderNo,
          h.customerOrderNo,
          setting("CompanyName"),
          setting("CompanyNameLine2"),
          setting("Address1"),
          setting("Address2"),
          setting("Address3"),
          setting("PostCode"),
          setting("Telephone"),
          setting("Facsimile"),
          setting("Advert1"),
          setting("Advert2"),
          setting("Advert3"),
          setting("CompanyRegNo"),
          setting("VATReg"),
          m_style.type,
          NonBlankText(h.message),
          NonBlankText(h.wayBillNo),
          NonBlankText(h.dispatchedVia),
          NonBlankText(h.deliveryNote),
          m_target.currencySymbol,
          terms,
          NonBlankText(m_target.customerVatReg)});
    m_headerId = m_db.lastInsertRowId();
}

void CustomerDocumentWriter::customer(const QString &number, const AllocationResult &allocation)
{
    const DocumentHeader &h = m_model.header;
    const DocumentLedger &l = *m_target.ledger;
    const Currency amount = l.controlHome();
    std::array<Currency, 5> buckets{};
    if (!m_style.creditNote) {
        buckets[0] = amount;
    } else {
        // The allocation window works in home currency (the open items it
        // lists, the account's ageing and the credit it spreads), so its
        // buckets are applied as they stand, at any exchange rate.
        buckets = allocation.bucketsMoving(amount);
    }

    m_step = QStringLiteral("Updating debtors master \n\n");
    const QString column = sqlName(*Periods::postingColumn(QStringLiteral("Actual"), m_target.period));
    execOne(QStringLiteral("UPDATE Debtors SET %1 = money_add(%1, ?), BalCurr = money_add(BalCurr, ?), "
                           "Bal30Days = money_add(Bal30Days, ?), Bal60Days = money_add(Bal60Days, ?), "
                           "Bal90Days = money_add(Bal90Days, ?), Bal120Days = money_add(Bal120Days, ?) "
                           "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                    .arg(column),
            {Variant(amount), Variant(buckets[0]), Variant(buckets[1]), Variant(buckets[2]), Variant(buckets[3]),
             Variant(buckets[4]), m_target.company, m_target.docBranch, m_target.customerCode});

    m_step = QStringLiteral("Appending debtors transactions \n\n");
    Currency paid;
    int periodCleared = Periods::Refused;
    if (m_style.creditNote) {
        paid = -amount;
        if (allocation.markAllCleared) periodCleared = m_target.period;
    }
    exec(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, Amount, "
                        "[User], [Desc], Period, Rep, [Time], AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, "
                        "Paid, ForexAmount, PeriodCleared) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?)"),
         {m_target.company,
          m_target.docBranch,
          m_target.customerCode,
          Variant(h.date),
          number,
          m_style.type,
          Variant(amount),
          m_target.userName,
          h.description,
          m_target.period,
          NonBlankText(h.rep).trimmed(),
          Variant(vb::Date::now()),
          Variant(buckets[0]),
          Variant(buckets[1]),
          Variant(buckets[2]),
          Variant(buckets[3]),
          Variant(buckets[4]),
          Variant(paid),
          // The document's total in its own currency, signed as Amount: the
          // ageing in the customer's currency converts a row by ForexAmount /
          // Amount, and the statement in that currency adds the rows up.
          Variant(m_style.creditNote ? -l.total : l.total),
          periodCleared});
}

void CustomerDocumentWriter::ledger(const QString &number)
{
    const DocumentHeader &h = m_model.header;
    const DocumentLedger &l = *m_target.ledger;
    const QString withCustomer = m_target.customerCode + h.description;
    // Rows first, then each account's period columns by the sum of its rows.
    std::vector<std::pair<LedgerAccountRef, Currency>> moves;
    std::vector<QString> moveSteps;
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const LedgerRowAmount &row = l.rows[i];
        const auto [updateStep, appendStep] = m_style.ledgerSteps(row);
        m_step = appendStep;
        const bool salesBeforeDiscount = row.role == LedgerRole::Sales && i + 1 < l.rows.size() &&
                                         l.rows[i + 1].role == LedgerRole::SalesDiscount;
        const QString desc = m_style.customerInLedgerDesc && !salesBeforeDiscount ? withCustomer : h.description;
        exec(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                            "Amount, [User], [Desc], Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {m_target.company, row.account.branch, row.account.code, Variant(h.date), number, m_style.type,
              Variant(row.home), m_target.userName, desc, m_target.period});
        auto it = std::find_if(moves.begin(), moves.end(), [&](const auto &m) { return m.first == row.account; });
        if (it == moves.end()) {
            moves.emplace_back(row.account, row.home);
            moveSteps.push_back(updateStep);
        } else {
            it->second += row.home;
        }
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto &[account, amount] = moves[i];
        m_step = moveSteps[i];
        moveLedgerAccountPeriod(m_db, m_target.company, account.branch, account.code, m_target.period, amount);
    }
}

void moveLedgerAccountPeriod(Database &db, const QString &company, const QString &branch, const QString &code,
                             int period, Currency amount)
{
    const QString column = sqlName(*Periods::postingColumn(QStringLiteral("Actual"), period));
    int touched = 0;
    if (!Periods::isCurrentYear(period)) {
        Statement &s = db.cached(QStringLiteral("UPDATE GeneralLedger SET Actual0 = money_add(Actual0, ?), %1 = "
                                                "money_add(%1, ?) WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                         .arg(column));
        s.bindAll({Variant(amount), Variant(amount), company, branch, code});
        touched = s.execute();
    } else {
        Statement &s = db.cached(QStringLiteral("UPDATE GeneralLedger SET %1 = money_add(%1, ?) WHERE CompanyCode = ? "
                                                "AND BranchCode = ? AND Code = ?")
                                         .arg(column));
        s.bindAll({Variant(amount), company, branch, code});
        touched = s.execute();
    }
    if (touched != 1) throw TavError(3021, errorDescription(3021));
}

bool CustomerDocumentWriter::allocations(const AllocationResult &allocation)
{
    m_step = QStringLiteral("Updating aging and allocations \n\n");
    const AccountKey account{m_target.company, m_target.docBranch, m_target.customerCode, 0};
    return writeDocumentAllocation(m_db, AccountKind::Customer, account, allocation, m_target.period);
}
