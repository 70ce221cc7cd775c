#pragma once
// The structure window: the fields of one table of the utility's database in a
// grid and the boxes of the field chosen; a field's definition is changed
// ("&Update"), a field added ("&New", then "&Update") or deleted ("&Delete"),
// and the field list printed ("&Print"). Each change is one rebuild of the
// table: it happens whole or not at all. At most one exists.

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TavDBTableStructure : public QWidget {
public:
    explicit TavDBTableStructure(QWidget *parent = nullptr);
    ~TavDBTableStructure() override;

    // The one window (null when none exists).
    static TavDBTableStructure *instance();

    // Fills the grid with the table's fields, sets the caption to its name and shows the window.
    void fill(const QString &table);
    QString table() const { return m_table; }

    // Shows the field of the grid's current row in the boxes.
    void PopulateFieldDetails();
    void newField();
    void updateField();
    void deleteField();
    void printStructure();

    QTableWidget *grid() const { return m_grid; }
    // At the top of the screen with the screen's height less 400 twips, as the
    // database window's "List Structure" puts it every time.
    void placeOnScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void autoIncrementRule();
    // Fills the window again for its table after a change, reporting a failure.
    void refill();
    QLineEdit *box(const char *name, int row);
    QString m_table;
    QTableWidget *m_grid = nullptr;
    QLabel *m_labels[9] = {};
    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QCheckBox *m_autoIncrement = nullptr;
    QLineEdit *m_size = nullptr;
    QLineEdit *m_default = nullptr;
    QLineEdit *m_required = nullptr;
    QLineEdit *m_allowZeroLength = nullptr;
    QLineEdit *m_ordinal = nullptr;
    QLineEdit *m_rule = nullptr;
    QLineEdit *m_text = nullptr;
    bool m_existingAutoIncrement = false;
};

// Shows the structure window for a table of the utility's database (the
// database window's "List Structure").
TavDBTableStructure *openTableStructure(QWidget *parent, const QString &table);
