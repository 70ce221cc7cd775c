#include "tav_test.h"

#include "ui/msg.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

using MsgTest = TavTest;

TEST_F(MsgTest, ScriptedAnswersAreGivenInOrderAndEveryBoxIsRecorded)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Exit Tavora"), vbYes)
            .expectInput(QStringLiteral("Rename"), QStringLiteral("NEW"))
            .expect(ExpectedBox{QStringLiteral("Done"), vbOK, QStringLiteral("line 1\nline 2"), MsgIcon::Information,
                                MsgButtons::OK});

    EXPECT_TRUE(Msg::question(QStringLiteral("Exit Tavora"), QStringLiteral("Are you sure?")));
    EXPECT_EQ(Msg::input(QStringLiteral("Rename"), QStringLiteral("New code")), QStringLiteral("NEW"));
    EXPECT_EQ(Msg::show(QStringLiteral("Done"), QStringLiteral("line 1\nline 2"), MsgIcon::Information), vbOK);

    ASSERT_EQ(msg.shown().size(), 3);
    EXPECT_EQ(msg.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(msg.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg.shown()[0].answer, vbYes);
    EXPECT_TRUE(msg.shown()[1].isInput);
    EXPECT_EQ(msg.shown()[1].text, QStringLiteral("New code"));
    EXPECT_TRUE(msg.done());
}

TEST_F(MsgTest, InputCancelIsDistinctFromAnEmptyAnswer)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("Qty"), std::nullopt).expectInput(QStringLiteral("Qty"), QString());
    EXPECT_EQ(Msg::input(QStringLiteral("Qty"), QStringLiteral("How many?")), std::nullopt);
    const auto empty = Msg::input(QStringLiteral("Qty"), QStringLiteral("How many?"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

// Each way a box can differ from the script fails the test.
TEST_F(MsgTest, UnexpectedOrDifferentBoxesFail)
{
    struct Case {
        const char *name;
        std::function<void(ScriptedMsg &)> script;
        std::function<void()> show;
    };
    const Case cases[] = {
            {"no box expected", [](ScriptedMsg &) {}, [] { Msg::show(QStringLiteral("T"), QStringLiteral("x")); }},
            {"other title", [](ScriptedMsg &m) { m.expect(QStringLiteral("T"), vbOK); },
             [] { Msg::show(QStringLiteral("U"), QStringLiteral("x")); }},
            {"other text",
             [](ScriptedMsg &m) {
                 m.expect(ExpectedBox{QStringLiteral("T"), vbOK, QStringLiteral("y"), std::nullopt, std::nullopt});
             },
             [] { Msg::show(QStringLiteral("T"), QStringLiteral("x")); }},
            {"other icon",
             [](ScriptedMsg &m) {
                 m.expect(ExpectedBox{QStringLiteral("T"), vbOK, std::nullopt, MsgIcon::Critical, std::nullopt});
             },
             [] { Msg::show(QStringLiteral("T"), QStringLiteral("x"), MsgIcon::Exclamation); }},
            {"other buttons",
             [](ScriptedMsg &m) {
                 m.expect(ExpectedBox{QStringLiteral("T"), vbYes, std::nullopt, std::nullopt, MsgButtons::YesNo});
             },
             [] { Msg::show(QStringLiteral("T"), QStringLiteral("x"), MsgIcon::None, MsgButtons::YesNoCancel); }},
            {"answer not on the box", [](ScriptedMsg &m) { m.expect(QStringLiteral("T"), vbRetry); },
             [] { Msg::question(QStringLiteral("T"), QStringLiteral("x")); }},
            {"input where a box was expected", [](ScriptedMsg &m) { m.expect(QStringLiteral("T"), vbOK); },
             [] { Msg::input(QStringLiteral("T"), QStringLiteral("x")); }},
            {"box where an input was expected", [](ScriptedMsg &m) { m.expectInput(QStringLiteral("T"), QString()); },
             [] { Msg::show(QStringLiteral("T"), QStringLiteral("x")); }},
    };
    for (const Case &c : cases) {
        QStringList reported;
        ScriptedMsg msg([&](const QString &why) { reported << why; });
        c.script(msg);
        EXPECT_THROW(c.show(), UnexpectedMessageBox) << c.name;
        EXPECT_EQ(reported.size(), 1) << c.name;
        EXPECT_FALSE(msg.done()) << c.name;
    }
}

TEST_F(MsgTest, ExpectedBoxesNeverShownAreReportedAndTheSinkBeforeComesBack)
{
    ScriptedMsg outer(gtestMsgFailure());
    QStringList reported;
    {
        ScriptedMsg inner([&](const QString &why) { reported << why; });
        inner.expect(QStringLiteral("Never"), vbOK);
        EXPECT_EQ(messageSink(), &inner);
    }
    EXPECT_EQ(messageSink(), &outer);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("Never")));
}

TEST_F(MsgTest, WithoutAnAnswererBoxesGetTheirSafeAnswer)
{
    // The fixture's "unexpected box" sink is set aside for this test.
    MessageSink *fixtureSink = setMessageSink(nullptr);
    EXPECT_EQ(Msg::show(QStringLiteral("T"), QStringLiteral("x"), MsgIcon::Question, MsgButtons::YesNo), vbNo);
    EXPECT_EQ(Msg::show(QStringLiteral("T"), QStringLiteral("x"), MsgIcon::None, MsgButtons::RetryCancel), vbCancel);
    EXPECT_EQ(Msg::input(QStringLiteral("T"), QStringLiteral("x")), std::nullopt);
    setMessageSink(fixtureSink);
}
