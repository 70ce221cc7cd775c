#pragma once
// The tests' answerer of message and input boxes. A test queues the boxes it
// expects, in order, each with its answer; every box shown is recorded (title,
// text, icon, buttons). A box that was not expected, one whose title, text, icon
// or buttons differ from the expectation, or an answer the box does not offer
// fails the test: the failure handler is called (tests pass one that records a
// test failure, see testing/scripted_msg_gtest.h) and UnexpectedMessageBox is
// thrown so the code under test stops there. A box that matches is answered
// after the pending events have run, as they run in a real box's own event loop
// (ui/box_events.h). While it lives it is the installed message sink; the sink
// before it comes back when it is destroyed.
//
//   ScriptedMsg msg(gtestMsgFailure());
//   msg.expect("Record Locked", vbYes).expect("Tavora", vbOK);
//   ... run the code ...
//   EXPECT_TRUE(msg.done());

#include "errors/message_sink.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class UnexpectedMessageBox : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An expected box. Title always compared; text, icon and buttons when given.
struct ExpectedBox {
    QString title;
    int answer = vbOK;
    std::optional<QString> text;
    std::optional<MsgIcon> icon;
    std::optional<MsgButtons> buttons;
};

// An expected input box and its reply (no value: the user cancels).
struct ExpectedInput {
    QString title;
    std::optional<QString> reply;
    std::optional<QString> prompt;
};

// A box as it was shown.
struct ShownBox {
    bool isInput = false;
    QString title;
    QString text; // the prompt of an input box
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int helpContext = 0;
    int answer = 0;               // message boxes
    std::optional<QString> reply; // input boxes
    QString defaultText;          // input boxes: the text offered in the box
};

class ScriptedMsg final : public MessageSink {
public:
    using FailureHandler = std::function<void(const QString &why)>;

    explicit ScriptedMsg(FailureHandler onFailure = {});
    // Reports expectations never shown to the failure handler (without throwing).
    ~ScriptedMsg() override;
    ScriptedMsg(const ScriptedMsg &) = delete;
    ScriptedMsg &operator=(const ScriptedMsg &) = delete;

    ScriptedMsg &expect(const QString &title, int answer);
    ScriptedMsg &expect(ExpectedBox box);
    ScriptedMsg &expectInput(const QString &title, std::optional<QString> reply);
    ScriptedMsg &expectInput(ExpectedInput box);

    // Every box shown so far, in order.
    const QList<ShownBox> &shown() const { return m_shown; }
    // The last box shown (throws std::logic_error when none was).
    const ShownBox &last() const;
    // Expectations not yet met.
    int pending() const { return int(m_queue.size()); }
    // True when every expectation was met and nothing failed.
    bool done() const { return m_queue.isEmpty() && m_failures.isEmpty(); }
    // The failures so far.
    const QStringList &failures() const { return m_failures; }

    int show(const MsgRequest &box) override;
    std::optional<QString> input(const InputRequest &box) override;

private:
    struct Expected {
        bool isInput = false;
        ExpectedBox box;
        ExpectedInput in;
    };
    [[noreturn]] void fail(const QString &why);

    FailureHandler m_onFailure;
    MessageSink *m_before = nullptr;
    QList<Expected> m_queue;
    QList<ShownBox> m_shown;
    QStringList m_failures;
};
