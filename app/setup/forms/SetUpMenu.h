#pragma once
// The configuration menu "SetUpMenu": one child window of the main window, one
// instance at a time, serving two menus. The main menu's "Set&up" button opens
// it as the configuration menu (caption "Configuration": program set-up, the
// environment, data maintenance, user access, routine procedures, and the
// tables of colours, sizes and other properties of the attribute list), its
// "Mo&dules" button as the additional-modules menu (caption "Additional
// Modules": job costing, bills of material, quotes, foreign exchange, contract
// billing, serial numbers). Each opener sets every button (caption, place,
// picture, shown or hidden, enabled) and the window's caption and height, so
// the window is always exactly one of the two menus, whichever was shown before.
//
// What a button does is the action table (setUpMenuButtons): one row per menu
// and button with its caption, place and picture, the rights it tests in order
// (HasAccess with the refusal shown; a refused right opens nothing) and the
// opener it runs. A row whose opener another area has not supplied yet is
// pending: its button is disabled with the pending note as its tool tip
// (ui/Pending.h), and running it after its rights does nothing.
//
// The window has a fixed border with a close box and no minimise or maximise
// button; it is placed in the main window (centreInMainWindow) when it opens and
// when it changes menu. Exit and the close box close it.

#include "ui/MdiChild.h"

#include "shell/forms/MainMenuCommands.h"

#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

class Database;
class QPushButton;
class SetUpMenu;

enum class SetUpMode { Configuration, AdditionalModules };

using SetUpOpener = void (*)(SetUpMenu &menu);

struct SetUpButton {
    QStringView control;       // the button's objectName
    QStringView caption;       // its caption in this menu ("&" marks the access key)
    int top;                   // its Top in twips; -1: hidden (and disabled)
    QStringView picture;       // the picture it shows: "" as designed, else the picture's name
    std::array<int, 3> rights; // tested in this order before the opener (0: none)
    QStringView opens;         // what it opens, as the pending note names it
    QStringView folder;        // the app folder that supplies it
    SetUpOpener open;          // nullptr: pending
    QStringView stillPending;  // the part of a landed opener still to come ("": none)
};

// The buttons of one menu, every one of the window's eight buttons once, from
// the top down (Exit first, the hidden ones last): Tab walks them in this order.
const std::vector<SetUpButton> &setUpMenuButtons(SetUpMode mode);
const SetUpButton *findSetUpButton(SetUpMode mode, QStringView control);
inline bool isPending(const SetUpButton &b) { return b.open == nullptr; }
// The tool tip of a button whose opener, or part of it, is still to come ("": none).
QString setUpPendingNote(const SetUpButton &b);
// Every pending row of both menus (and the pending part of a landed one).
std::vector<PendingStep> setUpPendingSteps();

class SetUpMenu : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3492;
    static constexpr int kButtonLeftTwips = 600;
    static constexpr int kButtonWidthTwips = 2292;
    static constexpr int kButtonHeightTwips = 852;

    explicit SetUpMenu(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The main menu's openers: the one instance (made when none is open) set up
    // as the menu of the mode, shown and brought to the front.
    static SetUpMenu *open(SetUpMode mode);

    SetUpMode mode() const { return m_mode; }
    // Sets every button and the caption and height of the window for a menu.
    void setMode(SetUpMode mode);

    Database &database() const { return *m_db; }
    const std::shared_ptr<Database> &databasePtr() const { return m_db; }
    QPushButton *button(QStringView control) const;

    // A button's click: its row of the action table for the menu shown.
    CommandResult runButton(QStringView control);

public slots:
    void ExitB_Click();

private:
    std::shared_ptr<Database> m_db;
    SetUpMode m_mode = SetUpMode::Configuration;
    std::vector<QPushButton *> m_buttons;
};

// Program set-up after its rights: the company's first [Company Setup] row when
// it has none (a failure asks "Data Access Contention": Yes tries again, No
// abandons), then the company details window (pending).
void ProgramSetup(SetUpMenu &menu);
