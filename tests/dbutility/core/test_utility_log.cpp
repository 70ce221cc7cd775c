#include "core/UtilityLog.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(UtilityLog, LiesInTheConfigurationFolder)
{
    EXPECT_EQ(utilityLogPath(), QDir(platform::windowsDirectory()).filePath(QStringLiteral("TavUtils.Txt")));
}
