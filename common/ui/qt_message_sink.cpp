#include "qt_message_sink.h"

#include "msg.h"
#include "ui/ClerkActions.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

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
// the activation is still to come, it is waited for, and the sub-window and
// focus are given back then, as far as they are still the program's wish:
//  - not when the program opened or activated another window meanwhile (the
//    form a "Create New" opens after the box stays in front and active);
//  - the focus goes where the asking window has it now (a field whose leaving
//    was refused, given the focus back by its handler, keeps it), else to the
//    control that had it, else, once that is gone, to the nearest control
//    around it that takes the focus (the grid).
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
        m_hadSub = m_sub;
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
        if (m_hadSub && !m_sub) return; // the window that asked has closed
        if (m_sub && m_sub->isVisible() && !m_sub->isMinimized())
            if (QMdiArea *area = m_sub->mdiArea(); area && area->activeSubWindow() != m_sub) area->setActiveSubWindow(m_sub);
        // The control gets its focus back as a window's activation gives it:
        // no LostFocus / GotFocus of the program's runs for it.
        for (QWidget *to : {m_window->focusWidget(), m_focus.data(), m_around.data()})
            if (focusable(to)) {
                to->setFocus(Qt::ActiveWindowFocusReason);
                return;
            }
    }

    const QWidget *window() const { return m_window; }
    const QMdiSubWindow *subWindow() const { return m_sub; }

private:
    // A control of the asking window (of its sub-window) that can have the focus.
    bool focusable(const QWidget *w) const
    {
        return w && w->isVisible() && w->isEnabled() && w->window() == m_window && (!m_sub || m_sub->isAncestorOf(w));
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_around; // the nearest control around m_focus that takes the focus
    QPointer<QMdiSubWindow> m_sub;
    bool m_hadSub = false;
};

// Waits for the asking window's activation and gives its sub-window and focus
// back then, once; gives up when the program opens or activates another
// window first. One at a time: a later box's watcher replaces an earlier one.
class WhenAskingWindowActivated : public QObject {
public:
    explicit WhenAskingWindowActivated(const AskingWindow &asking) : QObject(qApp), m_asking(asking)
    {
        if (current()) current()->finish();
        current() = this;
        if (m_asking.subWindow())
            if (QMdiArea *area = m_asking.subWindow()->mdiArea())
                connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
                    if (sub && sub != m_asking.subWindow()) finish();
                });
        connect(&ClerkActions::instance(), &ClerkActions::programWindowCameUp, this,
                &WhenAskingWindowActivated::windowCameUp);
    }

private:
    void windowCameUp(QWidget *w, bool activated)
    {
        if (m_finished) return;
        if (activated && w == m_asking.window()) {
            const QMdiSubWindow *sub = m_asking.subWindow();
            if (!sub || (sub->mdiArea() && sub->mdiArea()->currentSubWindow() == sub)) m_asking.restore();
            finish();
        } else if (w != m_asking.window() && w != m_asking.subWindow() && w->isVisible()) {
            // Another window opened or activated meanwhile: it is where the program wants the clerk.
            finish();
        }
    }

    static QPointer<WhenAskingWindowActivated> &current()
    {
        static QPointer<WhenAskingWindowActivated> watcher;
        return watcher;
    }
    void finish()
    {
        if (m_finished) return;
        m_finished = true;
        disconnect(&ClerkActions::instance(), nullptr, this, nullptr);
        deleteLater();
    }

    const AskingWindow m_asking;
    bool m_finished = false;
};

void AskingWindow::giveBack() const
{
    if (!m_window || !m_window->isVisible()) return;
    m_window->activateWindow();
    restore();
    if (QApplication::activeWindow() != m_window) new WhenAskingWindowActivated(*this);
}

} // namespace

namespace {
QString &programTitleText()
{
    static QString title;
    return title;
}
// A request's title, or the program's where it gives none.
QString boxTitle(const QString &title)
{
    return title.isEmpty() ? QtMessageSink::programTitle() : title;
}
// The window manager draws a box's title in a bold face beside its icon and its
// three buttons. A box only as wide as its text and buttons shows a long title
// cut ("New J... umber"), so a box is made at least this wide.
int widthForTitle(const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 120;
}
} // namespace

void QtMessageSink::setProgramTitle(const QString &title) { programTitleText() = title; }

QString QtMessageSink::programTitle() { return programTitleText(); }

int QtMessageSink::show(const MsgRequest &req)
{
    // A program without a widget application (a command-line run) cannot show a
    // box: it gets the answerless fallback.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) { return fallbackMessageSink().show(req); }
    QMessageBox box(parentFor(m_parent));
    box.setWindowTitle(boxTitle(req.title));
    box.setText(req.text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(req.icon));
    // The message box sizes itself from its layout when shown: a spacer across
    // the layout holds it wide enough for its title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const QList<int> answers = allowedAnswers(req.buttons);
    for (int a : answers) box.addButton(qtButton(a));
    box.setDefaultButton(qtButton(answers.contains(req.defaultAnswer) ? req.defaultAnswer : answers.first()));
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
    dialog.setWindowTitle(boxTitle(req.title));
    dialog.setLabelText(req.prompt);
    dialog.setTextValue(req.defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    if (req.maxLength > 0)
        if (auto *box = dialog.findChild<QLineEdit *>()) box->setMaxLength(req.maxLength);
    // Its layout (made when its size is first asked) holds its size between its
    // least and its most: a spacer in it holds it wide enough for its title.
    (void)dialog.minimumSizeHint();
    if (QLayout *layout = dialog.layout())
        layout->addItem(new QSpacerItem(widthForTitle(dialog.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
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
