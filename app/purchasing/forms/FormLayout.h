#pragma once
// "Form Layout": the editor of the purchase order grid's saved column layout
// of the shown view: each field's heading, column number and visibility
// (double click switches it). The right-click menu offers "Reset Layout".
// Closing the editor lays the order grid out again.

#include "purchasing/core/OrderLayouts.h"

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "db/recordset.h"
#endif

#include <QPointer>
#include <memory>

class Database;
class PurchOrdCapture;
class QTableView;
class RecordsetModel;

class FormLayout : public MdiChild {
    Q_OBJECT

public:
    FormLayout(std::shared_ptr<Database> db, PurchOrdCapture *order, QWidget *parent = nullptr);
    ~FormLayout() override;

    // Opens the editor on the order window's view; an editor already open
    // takes that view's rows and adds the window's caption to its own.
    static FormLayout *showFor(PurchOrdCapture *order);
    // Rebuilds the view's default layout (after the menu's question).
    void reset();
    const LayoutKey &key() const { return m_key; }
    // Shows the view's rows as they now stand (a column hidden or moved in the
    // order grid meanwhile); a row typed here is written first.
    void reread();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The grid keeps its width and takes the editor's height less 1500 twips
    // (none under 2000 twips).
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bind();
    // The grid as wide as its columns (at least as designed), the editor beside it.
    void fitGridToColumns();

    std::shared_ptr<Database> m_db;
    QPointer<PurchOrdCapture> m_order;
    LayoutKey m_key;
    std::unique_ptr<Recordset> m_rows;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
};
