#include "invoicing/core/ContractBilling.h"

#include "invoicing/core/DocumentChecks.h"
#include "invoicing/messages.h"
#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"

namespace {

Variant text(const QString &s) { return Variant(NonBlankText(Variant(s))); }
QString readText(const Statement &st, int col) { return st.value(col).toText().trimmed(); }
double readNumber(const Statement &st, int col) { return st.isNull(col) ? 0.0 : st.readDouble(col); }
Currency readMoney(const Statement &st, int col) { return st.isNull(col) ? Currency() : st.value(col).toCurrency(); }

ContractEntryKey keyOf(const DocumentModel &model, const QString &schedule)
{
    return {model.companyCode, NormaliseBranchCode(model.header.accountBranch), model.header.accountCode.trimmed(),
            schedule.trimmed()};
}

Binds keyBinds(const ContractEntryKey &k)
{
    return {Variant(k.companyCode), Variant(k.branchCode), Variant(k.customerCode), Variant(k.schedule)};
}

} // namespace

std::optional<MsgRequest> saveContractEntry(Database &db, const DocumentModel &model, const QString &schedule)
{
    const ContractEntryKey key = keyOf(model, schedule);
    if (key.schedule.isEmpty()) return InvoicingMessages::noScheduleName();
    if (model.header.date.isZero()) return InvoicingMessages::invalidDate();
    const DocumentHeader &h = model.header;

    // Lines of the entry: blank rows are left out; every line belongs to the entry's branch.
    std::vector<const DocumentLine *> lines;
    int number = 0;
    for (const DocumentLine &l : model.lines) {
        ++number;
        if (l.isBlank()) continue;
        const QString branch = l.stockBranch.trimmed().isEmpty() ? key.branchCode : NormaliseBranchCode(l.stockBranch);
        if (branch != key.branchCode)
            return InvoicingMessages::lineOfAnotherBranch(number, l.code, branch, key.branchCode);
        lines.push_back(&l);
    }
    // A non-stock line sold to the default account keeps that account, so that
    // it comes back as a non-stock line.
    const QString defaultSales =
            db.scalar(QStringLiteral("SELECT DefaultSalesAccount FROM [Company Setup] WHERE CompanyCode = ? AND "
                                     "BranchCode = ?"),
                      {Variant(key.companyCode), Variant(key.branchCode)})
                    .toText();

    Transaction t(db);
    // A re-saved entry keeps the date it was last billed for.
    const Variant lastBilled = db.scalar(
            QStringLiteral("SELECT LastBilledDate FROM ContractBillingDetails WHERE CompanyCode = ? AND BranchCode = ? "
                           "AND CustCode = ? AND InvNo = ?"),
            keyBinds(key));
    db.execute(QStringLiteral("DELETE FROM ContractBillingDetails WHERE CompanyCode = ? AND BranchCode = ? AND "
                              "CustCode = ? AND InvNo = ?"),
               keyBinds(key));
    db.execute(QStringLiteral(
                       "INSERT INTO ContractBillingDetails (CompanyCode, BranchCode, CustCode, [Date], CustName, "
                       "PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, DelAdd1, DelAdd2, DelAdd3, DelAdd4, "
                       "Description, Rep, Fax, Telephone, Carriage, DiscPerc, OverAllDiscAmt, VATAmt, OverAllTotal, "
                       "TotalExVAT, CustVatRate, IntOrderNo, CustOrdNo, InvoiceMessage, WayBillNo, DispatchedVia, "
                       "DeliveryNote, InvNo, [User], LastBilledDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Variant(key.companyCode),
                Variant(key.branchCode),
                Variant(key.customerCode),
                Variant(h.date),
                text(h.accountName),
                text(h.postAdd[0]),
                text(h.postAdd[1]),
                text(h.postAdd[2]),
                text(h.postAdd[3]),
                text(h.postCode),
                text(h.delAdd[0]),
                text(h.delAdd[1]),
                text(h.delAdd[2]),
                text(h.delAdd[3]),
                text(h.description),
                text(h.rep),
                text(h.facsimile),
                text(h.telephone),
                Variant(h.carriage),
                Variant(h.overallDiscPerc),
                Variant(model.totals.discount),
                Variant(model.totals.vat),
                Variant(model.totals.total),
                Variant(model.totals.goods),
                Variant(h.accountVatRate),
                text(h.internalOrderNo),
                text(h.customerOrderNo),
                text(h.message),
                text(h.wayBillNo),
                text(h.dispatchedVia),
                text(h.deliveryNote),
                Variant(key.schedule),
                text(model.userName),
                lastBilled});
    db.execute(QStringLiteral("DELETE FROM ContractBillingItems WHERE CompanyCode = ? AND BranchCode = ? AND "
                              "Customer = ? AND Reference = ?"),
               keyBinds(key));
    for (const DocumentLine *l : lines) {
        const QString ledger = l->nonStock && l->account.trimmed().isEmpty() ? defaultSales : l->account.trimmed();
        db.execute(QStringLiteral("INSERT INTO ContractBillingItems (CompanyCode, BranchCode, Code, Description, "
                                  "Quantity, Unit, CostPrice, SellPrice, TotalSell, TotalCost, LineDiscount, "
                                  "DiscountAmount, VAT, Customer, Reference, Ledger) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(key.companyCode), Variant(key.branchCode), text(l->code), text(l->description),
                    Variant(l->supplied), text(l->unit), Variant(l->backOrder), Variant(l->price), Variant(l->total),
                    Variant(l->net), Variant(l->discPerc), Variant(Currency::fromDouble(l->discAmount)),
                    Variant(l->vatPerc), Variant(key.customerCode), Variant(key.schedule),
                    ledger.isEmpty() ? Variant::null() : Variant(ledger)});
    }
    t.commit();
    return std::nullopt;
}

std::variant<DocumentModel, MsgRequest> loadContractEntry(Database &db, const ContractEntryKey &key,
                                                          const DocumentModel &base)
{
    const ContractEntryKey k{key.companyCode, NormaliseBranchCode(key.branchCode), key.customerCode.trimmed(),
                             key.schedule.trimmed()};
    Statement hs(db, QStringLiteral("SELECT CustName, PostAdd1, PostAdd2, PostAdd3, PostAdd4, PostCode, DelAdd1, "
                                    "DelAdd2, DelAdd3, DelAdd4, Description, Rep, Fax, Telephone, Carriage, DiscPerc, "
                                    "CustVatRate, IntOrderNo, CustOrdNo, InvoiceMessage, WayBillNo, DispatchedVia, "
                                    "DeliveryNote, [Date], BranchCode, CustCode FROM ContractBillingDetails "
                                    "WHERE CompanyCode = ? AND BranchCode = ? AND CustCode = ? AND InvNo = ?"));
    hs.bindAll(keyBinds(k));
    if (!hs.step()) return InvoicingMessages::noContractDetails(k.branchCode, k.customerCode);

    DocumentModel m;
    m.companyCode = base.companyCode;
    m.userName = base.userName;
    m.docKey = base.docKey;
    m.kind = DocumentKind::CustomerInvoice;
    m.layout = DocumentLayout::Stock;
    m.nextLineId = base.nextLineId;
    DocumentHeader &h = m.header;
    h.printCopies = base.header.printCopies;
    h.accountName = readText(hs, 0);
    for (int i = 0; i < 4; ++i) h.postAdd[i] = readText(hs, 1 + i);
    h.postCode = readText(hs, 5);
    for (int i = 0; i < 4; ++i) h.delAdd[i] = readText(hs, 6 + i);
    h.description = readText(hs, 10);
    h.rep = readText(hs, 11);
    h.facsimile = readText(hs, 12);
    h.telephone = readText(hs, 13);
    h.carriage = readMoney(hs, 14);
    h.overallDiscPerc = readNumber(hs, 15);
    h.accountVatRate = readNumber(hs, 16);
    h.internalOrderNo = readText(hs, 17);
    h.customerOrderNo = readText(hs, 18);
    h.message = readText(hs, 19);
    h.wayBillNo = readText(hs, 20);
    h.dispatchedVia = readText(hs, 21);
    h.deliveryNote = readText(hs, 22);
    if (!hs.isNull(23)) h.date = hs.value(23).toDate();
    h.accountBranch = readText(hs, 24);
    h.accountCode = readText(hs, 25);

    Statement ls(db, QStringLiteral("SELECT Code, Description, Unit, Quantity, CostPrice, SellPrice, LineDiscount, "
                                    "DiscountAmount, VAT, BranchCode, Ledger FROM ContractBillingItems "
                                    "WHERE CompanyCode = ? AND BranchCode = ? AND Customer = ? AND Reference = ? "
                                    "ORDER BY rowid"));
    ls.bindAll(keyBinds(k));
    while (ls.step()) {
        DocumentLine l;
        l.code = readText(ls, 0);
        l.description = readText(ls, 1);
        l.unit = readText(ls, 2);
        l.ordered = 0;
        l.supplied = readNumber(ls, 3);
        l.backOrder = readNumber(ls, 4);
        l.price = readMoney(ls, 5);
        l.discPerc = readNumber(ls, 6);
        l.discAmount = readMoney(ls, 7).toDouble();
        l.vatPerc = readNumber(ls, 8);
        l.net = roundToCent((l.price.toDouble() - l.discAmount) * l.supplied);
        l.total = roundToCent(l.net.toDouble() * (1.0 + l.vatPerc / 100.0));
        l.marker = LineMarker::Memo;
        l.stockBranch = readText(ls, 9);
        l.account = readText(ls, 10);
        l.nonStock = !l.account.isEmpty();
        m.addLine(std::move(l));
    }
    if (m.lines.empty()) return InvoicingMessages::noContractItems(k.branchCode, k.customerCode);
    m.totals = computeTotals(m);
    return m;
}

std::vector<ScheduleEntry> scheduleEntries(Database &db, const QString &companyCode, const QString &schedule)
{
    Statement st(db, QStringLiteral("SELECT BranchCode, CustCode, InvNo, [Date], LastBilledDate FROM "
                                    "ContractBillingDetails WHERE CompanyCode = ? AND InvNo = ? "
                                    "ORDER BY CustCode, BranchCode"));
    st.bindAll({Variant(companyCode), Variant(schedule.trimmed())});
    std::vector<ScheduleEntry> out;
    while (st.step()) {
        ScheduleEntry e;
        e.key = {companyCode, st.value(0).toText(), st.value(1).toText(), st.value(2).toText()};
        e.hasDate = !st.isNull(3);
        if (e.hasDate) e.date = st.value(3).toDate();
        if (!st.isNull(4)) e.lastBilled = st.value(4).toDate();
        out.push_back(e);
    }
    return out;
}

QStringList scheduleNames(Database &db, const QString &companyCode)
{
    Statement st(db, QStringLiteral("SELECT DISTINCT Reference FROM ContractBillingItems WHERE CompanyCode = ? "
                                    "ORDER BY Reference"));
    st.bindAll({Variant(companyCode)});
    QStringList out;
    while (st.step()) out << st.value(0).toText();
    return out;
}

int setScheduleDate(Database &db, const QString &companyCode, const QString &schedule, const vb::Date &date)
{
    Transaction t(db);
    const int n = db.execute(
            QStringLiteral("UPDATE ContractBillingDetails SET [Date] = ? WHERE CompanyCode = ? AND InvNo = ?"),
            {Variant(date), Variant(companyCode), Variant(schedule.trimmed())});
    db.execute(QStringLiteral("UPDATE ContractBillingItems SET [Date] = ? WHERE CompanyCode = ? AND Reference = ?"),
               {Variant(date), Variant(companyCode), Variant(schedule.trimmed())});
    t.commit();
    return n;
}

int setScheduleNotes(Database &db, const QString &companyCode, const QString &schedule, const QString &notes)
{
    Transaction t(db);
    const int n = db.execute(
            QStringLiteral("UPDATE ContractBillingDetails SET Description = ? WHERE CompanyCode = ? AND InvNo = ?"),
            {text(notes), Variant(companyCode), Variant(schedule.trimmed())});
    t.commit();
    return n;
}

ScheduleCrosstab scheduleCrosstab(Database &db, const QString &companyCode, const QString &schedule)
{
    ScheduleCrosstab out;
    Statement st(db, QStringLiteral(
                             "SELECT i.Customer, i.BranchCode, d.LedgName, i.Code, i.Quantity, i.SellPrice, "
                             "i.DiscountAmount FROM ContractBillingItems i LEFT JOIN Debtors d "
                             "ON d.CompanyCode = i.CompanyCode AND d.BranchCode = i.BranchCode AND d.Code = i.Customer "
                             "WHERE i.CompanyCode = ? AND i.Reference = ? ORDER BY i.Customer, i.BranchCode, i.rowid"));
    st.bindAll({Variant(companyCode), Variant(schedule.trimmed())});
    while (st.step()) {
        const QString customer = st.value(0).toText();
        const QString branch = st.value(1).toText();
        if (out.rows.empty() || out.rows.back().customer != customer || out.rows.back().branch != branch)
            out.rows.push_back({customer, branch, st.value(2).toText(), {}});
        const QString code = st.value(3).toText();
        if (!out.codes.contains(code)) out.codes << code;
        const Currency amount =
                roundToCent((readMoney(st, 5).toDouble() - readMoney(st, 6).toDouble()) * readNumber(st, 4));
        out.rows.back().amounts[code] += amount;
    }
    out.codes.sort(Qt::CaseInsensitive);
    return out;
}

BillingRunResult runContractBilling(Database &db, const DocumentModel &base, const QString &schedule,
                                    DocumentPoster &poster, const BillingRunHooks &hooks)
{
    BillingRunResult result;
    auto fail = [&](const ContractEntryKey &key, const std::vector<MsgRequest> &boxes,
                    const std::optional<PostError> &error = std::nullopt) {
        ++result.failed;
        if (hooks.failed && hooks.failed(key, boxes, error)) result.aborted = true;
    };
    auto billedMeanwhile = [&](const ContractEntryKey &key) {
        for (const ScheduleEntry &e : scheduleEntries(db, key.companyCode, key.schedule))
            if (e.key.branchCode == key.branchCode && e.key.customerCode == key.customerCode) return e.billed();
        return false;
    };
    for (const ScheduleEntry &entry : scheduleEntries(db, base.companyCode, schedule)) {
        if (result.aborted) break;
        if (entry.billed()) {
            ++result.skipped;
            continue;
        }
        auto loaded = loadContractEntry(db, entry.key, base);
        if (auto *refusal = std::get_if<MsgRequest>(&loaded)) {
            fail(entry.key, {*refusal});
            continue;
        }
        DocumentModel model = std::move(std::get<DocumentModel>(loaded));
        if (auto refusal = checkBeforePosting(db, model)) {
            fail(entry.key, {refusal->box});
            continue;
        }
        const PostCheck check = poster.check(model);
        if (check.refused()) {
            fail(entry.key, check.refusal, check.error);
            continue;
        }
        PostAnswers answers;
        if (!check.questions.empty() && (!hooks.ask || !hooks.ask(check.questions, answers))) {
            fail(entry.key, {});
            continue;
        }
        const PostResult posted = poster.post(model, answers, std::nullopt,
                                              ContractEntryRef{entry.key.companyCode, entry.key.branchCode,
                                                               entry.key.customerCode, entry.key.schedule, entry.date});
        if (posted.posted()) {
            ++result.posted;
            result.outcomes.push_back(*posted.outcome);
        } else if (billedMeanwhile(entry.key)) {
            ++result.skipped; // another run billed it first
        } else {
            fail(entry.key, posted.refusal, posted.error);
        }
    }
    return result;
}
