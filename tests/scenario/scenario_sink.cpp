#include "scenario_sink.h"

#include "script.h"
#include "ui/box_events.h"

namespace scenario {

ScenarioSink::ScenarioSink(FailureHandler onFailure) : m_onFailure(std::move(onFailure))
{
    m_before = setMessageSink(this);
}

ScenarioSink::~ScenarioSink() { setMessageSink(m_before); }

int ScenarioSink::buttonCode(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("ok")) return vbOK;
    if (n == QLatin1String("cancel")) return vbCancel;
    if (n == QLatin1String("abort")) return vbAbort;
    if (n == QLatin1String("retry")) return vbRetry;
    if (n == QLatin1String("ignore")) return vbIgnore;
    if (n == QLatin1String("yes")) return vbYes;
    if (n == QLatin1String("no")) return vbNo;
    return 0;
}

const RecordedBox *ScenarioSink::nextUnchecked() const
{
    return m_checked < m_shown.size() ? &m_shown[m_checked] : nullptr;
}

void ScenarioSink::clear()
{
    m_answers.clear();
    m_shown.clear();
    m_checked = 0;
}

QString ScenarioSink::describe(const RecordedBox &b)
{
    if (b.isInput) return QStringLiteral("input box \"%1\" | %2").arg(b.box.title, escape(b.box.text));
    return QStringLiteral("box \"%1\" | %2 | %3 %4")
            .arg(b.box.title, escape(b.box.text), iconName(b.box.icon), buttonsName(b.box.buttons));
}

int ScenarioSink::show(const MsgRequest &box)
{
    // The box is up until it is answered: the program's pending events run meanwhile.
    const int answer = answerOf(box);
    runEventsWhileBoxIsUp();
    return answer;
}

std::optional<QString> ScenarioSink::input(const InputRequest &box)
{
    std::optional<QString> reply = replyOf(box);
    runEventsWhileBoxIsUp();
    return reply;
}

int ScenarioSink::answerOf(const MsgRequest &box)
{
    RecordedBox r;
    r.box = box;
    if (m_answers.isEmpty()) {
        r.unexpected = true;
        r.answer = QStringLiteral("(none: safe answer)");
        m_shown.append(r);
        m_onFailure(QStringLiteral("unexpected message %1 (no `answer` was queued)").arg(describe(r)));
        return safeAnswer(box.buttons);
    }
    const QueuedAnswer a = m_answers.takeFirst();
    r.answer = a.button;
    m_shown.append(r);
    if (a.text) {
        m_onFailure(QStringLiteral("the answer of %1 types a text, but the box shown is a message %2")
                            .arg(a.location, describe(r)));
        return safeAnswer(box.buttons);
    }
    if (!allowedAnswers(box.buttons).contains(a.code)) {
        m_onFailure(QStringLiteral("the answer \"%1\" of %2 is not a button of the message %3")
                            .arg(a.button, a.location, describe(r)));
        return safeAnswer(box.buttons);
    }
    return a.code;
}

std::optional<QString> ScenarioSink::replyOf(const InputRequest &box)
{
    RecordedBox r;
    r.isInput = true;
    r.box.title = box.title;
    r.box.text = box.prompt;
    if (m_answers.isEmpty()) {
        r.unexpected = true;
        r.answer = QStringLiteral("(none: cancelled)");
        m_shown.append(r);
        m_onFailure(QStringLiteral("unexpected %1 (no `answer` was queued)").arg(describe(r)));
        return std::nullopt;
    }
    const QueuedAnswer a = m_answers.takeFirst();
    r.answer = a.button;
    m_shown.append(r);
    if (a.code == vbCancel) return std::nullopt;
    if (a.code != vbOK) {
        m_onFailure(QStringLiteral("the answer \"%1\" of %2 is not OK or Cancel, but the box shown is an %3")
                            .arg(a.button, a.location, describe(r)));
        return std::nullopt;
    }
    // Typed into the box, the text stops at the most it takes.
    const QString typed = a.text.value_or(QString());
    return box.maxLength > 0 ? typed.left(box.maxLength) : typed;
}

} // namespace scenario
