#pragma once
// The bill-of-materials editor ("Bill Of Materials"): the finished good's code
// in Branch (typed with type-ahead against stock, or chosen from the "Bills Of
// Material" list by double click or Page Down), its description in IndentNo,
// the batch quantity in OrderNo; the grid lists the materials of the company's
// bill of that finished good. A material is picked from the Stock Items list
// (double click or Page Down in "Raw Material Code"), or a finished good
// dragged from the "Bills Of Material" list onto its code or description;
// quantities and added
// costs are typed. Choosing or typing a code only loads the bill and shows its
// totals; Cost writes the rows' costs and the batch quantity; Print Costing
// prints the finished good's make-up sheet.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "db/recordset.h"
#endif

#include <QString>
#include <memory>

class Database;
class QLineEdit;
class QTableView;
class RecordsetModel;
struct PickDrag;
struct PickSelection;
struct BomTotals;

class BillOfMaterialsForm : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 14010;
    static constexpr int kWidthTwips = 11500;

    explicit BillOfMaterialsForm(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~BillOfMaterialsForm() override;

    static BillOfMaterialsForm *current();

    RecordsetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QLineEdit *box(const QString &name) const;
    int GetColumnNo(const QString &field) const;

    // Loads the rows of the finished good in Branch and shows their totals.
    void RefreshBOM();
    // The finished good chosen from the "Bills Of Material" list.
    void pickFinishedGood(const QString &code, const QString &description);
    // A row dragged from a list and dropped on Branch or IndentNo: a finished
    // good of the "Bills Of Material" list is taken and the list closed.
    void dropOn(QWidget *target, const PickDrag &drag);
    // A material chosen from the Stock Items list, into the current row.
    void pickMaterial(const PickSelection &s);

public slots:
    void Cost_Click();
    // The make-up sheet of the finished good in Branch (production reports, Tag "BOM").
    void PrintCosting_Click();
    void Exit_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The window became the active one: the bill is read again.
    void Form_Activate();
    void showTotals(const BomTotals &totals);
    void fillRowKeys();
    // The description a new material row of the finished good in Branch gets.
    QString newRowDescription() const;
    void showMaterialList();

    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rows;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
};

// The manufacturing menu's "&Bill Of Materials": opens the editor (one
// instance) 500 twips from the main window's left edge, and the "Bills Of
// Material" list.
BillOfMaterialsForm *OpenBillOfMaterialsEditor(const std::shared_ptr<Database> &db);
