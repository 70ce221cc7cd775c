#pragma once
// The SQL window "Execute SQL": SQLite statements typed or loaded from a
// script, run line by line on the open database (core/SqlRunner.h), a grid
// for SELECT queries with the data control "Data1" under it (its arrows move
// the grid's current row), export of the grid's rows to a CSV file, and the
// command words of the repair commands and the customer code change.

#include <QStringList>
#include <QWidget>
#include <memory>

class Database;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RecordBinder;
class Recordset;
class RecordsetModel;

// Shows the window for the database (one window: shown again, it comes
// forward with its text).
void openSqlWindow(QWidget *parent, Database &db);

class ExecuteSql : public QWidget {
    Q_OBJECT

public:
    explicit ExecuteSql(Database &db, QWidget *parent = nullptr);
    ~ExecuteSql() override;

    // The controls, by the names tests and walks find them by.
    QPlainTextEdit *instruction() const { return m_instruction; }
    QPlainTextEdit *result() const { return m_result; }
    QCheckBox *populateGrid() const { return m_populateGrid; }
    QTableView *grid() const { return m_grid; }
    RecordsetModel *gridModel() const { return m_model; }

    void execute();
    void exportRecords();
    void openScript();
    void saveScript();

private:
    void appendResults(const QStringList &lines);
    Database &m_db;
    QPlainTextEdit *m_instruction = nullptr;
    QPlainTextEdit *m_result = nullptr;
    QCheckBox *m_populateGrid = nullptr;
    QTableView *m_grid = nullptr;
    RecordsetModel *m_model = nullptr;
    RecordBinder *m_binder = nullptr; // the data control Data1 over m_recordset
    std::unique_ptr<Recordset> m_recordset;
    QString m_gridSql;
};
