#pragma once
// Fixture of the value tests: every test starts in the "en_US" locale with the
// currency symbol "Not Specified"; useLocale() switches the regional settings.

#include "tav_test.h"
#include "base/tav_error.h"
#include "value/locale.h"

#include <functional>

class ValueTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        Locale::reset();
    }
    void TearDown() override
    {
        qputenv("TAV_LOCALE", "en_US");
        Locale::reset();
        TavTest::TearDown();
    }
    static void useLocale(const char *name)
    {
        qputenv("TAV_LOCALE", name);
        Locale::reset();
    }
};

// The error number a call raises, 0 when it raises none.
inline long errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const TavError &e) {
        return e.number();
    }
    return 0;
}
