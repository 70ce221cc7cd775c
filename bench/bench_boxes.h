#pragma once
// The boxes a benchmark's window shows while it runs. Nobody answers a box in a
// benchmark run: a window that refuses or reports an error goes on past its box
// and the time measured is of something else. ExpectedBoxes, installed for a
// benchmark's life, answers OK to the one box the window is meant to show (an
// OK box, as a clerk answers it) and counts it; any other box is kept, to be
// reported as the benchmark's error, and goes on to the usual sink.

#include "errors/message_sink.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <utility>

namespace bench {

class ExpectedBoxes final : public MessageSink {
public:
    explicit ExpectedBoxes(QString title) : m_title(std::move(title)), m_before(setMessageSink(this)) {}
    ~ExpectedBoxes() override { setMessageSink(m_before); }
    ExpectedBoxes(const ExpectedBoxes &) = delete;
    ExpectedBoxes &operator=(const ExpectedBoxes &) = delete;

    int show(const MsgRequest &box) override
    {
        if (box.title == m_title && box.buttons == MsgButtons::OK) {
            ++m_expected;
            return vbOK;
        }
        if (m_unexpected.isEmpty()) m_unexpected = box.title + QStringLiteral(": ") + box.text;
        return fallback().show(box);
    }
    std::optional<QString> input(const InputRequest &box) override
    {
        if (m_unexpected.isEmpty()) m_unexpected = box.title + QStringLiteral(": ") + box.prompt;
        return fallback().input(box);
    }

    // Reports an unexpected box, or the expected one shown other than `times`
    // times, as the benchmark's error (SkipWithError copies the text).
    void check(benchmark::State &state, std::int64_t times) const
    {
        if (!m_unexpected.isEmpty())
            state.SkipWithError(("a box was shown: " + m_unexpected).toStdString().c_str());
        else if (m_expected != times)
            state.SkipWithError(QStringLiteral("\"%1\" was shown %2 times, not %3")
                                        .arg(m_title)
                                        .arg(m_expected)
                                        .arg(times)
                                        .toStdString()
                                        .c_str());
    }

private:
    MessageSink &fallback() const { return m_before ? *m_before : fallbackMessageSink(); }

    QString m_title;
    MessageSink *m_before;
    QString m_unexpected;
    std::int64_t m_expected = 0;
};

} // namespace bench
