#pragma once
// The frame a form shows in, as a window test checks it.

#include "ui/MdiChild.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavtest {

// The form shows in a sub-window with a fixed frame: its close box only (no
// minimise or maximise button) and not resizable.
inline ::testing::AssertionResult hasFixedFrameWithCloseBoxOnly(QWidget *form)
{
    const QMdiSubWindow *sub = formSubWindow(form);
    if (!sub) return ::testing::AssertionFailure() << "the form shows in no sub-window";
    const Qt::WindowFlags flags = sub->windowFlags();
    if (flags & Qt::WindowMinimizeButtonHint) return ::testing::AssertionFailure() << "it has a minimise button";
    if (flags & Qt::WindowMaximizeButtonHint) return ::testing::AssertionFailure() << "it has a maximise button";
    if (!(flags & Qt::WindowCloseButtonHint)) return ::testing::AssertionFailure() << "it has no close box";
    if (sub->minimumSize() != sub->maximumSize()) return ::testing::AssertionFailure() << "it can be resized";
    return ::testing::AssertionSuccess();
}

} // namespace tavtest
