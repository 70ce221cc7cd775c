#pragma once
// Help by window: which help page (and which section of it) belongs to a help
// context number or to a window, and opening the help window there.
//
// A window finds its section by its help context (the "HelpContextID" property
// of the window or of the nearest control above the focus that has one) or,
// when it has none, by its instance name in the form registry or its form
// name (objectName). A context or window with
// no section opens the contents page.

#include <QString>
#include <Qt>

#include <optional>
#include <vector>

class HelpWindow;
class QShortcut;
class QWidget;

namespace HelpService {

// A section of the help: a page of the help folder and an anchor in it ("" the top).
struct Topic {
    QString page;
    QString anchor;
    // "page.html#anchor", as HelpWindow::open takes it.
    QString target() const { return anchor.isEmpty() ? page : page + u'#' + anchor; }
};

struct ContextTopic {
    int context;
    Topic topic;
};
struct FormTopic {
    QString form;
    Topic topic;
};

// The one table of help contexts and the one table of window names (instance
// or form names).
const std::vector<ContextTopic> &contextTopics();
const std::vector<FormTopic> &formTopics();

std::optional<Topic> topicForContext(int context);
std::optional<Topic> topicForForm(const QString &formName);
// The section of the widget's window: the widget's or its nearest ancestor's
// help context or form name that has a section; nullopt when none has.
std::optional<Topic> topicForWidget(const QWidget *widget);
// The widget F1 is meant for: the focus widget, else the active window (in the
// main window, its active MDI child).
QWidget *activeWidget();

// Opens the help window at the context's section (the contents page for 0 or a
// context with no section).
HelpWindow *show(int context);
// Opens the help window at the section of the widget's window.
HelpWindow *showFor(const QWidget *widget);
// Opens the help window at the section of the window in use (F1).
HelpWindow *showForActiveWindow();
// F1 opens the section of the window in use, for as long as `owner` lives:
// anywhere in the program (any of its windows not blocked by a modal box) or,
// with Qt::WindowShortcut, in the owner's window only.
QShortcut *installHelpKey(QWidget *owner, Qt::ShortcutContext context = Qt::ApplicationShortcut);

} // namespace HelpService
