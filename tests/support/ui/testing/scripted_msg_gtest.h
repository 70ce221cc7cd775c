#pragma once
// For test executables only: a ScriptedMsg failure handler that records a
// GoogleTest failure, so an unexpected box fails the test even when the code
// under test catches the exception the answerer throws.

#include "ui/scripted_msg.h"

#include <gtest/gtest.h>

inline ScriptedMsg::FailureHandler gtestMsgFailure()
{
    return [](const QString &why) { ADD_FAILURE() << why.toStdString(); };
}
