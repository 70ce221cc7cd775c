#include "message_sink.h"

#include <QList>
#include <cstdio>

namespace {

MessageSink *g_sink = nullptr;

class FallbackSink final : public MessageSink {
public:
    int show(const MsgRequest &box) override
    {
        std::fprintf(stderr, "[message box, no answerer] %s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return safeAnswer(box.buttons);
    }
    std::optional<QString> input(const InputRequest &box) override
    {
        std::fprintf(stderr, "[input box, no answerer] %s: %s\n", qPrintable(box.title), qPrintable(box.prompt));
        return std::nullopt;
    }
};

} // namespace

QList<int> allowedAnswers(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return {vbOK};
    case MsgButtons::OKCancel:
        return {vbOK, vbCancel};
    case MsgButtons::AbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case MsgButtons::YesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case MsgButtons::YesNo:
        return {vbYes, vbNo};
    case MsgButtons::RetryCancel:
        return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int safeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return vbOK;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return vbCancel;
    case MsgButtons::AbortRetryIgnore:
        return vbAbort;
    case MsgButtons::YesNo:
        return vbNo;
    }
    return vbOK;
}

QString buttonsName(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return QStringLiteral("OK");
    case MsgButtons::OKCancel:
        return QStringLiteral("OK/Cancel");
    case MsgButtons::AbortRetryIgnore:
        return QStringLiteral("Abort/Retry/Ignore");
    case MsgButtons::YesNoCancel:
        return QStringLiteral("Yes/No/Cancel");
    case MsgButtons::YesNo:
        return QStringLiteral("Yes/No");
    case MsgButtons::RetryCancel:
        return QStringLiteral("Retry/Cancel");
    }
    return QString();
}

QString iconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QStringLiteral("none");
    case MsgIcon::Critical:
        return QStringLiteral("critical");
    case MsgIcon::Question:
        return QStringLiteral("question");
    case MsgIcon::Exclamation:
        return QStringLiteral("exclamation");
    case MsgIcon::Information:
        return QStringLiteral("information");
    }
    return QString();
}

MessageSink &fallbackMessageSink()
{
    static FallbackSink fallback;
    return fallback;
}

MessageSink *messageSink() { return g_sink ? g_sink : &fallbackMessageSink(); }

MessageSink *setMessageSink(MessageSink *sink)
{
    MessageSink *before = g_sink;
    g_sink = sink;
    return before;
}

int showMessage(const MsgRequest &box) { return messageSink()->show(box); }

std::optional<QString> askInput(const InputRequest &box) { return messageSink()->input(box); }

MsgRequest amountTooLarge(const QString &then)
{
    QString text = QStringLiteral("The amount is larger than an amount the system can hold: the line's value or the "
                                  "document's total would pass 922,337,203,685,477.58.");
    if (!then.isEmpty()) text += QStringLiteral("\n\n") + then;
    return {QStringLiteral("Amount Too Large"), text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
