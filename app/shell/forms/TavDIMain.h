#pragma once
// The main window: one multiple-document frame inside which every business
// window opens as a child. Design caption "Tavora"; after a login it reads the
// company name followed by " - Tavora". It opens maximised with a white
// background and becomes visible when its first child, the main menu, is shown.
//
// Closing it ends the program through the main menu's exit question (when the
// menu is loaded). F1 anywhere in it opens the help start page.
//
// Also here: the window services other windows call (IsFormLoaded,
// UnloadSetupForms, CheckScreenResolution) and the help window's opener.

#include "shell/forms/TaMainMenu.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <optional>

class QMdiArea;

class TavDIMain : public QMainWindow {
    Q_OBJECT

public:
    // Design size in twips.
    static constexpr int kWidthTwips = 9600;
    static constexpr int kHeightTwips = 6912;

    explicit TavDIMain(QWidget *parent = nullptr);
    ~TavDIMain() override;

    // The program's main window (the last one made and not yet destroyed), or nullptr.
    static TavDIMain *instance();

    QMdiArea *mdiArea() const { return m_area; }

    // The main menu shown in it (nullptr before the login).
    TaMainMenu *mainMenu() const { return m_menu; }
    void setMainMenu(TaMainMenu *menu) { m_menu = menu; }

    // Its client area in twips (what the children are centred in).
    int clientWidthTwips() const;
    int clientHeightTwips() const;

    // Shows the window maximised. Its normal size is the screen's working area,
    // so it fills the screen even where no window manager maximises it.
    void showFillingTheScreen();

    // Centres the main menu in the client area (centreInMainWindow). Until the
    // user moves it, the menu is centred again whenever the client area changes
    // size, as when the window manager maximises the window after it is shown.
    void centreMainMenu();

    // The forms shown in the client area now, minimised ones left out.
    QList<QWidget *> shownChildForms() const;

    // Places windows that the program opened by itself (the login's diary)
    // where they cover no button of the main menu: clear of the menu where the
    // client area has room, else beside it with the menu moved left (or up)
    // just as far as they need (arrangeBesideMainMenu). As long as the menu is
    // where the program put it, the menu is centred afresh and these windows
    // placed again beside it whenever the client area changes size, and when
    // they close the menu goes back to the middle; a window the user moved
    // stays where it is.
    void placeClearOfMainMenu(const QList<QWidget *> &forms);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea *m_area = nullptr;
    QPointer<TaMainMenu> m_menu;
    std::optional<QPoint> m_menuPlacedAt;

    // Whether the menu is where the program put it (the user has not moved it).
    bool menuWherePlaced() const;
    // Centres the menu and places the windows the program opened by itself beside it.
    void arrangeMenuAndOwnWindows();

    struct OwnWindow {
        QPointer<QWidget> form;
        std::optional<QPoint> placedAt;
    };
    QList<OwnWindow> m_ownWindows;
};


// True when an open window has exactly this window name (case matters); the
// main window ("TavDIMain") is one while it exists.
bool IsFormLoaded(const QString &name);

// Closes the company set-up windows AccSetup, CompanyDetails, TakeOnMenu and
// SetUpMenu (in that order) so that each opens afresh next time. A window that
// is not open is skipped; one that refuses to close (a row it cannot write)
// stops the rest, which stay open.
void UnloadSetupForms();

// The screen's class: the largest of "1280x1024", "1024x768", "800x600" and
// "640x480" that the screen reaches in width and height (pixels); no value for
// a screen smaller than 640x480.
std::optional<QString> screenResolutionName(int widthPixels, int heightPixels);
// The same for the primary screen; a screen smaller than 640x480 first gets the
// unsupported-screen warning (its height and width in twips, 15 to the pixel).
std::optional<QString> CheckScreenResolution();

// Opens the program's help window at its start page (the Help button, the
// home-page box); no web browser is needed. False when no help pages are found.
bool showHelpContents();
// Makes the Help button of every message box open the help window at its help
// context's page (the contents page for a context with none), and a window's
// own F1 (help context 0) at the page of the window in use.
void installHelpHandler();
