#pragma once
// The import window "External Data Import": the fields of an outside file
// (comma-separated text or a dBase table), each mapped to a field of the
// table or left at "Dont Import", then imported in one transaction
// (core/ImportData.h).

// (moc cannot read the C++20 library headers this pulls in.)
#ifndef Q_MOC_RUN
#include "core/ImportData.h"
#endif

#include <QWidget>
#include <vector>

class Database;
class QComboBox;
class QLabel;

// Shows the import window for a table of the database (the table view's
// "Import Data").
void openImportData(QWidget *parent, Database &db, const QString &table);

class ImportDataForm : public QWidget {
    Q_OBJECT

public:
    ImportDataForm(Database &db, QString table, QWidget *parent = nullptr);

    // The table the records go into.
    const QString &table() const { return m_table; }
    Database &database() const { return m_db; }
    // One mapping row per source field, in the source's order.
    int rowCount() const { return int(m_combos.size()); }
    QLabel *sourceLabel(int row) const { return m_labels.at(size_t(row)); }
    QComboBox *targetCombo(int row) const { return m_combos.at(size_t(row)); }

    void openInputFile();
    void importAsSpecified();

private:
    void layOutRows();
    Database &m_db;
    QString m_table;
    QString m_path;
    ImportSource m_source;
    QStringList m_fieldNames;
    QWidget *m_rows = nullptr;
    std::vector<QLabel *> m_labels;
    std::vector<QComboBox *> m_combos;
};

inline const QString kDontImport = QStringLiteral("Dont Import");
