#pragma once
// How the scenario runner names and finds the program's windows and controls:
// shared by the engine and the layout checks.

#include <QList>
#include <QString>
#include <QStringList>

class QMdiSubWindow;
class QWidget;

namespace scenario {

// "&Master File" -> "Master File"; "&&" stays one "&".
QString withoutMnemonic(QString s);
// The chain of object names from the window down to w ("TaMainMenu.Exit").
QString widgetPath(const QWidget *w);
// w is called segs.last() and has ancestors called by the other segments, in order.
bool matchesPath(const QWidget *w, const QStringList &segs);
// The MDI frame w is in, if any.
QMdiSubWindow *subWindowOf(const QWidget *w);
bool insideWindow(const QWidget *window, const QWidget *w);
// A window's caption; an MDI frame without a title of its own shows its form's.
QString windowCaption(const QWidget *w);
// The windows on screen: visible top-level windows and MDI child windows.
QList<QWidget *> openWindows();
// "open windows: "A", "B"" or "no window is open".
QString describeWindows();

} // namespace scenario
