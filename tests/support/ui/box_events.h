#pragma once
// What the tests' boxes do while they are "up". A real message box runs an
// event loop of its own (QDialog::exec) until the clerk answers: the events
// posted and the signals queued before it showed are delivered then, timers
// fire, and a window closed just before is deleted there. The scripted
// answerers of the tests (ScriptedMsg) and of the scenario runner answer at
// once; each runs this before it answers, so a window's teardown inside a box
// happens under test as at a clerk's screen. Only the queued calls and the
// deferred deletes are delivered: the window system's events of a test that
// never let its windows come up (their activation, which moves the real
// focus) and the timers are left to the test's own loop.

// Delivers the queued calls and signals pending when the box showed, then
// the deferred deletes (a window closed before it is deleted here, as in the
// box's own loop).
void runEventsWhileBoxIsUp();
