#include "msg.h"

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

std::optional<QString> Msg::input(const QString &title, const QString &prompt, const QString &defaultText,
                                  int helpContext)
{
    return askInput(InputRequest{title, prompt, defaultText, helpContext});
}

void Msg::setHelpHandler(std::function<void(int)> handler) { helpHandler() = std::move(handler); }

void Msg::showHelp(int helpContext)
{
    if (helpHandler()) helpHandler()(helpContext);
}

MsgRequest amountTooLarge(const QString &then)
{
    QString text = QStringLiteral("The amount is larger than an amount the system can hold: the line's value or the "
                                  "document's total would pass 922,337,203,685,477.58.");
    if (!then.isEmpty()) text += QStringLiteral("\n\n") + then;
    return {QStringLiteral("Amount Too Large"), text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
