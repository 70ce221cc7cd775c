#include "tav_test.h"

#include "ui/Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

class ControlsTest : public TavTest {};

// What the clerk types into a list box that takes typing stays as typed: a
// code or price typed short is not taken as the first listed entry that
// begins with it. Picking from the list still gives the listed entry.
TEST_F(ControlsTest, AnEditableListBoxKeepsWhatIsTyped)
{
    const struct {
        QStringList list;
        QString typed;
    } cases[] = {
        {{QStringLiteral("C10"), QStringLiteral("C1")}, QStringLiteral("C1")},
        {{QStringLiteral("C10"), QStringLiteral("C1")}, QStringLiteral("C")},
        {{QStringLiteral("25.00"), QStringLiteral("30.00")}, QStringLiteral("2")},
        {{QStringLiteral("Sales"), QStringLiteral("Service")}, QStringLiteral("s")},
    };
    for (const auto &c : cases) {
        QWidget window;
        auto *combo = new QComboBox(&window);
        makeEditable(combo);
        combo->addItems(c.list);
        combo->setCurrentIndex(-1);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        QTest::keyClicks(combo, c.typed);
        EXPECT_EQ(combo->currentText(), c.typed) << c.typed.toStdString();
        EXPECT_EQ(combo->lineEdit()->text(), c.typed) << c.typed.toStdString();
        combo->setCurrentIndex(0);
        EXPECT_EQ(combo->currentText(), c.list.front());
    }
}

} // namespace
