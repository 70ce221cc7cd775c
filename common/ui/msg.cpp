#include "msg.h"

#include "base/tav_error.h"

namespace {
std::function<void(int)> &helpHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

int Msg::show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons, int helpContext)
{
    return show(MsgRequest{title, text, icon, buttons, helpContext});
}

int Msg::show(const MsgRequest &box) { return showMessage(box); }

bool Msg::question(const QString &title, const QString &text, int helpContext)
{
    return show(title, text, MsgIcon::Question, MsgButtons::YesNo, helpContext) == vbYes;
}

bool Msg::retryOnYes(const std::function<void()> &step,
                     const std::function<MsgRequest(const QString &description)> &question)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const TavError &e) {
            if (show(question(e.description())) != vbYes) return false;
        }
    }
}

std::optional<QString> Msg::input(const QString &title, const QString &prompt, const QString &defaultText,
                                  int helpContext, int maxLength)
{
    return askInput(InputRequest{title, prompt, defaultText, helpContext, maxLength});
}

void Msg::setHelpHandler(std::function<void(int)> handler) { helpHandler() = std::move(handler); }

void Msg::showHelp(int helpContext)
{
    if (helpHandler()) helpHandler()(helpContext);
}
