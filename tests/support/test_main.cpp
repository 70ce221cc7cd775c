// main() of every test executable: offscreen Qt, a hermetic environment for the
// whole process (each test then narrows it to its own folder through TavTest).

#include "tav_test.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir processDir;
    tavtest::pointEnvironmentAt(processDir.path());

    std::unique_ptr<QCoreApplication> app;
    if (qEnvironmentVariableIsSet("TAV_TEST_NO_GUI"))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);

    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
