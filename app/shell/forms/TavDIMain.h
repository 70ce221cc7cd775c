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
// UnloadSetupForms, CheckScreenResolution) and the help start page.

#include "shell/forms/TaMainMenu.h"

#include <QMainWindow>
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiArea *m_area = nullptr;
    QPointer<TaMainMenu> m_menu;
};

// Gives a shown child window a fixed dialog border: a close box, no minimise
// or maximise button, not resizable (nothing for a top-level window).
void setFixedChildBorder(QWidget *form);

// Places a child window of the given design size in the middle of the main
// window's client area, 200 twips higher than the middle; 200 twips from the
// top (left) edge when the main window is not taller (wider). Nothing without
// a main window.
void centreInMainWindow(QWidget *form, int widthTwips, int heightTwips);

// True when an open window has exactly this window name (case matters).
bool IsFormLoaded(const QString &name);

// Closes the company set-up windows AccSetup, CompanyDetails, TakeOnMenu and
// SetUpMenu (in that order) so that each opens afresh next time. A window that
// is not open is skipped.
void UnloadSetupForms();

// The screen's class from its height in twips: "640x480" up to 7200,
// "800x600" up to 9000, "1024x768" up to 11520, "1280x1024" up to 12288, no
// value above.
std::optional<QString> screenResolutionName(long heightTwips);
// The same for the primary screen (15 twips to the pixel); above 12288 twips it
// first shows the unsupported-screen warning.
std::optional<QString> CheckScreenResolution();

// The help start page (help/index.html beside the program, or in the source
// tree of a program run from its build folder); empty when none is found.
QString helpStartPage();
// Opens the help start page with the desktop's browser (F1, the Help button,
// the home-page box). False when there is no page or no browser started.
bool showHelpContents();
// Makes the Help button of every message box open the help start page (the
// pages are not divided by topic, so every help context opens the start page).
void installHelpHandler();
