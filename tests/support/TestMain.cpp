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
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
