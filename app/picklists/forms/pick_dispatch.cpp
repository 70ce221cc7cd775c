#include "picklists/forms/pick_dispatch.h"

#include "picklists/keys.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"

#include "db/engine_errors.h"
#include "ui/RecordBinder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

DispatchTable<PickSelection> &table()
{
    static DispatchTable<PickSelection> rows;
    return rows;
}

void runRow(const PickRow &row, QWidget *target, const PickSelection &s)
{
    const PickListSide *list = CurrentSide<PickListSide>::get();
    if (row.clear == TagClear::First && list && list->clearTag) list->clearTag();
    if (row.steps) row.steps(target, s);
    if (list && list->minimise) list->minimise();
    if (row.clear == TagClear::Last && list && list->clearTag) list->clearTag();
    if (row.afterMinimise) row.afterMinimise(target, s);
    if (!row.focus.isEmpty()) pickrow::focus(target, row.focus);
}

QWidget *control(QWidget *target, QStringView name)
{
    if (!target) return nullptr;
    if (target->objectName() == name) return target;
    return target->findChild<QWidget *>(name.toString());
}

} // namespace

void addPickRow(QStringView caption, PickRow row)
{
    const QString tag = row.tag;
    const QString target = row.target;
    table().add(caption.toString(), tag, target,
                [r = std::move(row)](QWidget *t, const PickSelection &s) { runRow(r, t, s); });
}

void removePickRow(QStringView caption, QStringView tag) { table().remove(caption.toString(), tag.toString()); }

bool hasPickRow(QStringView caption, QStringView tag) { return table().hasRow(caption.toString(), tag.toString()); }

QStringList pickRowKeys(QStringView caption) { return table().tags(caption.toString()); }

PickOutcome dispatchPick(const PickListSide &list, const PickSelection &selection)
{
    if (list.empty) {
        if (list.minimise) list.minimise();
        return PickOutcome::EmptyList;
    }
    if (list.caption == keys::picklists::SupplierEquivalentsCaption) {
        if (list.toStockCodeSearch) list.toStockCodeSearch(selection.stockCode);
        if (list.minimise) list.minimise();
        return PickOutcome::Handled;
    }
    const CurrentSide<PickListSide> current(&list);
    switch (table().dispatch(list.caption, list.tag, selection, list.clearTag)) {
    case DispatchOutcome::Handled:
        return PickOutcome::Handled;
    case DispatchOutcome::TargetClosed:
        return PickOutcome::TargetClosed;
    case DispatchOutcome::NoRow:
        break;
    }
    return PickOutcome::NoRow;
}

namespace pickrow {

void write(QWidget *target, QStringView name, const QString &text)
{
    QWidget *w = control(target, name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else
        throwTavError(2465, name.toString()); // the form has no such control
}

QString text(QWidget *target, QStringView name)
{
    QWidget *w = control(target, name);
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
    return QString();
}

void focus(QWidget *target, QStringView name)
{
    QWidget *w = control(target, name);
    if (!w) throwTavError(2465, name.toString());
    if (QWidget *window = w->window()) window->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

bool position(QWidget *target, QStringView binderName, QStringView codeControl, const PickSelection &selection)
{
    auto *binder = target ? target->findChild<RecordBinder *>(binderName.toString()) : nullptr;
    if (!binder || !binder->recordset() || !binder->recordset()->isOpen()) return false;
    // Found on a clone first: a record that is not found leaves the target untouched.
    std::unique_ptr<Recordset> probe = binder->recordset()->clone();
    QString branch = selection.recordBranch;
    if (!FindMasterRecord(*probe, programState().CurrentCompanyCode, QStringLiteral("Code"), text(target, codeControl),
                          branch))
        return false;
    return binder->moveTo(probe->bookmark());
}

} // namespace pickrow
