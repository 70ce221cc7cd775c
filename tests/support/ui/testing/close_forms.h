#pragma once
// The end of a window test: every form the registry loaded is deleted as the
// program does on quitting (no close questions), the registry forgets them, and
// the deletions they posted are carried out before the databases go.

#include "tav_test.h"
#include "ui/FormRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tavtest {

inline void deleteLoadedForms()
{
    FormRegistry::global().beginQuit();
    for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
    FormRegistry::global().clear();
    FormRegistry::global().endQuit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every test of an executable with window tests ends with no form loaded and
// no MDI area handed to the registry (TavTest::TearDown runs it): a test that
// set its own area, or stopped at a failed ASSERT before its own clean-up,
// leaves nothing registered for the next test.
inline const bool kFormsResetAtEveryTearDown = [] {
    atEveryTearDown([] {
        if (!FormRegistry::global().loadedForms().isEmpty()) deleteLoadedForms();
        FormRegistry::global().setMdiArea(nullptr);
    });
    return true;
}();

} // namespace tavtest
