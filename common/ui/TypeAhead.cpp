#include "ui/TypeAhead.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A key that puts a character into the box: printable text, no Ctrl, Alt or Meta
// (AltGr characters come without the Alt modifier).
bool typesCharacter(const QKeyEvent &e)
{
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e.text();
    return !t.isEmpty() && t.at(0).isPrint();
}

} // namespace

TypeAhead::TypeAhead(QLineEdit *box, Completer completer)
        : QObject(box), m_box(box), m_completer(std::move(completer))
{
    setObjectName(QStringLiteral("TypeAhead"));
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, &TypeAhead::textEdited);
}

TypeAhead *TypeAhead::of(QLineEdit *box)
{
    return box ? box->findChild<TypeAhead *>(QStringLiteral("TypeAhead"), Qt::FindDirectChildrenOnly) : nullptr;
}

TypeAhead *TypeAhead::install(QLineEdit *box, Completer completer)
{
    if (!box) return nullptr;
    if (TypeAhead *existing = of(box)) {
        existing->m_completer = std::move(completer);
        return existing;
    }
    return new TypeAhead(box, std::move(completer));
}

void TypeAhead::show(QLineEdit *box, const QString &typed, const QString &code)
{
    const int typedLength = int(typed.trimmed().size());
    box->setText(code);
    if (code.size() > typedLength)
        box->setSelection(typedLength, int(code.size()) - typedLength);
    else
        box->setCursorPosition(int(code.size()));
}

bool TypeAhead::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress)
        m_characterTyped = typesCharacter(*static_cast<QKeyEvent *>(event));
    return false;
}

void TypeAhead::textEdited(const QString &text)
{
    // Only an edit made by a typed character completes; the flag is spent by it.
    const bool typed = m_characterTyped;
    m_characterTyped = false;
    if (!typed || !m_box || !m_completer) return;
    const std::optional<QString> code = m_completer(text);
    if (!code) return;
    show(m_box, text, *code);
    emit completed(*code);
}
