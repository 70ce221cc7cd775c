#pragma once
// What F1 showed, as a reader sees it: the heading of the help section the help
// window shows.

#include "ui/HelpWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTextDocumentFragment>

namespace tavtest {

// The plain text of the heading that holds the section's anchor, or of the
// page's first heading for a page opened at its top ("" when there is none).
inline QString helpHeadingShownIn(const HelpWindow &help)
{
    QFile file(HelpWindow::helpFolder() + u'/' + help.pageName());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString page = QString::fromUtf8(file.readAll());
    const QRegularExpression headings(QStringLiteral("<h([1-6])[^>]*>(.*?)</h\\1>"),
                                      QRegularExpression::DotMatchesEverythingOption);
    for (auto m = headings.globalMatch(page); m.hasNext();) {
        const QRegularExpressionMatch heading = m.next();
        if (help.anchor().isEmpty() ||
            heading.captured(2).contains(QStringLiteral("<a name=\"") + help.anchor() + u'"'))
            return QTextDocumentFragment::fromHtml(heading.captured(2)).toPlainText().simplified();
    }
    return {};
}

} // namespace tavtest
