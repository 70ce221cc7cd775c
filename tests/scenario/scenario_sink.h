#pragma once
// The message sink of a scenario: answers each message or input box with the
// next queued `answer`, records every box shown, and reports a box that has no
// answer waiting (it then gets the box's safe answer: Cancel, No, Abort or OK,
// so the program does not loop on it). `expect box` / `expect input` check the
// recorded boxes in the order they were shown. Before it answers, the events
// pending run as in a real box's loop (ui/box_events.h).

#include "errors/message_sink.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace scenario {

struct QueuedAnswer {
    QString location;            // the `answer` command's place in the script ("line 12")
    QString button;              // as written ("Yes", "OK" ...)
    int code = 0;                // vbYes ...
    std::optional<QString> text; // typed into an input box
};

struct RecordedBox {
    bool isInput = false;
    MsgRequest box; // for an input box: title and prompt (as text)
    QString answer; // what was answered, for messages
    bool unexpected = false;
};

class ScenarioSink final : public MessageSink {
public:
    using FailureHandler = std::function<void(const QString &why)>;
    explicit ScenarioSink(FailureHandler onFailure);
    ~ScenarioSink() override;
    ScenarioSink(const ScenarioSink &) = delete;
    ScenarioSink &operator=(const ScenarioSink &) = delete;

    // The answer code of a button name (case ignored), or 0 when it names none.
    static int buttonCode(const QString &name);

    void queue(QueuedAnswer answer) { m_answers.append(std::move(answer)); }
    const QList<QueuedAnswer> &answers() const { return m_answers; }

    // The oldest shown box not yet checked by an expectation (nullptr: none).
    const RecordedBox *nextUnchecked() const;
    void markChecked() { ++m_checked; }
    int uncheckedCount() const { return int(m_shown.size()) - m_checked; }
    // Forgets the recorded boxes and the queued answers (a program started again).
    void clear();

    int show(const MsgRequest &box) override;
    std::optional<QString> input(const InputRequest &box) override;

    static QString describe(const RecordedBox &b);

private:
    // The answer (and its record) before the box's events run.
    int answerOf(const MsgRequest &box);
    std::optional<QString> replyOf(const InputRequest &box);

    FailureHandler m_onFailure;
    MessageSink *m_before = nullptr;
    QList<QueuedAnswer> m_answers;
    QList<RecordedBox> m_shown;
    int m_checked = 0;
};

} // namespace scenario
