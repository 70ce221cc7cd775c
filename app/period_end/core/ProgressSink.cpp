#include "period_end/core/ProgressSink.h"

ProgressSink &nullProgress()
{
    static ProgressSink sink;
    return sink;
}
