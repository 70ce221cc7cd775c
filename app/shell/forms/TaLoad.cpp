#include "shell/forms/TaLoad.h"

#include "shell/keys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Twips to pixels at the usual 96 dots per inch (15 twips a pixel).
int px(int twips) { return twips / 15; }
} // namespace

TaLoad::TaLoad(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TaLoad"));
    setWindowTitle(keys::startup::SplashWindowText.toString());
    m_panel = new QLabel(this);
    m_panel->setObjectName(QStringLiteral("Panel3d1"));
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setWordWrap(true);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(2);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(7.8);
    f.setBold(true);
    m_panel->setFont(f);
    m_panel->setFixedSize(px(kPanelWidthTwips), px(kPanelHeightTwips));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    setFixedSize(m_panel->size());
    setPanelCaption(keys::startup::SplashLoadingCaption.toString());
}

void TaLoad::setPanelCaption(const QString &caption)
{
    m_panel->setText(caption);
    if (isVisible()) {
        m_panel->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString TaLoad::panelCaption() const { return m_panel->text(); }

void TaLoad::showAndPaint()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TaLoad::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore(); // the user cannot close the splash
}

void TaLoad::unload()
{
    m_closing = true;
    close();
}
