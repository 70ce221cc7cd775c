#pragma once
// The program's windows by name.
//
//  - instance<T>(name): the named, long-lived instance of a form (the default
//    instance "Invoice", or a named one such as "CustomerCreditNoteForm").
//    Created on first use and returned again until it is closed; a closed
//    instance is forgotten, so the next call creates a fresh one.
//  - create<T>(): a new window for every call (windows opened per click). It is
//    tracked for isFormLoaded() and closeAll() but has no name.
//  - isOpen(name) / find(name): the named instance, when it is open.
//  - isFormLoaded(windowName): true when an open window has exactly that window
//    name (its objectName, case-sensitive), as the main window's query does.
//
// Closing: forms made here are deleted when closed (WA_DeleteOnClose) and
// forgotten at once when their close is accepted. A form registered with the
// PickList flag is never unloaded by a close request: the request is refused,
// the window is minimised and its Tag emptied (and whenever such a window is
// minimised its Tag is emptied). While the program quits (beginQuit(), closeAll(),
// or the application's own quit request) pick lists close like any other window,
// so they never hold the program open.
//
// The main window hands over its MDI area with setMdiArea(); forms then show as
// sub-windows of it (MdiChild::showForm, showForm()).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <stdexcept>
#include <type_traits>
#include <vector>

class QMdiArea;

enum class FormFlag {
    None = 0,
    // Hides (minimises) on close instead of unloading; Tag emptied when minimised.
    PickList = 1,
};

class FormRegistry : public QObject {
    Q_OBJECT

public:
    FormRegistry();
    ~FormRegistry() override;

    // The program's one registry.
    static FormRegistry &global();

    // The named instance, created with `new T(args...)` when it is not open.
    // A form already registered under the name with another type is a
    // programming error (std::logic_error).
    template <class T, class... Args> T *instance(const QString &name, Args &&...args)
    {
        static_assert(std::is_base_of_v<QWidget, T>, "forms are widgets");
        if (QWidget *w = find(name)) {
            T *t = dynamic_cast<T *>(w);
            if (!t) throw std::logic_error("form instance " + name.toStdString() + " has another type");
            return t;
        }
        T *t = new T(std::forward<Args>(args)...);
        adopt(name, t);
        return t;
    }

    // A new window on every call (per-click windows).
    template <class T, class... Args> T *create(Args &&...args)
    {
        static_assert(std::is_base_of_v<QWidget, T>, "forms are widgets");
        T *t = new T(std::forward<Args>(args)...);
        adopt(QString(), t);
        return t;
    }

    // Registers a form made elsewhere (the main window, a form with its own
    // constructor needs) under a name ("" for an unnamed window). An open form
    // already under the name is replaced in the registry (not closed).
    void adopt(const QString &name, QWidget *form, FormFlag flag = FormFlag::None);
    // Sets or clears the PickList flag of a registered form.
    void setPickList(QWidget *form, bool pickList = true);
    bool isPickList(const QWidget *form) const;

    // The named instance when open, else nullptr (the name compared exactly).
    QWidget *find(const QString &name) const;
    template <class T> T *find(const QString &name) const { return dynamic_cast<T *>(find(name)); }
    bool isOpen(const QString &name) const { return find(name) != nullptr; }
    // The name a form is registered under ("" for unnamed or unknown forms).
    QString nameOf(const QWidget *form) const;

    // True when an open window (registered here, or a sub-window of the MDI
    // area) has exactly this window name (objectName).
    bool isFormLoaded(const QString &windowName) const;
    // The open windows, registered ones first in the order made, then other
    // sub-windows of the MDI area.
    QList<QWidget *> loadedForms() const;

    // Closes the named instance (a pick list is closed for real only while
    // quitting). Closing a form that is not open does nothing. Returns true when
    // the form is no longer open.
    bool close(const QString &name);

    // The program's end: every registered window (pick lists included) and every
    // MDI sub-window is closed, newest first. Returns false when a window refused.
    bool closeAll();

    // While quitting, pick lists close like any other window.
    void beginQuit() { m_quitting = true; }
    void endQuit() { m_quitting = false; }
    bool isQuitting() const { return m_quitting; }

    // The main window's MDI area (nullptr: forms show as top-level windows).
    void setMdiArea(QMdiArea *area);
    QMdiArea *mdiArea() const;

    // Forgets every form without closing it (tests).
    void clear();

signals:
    // A form was forgotten (its close was accepted, or it was destroyed).
    void formClosed(const QString &name, QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QString name;
        QPointer<QWidget> form;
        bool pickList = false;
    };
    Entry *entryFor(const QObject *form);
    const Entry *entryFor(const QObject *form) const;
    void forget(QObject *form);
    void minimiseAndClearTag(QWidget *form);
    void watchApplication();

    std::vector<Entry> m_entries;
    QPointer<QMdiArea> m_mdiArea;
    bool m_quitting = false;
    bool m_watchingApp = false;
};
