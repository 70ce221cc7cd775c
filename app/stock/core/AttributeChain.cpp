#include "stock/core/AttributeChain.h"

#include "stock/keys.h"
#include "stock/messages.h"

#include "picklists/keys.h"

#include "value/conversions.h"

namespace kp = keys::picklists;
namespace ks = keys::stock;

QString attributeListSql(AttributeListKind kind)
{
    switch (kind) {
    case AttributeListKind::None:
        return {};
    case AttributeListKind::Sphere:
        return sphereListSql();
    case AttributeListKind::Cyl:
        return QStringLiteral("SELECT * FROM SizeTable ORDER BY SizeACode");
    case AttributeListKind::Properties:
        return propertiesListSql();
    case AttributeListKind::ColorList:
        return QStringLiteral("SELECT * FROM ColorTable ORDER BY ColorCode");
    case AttributeListKind::SizeList:
        return QStringLiteral("SELECT * FROM SizeTable ORDER BY ID");
    }
    return {};
}

QString attributeListCaption(AttributeListKind kind)
{
    switch (kind) {
    case AttributeListKind::Sphere:
        return kp::SphereCaption.toString();
    case AttributeListKind::Cyl:
        return ks::CylCaption.toString();
    case AttributeListKind::Properties:
        return kp::PropertiesCaption.toString();
    case AttributeListKind::ColorList:
        return kp::ColorListCaption.toString();
    case AttributeListKind::SizeList:
        return kp::SizeListCaption.toString();
    default:
        return {};
    }
}

std::optional<QString> AttributeRow::column(int n) const
{
    if (n < 1 || n > values.size()) return std::nullopt;
    return values[n - 1];
}

std::optional<QString> AttributeRow::named(const QString &name) const
{
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return values[i];
    return std::nullopt;
}

bool isAttributeCallerKey(const QString &key) { return pickLineKeyOf(key).has_value(); }

QString uniqueSizeCodePart(const QString &unique)
{
    const QString u = unique.trimmed();
    return u.size() == 1 ? QStringLiteral("0") + u : u;
}

namespace {

std::optional<QString> columnOf(const AttributeList &list, int n)
{
    return list.current ? list.current->column(n) : std::nullopt;
}

AttributeListChange &changeOf(AttributeStepResult &r, AttributeListId id)
{
    return id == AttributeListId::Color ? r.color : r.size;
}

// A step that cannot read what it needs ends the chain; the line keeps what
// earlier steps wrote, and the list that took the Enter is closed.
AttributeStepResult incomplete(AttributePicking &state, AttributeListId which)
{
    state.reset();
    AttributeStepResult r;
    r.message = StockMessages::summaryOrderIncomplete();
    changeOf(r, which).minimise = true;
    changeOf(r, which).tag = QString();
    changeOf(r, which).gridTag = QString();
    return r;
}

// The unique size code step: the size list's Tag and its row's Unique complete the code.
AttributeStepResult uniqueSizeStep(const AttributeList &color, const AttributeList &size, const QString &key,
                                   bool *missing)
{
    Q_UNUSED(color);
    AttributeStepResult r;
    // A list opened for no document writes into none (the sales order among them).
    if (!isAttributeCallerKey(key)) {
        r.size.minimise = true;
        return r;
    }
    const std::optional<QString> unique = size.current ? size.current->named(QStringLiteral("Unique")) : std::nullopt;
    if (!unique) {
        *missing = true;
        return r;
    }
    r.key = key;
    r.stockCode = size.tag + uniqueSizeCodePart(*unique);
    r.size.minimise = true;
    return r;
}

} // namespace

AttributeStepResult attributeChainStep(AttributePicking &state, AttributeListId which, const AttributeList &color,
                                       const AttributeList &size, const QString &description)
{
    const AttributeList &self = which == AttributeListId::Color ? color : size;
    if (state.step < 1) {
        // No picking is running (it was completed or ended): the list only goes.
        AttributeStepResult r;
        changeOf(r, which).minimise = true;
        changeOf(r, which).tag = QString();
        changeOf(r, which).gridTag = QString();
        return r;
    }
    state.step += 1;
    const QChar letter = state.letterAt(state.step).value_or(QChar());
    const QString key = self.gridTag;
    const bool known = isAttributeCallerKey(key);
    AttributeStepResult r;
    r.key = key;

    if (letter == u'S' && state.step == 2) {
        // The sphere chosen.
        const std::optional<QString> code =
                color.current ? color.current->named(QStringLiteral("ColorCode")) : std::nullopt;
        const std::optional<QString> text = columnOf(self, 2);
        if (!code || !text) return incomplete(state, which);
        r.size.tag = color.tag + code->trimmed();
        if (known) {
            r.description = NonBlankText(description) + QStringLiteral(" Sphere ") + *text;
            r.size.gridTag = key;
        }
        r.size.fill = AttributeListKind::Cyl;
        r.size.caption = ks::CylCaption.toString();
        r.size.show = true;
        r.color.minimise = true;
        return r;
    }
    if (letter == u'C' && state.step == 3) {
        // The cylinder chosen.
        const std::optional<QString> code = columnOf(self, 7);
        const std::optional<QString> text = columnOf(self, 2);
        if (!code || !text) return incomplete(state, which);
        r.color.tag = size.tag + code->trimmed();
        if (known) {
            r.description = description + QStringLiteral(" Cyl ") + text->trimmed();
            r.color.gridTag = key;
        }
        r.color.fill = AttributeListKind::Properties;
        r.color.caption = kp::PropertiesCaption.toString();
        r.color.show = true;
        return r;
    }
    if (letter == u'S' && state.step == 4) {
        // The property chosen; the size list offers the reading additions.
        const std::optional<QString> code = columnOf(self, 2);
        const std::optional<QString> text = columnOf(self, 3);
        if (!code || !text) return incomplete(state, which);
        r.size.caption = ks::ReadingAddCaption.toString();
        r.size.tag = color.tag + code->trimmed();
        if (known) {
            r.description = description + QStringLiteral(" ") + text->trimmed();
            r.size.gridTag = key;
        }
        r.size.secondColumnCaption = ks::ReadingAddCaption.toString();
        r.size.show = true;
        r.color.minimise = true;
        return r;
    }
    if (letter.isNull()) {
        // The final step.
        if (known) {
            if (self.caption == ks::ReadingAddCaption) {
                const std::optional<QString> text = columnOf(self, 2);
                if (!text) return incomplete(state, which);
                if (*text != QStringLiteral("None")) {
                    const std::optional<QString> code = columnOf(self, 7);
                    if (!code) return incomplete(state, which);
                    r.stockCode = self.tag + code->trimmed();
                    r.description = description + QStringLiteral(" Reading Add ") + text->trimmed();
                } else {
                    r.stockCode = self.tag;
                }
            } else {
                const std::optional<QString> code = columnOf(self, 2);
                const std::optional<QString> text = columnOf(self, 3);
                if (!code || !text) return incomplete(state, which);
                r.stockCode = self.tag + code->trimmed();
                r.description = description + QStringLiteral(" Properties ") + text->trimmed();
            }
            r.setSummariseMarker = key == keys::stock::Invoice || key == keys::stock::CustCreditNote;
        }
        // The picking is complete: a further Enter in this list writes nothing.
        state.reset();
        changeOf(r, which).minimise = true;
        changeOf(r, which).tag = QString();
        changeOf(r, which).gridTag = QString();
        return r;
    }
    if (letter != u'S' && letter != u'C') {
        bool missing = false;
        AttributeStepResult u = uniqueSizeStep(color, size, key, &missing);
        if (missing) return incomplete(state, which);
        // The unique size code completes the picking.
        state.reset();
        changeOf(u, which).gridTag = QString();
        return u;
    }
    // An S or C at a step no rule names: only the step count moves.
    return r;
}

AttributeStepResult clothingStep(AttributeListId which, const AttributeList &color, const AttributeList &size)
{
    AttributeStepResult r;
    if (which == AttributeListId::Color) {
        // The colour step: the style and the colour, then the sizes.
        r.key = color.gridTag;
        const std::optional<QString> code =
                color.current ? color.current->named(QStringLiteral("ColorCode")) : std::nullopt;
        if (!code) return r;
        r.size.tag = color.tag + code->trimmed();
        r.size.gridTag = color.gridTag;
        r.size.show = true;
        r.color.minimise = true;
        return r;
    }
    bool missing = false;
    r = uniqueSizeStep(color, size, size.gridTag, &missing);
    return r;
}
