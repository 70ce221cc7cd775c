#pragma once
// The table view: the rows of one table of the utility's open database in an
// editable grid (changes saved as the user leaves a row, deletes confirmed),
// the number of rows, and the start of a data import into the table. At most
// one exists; opening another table replaces what it shows. A table of a dBase
// folder shows read-only: no edits, no deletes, no import.

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class Recordset;
class RecordsetModel;

class TableView : public QWidget {
public:
    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    // Opens the table (ordered by ID when it has a field named exactly "ID") in
    // the one table view and shows it; raises the database layer's errors.
    static void open(const QString &table);
    // Opens a table of the utility's dBase folder read-only in the one table
    // view and shows it; raises the dBase reader's errors.
    static void openDbase(const QString &table);
    // The open table view (null when none).
    static TableView *instance();
    // Closes the table view when it shows this table (before the table is
    // dropped), a row the table refused dropped with it.
    static void closeTable(const QString &table);
    // Closes the table view (the database is about to close).
    static void closeAll();

    QString table() const { return m_table; }
    RecordsetModel *model() const { return m_model; }
    Recordset *recordset() const { return m_rs.get(); }
    // Deletes the grid's current row after the user confirms.
    void deleteCurrentRow();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &table, const QString &source);
    void showDbase(const QString &table);
    bool m_readOnly = false;
    QPushButton *m_import = nullptr;
    QStandardItemModel *m_dbaseModel = nullptr;
    QString m_table;
    std::unique_ptr<Recordset> m_rs;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_count = nullptr;
};
