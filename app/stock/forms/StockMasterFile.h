#pragma once
// The stock master file: one stock item of the current company at a time,
// its prices, accounts, supplier, product details and options, in branch and
// code order. Found by typing a code (type-ahead, then the look-up when the
// code box is left) or a name, or through the Stock Items pick list; the data
// control's arrows move through the items.
//
//  - Right 26 opens it (open()); without right 27 everything is view-only:
//    the bound boxes, the option boxes, New, Delete, Change Name and every
//    write-back of a list or a drop. The four cost fields and their labels
//    show only with right 42.
//  - Bound boxes save the row's edited fields when the form moves to another
//    item or closes (only what was typed is written, so figures another clerk
//    posts meanwhile are kept).
//  - The option boxes write their one column at once.
//  - Delete asks "Confirm Deletion", then deletes unless the item has
//    movements; Change Name renames the item of this company, branch and code.
//    Both seek a code typed over the item shown first, and do nothing to any
//    item when it names none.
//  - Moving to another item makes the open statistics windows follow it.
//  - The product group box opens the "Product Groups" list (right 33); a pick
//    there, or a row of it dropped on the box, becomes the item's group, and
//    after a drop the list window is unloaded.
//  - The brand button opens the editable "Select Brand" list; its pick is the
//    item's brand. Equivalents lists the item's supplier equivalents; Serial
//    Numbers (shown for a serial-numbered item) lists its units at the branch,
//    and a right click on it opens the serial-number register (right 44).

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "stock/core/StockItemKey.h"
#endif

#include "ui/MdiChild.h"

#include <cstdint>
#include <memory>
#include <optional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct PickDrag;
class Recordset;
class RecordBinder;
class TaMainMenu;

enum class BoxedRecord;

class StockMasterFile : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 12000;
    static constexpr int kHeightTwips = 6840;

    // editable: right 27; viewCosts: right 42.
    StockMasterFile(std::shared_ptr<Database> db, const QString &company, bool editable, bool viewCosts,
                    QWidget *parent = nullptr);
    ~StockMasterFile() override;

    // Opens the one instance for the current company when right 26 is granted
    // (the refusal shown otherwise); the rights 27 and 42 are read when it
    // loads. nullptr when refused.
    static StockMasterFile *open(const std::shared_ptr<Database> &db);
    // The main menu's opener: the style master file in clothing mode.
    static void openFromMenu(TaMainMenu &menu);
    // The open instance, or nullptr.
    static StockMasterFile *openInstance();

    bool isEditable() const { return m_editable; }
    // The item shown: none when the company has no item.
    std::optional<StockItemKey> currentKey() const;
    std::int64_t currentId() const;
    RecordBinder &binder() const { return *m_binder; }

    // Reads the company's items again (items added or deleted elsewhere, as the
    // context menu does), staying on the item shown while it is still there.
    void rereadRecords();
    // Moves to the item of this branch and code (the look-up of the code box);
    // false when the company has no such item (the form stays where it was).
    bool findItem(const QString &branch, const QString &code);
    // The company's items the form moves through (a new item offered for a
    // code findItem did not find belongs to it).
    Recordset *records() const { return m_rs.get(); }
    // Moves to the first item of the branch with exactly this name.
    bool findItemByName(const QString &branch, const QString &name);
    // An item chosen in the Stock Items pick list: its code, name and branch
    // into the boxes, and the form moved to it.
    void pickItem(const QString &code, const QString &name, const QString &branch);

    // Write-backs of the lists (pick lists, list windows, drops); each does
    // nothing on a view-only form.
    void setSalesCode(const QString &code);
    void setPurchaseCode(const QString &code);
    void setSupplier(const QString &code, const QString &name);
    void setProductGroup(const QString &group);
    void setBrand(const QString &brand);
    // A row dragged from a list and dropped on a box (nullptr: the form, the
    // code or the name box), by the box's drop rule.
    void dropOn(QLineEdit *box, const PickDrag &drag);

public slots:
    void btnNew_Click();
    void btnDelete_Click();
    // The context menu's Delete: its question first, then what the button checks.
    void deleteFromMenu();
    void btnChangeName_Click();
    void btnSelect_Click();
    void chkMonthlyBilling_Click();
    void chkSerialNumbers_Click();
    void chkSummarise_Click();
    void CodeSelect_LostFocus();
    void NameSelect_Click();
    void SalesAndBudget_Click();
    void PurchaseAndBudget_Click();
    void StockEquivs_Click();
    void Btn_SerialNumbers_Click();
    void Exit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The code in the code box sought as leaving the box seeks it: the form
    // moved to its item, none has it (the box shows the item shown's code
    // again), or the form could not move to it.
    BoxedRecord seekTypedCode();
    // What the code and branch boxes name, a code typed over the item shown
    // sought first.
    BoxedRecord boxedItem();
    // Deletes the item shown: no record, the question when asked for, then the delete.
    void deleteShown(bool ask);
    void bringForward(); // a row dragged over the form brings it forward
    void buildControls();
    void showItem(); // Data1 Reposition
    void openRecords(std::int64_t positionOnId = 0);
    void writeOption(QCheckBox *box, int option);
    bool findBy(const QString &field, const QString &branch, const QString &value);
    void openListFor(QLineEdit *box, bool pageDown);
    QString supplierName(const QString &supplierCode) const;
    bool setBoundText(const char *control, const QString &text);

    std::shared_ptr<Database> m_db;
    QString m_company;
    bool m_editable;
    bool m_viewCosts;
    std::unique_ptr<Recordset> m_rs;
    std::unique_ptr<RecordBinder> m_binder;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_supplierName = nullptr;
    QLineEdit *m_summaryOrder = nullptr;
    QLabel *m_summaryOrderLabel = nullptr;
    QCheckBox *m_monthly = nullptr;
    QCheckBox *m_serials = nullptr;
    QCheckBox *m_summarise = nullptr;
    QPushButton *m_serialButton = nullptr;
    QMetaObject::Connection m_newItemAccepted;
};
