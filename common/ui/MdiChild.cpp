#include "ui/MdiChild.h"

#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"

#include "errors/handle_error.h"
#include "errors/trap.h"

#include <QFontDatabase>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QApplication>
#include <QLabel>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QStyleOption>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <cmath>

QString formTag(const QObject *form)
{
    if (!form) return QString();
    return form->property("Tag").toString();
}

void setFormTag(QObject *form, const QString &tag)
{
    if (form) form->setProperty("Tag", tag);
}

void fitTextWidth(QWidget *control)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else
        return;
    const int margin = qobject_cast<QLabel *>(control) ? 2 * static_cast<QLabel *>(control)->margin() + 2 : 16;
    const int needed = control->fontMetrics().horizontalAdvance(QString(text).remove(u'&')) + margin;
    if (needed > control->width()) control->resize(needed, control->height());
}

int textBoxWidthFor(const QWidget *box, const QString &sample)
{
    // A line edit keeps 2 px either side of its text and 1 px for the cursor
    // inside its frame; the frame's width comes from the style.
    constexpr int kProbe = 400;
    const int text = box->fontMetrics().horizontalAdvance(sample) + 2 * 2 + 1;
    if (auto *date = qobject_cast<const QDateTimeEdit *>(box); date && date->calendarPopup()) {
        // A date edit with its calendar button is drawn as an editable combo box.
        QStyleOptionComboBox opt;
        opt.initFrom(date);
        opt.rect = QRect(0, 0, kProbe, date->height());
        opt.editable = true;
        opt.frame = date->hasFrame();
        opt.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
        const QRect field = date->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, date);
        return text + kProbe - field.width();
    }
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(box)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(spin);
        opt.rect = QRect(0, 0, kProbe, spin->height());
        opt.buttonSymbols = spin->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        opt.frame = spin->hasFrame();
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, spin);
        return text + kProbe - field.width();
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(box)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = QRect(0, 0, kProbe, edit->height());
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins m = edit->textMargins();
        return text + kProbe - contents.width() + m.left() + m.right();
    }
    return box->width();
}

void reserveTextWidth(QWidget *box, const QString &sample)
{
    const int need = textBoxWidthFor(box, sample);
    if (need > box->minimumWidth()) box->setMinimumWidth(need);
    if (box->width() < need) box->resize(need, box->height());
}

namespace {

class AccessKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods =
                key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (mods != Qt::AltModifier || key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
        // Only the controls that would take the letter as typing.
        if (!qobject_cast<QLineEdit *>(watched) && !qobject_cast<QTextEdit *>(watched) &&
            !qobject_cast<QPlainTextEdit *>(watched) && !qobject_cast<QAbstractSpinBox *>(watched) &&
            !qobject_cast<QComboBox *>(watched) && !qobject_cast<QAbstractItemView *>(watched))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void installAccessKeyGuard()
{
    static QPointer<AccessKeyGuard> guard;
    if (guard || !QCoreApplication::instance()) return;
    guard = new AccessKeyGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

MdiChild::~MdiChild() { setFocusHandlersQuiet(true); }

void MdiChild::setFocusHandlersQuiet(bool quiet)
{
    for (FocusEvents *events : findChildren<FocusEvents *>()) events->blockSignals(quiet);
}

MdiChild::MdiChild(const QString &formName, QWidget *parent) : QWidget(parent)
{
    installAccessKeyGuard();
    setObjectName(formName);
    setFont(formFont(8.25));
}

bool MdiChild::event(QEvent *event)
{
    if (event->type() != QEvent::Close) {
        const bool handled = QWidget::event(event);
        // A form laid out by a layout whose contents grew grows its frame with
        // it, as it opened at least as large as the layout needed.
        if (event->type() == QEvent::LayoutRequest) growFrameToLayout(this);
        return handled;
    }
    // A close is the window's teardown, and may come inside a message box's own
    // event loop: an error its close handlers let out is reported (the error
    // handler's box and log line) and the window closes all the same, so no
    // exception leaves the close into an event loop.
    bool handled = true;
    TrapPolicy policy;
    policy.action = [](int code) { return code == ErrorCode::End ? TrapAction::End : TrapAction::Leave; };
    if (trap(objectName() + QStringLiteral(" Form_Unload"), [&] { handled = QWidget::event(event); }, policy) !=
        TrapResult::Done)
        event->accept();
    if (event->isAccepted()) {
        // Closing the frame while the frame's own close (its close box) asked
        // the form does nothing more: a window being closed is not closed twice.
        QPointer<QMdiSubWindow> sub = subWindow();
        QMdiArea *area = sub ? sub->mdiArea() : nullptr;
        if (sub) {
            const bool wasActive = area && area->activeSubWindow() == sub;
            sub->close();
            if (wasActive && area) activateTopWindow(area, sub);
        }
    }
    return handled;
}

void MdiChild::setTag(const QString &tag)
{
    if (tag == m_tag) return;
    m_tag = tag;
    emit tagChanged(m_tag);
}

void MdiChild::showForm() { ::showForm(this, FormRegistry::global().mdiArea()); }

QMdiSubWindow *MdiChild::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }
