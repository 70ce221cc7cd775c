#pragma once
// The table-driven dispatch of a selection from a list window to the form that
// asked for it. A list is known by its Caption (which list: "Customers",
// "Stock Items", ...) and carries the caller key in its Tag (who asked:
// "Invoice", "Master File", ...). Each target form registers one row per
// (caption, tag) pair it answers: the instance name of the target (resolved
// through the FormRegistry when the selection is made) and the handler that
// writes the selection into it.
//
// Rules:
//  - keys are compared exactly (case, blanks and every character count);
//  - a (caption, tag) with no row is a harmless no-op: nothing is written and
//    the Tag is left as it is (NoRow);
//  - a row whose target instance is not open is ignored and the list's Tag is
//    cleared, so a late choice never loads a fresh, unset form (TargetClosed);
//  - registering a row for a key that has one replaces it.
//
//   DispatchTable<PickSelection> customers;
//   customers.add(u"Customers", u"Invoice", u"Invoice",
//                 [](QWidget *target, const PickSelection &s) { ... });
//   customers.dispatch(listWindow, selection);
//
// The handler runs synchronously; an exception from it passes to the caller.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class FormRegistry;
class QWidget;

enum class DispatchOutcome {
    Handled,      // the row ran
    NoRow,        // no row for the key: nothing done
    TargetClosed, // the row's target is not open: ignored, Tag cleared
};

// "Handled", "NoRow", "TargetClosed" (for messages and tests).
QString dispatchOutcomeName(DispatchOutcome outcome);

// The untyped core of DispatchTable.
class DispatchCore {
public:
    using RawHandler = std::function<void(QWidget *target, const void *selection)>;

    // registry nullptr: the program's one registry (FormRegistry::global()).
    explicit DispatchCore(FormRegistry *registry = nullptr);

    void addRaw(const QString &caption, const QString &tag, const QString &target, RawHandler handler);
    void remove(const QString &caption, const QString &tag);
    bool hasRow(const QString &caption, const QString &tag) const;
    // The target instance name of a row ("" when there is none).
    QString targetOf(const QString &caption, const QString &tag) const;
    // The keys of a caption, in the order registered.
    QStringList tags(const QString &caption) const;

    // Runs the row of (caption, tag). clearTag is called when the target is closed.
    DispatchOutcome dispatchRaw(const QString &caption, const QString &tag, const void *selection,
                                const std::function<void()> &clearTag) const;
    // The same for a list window: its Caption (window title) and Tag; the Tag of
    // the list is emptied when the target is closed.
    DispatchOutcome dispatchRaw(QWidget *list, const void *selection) const;

    FormRegistry &registry() const;

private:
    struct Row {
        QString tag;
        QString target;
        RawHandler handler;
    };
    const Row *row(const QString &caption, const QString &tag) const;

    FormRegistry *m_registry;
    QHash<QString, std::vector<Row>> m_rows; // by caption, in the order added
};

template <class Selection> class DispatchTable : public DispatchCore {
public:
    using Handler = std::function<void(QWidget *target, const Selection &selection)>;

    explicit DispatchTable(FormRegistry *registry = nullptr) : DispatchCore(registry) {}

    void add(const QString &caption, const QString &tag, const QString &target, Handler handler)
    {
        addRaw(caption, tag, target,
               [h = std::move(handler)](QWidget *t, const void *s) { h(t, *static_cast<const Selection *>(s)); });
    }
    void add(QStringView caption, QStringView tag, QStringView target, Handler handler)
    {
        add(caption.toString(), tag.toString(), target.toString(), std::move(handler));
    }

    DispatchOutcome dispatch(const QString &caption, const QString &tag, const Selection &selection,
                             const std::function<void()> &clearTag = {}) const
    {
        return dispatchRaw(caption, tag, &selection, clearTag);
    }
    DispatchOutcome dispatch(QWidget *list, const Selection &selection) const { return dispatchRaw(list, &selection); }
};
