#include "qt_message_sink.h"

#include "msg.h"

#include <QApplication>
#include <QInputDialog>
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
    box.exec();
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
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QtMessageSink &QtMessageSink::install()
{
    static QtMessageSink sink;
    setMessageSink(&sink);
    return sink;
}
