#pragma once
// Where a long routine reports how far it has got: the step under way, and a
// position within a range. Windows implement it; callers without a window use
// nullProgress(), which shows nothing.

#include <QString>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setStep(const QString &text) { (void)text; }
    virtual void setRange(int minimum, int maximum)
    {
        (void)minimum;
        (void)maximum;
    }
    virtual void setValue(int value) { (void)value; }
};

// A sink that shows nothing.
ProgressSink &nullProgress();
