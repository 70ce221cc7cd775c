#include "shell/forms/HasAccess.h"

#include "shell/core/program_state.h"
#include "shell/messages.h"
#include "ui/msg.h"

bool HasAccess(int n, bool warn)
{
    if (RightGranted(programState().UserRights, n)) return true;
    if (warn && n != rightNumber(Right::StockViewCosts) && n != rightNumber(Right::ReOpenJobs))
        Msg::show(LoginMessages::accessDenied());
    return false;
}
