#include "tav_test.h"

#include "ui/TypeAhead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

namespace {

// Keys as the keyboard sends them, one event at a time.
void keyPress(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &e);
}
void keyRelease(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent e(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &e);
}
// One character typed: its key down and up, with its text.
void keyClick(QWidget *w, QChar c, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const int key = c.toUpper().unicode();
    keyPress(w, key, mods, QString(c));
    keyRelease(w, key, mods, QString(c));
}
void keyClicks(QWidget *w, const QString &text)
{
    for (QChar c : text) keyClick(w, c);
}
void keyClick(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    keyPress(w, key, mods);
    keyRelease(w, key, mods);
}

// A box completing from a sorted list of codes: the first code at or after
// the text that starts with it, as the master code boxes do.
class TypeAheadTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        box = std::make_unique<QLineEdit>();
        TypeAhead::install(box.get(), [this](const QString &typed) -> std::optional<QString> {
            ++calls;
            for (const QString &c : codes)
                if (c.compare(typed.trimmed(), Qt::CaseInsensitive) >= 0 &&
                    c.startsWith(typed.trimmed(), Qt::CaseInsensitive))
                    return c;
            return std::nullopt;
        });
        box->show();
        QApplication::setActiveWindow(box.get());
        box->setFocus(Qt::OtherFocusReason);
    }

    // A key as X sends it: Shift down and up around a capital letter.
    void typeShifted(char c)
    {
        keyPress(box.get(), Qt::Key_Shift, Qt::ShiftModifier);
        keyClick(box.get(), QChar::fromLatin1(c), Qt::ShiftModifier);
        keyRelease(box.get(), Qt::Key_Shift);
    }

    QStringList codes{QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C100"),
                      QStringLiteral("S100")};
    std::unique_ptr<QLineEdit> box;
    int calls = 0;
};

TEST_F(TypeAheadTest, TheFirstKeyCompletesAndSelectsTheAddedCharacters)
{
    typeShifted('C');
    EXPECT_EQ(box->text(), "C001");
    EXPECT_EQ(box->selectedText(), "001");
    EXPECT_EQ(box->selectionStart(), 1);
}

TEST_F(TypeAheadTest, TypingAWholeCodeGivesThatCode)
{
    struct Case {
        const char *keys;
        bool shiftedFirst;
        const char *text;
    };
    // Shift's release after the capital must not complete again and drop the
    // selection ("C002" became "C001002").
    const Case cases[] = {{"C002", false, "C002"}, {"C002", true, "C002"}, {"C100", true, "C100"},
                          {"c1", false, "C100"},   {"S100", true, "S100"}, {"C0", true, "C001"}};
    for (const Case &c : cases) {
        box->clear();
        const QString keys = QString::fromLatin1(c.keys);
        if (c.shiftedFirst) {
            typeShifted(c.keys[0]);
            keyClicks(box.get(), keys.mid(1));
        } else {
            keyClicks(box.get(), keys);
        }
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text)) << c.keys;
    }
}

TEST_F(TypeAheadTest, KeysPressedBeforeTheLastIsReleasedStillReplaceTheCompletion)
{
    // A fast typist: the next key goes down before the previous comes up.
    keyPress(box.get(), Qt::Key_C, Qt::NoModifier, QStringLiteral("C"));
    keyPress(box.get(), Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    keyRelease(box.get(), Qt::Key_C, Qt::NoModifier, QStringLiteral("C"));
    keyPress(box.get(), Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    keyRelease(box.get(), Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    keyPress(box.get(), Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    keyRelease(box.get(), Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    keyRelease(box.get(), Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(box->text(), "C002");
    EXPECT_FALSE(box->hasSelectedText());
}

TEST_F(TypeAheadTest, CtrlAThenTypingReplacesAllAndCompletesAfresh)
{
    box->setText(QStringLiteral("S100"));
    keyPress(box.get(), Qt::Key_Control, Qt::ControlModifier);
    keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
    keyRelease(box.get(), Qt::Key_Control);
    EXPECT_EQ(box->selectedText(), "S100"); // Ctrl+A completes nothing
    typeShifted('C');
    keyClicks(box.get(), QStringLiteral("0"));
    EXPECT_EQ(box->text(), "C001");
    EXPECT_EQ(box->selectedText(), "01");
    EXPECT_EQ(box->selectionStart(), 2);
}

TEST_F(TypeAheadTest, EditingKeysAndProgramTextsCompleteNothing)
{
    keyClicks(box.get(), QStringLiteral("C"));
    ASSERT_EQ(box->text(), "C001");
    const int before = calls;
    // Backspace removes the completed part and stays removed.
    keyClick(box.get(), Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "C");
    keyClick(box.get(), Qt::Key_Left);
    keyClick(box.get(), Qt::Key_Delete);
    EXPECT_EQ(box->text(), "");
    box->setText(QStringLiteral("C0"));
    EXPECT_EQ(box->text(), "C0");
    EXPECT_EQ(calls, before);
}

TEST_F(TypeAheadTest, AnUnknownCodeIsLeftAsTyped)
{
    keyClicks(box.get(), QStringLiteral("X9"));
    EXPECT_EQ(box->text(), "X9");
    EXPECT_FALSE(box->hasSelectedText());
}

} // namespace
