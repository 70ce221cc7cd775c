#pragma once
// What a message box or an input box asks of the user, and the one interface
// through which every layer reaches the boxes. The boxes themselves live in
// common/ui (the Msg service with the real Qt boxes, and the scripted answerer
// of the tests); the error handler and other non-widget code only see this
// interface, so they never include a widget header.

#include <QList>
#include <QString>
#include <optional>

// The icon of a message box.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// The button sets of a message box, valued as the program's stored button codes (OK 0, OK/Cancel 1, ...).
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };

// The button pressed, valued as the program's stored answer codes (OK 1, Cancel 2, ...).
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// One message box: title, text ("\n" between lines), icon, buttons and the
// help context of its Help button (0: no Help button).
struct MsgRequest {
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int helpContext = 0;
    // The answer whose button Enter presses (vbYes ... vbNo); 0, or an answer the
    // buttons do not offer: the first button.
    int defaultAnswer = 0;
};

// "Amount Too Large": a figure whose value, or a total with it, is beyond what
// money holds (922,337,203,685,477.58; the overflow it would raise ends the
// program). `then` is a second paragraph: what became of the change.
MsgRequest amountTooLarge(const QString &then = QString());

// One input box: title, prompt, the text the box starts with, help context,
// and the most characters it takes (0: no limit), for an answer written to a
// field that holds no more.
struct InputRequest {
    QString title;
    QString prompt;
    QString defaultText;
    int helpContext = 0;
    int maxLength = 0;
};

// The answers a button set allows, in the order of its buttons.
QList<int> allowedAnswers(MsgButtons buttons);
// The answer a box gives when it is closed without a choice (Escape): Cancel,
// No, Abort or OK, so that no retry loop starts by itself.
int safeAnswer(MsgButtons buttons);
// "OK", "Yes/No" ... for messages about boxes.
QString buttonsName(MsgButtons buttons);
QString iconName(MsgIcon icon);

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the box and returns the button pressed (vbOK ... vbNo).
    virtual int show(const MsgRequest &box) = 0;
    // Shows the input box; no value when the user cancels (an empty answer is "").
    virtual std::optional<QString> input(const InputRequest &box) = 0;
};

// The sink every box goes to. With none installed, a box is written to the
// standard error output and answered with safeAnswer (no value for an input box).
MessageSink *messageSink();
// The sink used when none is installed.
MessageSink &fallbackMessageSink();
// Installs a sink (nullptr: none) and returns the one installed before.
MessageSink *setMessageSink(MessageSink *sink);

// Shows a box through the installed sink.
int showMessage(const MsgRequest &box);
std::optional<QString> askInput(const InputRequest &box);
