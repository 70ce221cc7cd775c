#pragma once
// The style master file (clothing mode): the current company's styles, one
// row per style of the "Clothing" view (the first six characters of the item
// codes), found by code or name. The grid ColSiz shows the style's quantities
// in stock, colours by sizes; double-clicking a size cell opens the stock
// master file on that item (style, colour and size make its code). The two
// statistics buttons open the statistics windows for the item the stock
// master file shows (nothing while it shows none).
//
// The branch boxes show the style's branch, and look-ups search that branch.
//
// A row of the Stock Items pick list dropped on the form, its code or its
// name box looks that style up; any other row is refused. A double click or
// Page Down in either box opens that list; the right button on the form's
// background asks for the context menu of the Tag "ClothStockMaster", in
// which no item acts, so none shows (and one left open goes).
//
// The window opens in the middle of the main window with a sizable frame and a
// minimise button but no maximise button; the grid keeps its margins as the
// window is resized.

#include "ui/MdiChild.h"

#include <memory>
#include <optional>

class Database;
struct PickDrag;
class QAbstractItemModel;
class QLineEdit;
class QModelIndex;
class QTableView;
class Recordset;
class RecordBinder;
class TaMainMenu;

class ClothStockMasterFile : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 8400;
    static constexpr int kHeightTwips = 5400;

    ClothStockMasterFile(std::shared_ptr<Database> db, const QString &company, QWidget *parent = nullptr);
    ~ClothStockMasterFile() override;

    // Opens the one instance (right 26, refusal shown otherwise).
    static ClothStockMasterFile *open(const std::shared_ptr<Database> &db);

    // The style shown, none when the company has no style.
    std::optional<QString> currentStyle() const;
    QString currentBranch() const;

    // Moves to the style with this code (or exact name) in the branch box's branch.
    bool findStyle(const QString &code);
    bool findStyleByName(const QString &name);
    // A style chosen in the Stock Items pick list: its code and name into the
    // boxes and its quantities into the grid; the records do not move.
    void pickStyle(const QString &code, const QString &name);

    // The colour-by-size quantities of the style shown: rows are colours
    // (column 0 "Style" the colour code, column 1 "Row Summary"), the further
    // columns are sizes, captioned by the size code.
    void setMatrix(QAbstractItemModel *model);
    // The item code of a cell: style, the row's colour and the column's size;
    // none for the "Style" and "Row Summary" columns.
    std::optional<QString> cellItemCode(const QModelIndex &cell) const;

public slots:
    void CodeSelect_Click();
    void NameSelect_Click();
    void ColSiz_DblClick(const QModelIndex &cell);
    // A row dropped on the form, the code box or the name box.
    void HandleStyleDrop(const PickDrag &drag);
    void SalesAndBudget_Click();
    void PurchaseAndBudget_Click();
    void Exit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showStyle(); // Data1 Reposition
    bool findBy(const QString &field, const QString &value);
    bool acceptStyleDrop(QEvent *event);
    // A double click or Page Down in the code or name box: the Stock Items
    // list for this form, the focus in its code or name search box (Page
    // Down also puts the box's text there).
    void openStylesList(QLineEdit *box, bool pageDown);

    std::shared_ptr<Database> m_db;
    QString m_company;
    std::unique_ptr<Recordset> m_rs;
    std::unique_ptr<RecordBinder> m_binder;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QTableView *m_grid = nullptr;
};
