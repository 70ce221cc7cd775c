#pragma once
// The one message and input box service. Every box of the system goes through
// here: in the program a real Qt box (QtMessageSink), in tests the scripted
// answerer (ScriptedMsg). Texts come from the message catalogue (messages/),
// lines joined with "\n". No widget header is needed to use it.

#include "errors/message_sink.h"

#include <QString>
#include <functional>
#include <optional>

class Msg {
public:
    // Shows a box; returns the button pressed (vbOK 1, vbCancel 2, vbAbort 3,
    // vbRetry 4, vbIgnore 5, vbYes 6, vbNo 7). A help context other than 0 adds a
    // Help button that opens that help topic and leaves the box open.
    static int show(const QString &title, const QString &text, MsgIcon icon = MsgIcon::None,
                    MsgButtons buttons = MsgButtons::OK, int helpContext = 0);
    static int show(const MsgRequest &box);

    // A Yes/No question with the question icon; true for Yes.
    static bool question(const QString &title, const QString &text, int helpContext = 0);

    // Runs a step; a run-time error in it asks the question made from the
    // error's description, and Yes runs the step again. False when the clerk
    // answered No (or anything but Yes): what the step did before it failed stays.
    static bool retryOnYes(const std::function<void()> &step,
                           const std::function<MsgRequest(const QString &description)> &question);

    // An input box; no value when the user cancels, "" when the user accepts an empty box.
    // With maxLength the box takes no more characters than that (an answer
    // written to a field that holds no more).
    static std::optional<QString> input(const QString &title, const QString &prompt,
                                        const QString &defaultText = QString(), int helpContext = 0, int maxLength = 0);

    // What a Help button does: opens the help topic of a context (the help
    // service installs itself here at start-up). Without one the button does nothing.
    static void setHelpHandler(std::function<void(int helpContext)> handler);
    static void showHelp(int helpContext);
};
