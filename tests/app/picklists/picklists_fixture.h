#pragma once
// The fixture of the pick-list tests: a company database built from the
// template and opened as the program's company database, two companies ("00"
// with branches 000 and 001, "01" with 000), a logged-in user ANNA of company
// 00, and a clean program state and window registry before and after.

#include "tav_test.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "db/database.h"
#include "db/workspace.h"
#include "schema/schema_builder.h"
#include "ui/FormRegistry.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTableView>
#include <memory>
#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

// Key presses as a user makes them: press and release, the text typed key by key.
namespace keys_test {
inline void keyClick(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    // The press may close the window (a menu's item, with a box whose loop
    // deletes it): the release then has no receiver, as at a screen.
    const QPointer<QWidget> receiver(w);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    if (!receiver) return;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}
inline void keyClicks(QWidget *w, const QString &text)
{
    for (QChar c : text) keyClick(w, QKeySequence(QString(c))[0].key(), Qt::NoModifier, QString(c));
}
} // namespace keys_test

// A mouse button pressed on a grid as the mouse presses it: on the middle of a
// cell, or (row -1) on the empty part of the grid below its last row. Returns
// the point pressed, in the grid's cell area. leftClick presses and releases.
namespace mouse_test {
inline QPoint press(QTableView *grid, Qt::MouseButton button, int row, int column = 0, bool release = false)
{
    QWidget *cells = grid->viewport();
    const QPoint at = row >= 0 ? grid->visualRect(grid->model()->index(row, column)).center()
                               : QPoint(grid->columnViewportPosition(column) + 2, cells->height() - 2);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(cells->mapToGlobal(at)), button, button,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &down);
    if (release) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(cells->mapToGlobal(at)), button, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &up);
    }
    return at;
}
inline QPoint rightPress(QTableView *grid, int row, int column = 0)
{
    return press(grid, Qt::RightButton, row, column);
}
inline QPoint leftClick(QTableView *grid, int row, int column = 0)
{
    return press(grid, Qt::LeftButton, row, column, true);
}
} // namespace mouse_test

class PickListsFixture : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        programState().reset();
        FormRegistry::global().clear();
        dbPath = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(dbPath);
        OpenDatabases::openPrimary(dbPath);
        db = PrimaryDBPtr();
        sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) VALUES "
            "('00', '000', 'Main Branch', 'Acme'), ('00', '001', 'North', 'Acme'), "
            "('01', '000', 'Other Main', 'Other')");
        ProgramState &state = programState();
        state.CurrentCompanyCode = QStringLiteral("00");
        state.CurrentUserName = QStringLiteral("ANNA");
    }

    void TearDown() override
    {
        FormRegistry::global().beginQuit();
        for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
        FormRegistry::global().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        programState().reset();
        TavTest::TearDown();
    }

    void sql(const char *text, const Binds &binds = {}) { db->execute(QString::fromUtf8(text), binds); }
    Variant scalar(const char *text, const Binds &binds = {}) { return db->scalar(QString::fromUtf8(text), binds); }

    void addDebtor(const QString &company, const QString &branch, const QString &code, const QString &name)
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES (?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(code), Variant(name)});
    }
    void addStock(const QString &company, const QString &branch, const QString &code, const QString &name,
                  const QString &type = QString(), double qty = 0)
    {
        db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, ProductType, "
                                   "QtyInStock) VALUES (?, ?, ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(code), Variant(name),
                     type.isEmpty() ? Variant::null() : Variant(type), Variant(qty)});
    }
    void addUserBranch(const QString &company, const QString &branch, const QString &user = QStringLiteral("Anna"))
    {
        db->execute(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, PassWord, BranchCode) VALUES (?, ?, "
                                   "'x', ?)"),
                    {Variant(company), Variant(user), Variant(branch)});
    }

    QString dbPath;
    std::shared_ptr<Database> db;
};
