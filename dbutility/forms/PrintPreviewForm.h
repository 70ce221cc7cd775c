#pragma once
// "Table Structure Print Preview": the field list of a table laid out as a
// page (the table's name, then one line per grid row with a rule to its right,
// 252 twips apart, each column 1332 twips wide or as wide as its longest text)
// on the window colour; a right click offers "Print", which
// prints the page on the current printer at once. A table with more fields
// than the window has room for (the company's customer and stock tables) keeps
// them all: the page scrolls in the window, and the print takes every line,
// on as many sheets as they need. At most one exists; each layout starts from
// an emptied window.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QMenu;
class QFrame;
class QScrollArea;

class PrintPreviewForm : public QWidget {
public:
    explicit PrintPreviewForm(QWidget *parent = nullptr);

    // Lays out the rows (the heading row "Column", "Type", "Size" first, then
    // one per field; three texts each) under the caption and shows the window.
    // gridWidth and gridHeight are the editor grid's size in twips.
    static PrintPreviewForm &showStructure(const QString &caption, const QList<QStringList> &rows, int gridWidth,
                                           int gridHeight);
    static PrintPreviewForm *instance();

    void layOut(const QString &caption, const QList<QStringList> &rows, int gridWidth, int gridHeight);
    // Prints the window's picture; false when the user cancelled or printing failed.
    bool printForm();

    // The row labels (column c of row i) and rules, for the tests.
    QLabel *cell(int row, int column) const;
    QFrame *rule(int row) const;
    int rowCount() const { return int(m_rows.size()); }
    // The page the lines stand on, and the frame that scrolls it in the window.
    QWidget *page() const { return m_page; }
    QScrollArea *pageFrame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Row {
        QLabel *cells[3];
        QFrame *rule;
    };
    // Sizes the page to the window (and to every line) and runs the rules to its edge.
    void placePage();
    QScrollArea *m_frame = nullptr;
    QWidget *m_page = nullptr;
    QLabel *m_title = nullptr;
    QMenu *m_menu = nullptr;
    QList<Row> m_rows;
};
