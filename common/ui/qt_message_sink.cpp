#include "qt_message_sink.h"

#include "msg.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(int answer)
{
    switch (answer) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QWidget *parentFor(QWidget *preferred) { return preferred ? preferred : QApplication::activeWindow(); }

// The window that asked for a box: the active window, its active MDI
// sub-window and the control with the focus, taken before the box shows and
// given back once it has gone. Without that, the window manager hands the
// activation back to whatever it chooses (or to none), and the MDI area then
// brings the window kept beneath the others (the main menu) to the front.
//
// The window manager gives the activation back some time after the box has
// gone, and by then the control may be gone too: a grid's cell editor whose
// text the box refused is put away as soon as the box returns. A window that
// comes back with no control to focus focuses the first of its tab chain (a
// button of the main menu, whose sub-window then comes to the front). So when
// the activation is still to come, it is waited for: the sub-window is made
// the active one again and the focus goes to the control, or, once that is
// gone, to the nearest control around it that takes the focus (the grid).
class AskingWindow {
public:
    AskingWindow() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget())
    {
        for (QWidget *w = m_focus; w; w = w->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
                m_sub = sub;
                break;
            }
        if (!m_sub && m_window)
            if (auto *area = m_window->findChild<QMdiArea *>()) m_sub = area->activeSubWindow();
        for (QWidget *w = m_focus ? m_focus->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus) {
                m_around = w;
                break;
            }
    }

    void giveBack() const;

    void restore() const
    {
        if (!m_window || !m_window->isVisible()) return;
        if (m_sub && m_sub->isVisible() && !m_sub->isMinimized())
            if (QMdiArea *area = m_sub->mdiArea(); area && area->activeSubWindow() != m_sub) area->setActiveSubWindow(m_sub);
        // The control gets its focus back as a window's activation gives it:
        // no LostFocus / GotFocus of the program's runs for it.
        QWidget *to = m_focus && m_focus->isVisible() ? m_focus.data() : m_around.data();
        if (to && to->isVisible() && to->window() == m_window) to->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_around; // the nearest control around m_focus that takes the focus
    QPointer<QMdiSubWindow> m_sub;
};

// Restores the asking window's sub-window and focus at the window's next
// activation, once.
class WhenAskingWindowActivated : public QObject {
public:
    WhenAskingWindowActivated(QWidget *window, const AskingWindow &asking) : QObject(window), m_asking(asking)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            m_asking.restore();
            deleteLater();
        }
        return false;
    }

private:
    const AskingWindow m_asking;
};

void AskingWindow::giveBack() const
{
    if (!m_window || !m_window->isVisible()) return;
    m_window->activateWindow();
    restore();
    if (QApplication::activeWindow() != m_window) new WhenAskingWindowActivated(m_window, *this);
}

} // namespace

int QtMessageSink::show(const MsgRequest &req)
{
    // A program without a widget application (a command-line run) cannot show a
    // box: it gets the answerless fallback.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) { return fallbackMessageSink().show(req); }
    QMessageBox box(parentFor(m_parent));
    box.setWindowTitle(req.title);
    box.setText(req.text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(req.icon));
    const QList<int> answers = allowedAnswers(req.buttons);
    for (int a : answers) box.addButton(qtButton(a));
    box.setDefaultButton(qtButton(answers.first()));
    // Escape (and the close button) give the box's safe answer, never a retry.
    box.setEscapeButton(box.button(qtButton(safeAnswer(req.buttons))));
    if (req.helpContext != 0) {
        // The Help button opens the topic and leaves the box open.
        QPushButton *help = box.addButton(QMessageBox::Help);
        help->disconnect();
        const int context = req.helpContext;
        QObject::connect(help, &QPushButton::clicked, help, [context] { Msg::showHelp(context); });
    }
    const AskingWindow asking;
    box.exec();
    asking.giveBack();
    QAbstractButton *clicked = box.clickedButton();
    for (int a : answers)
        if (clicked && clicked == box.button(qtButton(a))) return a;
    return safeAnswer(req.buttons);
}

std::optional<QString> QtMessageSink::input(const InputRequest &req)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) { return fallbackMessageSink().input(req); }
    QInputDialog dialog(parentFor(m_parent));
    dialog.setWindowTitle(req.title);
    dialog.setLabelText(req.prompt);
    dialog.setTextValue(req.defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    const AskingWindow asking;
    const int result = dialog.exec();
    asking.giveBack();
    if (result != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QtMessageSink &QtMessageSink::install()
{
    static QtMessageSink sink;
    setMessageSink(&sink);
    return sink;
}
