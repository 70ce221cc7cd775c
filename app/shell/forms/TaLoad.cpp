#include "shell/forms/TaLoad.h"

#include "shell/forms/BackgroundPicture.h"
#include "shell/keys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPalette>

namespace {
// Twips to pixels at the usual 96 dots per inch (15 twips a pixel).
int px(int twips) { return twips / 15; }
} // namespace

TaLoad::TaLoad(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TaLoad"));
    setWindowTitle(keys::startup::SplashWindowText.toString());
    // The size of the background picture.
    setFixedSize(backgroundPicture().size().expandedTo(QSize(px(kPanelWidthTwips), px(kPanelHeightTwips))));
    m_panel = new QLabel(this);
    m_panel->setObjectName(QStringLiteral("Panel3d1"));
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setWordWrap(true);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(2);
    m_panel->setAutoFillBackground(true);
    QPalette panelColours = m_panel->palette();
    panelColours.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0xC0));
    panelColours.setColor(QPalette::WindowText, QColor(0x1f, 0x29, 0x33));
    m_panel->setPalette(panelColours);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(7.8);
    f.setBold(true);
    m_panel->setFont(f);
    // Where the login window's panel will be: centred across, its middle at the
    // middle of the login panel (1800 + 2232 / 2 twips from the top).
    m_panel->setGeometry((width() - px(kPanelWidthTwips)) / 2, px(1800 + 2232 / 2 - kPanelHeightTwips / 2),
                         px(kPanelWidthTwips), px(kPanelHeightTwips));
    setPanelCaption(keys::startup::SplashLoadingCaption.toString());
}

void TaLoad::paintEvent(QPaintEvent *) { paintBackgroundPicture(this); }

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
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(placeOnScreen(screen->availableGeometry(), size()));
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPoint TaLoad::placeOnScreen(const QRect &screenArea, const QSize &size)
{
    const int left = screenArea.width() > size.width() ? (screenArea.width() - size.width()) / 2 : 0;
    const int top = screenArea.height() > size.height() ? (screenArea.height() - size.height()) / 2 : 0;
    return screenArea.topLeft() + QPoint(left, top);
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
