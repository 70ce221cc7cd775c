#include "ui/FormRegistry.h"

#include "ui/MdiChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

FormRegistry::FormRegistry() { watchApplication(); }

void FormRegistry::watchApplication()
{
    // The application's quit request asks every top-level window to close; pick
    // lists must not refuse it.
    if (m_watchingApp) return;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_watchingApp = true;
    }
}

FormRegistry::~FormRegistry()
{
    for (Entry &e : m_entries)
        if (e.form) e.form->removeEventFilter(this);
}

FormRegistry &FormRegistry::global()
{
    static FormRegistry *registry = new FormRegistry();
    return *registry;
}

FormRegistry::Entry *FormRegistry::entryFor(const QObject *form)
{
    for (Entry &e : m_entries)
        if (e.form && e.form.data() == form) return &e;
    return nullptr;
}

const FormRegistry::Entry *FormRegistry::entryFor(const QObject *form) const
{
    return const_cast<FormRegistry *>(this)->entryFor(form);
}

void FormRegistry::adopt(const QString &name, QWidget *form, FormFlag flag)
{
    if (!form) return;
    watchApplication();
    if (Entry *existing = entryFor(form)) {
        existing->name = name;
        existing->pickList = flag == FormFlag::PickList;
        return;
    }
    if (!name.isEmpty()) {
        // Another open form under the same name keeps running, unnamed.
        for (Entry &e : m_entries)
            if (e.form && e.name == name) e.name.clear();
    }
    if (form->objectName().isEmpty()) form->setObjectName(name);
    Entry e;
    e.name = name;
    e.form = form;
    e.pickList = flag == FormFlag::PickList;
    m_entries.push_back(e);
    form->setAttribute(Qt::WA_DeleteOnClose, !e.pickList);
    form->installEventFilter(this);
    if (QMdiSubWindow *sub = formSubWindow(form)) sub->installEventFilter(this);
    connect(form, &QObject::destroyed, this, [this](QObject *o) { forget(o); });
}

void FormRegistry::setPickList(QWidget *form, bool pickList)
{
    if (Entry *e = entryFor(form)) {
        e->pickList = pickList;
        form->setAttribute(Qt::WA_DeleteOnClose, !pickList);
    }
}

bool FormRegistry::isPickList(const QWidget *form) const
{
    const Entry *e = entryFor(form);
    return e && e->pickList;
}

QWidget *FormRegistry::find(const QString &name) const
{
    if (name.isEmpty()) return nullptr;
    for (const Entry &e : m_entries)
        if (e.form && e.name == name) return e.form.data();
    return nullptr;
}

QString FormRegistry::nameOf(const QWidget *form) const
{
    const Entry *e = entryFor(form);
    return e ? e->name : QString();
}

QList<QWidget *> FormRegistry::loadedForms() const
{
    QList<QWidget *> out;
    for (const Entry &e : m_entries)
        if (e.form) out.append(e.form.data());
    if (m_mdiArea) {
        for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
            QWidget *w = sub->widget();
            if (w && !out.contains(w)) out.append(w);
        }
    }
    return out;
}

bool FormRegistry::isFormLoaded(const QString &windowName) const
{
    if (windowName.isEmpty()) return false;
    const QList<QWidget *> forms = loadedForms();
    return std::any_of(forms.begin(), forms.end(), [&](QWidget *w) { return w->objectName() == windowName; });
}

bool FormRegistry::close(const QString &name)
{
    QWidget *w = find(name);
    if (!w) return true;
    QPointer<QWidget> guard(w);
    w->close();
    return !guard || find(name) != guard.data();
}

bool FormRegistry::closeAll()
{
    beginQuit();
    bool all = true;
    std::vector<QPointer<QWidget>> forms;
    for (const Entry &e : m_entries)
        if (e.form) forms.push_back(e.form);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QWidget *w = it->data();
        if (!w || !entryFor(w)) continue;
        w->close();
        if (*it && entryFor(it->data())) all = false;
    }
    if (m_mdiArea) {
        m_mdiArea->closeAllSubWindows();
        if (!m_mdiArea->subWindowList().isEmpty()) all = false;
    }
    return all;
}

void FormRegistry::setMdiArea(QMdiArea *area) { m_mdiArea = area; }

QMdiArea *FormRegistry::mdiArea() const { return m_mdiArea.data(); }

void FormRegistry::clear()
{
    for (Entry &e : m_entries)
        if (e.form) {
            e.form->removeEventFilter(this);
            disconnect(e.form, nullptr, this, nullptr);
        }
    m_entries.clear();
    m_quitting = false;
}

void FormRegistry::forget(QObject *form)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry &e) { return e.form && e.form.data() == form; });
    if (it == m_entries.end()) {
        // Destroyed: the QPointer is already null; drop every dead entry.
        const auto dead = std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.form; });
        for (auto d = dead; d != m_entries.end(); ++d) emit formClosed(d->name, nullptr);
        m_entries.erase(dead, m_entries.end());
        return;
    }
    const Entry gone = *it;
    m_entries.erase(it);
    if (gone.form) gone.form->removeEventFilter(this);
    emit formClosed(gone.name, gone.form.data());
}

void FormRegistry::minimiseAndClearTag(QWidget *form)
{
    setFormTag(form, QString());
    minimiseForm(form);
}

bool FormRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance()) {
        if (event->type() == QEvent::Quit) m_quitting = true;
        return false;
    }

    // The sub-window of a pick list: its minimising empties the Tag.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(watched)) {
        if (event->type() == QEvent::WindowStateChange && (sub->windowState() & Qt::WindowMinimized)) {
            QWidget *form = sub->widget();
            if (form && isPickList(form)) setFormTag(form, QString());
        }
        return false;
    }

    Entry *e = entryFor(watched);
    if (!e) return false;
    QWidget *form = e->form.data();

    switch (event->type()) {
    case QEvent::ParentChange:
        if (QMdiSubWindow *sub = formSubWindow(form)) sub->installEventFilter(this);
        return false;
    case QEvent::WindowStateChange:
        if (e->pickList && (form->windowState() & Qt::WindowMinimized)) setFormTag(form, QString());
        return false;
    case QEvent::Close: {
        if (e->pickList && !m_quitting) {
            event->ignore();
            minimiseAndClearTag(form);
            return true;
        }
        // Let the form's own close handling decide, then forget it at once when
        // it accepted (it is deleted later, but is no longer open).
        QPointer<QWidget> guard(form);
        static_cast<QObject *>(form)->event(event);
        if (guard && event->isAccepted()) forget(form);
        return true;
    }
    default:
        return false;
    }
}
