#pragma once
// The real boxes: a QMessageBox with the request's title, text, icon and
// buttons (and a Help button when a help context is given), a QInputDialog for
// input boxes. The program installs it once at start-up.

#include "errors/message_sink.h"

#include <QString>

class QWidget;

class QtMessageSink final : public MessageSink {
public:
    int show(const MsgRequest &box) override;
    std::optional<QString> input(const InputRequest &box) override;

    // The window the boxes are centred on (the main window); nullptr: the active window.
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    // The program's one sink, installed as the message sink.
    static QtMessageSink &install();

    // The title of a box that gives none of its own: the program's title
    // ("Tavora"), rather than the window system's default (the program's file name).
    static void setProgramTitle(const QString &title);
    static QString programTitle();

private:
    QWidget *m_parent = nullptr;
};
