#include "ui/Dispatch.h"

#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QStringList>
#include <QWidget>

QString dispatchOutcomeName(DispatchOutcome outcome)
{
    switch (outcome) {
    case DispatchOutcome::Handled:
        return QStringLiteral("Handled");
    case DispatchOutcome::NoRow:
        return QStringLiteral("NoRow");
    case DispatchOutcome::TargetClosed:
        return QStringLiteral("TargetClosed");
    }
    return QString();
}

DispatchCore::DispatchCore(FormRegistry *registry) : m_registry(registry) {}

FormRegistry &DispatchCore::registry() const { return m_registry ? *m_registry : FormRegistry::global(); }

void DispatchCore::addRaw(const QString &caption, const QString &tag, const QString &target, RawHandler handler)
{
    std::vector<Row> &rows = m_rows[caption];
    for (Row &r : rows) {
        if (r.tag == tag) {
            r.target = target;
            r.handler = std::move(handler);
            return;
        }
    }
    rows.push_back(Row{tag, target, std::move(handler)});
}

void DispatchCore::remove(const QString &caption, const QString &tag)
{
    auto it = m_rows.find(caption);
    if (it == m_rows.end()) return;
    std::erase_if(it.value(), [&](const Row &r) { return r.tag == tag; });
}

const DispatchCore::Row *DispatchCore::row(const QString &caption, const QString &tag) const
{
    // An empty Tag means no caller waits: never a row.
    if (tag.isEmpty()) return nullptr;
    auto it = m_rows.constFind(caption);
    if (it == m_rows.constEnd()) return nullptr;
    for (const Row &r : it.value())
        if (r.tag == tag) return &r;
    return nullptr;
}

bool DispatchCore::hasRow(const QString &caption, const QString &tag) const { return row(caption, tag) != nullptr; }

QString DispatchCore::targetOf(const QString &caption, const QString &tag) const
{
    const Row *r = row(caption, tag);
    return r ? r->target : QString();
}

QStringList DispatchCore::tags(const QString &caption) const
{
    QStringList out;
    auto it = m_rows.constFind(caption);
    if (it != m_rows.constEnd())
        for (const Row &r : it.value()) out.append(r.tag);
    return out;
}

DispatchOutcome DispatchCore::dispatchRaw(const QString &caption, const QString &tag, const void *selection,
                                          const std::function<void()> &clearTag) const
{
    const Row *r = row(caption, tag);
    if (!r || !r->handler) return DispatchOutcome::NoRow;
    QWidget *target = registry().find(r->target);
    if (!target) {
        if (clearTag) clearTag();
        return DispatchOutcome::TargetClosed;
    }
    // Copy the handler: it may register rows (and so move this one) while it runs.
    const RawHandler handler = r->handler;
    handler(target, selection);
    return DispatchOutcome::Handled;
}

DispatchOutcome DispatchCore::dispatchRaw(QWidget *list, const void *selection) const
{
    if (!list) return DispatchOutcome::NoRow;
    QPointer<QWidget> guard(list);
    return dispatchRaw(list->windowTitle(), formTag(list), selection, [guard] {
        if (guard) setFormTag(guard.data(), QString());
    });
}
