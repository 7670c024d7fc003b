// GoogleTest main for every test program: a Qt application object exists for the whole run
// (fonts, pictures, sockets and timers need one), on the offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#ifdef PELLIDOR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A test program run on its own, outside the test script, still keeps discovery requests on
    // this machine: the default request address is the network's broadcast address.
    if (qEnvironmentVariableIsEmpty("PELLIDOR_DISCOVERY_ADDRESS"))
        qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    // Nor does a test's discovery listener listen on an outside interface.
    if (qEnvironmentVariableIsEmpty("PELLIDOR_DISCOVERY_BIND_ADDRESS"))
        qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
