#include "ui/scripted_msg.h"

#include "ui/box_events.h"

#include <QStringList>

namespace {
QString describe(const MsgRequest &b)
{
    return QStringLiteral("\"%1\" [%2, %3]: \"%4\"").arg(b.title, iconName(b.icon), buttonsName(b.buttons), b.text);
}
} // namespace

ScriptedMsg::ScriptedMsg(FailureHandler onFailure) : m_onFailure(std::move(onFailure))
{
    m_before = setMessageSink(this);
}

ScriptedMsg::~ScriptedMsg()
{
    setMessageSink(m_before);
    if (!m_queue.isEmpty() && m_onFailure) {
        QStringList titles;
        for (const Expected &e : m_queue) titles << (e.isInput ? e.in.title : e.box.title);
        m_onFailure(QStringLiteral("expected boxes never shown: ") + titles.join(QStringLiteral(", ")));
    }
}

ScriptedMsg &ScriptedMsg::expect(const QString &title, int answer)
{
    return expect(ExpectedBox{title, answer, {}, {}, {}});
}

ScriptedMsg &ScriptedMsg::expect(ExpectedBox box)
{
    Expected e;
    e.box = std::move(box);
    m_queue.append(std::move(e));
    return *this;
}

ScriptedMsg &ScriptedMsg::expectInput(const QString &title, std::optional<QString> reply)
{
    return expectInput(ExpectedInput{title, std::move(reply), {}});
}

ScriptedMsg &ScriptedMsg::expectInput(ExpectedInput box)
{
    Expected e;
    e.isInput = true;
    e.in = std::move(box);
    m_queue.append(std::move(e));
    return *this;
}

const ShownBox &ScriptedMsg::last() const
{
    if (m_shown.isEmpty()) throw std::logic_error("no message box has been shown");
    return m_shown.last();
}

void ScriptedMsg::fail(const QString &why)
{
    m_failures.append(why);
    if (m_onFailure) m_onFailure(why);
    throw UnexpectedMessageBox(why.toStdString());
}

int ScriptedMsg::show(const MsgRequest &box)
{
    ShownBox s;
    s.title = box.title;
    s.text = box.text;
    s.icon = box.icon;
    s.buttons = box.buttons;
    s.helpContext = box.helpContext;
    m_shown.append(s);

    if (m_queue.isEmpty()) fail(QStringLiteral("unexpected message box ") + describe(box));
    const Expected e = m_queue.takeFirst();
    if (e.isInput) fail(QStringLiteral("expected input box \"%1\", got message box %2").arg(e.in.title, describe(box)));
    const ExpectedBox &x = e.box;
    if (x.title != box.title) fail(QStringLiteral("expected message box \"%1\", got %2").arg(x.title, describe(box)));
    if (x.text && *x.text != box.text)
        fail(QStringLiteral("message box \"%1\": expected text \"%2\", got \"%3\"").arg(box.title, *x.text, box.text));
    if (x.icon && *x.icon != box.icon)
        fail(QStringLiteral("message box \"%1\": expected icon %2, got %3")
                     .arg(box.title, iconName(*x.icon), iconName(box.icon)));
    if (x.buttons && *x.buttons != box.buttons)
        fail(QStringLiteral("message box \"%1\": expected buttons %2, got %3")
                     .arg(box.title, buttonsName(*x.buttons), buttonsName(box.buttons)));
    if (!allowedAnswers(box.buttons).contains(x.answer))
        fail(QStringLiteral("message box \"%1\" has buttons %2; the scripted answer %3 is not one of them")
                     .arg(box.title, buttonsName(box.buttons))
                     .arg(x.answer));
    m_shown.last().answer = x.answer;
    // The box is up until it is answered: the program's pending events run meanwhile.
    runEventsWhileBoxIsUp();
    return x.answer;
}

std::optional<QString> ScriptedMsg::input(const InputRequest &box)
{
    ShownBox s;
    s.isInput = true;
    s.title = box.title;
    s.text = box.prompt;
    s.defaultText = box.defaultText;
    s.helpContext = box.helpContext;
    m_shown.append(s);

    if (m_queue.isEmpty()) fail(QStringLiteral("unexpected input box \"%1\": \"%2\"").arg(box.title, box.prompt));
    const Expected e = m_queue.takeFirst();
    if (!e.isInput)
        fail(QStringLiteral("expected message box \"%1\", got input box \"%2\"").arg(e.box.title, box.title));
    if (e.in.title != box.title)
        fail(QStringLiteral("expected input box \"%1\", got input box \"%2\"").arg(e.in.title, box.title));
    if (e.in.prompt && *e.in.prompt != box.prompt)
        fail(QStringLiteral("input box \"%1\": expected prompt \"%2\", got \"%3\"")
                     .arg(box.title, *e.in.prompt, box.prompt));
    // A reply typed into a box that takes fewer characters stops at its most.
    std::optional<QString> reply = e.in.reply;
    if (reply && box.maxLength > 0) *reply = reply->left(box.maxLength);
    m_shown.last().reply = reply;
    runEventsWhileBoxIsUp();
    return reply;
}
