// GoogleTest main for every test program. A Qt application object exists for the whole run (fonts,
// pictures, sockets and timers need one), on the offscreen platform unless told otherwise, and
// every test program stands alone, whatever the machine it runs on and whatever order its tests
// run in:
// - no PELLIDOR_* setting from the machine reaches a test, apart from the loopback network ones,
//   the factor of the tests' deadlines, the display's window manager and the logging of its moves'
//   times, and discovery requests and the discovery listener stay on this machine;
// - the settings file and Qt's standard paths are a folder of this process's own, so neither the
//   developer's settings nor another test program's are read;
// - the platform's process-wide registries start empty for every test, and a setting's value the
//   program cannot read is told again;
// - the fonts are a set the tests name (support/TestFonts.h), whatever fonts the machine and its
//   user have: the default font, the stand-ins for missing families and which family has a
//   character are the same on every machine, and the styled text learns which characters no
//   installed font has as the program does;
// - what the program hands to the accessibility bridge can be recorded (AccessibilityEvents).
// A run given PELLIDOR_TEST_SEAMS=off plays a build without the test seams (the plain pass of the
// test script's build, cmake/PellidorTestEntries.cmake): they answer as in a release's tests
// (PlantedFaults::SwitchOffSeamsForTesting).
// With --regenerate-reference-files the tests that compare output with a reference file under
// tests/data/ write that file instead (scripts/regenerate-reference-files.sh).
#include "fonts/TextFonts.h"
#include "platform/FileTypeRegistry.h"
#include "platform/MacFileServices.h"
#include "platform/PlantedFaults.h"
#include "platform/SocketSendQueue.h"
#include "platform/SteppedWork.h"
#include "platform/SystemInformation.h"
#include "support/AccessibilityEvents.h"
#include "support/ReferenceFiles.h"
#include "support/TestFonts.h"
#include "util/Settings.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <glob.h>
#include <gtest/gtest.h>
#include <optional>

#ifdef PELLIDOR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// The settings that only keep a test's traffic on this machine, and the tests' own; every other
// PELLIDOR_* setting would change what the program under test does.
const char* const kKeptSettings[] = {
    "PELLIDOR_SESSION_PORT",
    "PELLIDOR_DISCOVERY_PORT",
    "PELLIDOR_DISCOVERY_ADDRESS",
    "PELLIDOR_DISCOVERY_BIND_ADDRESS",
    // Not read by the program: it scales the tests' own deadlines to the machine's load
    // (peers/WaitFor.h).
    "PELLIDOR_TEST_TIME_FACTOR",
    // Not read by the program: the window manager the display's runner started beside it
    // (support/WindowManagerMoves.h).
    "PELLIDOR_TEST_WINDOW_MANAGER",
    // Not read by the program: the window manager's moves log how soon the quiz is back in front
    // (support/WindowManagerMoves.h).
    "PELLIDOR_TEST_MOVE_TIMES",
    // Not read by the program: the font set the tests read (support/TestFonts.h).
    "PELLIDOR_TEST_FONT_SET",
};

void dropMachineSettings()
{
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("PELLIDOR_")))
            continue;
        const QByteArray bytes = name.toUtf8();
        if (std::find_if(std::begin(kKeptSettings), std::end(kKeptSettings),
                [&](const char* kept) { return bytes == kept; })
            == std::end(kKeptSettings))
            qunsetenv(bytes.constData());
    }
    // The default request address is the network's broadcast address: discovery requests go to
    // this machine whatever the environment said. An address is judged as the program reads it,
    // since one it cannot read takes that default.
    const auto loopback = [](const char* name) {
        const std::optional<QString> address = Settings::ReadIPv4Address(qEnvironmentVariable(name));
        return address && address->startsWith(QLatin1String("127."));
    };
    if (!loopback("PELLIDOR_DISCOVERY_ADDRESS"))
        qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    // Nor does a test's discovery listener listen on an outside interface.
    if (!loopback("PELLIDOR_DISCOVERY_BIND_ADDRESS"))
        qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
}

// Qt's standard paths in test mode, and the settings of both scopes in this process's folder.
void useOwnSettingsFolder(const QString& folder)
{
    QStandardPaths::setTestModeEnabled(true);
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        QSettings::setPath(format, QSettings::UserScope, folder + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, folder + QStringLiteral("/system"));
    }
}

class FreshRegistries : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        FileTypeRegistry::ResetForTesting();
        SystemInformation::ResetForTesting();
        MacFileServices::ResetForTesting();
        SocketSendQueue::ResetForTesting();
        SteppedWork::ResetForTesting();
        Settings::ForgetToldForTesting();
    }
};

// Under LeakSanitizer: Mesa's software GL driver, which Qt's X11 platform loads to choose a GL
// configuration and may unload again, keeps an allocation of its one-time set-up reachable only
// from its own data. Once the driver is unloaded that reads as a leak, and its frames have no
// library name a suppression could match. Kept loaded for the whole run, the memory stays
// reachable, as it is in a program that never unloads the driver.
void keepSoftwareGLDriverLoaded()
{
    if (dlsym(RTLD_DEFAULT, "__lsan_do_leak_check") == nullptr || qgetenv("QT_QPA_PLATFORM") != "xcb")
        return;
    glob_t drivers {};
    if (glob("/usr/lib/*/dri/swrast_dri.so", 0, nullptr, &drivers) == 0) {
        for (size_t i = 0; i < drivers.gl_pathc; ++i)
            dlopen(drivers.gl_pathv[i], RTLD_NOW | RTLD_NODELETE);
    }
    globfree(&drivers);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("PELLIDOR_TEST_SEAMS") == "off")
        PlantedFaults::SwitchOffSeamsForTesting();
    dropMachineSettings();
    UseTestFontConfiguration();
    QTemporaryDir settingsFolder(QDir::tempPath() + QStringLiteral("/pellidor-test-settings-XXXXXX"));
    if (!settingsFolder.isValid()) {
        fprintf(stderr, "No folder for the test settings: %s\n", qPrintable(settingsFolder.errorString()));
        return 1;
    }
    useOwnSettingsFolder(settingsFolder.path());

    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--regenerate-reference-files") == 0)
            ReferenceFiles::SetRegenerating(true);
    }
    keepSoftwareGLDriverLoaded();
    TestApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    // Before any window installs the program's own handler, which hands its events on to this one.
    AccessibilityEvents::InstallBeneathTheProgram();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRegistries);
    return RUN_ALL_TESTS();
}
