#pragma once
// The end of a window test: every form the registry loaded is deleted as the
// program does on quitting (no close questions), the registry forgets them, and
// the deletions they posted are carried out before the databases go.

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

} // namespace tavtest
