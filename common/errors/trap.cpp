#include "trap.h"

#include "error_texts.h"
#include "handle_error.h"
#include "program_end.h"
#include "base/tav_error.h"

#include <new>
#include <optional>

TrapAction standardTrapAction(int code)
{
    switch (code) {
    case ErrorCode::Retry:
        return TrapAction::Retry;
    case ErrorCode::Next:
        return TrapAction::Next;
    case ErrorCode::End:
        return TrapAction::End;
    default:
        return TrapAction::Leave;
    }
}

TrapAction leaveOnAnyCode(int) { return TrapAction::Leave; }

TrapAction reportTrapAction(int code)
{
    return code == 1 ? TrapAction::Retry : code == 3 ? TrapAction::End : TrapAction::Leave;
}

TrapResult trap(const QString &location, const std::function<void()> &step, const TrapPolicy &policy)
{
    for (;;) {
        std::optional<TavError> error;
        try {
            step();
            return TrapResult::Done;
        } catch (const TavError &e) {
            error = e;
        } catch (const std::bad_alloc &) {
            error = TavError(7, errorDescription(7), location);
        }
        if (policy.rollback) policy.rollback();
        if (policy.onError) policy.onError(*error);
        const int code = policy.callHandler ? HandleError(*error, location) : ErrorCode::None;
        const TrapAction action = policy.action ? policy.action(code) : standardTrapAction(code);
        switch (action) {
        case TrapAction::Retry:
            if (policy.beforeRetry) policy.beforeRetry();
            continue;
        case TrapAction::Next:
            return TrapResult::Next;
        case TrapAction::End:
            terminateProgram(kExitAfterError);
            return TrapResult::Leave;
        case TrapAction::Leave:
            return TrapResult::Leave;
        }
    }
}

TrapScope::TrapScope(QString location, TrapPolicy policy) : m_location(std::move(location)), m_policy(std::move(policy))
{}

bool TrapScope::step(const std::function<void()> &step)
{
    if (m_left) return false;
    const TrapResult r = trap(m_location, step, m_policy);
    if (r != TrapResult::Done) m_failed = true;
    if (r == TrapResult::Leave) m_left = true;
    return !m_left;
}

bool TrapScope::steps(std::initializer_list<std::function<void()>> list)
{
    for (const auto &s : list)
        if (!step(s)) return false;
    return !m_left;
}
