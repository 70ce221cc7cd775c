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
// Like the pick lists, closing the window only minimises it.

#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"

#include <functional>
#include <memory>

class QTableView;
class Recordset;

class ColorPickList : public MdiChild {
    Q_OBJECT

public:
    explicit ColorPickList(QWidget *parent = nullptr);
    ~ColorPickList() override;

    // Data1: the list's rows (owned); the grid ColorList follows.
    void setRecordset(std::unique_ptr<Recordset> rs);
    Recordset *recordset() const { return m_rs.get(); }
    RecordsetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    QString gridTag() const;
    void setGridTag(const QString &key);

    // Shows the window in its normal state, in front; with focus, the grid gets it.
    void showList(bool focus);
    void minimise();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Recordset> m_rs;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
};

// The instances (created hidden on first use).
ColorPickList *colorPickList();
ColorPickList *sizePickList();

// What Enter in an attribute list does (the attribute chain of the stock area).
std::function<void(ColorPickList &list)> &attributeStepHook();

// The clothing mode's colour and size lists, minimised (the stock list's builder).
void prepareClothingLists();
