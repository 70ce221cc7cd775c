#include "invoicing/core/DocumentModel.h"
#include "stock/core/StockMovement.h"

#include "value/rounding.h"
#include "value/tolerances.h"

#include <algorithm>

namespace {

struct KindRow {
    DocumentKind kind;
    QStringView caption;
    QStringView instance;
    QStringView pickKey;
    int right;
};

using namespace keys::invoicing;

constexpr KindRow kKinds[] = {
        {DocumentKind::CustomerInvoice, CaptionCustomerInvoice, InstanceCustomerInvoice, PickKeyCustomerInvoice, 3},
        {DocumentKind::CustomerCreditNote, CaptionCustomerCreditNote, InstanceCustomerCreditNote,
         PickKeyCustomerCreditNote, 4},
        {DocumentKind::SupplierInvoice, CaptionSupplierInvoice, InstanceSupplierInvoice, PickKeySupplierInvoice, 12},
        {DocumentKind::SupplierCreditNote, CaptionSupplierCreditNote, InstanceSupplierCreditNote,
         PickKeySupplierCreditNote, 13},
};

const KindRow &rowOf(DocumentKind kind)
{
    for (const KindRow &r : kKinds)
        if (r.kind == kind) return r;
    return kKinds[0];
}

} // namespace

bool isCustomerKind(DocumentKind kind)
{
    return kind == DocumentKind::CustomerInvoice || kind == DocumentKind::CustomerCreditNote;
}

bool isCreditNoteKind(DocumentKind kind)
{
    return kind == DocumentKind::CustomerCreditNote || kind == DocumentKind::SupplierCreditNote;
}

QString kindCaption(DocumentKind kind) { return rowOf(kind).caption.toString(); }
QString kindInstanceName(DocumentKind kind) { return rowOf(kind).instance.toString(); }
QString kindPickListKey(DocumentKind kind) { return rowOf(kind).pickKey.toString(); }
int kindRight(DocumentKind kind) { return rowOf(kind).right; }

std::optional<DocumentKind> kindFromCaption(const QString &caption)
{
    for (const KindRow &r : kKinds)
        if (caption == r.caption) return r.kind;
    return std::nullopt;
}

std::optional<DocumentKind> kindFromPickListKey(const QString &key)
{
    for (const KindRow &r : kKinds)
        if (key == r.pickKey) return r.kind;
    return std::nullopt;
}

QString lineMarkerText(LineMarker marker)
{
    switch (marker) {
    case LineMarker::Memo:
        return MarkerMemo.toString();
    case LineMarker::Summarise:
        return MarkerSummarise.toString();
    case LineMarker::None:
        break;
    }
    return QStringLiteral("False");
}

// A document line's serial numbers are captured as a movement line's are.
QString lineWorkReference(std::int64_t lineId) { return serialCaptureReference(lineId); }

Currency roundToCent(double amount) { return Currency::fromDouble(vb::RoundHalfAway(amount, 2)); }

Currency ServiceLine::value() const
{
    if (hours != 0 && rate != 0) return roundToCent(hours * rate);
    return typedTotal;
}

DocumentLine &DocumentModel::addLine(DocumentLine line)
{
    line.lineId = nextLineId++;
    lines.push_back(std::move(line));
    return lines.back();
}

DocumentLine *DocumentModel::findLine(std::int64_t lineId)
{
    for (DocumentLine &l : lines)
        if (l.lineId == lineId) return &l;
    return nullptr;
}

const DocumentLine *DocumentModel::findLine(std::int64_t lineId) const
{
    return const_cast<DocumentModel *>(this)->findLine(lineId);
}

bool DocumentModel::removeLine(std::int64_t lineId)
{
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const DocumentLine &l) { return l.lineId == lineId; });
    if (it == lines.end()) return false;
    lines.erase(it);
    return true;
}

std::vector<const DocumentLine *> DocumentModel::filledLines() const
{
    std::vector<const DocumentLine *> out;
    for (const DocumentLine &l : lines)
        if (!l.isBlank()) out.push_back(&l);
    return out;
}

LineFigures computeLine(double ordered, double supplied, Currency price, double discPerc, double vatPerc)
{
    LineFigures f;
    f.backOrder = std::max(ordered - supplied, 0.0);
    const double p = price.toDouble();
    f.discAmount = discPerc * p / 100.0;
    f.net = roundToCent((p - p * discPerc / 100.0) * supplied);
    f.total = roundToCent(f.net.toDouble() * (1.0 + vatPerc / 100.0));
    return f;
}

namespace {

// The allocated amount, while the line's price and quantity are still the ones worked out from it.
const DocumentLine::AllocatedAmount *standingAllocation(const DocumentLine &line)
{
    const auto &a = line.allocated;
    return a && a->price == line.price && a->supplied == line.supplied ? &*a : nullptr;
}

} // namespace

Currency lineGross(const DocumentLine &line)
{
    if (const auto *a = standingAllocation(line)) return a->amount;
    return roundToCent(line.price.toDouble() * line.supplied);
}

double lineUnitPrice(const DocumentLine &line)
{
    if (const auto *a = standingAllocation(line); a && line.supplied != 0) return a->amount.toDouble() / line.supplied;
    return line.price.toDouble();
}

void takeAllocatedAmount(DocumentLine &line, const Currency &amount)
{
    if (line.supplied == 0) line.supplied = 1;
    line.price = amount / line.supplied;
    line.allocated = DocumentLine::AllocatedAmount{amount, line.price, line.supplied};
    recalcLine(line);
}

void recalcLine(DocumentLine &line)
{
    LineFigures f = computeLine(line.ordered, line.supplied, line.price, line.discPerc, line.vatPerc);
    if (const auto *a = standingAllocation(line)) {
        f.net = roundToCent(a->amount.toDouble() * (1.0 - line.discPerc / 100.0));
        f.total = roundToCent(f.net.toDouble() * (1.0 + line.vatPerc / 100.0));
    }
    line.backOrder = f.backOrder;
    line.discAmount = f.discAmount;
    line.net = f.net;
    line.total = f.total;
}

bool takeAccountVatRate(DocumentLine &line, double accountVatRate)
{
    if (!line.vatAwaitsAccount) return false;
    line.vatPerc = accountVatRate;
    line.vatAwaitsAccount = false;
    return true;
}

bool followAccountTerms(DocumentLine &line, const AccountLineTerms &from, const AccountLineTerms &to)
{
    if (line.salesOrder) return false;
    bool changed = false;
    if (!line.vatAwaitsAccount && withinTolerance(line.vatPerc, from.vatRate, Tolerance::Vat) &&
        !withinTolerance(from.vatRate, to.vatRate, Tolerance::Vat)) {
        line.vatPerc = to.vatRate;
        changed = true;
    }
    return followListPrice(line.price, from.listPrice, to.listPrice) || changed;
}

bool followListPrice(Currency &price, const std::optional<Currency> &from, const std::optional<Currency> &to)
{
    if (!from || !to || !moneyEqual(price, *from) || moneyEqual(*from, *to)) return false;
    price = *to;
    return true;
}

DocumentTotals computeTotals(const DocumentModel &model)
{
    DocumentTotals t;
    if (model.layout == DocumentLayout::Professional) {
        for (const ServiceLine &s : model.serviceLines) t.goods += s.value();
        t.vat = roundToCent(t.goods.toDouble() * model.serviceTaxRate / 100.0);
        t.total = t.goods + t.vat;
        return t;
    }
    const double d = model.header.overallDiscPerc;
    double vat = 0;
    for (const DocumentLine &l : model.lines) {
        t.goods += l.net;
        vat += l.net.toDouble() * (1.0 - d / 100.0) * l.vatPerc / 100.0;
    }
    vat += model.header.carriage.toDouble() * model.header.accountVatRate / 100.0;
    t.discount = roundToCent(t.goods.toDouble() * d / 100.0);
    t.vat = roundToCent(vat);
    t.total = t.goods - t.discount + model.header.carriage + t.vat;
    return t;
}

void recalcDocument(DocumentModel &model)
{
    for (DocumentLine &l : model.lines) recalcLine(l);
    model.totals = computeTotals(model);
}

void PostAnswers::set(const QString &key, int answer)
{
    for (auto &a : answers)
        if (a.first == key) {
            a.second = answer;
            return;
        }
    answers.emplace_back(key, answer);
}

std::optional<int> PostAnswers::answer(const QString &key) const
{
    for (const auto &a : answers)
        if (a.first == key) return a.second;
    return std::nullopt;
}
