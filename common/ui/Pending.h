#pragma once
// A control whose action another area of the program has not supplied yet:
// it is disabled, and its tool tip says what it waits for and which app
// folder supplies it ("Pending: the company details window (setup)"). Once
// the action is there the control is enabled and the note removed. Every
// window marks its waiting controls this way, so none is enabled and silent.

#include <QString>

class QWidget;
class QAction;

// "Pending: <what> (<folder>)".
QString pendingNote(const QString &what, const QString &folder);

// Enables the control when ready, else disables it with the note as its tool tip.
void markPending(QWidget *control, bool ready, const QString &note);
void markPending(QAction *action, bool ready, const QString &note);
