#pragma once
// What the tests' boxes do while they are "up". A real message box runs an
// event loop of its own (QDialog::exec) until the clerk answers: the events
// posted and the signals queued before it showed are delivered then, timers
// fire, and a window closed just before is deleted there (a deferred delete
// posted deeper than the box's loop). The scripted answerers of the tests
// (ScriptedMsg) and of the scenario runner answer at once; each runs this
// before it answers, so such re-entry happens under test as at a clerk's screen.

// Runs a local event loop, one level deeper than the caller's, until the
// events pending when the box showed (and those their handlers post at once)
// have run.
void runEventsWhileBoxIsUp();
