#pragma once
// The main menu's commands in one table: each button's control name, caption,
// frame, the right it checks (through HasAccess, before anything opens), and the
// opener it runs. An opener that another area of the program (app/<folder>)
// has not supplied yet is pending: its button is disabled with its pending note
// as its tool tip (ui/Pending.h), and running the command after the right check
// does nothing and says nothing.
//
// The steps of other areas that the login runs (the pick lists it builds, the
// diary's appointment view) are hooks in ProgramSteps, empty while pending; a
// pending step is skipped without a message and never reported as done (the
// pick-list ready flags stay False).
//
// pendingSteps() lists everything still missing, with the app folder that supplies it.

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class Database;
class TaMainMenu;

enum class MenuFrame { TopRow, Customers, Suppliers, GeneralLedger, Stock };

// What a command does after the right check and before its opener.
enum class MenuPrepare {
    None,
    RequireStockItems,       // "No Inventory Items" when the company has no stock item
    ClearNonStockReturnRows, // deletes the user's pending "CrsNonStock" supplier rows
};

using MenuOpener = void (*)(TaMainMenu &menu);

struct MenuCommand {
    QStringView control; // the button's objectName
    QStringView caption; // its caption ("&" marks the access key)
    MenuFrame frame;
    int right; // the right tested (0: none)
    MenuPrepare prepare;
    QStringView opens;        // what it opens, as the pending list names it
    QStringView folder;       // the app folder that supplies the opener ("accounts", "stock")
    QStringView trapLocation; // non-empty: the opener runs under the error trap with this location
    MenuOpener open;          // nullptr: pending
};

// Every command of the menu's four frames and top row (Exit is the menu's own).
const std::vector<MenuCommand> &mainMenuCommands();
const MenuCommand *findMenuCommand(QStringView control);
inline bool isPending(const MenuCommand &c) { return c.open == nullptr; }

enum class CommandResult {
    Opened,  // the opener ran
    Refused, // the right was refused (HasAccess showed its message)
    Stopped, // a preparation stopped it ("No Inventory Items")
    Pending, // the opener is not there yet: nothing happened
};

// Runs a command as its button's click does.
CommandResult runMenuCommand(const MenuCommand &command, TaMainMenu &menu);

// Steps of other areas run by the login; empty while pending.
struct ProgramSteps {
    // The four pick lists the login builds (true: built). A failed build ends the program.
    std::function<bool()> BuildCustomerPickGrid;
    std::function<bool()> BuildSupplierPickGrid;
    std::function<bool()> BuildLedgerPickGrid;
    std::function<bool()> BuildStockPickGrid;
    // The diary's appointment view, shown without blocking with this caption, 9120 twips wide.
    std::function<void(const QString &caption)> ShowAppointmentView;
};
ProgramSteps &programSteps();

struct PendingStep {
    QString name;   // the step or opener
    QString folder; // the app folder that supplies it
    QString usedBy; // where the program would run it
};
// Everything still pending, login steps first, then the menu's openers in table
// order, then those of the configuration menu (SetUpMenu).
std::vector<PendingStep> pendingSteps();

// True when the company has at least one stock item.
bool stockItemsExist(Database &db, const QString &companyCode);
// Deletes the user's pending supplier rows of the "CrsNonStock" batch; returns how many.
int clearNonStockReturnRows(Database &db, const QString &companyCode, const QString &userName);
