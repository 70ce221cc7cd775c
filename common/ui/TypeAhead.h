#pragma once
// Type-ahead of a code box, the one piece behind every box that completes a
// code as it is typed.
//
// After each character the clerk types into the box (a key whose text is a
// printable character, without Ctrl or Alt), the box's text as typed is handed
// to the completer; when it answers with a code, the box shows that code with
// the characters after the typed text selected, so the next key typed replaces
// them: typing a whole code gives that code, and Ctrl+A then typing replaces
// the whole text and completes afresh.
//
// The completion runs when the box has taken the character (on its
// textEdited), never on a key release: the release of Shift, Ctrl or a key
// pressed while another was still down would otherwise complete again the
// text already completed and drop the selection. Backspace, Delete, the arrows,
// Enter, Tab, Page Down, pastes and texts set by the program complete nothing.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

class TypeAhead : public QObject {
    Q_OBJECT

public:
    // The code for the text typed so far (the box's whole text), or none.
    using Completer = std::function<std::optional<QString>(const QString &typed)>;

    // Installs the type-ahead on the box (a child of it); a second install on
    // the same box replaces the completer.
    static TypeAhead *install(QLineEdit *box, Completer completer);
    static TypeAhead *of(QLineEdit *box);

    // Shows a completion of `typed` in the box: the code, with the characters
    // after the typed length (trimmed) selected; the cursor at its end when
    // the code is no longer than that.
    static void show(QLineEdit *box, const QString &typed, const QString &code);

signals:
    // The box now shows a completed code.
    void completed(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypeAhead(QLineEdit *box, Completer completer);
    void textEdited(const QString &text);

    QPointer<QLineEdit> m_box;
    Completer m_completer;
    bool m_characterTyped = false;
};
