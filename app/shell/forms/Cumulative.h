#pragma once
// The cumulative display: twelve right-aligned boxes Cum(0) .. Cum(11)
// (objectNames "Cum_0" .. "Cum_11", top to bottom) in which the statistics
// windows' cumulative command shows running totals of period values. A window
// without logic of its own; a new one is made for every request, and several
// may be open at once.

#include "ui/MdiChild.h"

#include <array>

class QLineEdit;

class Cumulative : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 1764;
    static constexpr int kHeightTwips = 4524;
    static constexpr int kBoxes = 12;

    explicit Cumulative(QWidget *parent = nullptr);

    // A new window, registered with the program's windows (not yet shown).
    static Cumulative *create();
    // Shows it at its design place (1092,936 twips).
    void showCumulative();

    // Element i of the array Cum.
    QLineEdit *Cum(int index) const;

private:
    std::array<QLineEdit *, kBoxes> m_cum{};
};
