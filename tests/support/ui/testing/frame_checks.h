#pragma once
// The frame a form's window shows, read one way for every test: the window
// tests' checks here and the scenario runner's `expect frame`.

#include "ui/MdiChild.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavtest {

// What a window's frame shows: whether it can be resized, and the buttons of
// its title bar. Without a customised title bar (Qt::CustomizeWindowHint) the
// frame shows every button, whatever the other hints say.
struct FrameShown {
    bool fixed = false;
    bool minimise = false;
    bool maximise = false;
    bool closeBox = false;
};

inline FrameShown frameShown(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    const bool customised = flags.testFlag(Qt::CustomizeWindowHint);
    FrameShown f;
    f.fixed = window->minimumSize() == window->maximumSize() || flags.testFlag(Qt::MSWindowsFixedSizeDialogHint);
    f.minimise = !customised || flags.testFlag(Qt::WindowMinimizeButtonHint);
    f.maximise = !customised || flags.testFlag(Qt::WindowMaximizeButtonHint);
    f.closeBox = !customised || flags.testFlag(Qt::WindowCloseButtonHint);
    return f;
}

// The form shows in a sub-window with a fixed frame: its close box only (no
// minimise or maximise button) and not resizable.
inline ::testing::AssertionResult hasFixedFrameWithCloseBoxOnly(QWidget *form)
{
    const QMdiSubWindow *sub = formSubWindow(form);
    if (!sub) return ::testing::AssertionFailure() << "the form shows in no sub-window";
    const FrameShown f = frameShown(sub);
    if (f.minimise) return ::testing::AssertionFailure() << "it has a minimise button";
    if (f.maximise) return ::testing::AssertionFailure() << "it has a maximise button";
    if (!f.closeBox) return ::testing::AssertionFailure() << "it has no close box";
    if (!f.fixed) return ::testing::AssertionFailure() << "it can be resized";
    return ::testing::AssertionSuccess();
}

} // namespace tavtest
