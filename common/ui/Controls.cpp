#include "ui/Controls.h"

#include "ui/ControlEvents.h"

#include "ui/MdiChild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QGroupBox>
#include <QStyle>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

QLineEdit *makeTextBox(QWidget *parent, const QString &name, double left, double top, double width, double height,
                       const TextBoxOptions &options)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    placeTwips(box, left, top, width, height);
    if (options.maxLength > 0) box->setMaxLength(options.maxLength);
    if (options.alignment) box->setAlignment(options.alignment);
    return box;
}

void setTextWhole(QLineEdit *box, const QString &text, int typedLength)
{
    box->setMaxLength(std::max<int>(typedLength, int(text.size())));
    box->setText(text);
}

namespace {

// A control with a caption, named and placed.
template <class Control>
Control *captioned(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                   double width, double height)
{
    auto *control = new Control(caption, parent);
    control->setObjectName(name);
    placeTwips(control, left, top, width, height);
    return control;
}

} // namespace

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                        double width, double height)
{
    return captioned<QPushButton>(parent, name, caption, left, top, width, height);
}

QPushButton *makeSelectItemButton(QWidget *parent, const QString &name, double left, double top, double width,
                                  double height, SelectItemFocus focus)
{
    QPushButton *b = makeButton(parent, name, QStringLiteral("..."), left, top, width, height);
    b->setToolTip(QStringLiteral("Select Item"));
    if (focus == SelectItemFocus::ClickOnly) b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton *makeSelectItemPictureButton(QWidget *parent, const QString &name, double left, double top,
                                         double width, double height, SelectItemFocus focus)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(QStringLiteral("Select Item"));
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    if (focus == SelectItemFocus::ClickOnly) b->setFocusPolicy(Qt::NoFocus);
    placeTwips(b, left, top, width, height);
    return b;
}

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                     double width, double height)
{
    return captioned<QGroupBox>(parent, name, caption, left, top, width, height);
}

QCheckBox *makeCheckBox(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                        double width, double height)
{
    return captioned<QCheckBox>(parent, name, caption, left, top, width, height);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, double left, double top, double width,
                  double height, const LabelOptions &options)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    placeTwips(label, left, top, width, height);
    if (options.buddy) label->setBuddy(options.buddy);
    label->setWordWrap(options.wordWrap);
    return label;
}

void limitMemoLength(QPlainTextEdit *memo, int limit)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString text = memo->toPlainText();
        const int excess = static_cast<int>(text.size()) - limit;
        if (excess <= 0) return;
        const QSignalBlocker block(memo);
        QTextCursor cursor = memo->textCursor();
        const int end = cursor.position();
        if (end >= excess) {
            // The characters just typed or pasted end at the cursor.
            cursor.setPosition(end - excess);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            memo->setTextCursor(cursor);
        } else {
            memo->setPlainText(text.left(limit));
            memo->moveCursor(QTextCursor::End);
        }
    });
}

void makeEditable(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setCompleter(nullptr);
}

namespace {

class DateTyping : public QObject {
public:
    DateTyping(QDateTimeEdit *box, QLineEdit *text)
        : QObject(box), m_box(box), m_text(text), m_spaceSeparates(box->displayFormat().contains(QLatin1Char(' ')))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_text && event->type() == QEvent::MouseButtonRelease && !m_text->hasSelectedText()) {
            m_box->setSelectedSection(m_box->currentSection());
            return false;
        }
        if (watched != m_box || event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QDateTimeEdit::Section beforeDigit = m_beforeDigit;
        m_beforeDigit = QDateTimeEdit::NoSection;
        if (key->matches(QKeySequence::SelectAll)) {
            m_box->setSelectedSection(m_box->sectionAt(0));
            return true;
        }
        // Tab and Shift+Tab go on to the next or previous control, as from any
        // other box; the box's own Tab would walk its parts first (day, month,
        // year), so a clerk's Tab from the date landed in its month. The
        // arrow keys still move between the parts.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Tab && mods == Qt::NoModifier) ||
            (key->key() == Qt::Key_Backtab && (mods & ~Qt::ShiftModifier) == Qt::NoModifier)) {
            const bool forward = key->key() == Qt::Key_Tab;
            if (QWidget *to = forward ? nextTabStop(m_box) : previousTabStop(m_box))
                to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && key->modifiers() == Qt::NoModifier &&
            wholeSectionSelected())
            return true;
        const QString typed = key->text();
        if (typed.size() != 1) return false;
        const QChar c = typed.front();
        if (c.isDigit()) {
            m_beforeDigit = m_box->currentSection();
            return false;
        }
        // A separator after digits that filled a part: the box has moved on already.
        return c.isPrint() && !c.isLetterOrNumber() && (!c.isSpace() || m_spaceSeparates) &&
               beforeDigit != QDateTimeEdit::NoSection && beforeDigit != m_box->currentSection();
    }

private:
    bool wholeSectionSelected() const
    {
        const QDateTimeEdit::Section s = m_box->currentSection();
        return s != QDateTimeEdit::NoSection && m_text->hasSelectedText() && m_text->selectedText() == m_box->sectionText(s);
    }

    QDateTimeEdit *m_box;
    QLineEdit *m_text;
    // "hh:mm AP": the space before AM/PM is typed after the minutes as a separator.
    const bool m_spaceSeparates;
    QDateTimeEdit::Section m_beforeDigit = QDateTimeEdit::NoSection;
};

} // namespace

void typeDatesWhole(QDateTimeEdit *box)
{
    QLineEdit *text = box->findChild<QLineEdit *>();
    if (!text) return;
    auto *typing = new DateTyping(box, text);
    box->installEventFilter(typing);
    text->installEventFilter(typing);
}

void tabStopOnChosen(const QList<QRadioButton *> &options)
{
    const auto follow = [options] {
        for (QRadioButton *b : options) b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton *b : options) QObject::connect(b, &QAbstractButton::toggled, b, follow);
    follow();
}
