#pragma once
// The income statement screen IncomeStatement: a fixed page laid out as an
// income statement (the company's name as its heading, "Income Statement For
// The Period Ended", the sections with empty value boxes), scrolled by a
// vertical bar under the row of buttons; it holds no figures. "&Print"
// renders the page onto the current printer at once; "E&xit" closes it. No menu opens
// it: open() is its one entry.
//
// Geometry in twips, of the form's outer size: the page (6732 x 10172) rests
// 1080 under the top (the row of buttons); when the form less 1080 is shorter
// than the page, the bar shows at the form's width less 348, as high as the
// form less 1080, with Max = page - form + 2080 and LargeChange its height,
// and a scroll value v puts the page's top at 1080 - v.

#include "ui/MdiChild.h"

#include <memory>

class QFrame;
class QScrollBar;

struct IncomeStatementScroll {
    bool visible = false;
    int left = 0;   // twips
    int height = 0; // twips
    int max = 0;
    int largeChange = 0;
};

class IncomeStatement : public MdiChild {
    Q_OBJECT

public:
    explicit IncomeStatement(QWidget *parent = nullptr);

    static QString instanceName();
    static IncomeStatement *open();

    static constexpr int kPageWidth = 6732;
    static constexpr int kPageHeight = 10172;
    static constexpr int kButtonRow = 1080;
    static IncomeStatementScroll scrollFor(int formWidthTwips, int formHeightTwips, int pageHeightTwips = kPageHeight);

    QScrollBar *scrollBar() const { return VScroll1; }
    QFrame *page() const { return Picture1; }
    // Fits the bar to the form's size (its Resize).
    void fitScrollBar();

public slots:
    void Accept_Click();
    void Exit_Click();
    void VScroll1_Change(int value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollBar *VScroll1 = nullptr;
    QFrame *Picture1 = nullptr;
};
