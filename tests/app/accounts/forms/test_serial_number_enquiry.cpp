// The criteria form as the serial number enquiry: its combos list the
// company's unit locations and types once each, however often it is opened,
// and its Print hands their texts to the report.
#include "accounts/accounts_fixture.h"

#include "accounts/forms/JobCostingEnquiry.h"
#include "ui/MdiChild.h"
#include "ui/WindowPlace.h"
#include "accounts/keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class SerialNumberEnquiryTest : public AccountsFixture {};

QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

TEST_F(SerialNumberEnquiryTest, TheCombosListEachLocationAndTypeOnceAndPrintPassesTheirTexts)
{
    sql("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, UnitType, Location) VALUES "
        "('00', '000', 'P3', 'SN1', 'Pump', 'Workshop'), ('00', '001', 'G5', 'SN2', 'Generator', 'Workshop'), "
        "('00', '000', 'P3', 'SN3', 'Pump', 'Site A'), ('00', '000', 'P3', 'SN4', NULL, NULL), "
        "('01', '000', 'X1', 'SN9', 'Crane', 'Harbour')");
    QStringList printed;
    const auto before = serialNumbersAtLocationPrinter();
    serialNumbersAtLocationPrinter() = [&](const QString &location, const QString &type) {
        printed << location + QLatin1Char('|') + type;
    };
    // A transaction search first: the same form in another mode.
    JobCostingEnquiry *form = JobCostingEnquiry::openForSearch(AccountKind::Customer);
    ASSERT_NE(form, nullptr);
    for (int opened = 1; opened <= 2; ++opened) {
        SCOPED_TRACE(opened);
        ASSERT_EQ(JobCostingEnquiry::openForSerialNumbers(QStringLiteral("00")), form);
        EXPECT_EQ(form->windowTitle(), keys::accounts::SerialNumberEnquiryCaption.toString());
        // A Null location or type lists as a blank; another company's never.
        EXPECT_EQ(items(form->locationCombo()), QStringList({" ", "Site A", "Workshop"}));
        EXPECT_EQ(items(form->typeCombo()), QStringList({" ", "Generator", "Pump"}));
        EXPECT_TRUE(form->locationCombo()->isVisibleTo(form));
        EXPECT_EQ(form->Check1(0)->text(), QStringLiteral("Location"));
        EXPECT_EQ(form->Check1(1)->text(), QStringLiteral("Type"));
        for (int i = 2; i < JobCostingEnquiry::kRows; ++i) EXPECT_FALSE(form->Check1(i)->isVisibleTo(form));
        for (int i = 0; i < JobCostingEnquiry::kRows; ++i) EXPECT_FALSE(form->txtFrom(i)->isVisibleTo(form));
        EXPECT_FALSE(form->findChild<QLabel *>(QStringLiteral("Label1"))->isVisibleTo(form));
    }
    // Each mode shows the form at its own height, in the fixed frame without buttons.
    EXPECT_EQ(formBorder(form), FormBorder::FixedSingle);
    EXPECT_EQ(formFrameButtons(form), FrameButtons::None);
    EXPECT_EQ(form->height(), twipsToPixels(2860));
    const int serialFrame = formWindow(form)->height();
    ASSERT_EQ(JobCostingEnquiry::openForSearch(AccountKind::Customer), form);
    EXPECT_EQ(form->height(), twipsToPixels(5500));
    EXPECT_EQ(formWindow(form)->height() - serialFrame, twipsToPixels(5500) - twipsToPixels(2860));
    EXPECT_EQ(formBorder(form), FormBorder::FixedSingle);
    ASSERT_EQ(JobCostingEnquiry::openForSerialNumbers(QStringLiteral("00")), form);
    EXPECT_EQ(form->height(), twipsToPixels(2860));
    form->locationCombo()->setEditText(QStringLiteral("Workshop"));
    form->typeCombo()->setEditText(QStringLiteral("Pump"));
    form->btnPrint_Click();
    EXPECT_EQ(printed, QStringList({"Workshop|Pump"}));
    serialNumbersAtLocationPrinter() = before;
}

} // namespace
