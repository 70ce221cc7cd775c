#pragma once
// The progress window of a long report: it appears once a job has run for
// about half a second, tells how many pages are laid out (or printed), and
// offers Cancel. A short job never shows it. The job calls step() as it goes;
// step() keeps the window painted and answers false once the user cancelled.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;

class ReportProgress {
public:
    explicit ReportProgress(const QString &title);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    // "Laying out page n" while the pages are built.
    bool layingOut(int pages);
    // "Printing page n of m" while they are written.
    bool writing(int page, int pages);
    // Sending the spool file and waiting for the printer's answer: no Cancel.
    void sending();
    bool cancelled() const { return m_cancelled; }

    // How long a job runs before the window shows (tests shorten it).
    static void setDelay(int milliseconds);

private:
    bool step(const QString &text, int value = 0, int maximum = 0);
    void show();

    QString m_title;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = -1;
    QPointer<QDialog> m_window;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_cancelled = false;
};
