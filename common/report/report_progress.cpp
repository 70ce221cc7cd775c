#include "report_progress.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
int g_delay = 500;
}

void ReportProgress::setDelay(int milliseconds) { g_delay = milliseconds; }

ReportProgress::ReportProgress(const QString &title) : m_title(title) { m_clock.start(); }

ReportProgress::~ReportProgress()
{
    if (m_window) delete m_window.data();
}

void ReportProgress::show()
{
    auto *w = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    w->setObjectName(QStringLiteral("ReportProgress"));
    w->setWindowTitle(m_title);
    w->setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(w);
    m_label->setObjectName(QStringLiteral("lblProgress"));
    m_label->setMinimumWidth(320);
    m_bar = new QProgressBar(w);
    m_bar->setObjectName(QStringLiteral("barProgress"));
    m_bar->setTextVisible(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), w);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(cancel, &QPushButton::clicked, w, [this, cancel] {
        m_cancelled = true;
        cancel->setEnabled(false);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(w);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    w->setFixedSize(w->sizeHint());
    m_window = w;
    w->show();
}

bool ReportProgress::step(const QString &text, int value, int maximum)
{
    if (m_cancelled) return false;
    const qint64 now = m_clock.elapsed();
    if (!m_window && now < g_delay) return true;
    // Without widgets (a tool or benchmark on a bare GUI application) there is no window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return true;
    // The window's events a few times a second: painting and the Cancel button.
    if (m_window && m_lastEvents >= 0 && now - m_lastEvents < 40) return true;
    if (!m_window) show();
    m_label->setText(text);
    // Laying out: pages to come are not known yet (a busy bar); printing: page of pages.
    m_bar->setRange(0, maximum);
    m_bar->setValue(value);
    m_lastEvents = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !m_cancelled;
}

bool ReportProgress::layingOut(int pages) { return step(QStringLiteral("Laying out page %1").arg(pages + 1)); }

bool ReportProgress::writing(int page, int pages)
{
    return step(QStringLiteral("Printing page %1 of %2").arg(page).arg(pages), page, pages);
}

void ReportProgress::sending()
{
    if (!m_window) return;
    if (auto *cancel = m_window->findChild<QPushButton *>(QStringLiteral("btnCancel"))) cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Sending the report to the printer"));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}
