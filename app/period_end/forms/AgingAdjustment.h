#pragma once
// "Aging Adjustment": one customer or supplier transaction's split moved
// between its ageing buckets by hand, beside the account's ageing. Typing a
// bucket of the transaction's new split moves the same bucket of the account's
// preview by the same difference, and the other way round (only the box being
// typed in updates its counterpart). Accept writes the new split to the
// transaction row when its total, as shown, equals the transaction's amount;
// the account's buckets are never written here.

#include "accounts/core/AgeingAdjustment.h"
#include "ui/MdiChild.h"

#include <array>
#include <memory>

class Database;
class QLabel;
class QLineEdit;

class AgingAdjustment : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 9720;
    static constexpr int kHeightTwips = 4200;

    explicit AgingAdjustment(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Loads (or finds) the window and fills it from the context.
    static AgingAdjustment *open(const AgeingAdjustmentContext &context);
    void fill(const AgeingAdjustmentContext &context);

    void RecalcAdjustedTotal();
    void RecalcNewAgeTotal();

public slots:
    void ButtonAccept_Click();
    void Exit_Click();

private:
    void adjustedEdited(int bucket);
    void newAgeEdited(int bucket);
    AgeingBuckets read(const std::array<QLineEdit *, 5> &boxes) const;
    AgeingBuckets adjustedSplit() const;

    std::shared_ptr<Database> m_db;
    AgeingAdjustmentContext m_context;
    QLabel *m_code = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_entryTotal = nullptr;
    QLabel *m_ageTotal = nullptr;
    std::array<QLabel *, 5> m_entry{};
    std::array<QLabel *, 5> m_age{};
    QLineEdit *m_adjustedTotal = nullptr;
    QLineEdit *m_newAgeTotal = nullptr;
    std::array<QLineEdit *, 5> m_adjusted{};
    std::array<QLineEdit *, 5> m_newAge{};
};

// Sets the account enquiry's Adjust Aging to open this window.
void installPeriodEndSteps();
