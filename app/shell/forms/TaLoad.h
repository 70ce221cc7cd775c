#pragma once
// The splash window shown while the program starts: no border or title bar,
// window text "Tav is loading ....", the background picture (BackgroundPicture.h)
// and on it one panel (Panel3d1) whose caption tells what start-up is doing.
// The user cannot close or move it; start-up closes it at the hand-over.

#include <QWidget>

class QLabel;

class TaLoad : public QWidget {
    Q_OBJECT

public:
    // The panel's designed size in twips.
    static constexpr int kPanelWidthTwips = 4332;
    static constexpr int kPanelHeightTwips = 1152;

    explicit TaLoad(QWidget *parent = nullptr);

    // The caption of Panel3d1, painted at once (start-up does not return to the
    // event loop between its steps).
    void setPanelCaption(const QString &caption);
    QString panelCaption() const;

    // Shows the splash centred on the screen and paints it.
    void showAndPaint();

    // Where a window of `size` stands on a screen area: centred, or at the
    // area's left (top) edge where the area is not wider (taller) than it.
    static QPoint placeOnScreen(const QRect &screenArea, const QSize &size);

protected:
    void closeEvent(class QCloseEvent *event) override;
    void paintEvent(class QPaintEvent *event) override;

private:
    QLabel *m_panel = nullptr;
    bool m_closing = false;

public:
    // Closes the splash (start-up only; the user cannot).
    void unload();
};
