#pragma once
// The database window: the tables of the utility's open database in a grid,
// a menu of table actions (also on the right mouse button), the SQL window and
// the copy of every table's data into a new file. Further instances list the
// indexes of one table ("Index structure for <table>"); closing the main
// instance closes the database, closing an index list closes nothing.

#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QTableWidget;

class DatabaseForm : public QMainWindow {
public:
    enum class Kind { Tables, Indexes };
    explicit DatabaseForm(Kind kind, QWidget *parent = nullptr);
    ~DatabaseForm() override;

    // The main instance (the table list); null before the first open.
    static DatabaseForm *mainInstance();
    // Creates the main instance (hidden) when it does not exist yet, with its Tag "DatabaseForm".
    static DatabaseForm &prepareMain();
    // Closes every window that works on the utility's database (the SQL window,
    // the table view, index lists, structure windows, the import): done when
    // the database is closed or replaced, so none is left on another file.
    static void closeWorkingWindows();
    // Closes the structure window and the index lists of a table that is gone.
    static void closeWindowsOfTable(const QString &table);

    // Fills the table list from the utility's database and shows the window.
    void fill(const QString &caption);

    // The table selected in the main instance's grid (trimmed; empty when none).
    static QString selectedTable();

    QTableWidget *grid() const { return m_grid; }

    // The actions.
    void openTable();
    void listStructure();
    void listIndexes();
    void dropTable();
    void createTable();
    void copyAndPasteStructure();
    void listFieldNames();
    void dropIndex();
    void copyData();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitGrid();
    // A new index window listing the indexes of `table`.
    void listIndexesOf(const QString &table);
    void popUpMenu(const QPoint &at);
    void refill();
    Kind m_kind;
    QTableWidget *m_grid = nullptr;
    QMenu *m_dbFunctions = nullptr;
    QMenu *m_indexFunctions = nullptr;
    QString m_indexTable;
};

// Fills and shows the main instance with the utility's open database.
void OpenDatabaseForm(const QString &databaseToOpen);
