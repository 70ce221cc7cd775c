#pragma once
// The attribute list window: two long-lived instances, "ColorPickList" and
// "SizePickList". In the clothing mode they are the Stock Items list's colour
// list ("Color List", ColorTable by ColorCode) and size list ("Size List",
// SizeTable), prepared minimised by the stock list's builder; a style picked
// for an invoice, credit note or sales-order line fills the colour list with
// the style's colours. In the summary mode they are the attribute lists
// "Sphere", "Cyl", "Properties" and "Reading Add".
//
// The window's Tag holds the code built so far, its grid's Tag (gridTag) the
// caller key the picking writes into. Enter in the grid runs the attribute
// step (attributeStepHook(), supplied by the stock area with the attribute
// chain); while it is not supplied Enter does nothing.
//
// The set-up menu opens the default instance in its set-up mode (openSetUp):
// Tag "SETUP_CONFIG", the feature controls shown (FeatureList offering
// "Color", "Size" and "Other", FeatureCaption, FeatureEnabled), the grid 1200
// twips shorter and editing its table in place (add, change, delete; a row is
// saved when left). Choosing in FeatureList loads that table. Any other
// filling of the list (setRecordset) ends the set-up mode.
//
// The window opens in the middle of the main window, with a fixed border and
// neither minimise nor maximise button. Like the pick lists, closing the
// window only minimises it.

#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class Recordset;

class ColorPickList : public MdiChild {
    Q_OBJECT

public:
    explicit ColorPickList(QWidget *parent = nullptr);
    ~ColorPickList() override;

    // Data1: the list's rows (owned); the grid ColorList follows. Ends the set-up mode.
    void setRecordset(std::unique_ptr<Recordset> rs);
    Recordset *recordset() const { return m_rs.get(); }
    RecordsetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    QString gridTag() const;
    void setGridTag(const QString &key);

    // Shows the window in its normal state, in front; with focus, the grid gets it.
    void showList(bool focus);
    void minimise();

    // The set-up mode (see above), shown with no table chosen yet.
    void openSetUp();
    bool inSetUp() const;
    // FeatureList's Click: loads the chosen table ("Color", "Size", "Other"); nothing for none.
    void FeatureList_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // In the set-up mode the row being edited is saved first; a refused save keeps the window.
    void closeEvent(QCloseEvent *event) override;

private:
    void showFeatureControls(bool shown);

    std::unique_ptr<Recordset> m_rs;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QComboBox *m_featureList = nullptr;
    QLineEdit *m_featureCaption = nullptr;
    QCheckBox *m_featureEnabled = nullptr;
    bool m_placed = false;
};

// The instances (created hidden on first use).
ColorPickList *colorPickList();
ColorPickList *sizePickList();

// What Enter in an attribute list does (the attribute chain of the stock area).
std::function<void(ColorPickList &list)> &attributeStepHook();

// The clothing mode's colour and size lists, minimised (the stock list's builder).
void prepareClothingLists();

// The set-up menu's button: the default instance in its set-up mode.
void openAttributeSetUp();
