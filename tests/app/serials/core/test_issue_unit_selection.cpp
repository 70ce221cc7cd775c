// The units offered for a line being issued when the register cannot be read:
// the database's description in the program's own box, and nothing offered.

#include "stock/movement_fixture.h"

#include "serials/core/IssueUnitSelection.h"

namespace {

using IssueUnitSelectionTest = StockMovementTest;

TEST_F(IssueUnitSelectionTest, AnUnreadableRegisterIsReportedAndOffersNothing)
{
    const CaptureKey key{"00", "Issues#1", "L1", "000", "S1"};
    topUpCaptureRows(*db, key, 1);
    db->execute("ALTER TABLE SerialNumbers RENAME COLUMN Location TO Place");
    const UnitOffer offer = offerUnitsForIssue(*db, key);
    EXPECT_FALSE(offer.units);
    ASSERT_TRUE(offer.refusal);
    EXPECT_EQ(offer.refusal->title, "Tavora");
    EXPECT_EQ(offer.refusal->icon, MsgIcon::Information);
    // The database's description ("Too few parameters." for the missing column), then the advice.
    const QString advice = QStringLiteral("\n\nExit this screen and try again");
    EXPECT_TRUE(offer.refusal->text.endsWith(advice)) << offer.refusal->text.toStdString();
    EXPECT_GT(offer.refusal->text.size(), advice.size());
}

} // namespace
