#pragma once
// The right check every guarded window makes before it opens.

#include "shell/core/UserRights.h"

// True when right n is granted in ProgramState::UserRights. When it is refused
// and warn is true, "You do not have access to this area!" titled "Access
// Denied" is shown first, except for rights 42 and 45, which never show it.
bool HasAccess(int n, bool warn);
inline bool HasAccess(Right right, bool warn) { return HasAccess(rightNumber(right), warn); }
