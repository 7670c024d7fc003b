// Replays fuzz inputs through a fuzz target's entry point without libFuzzer, so every corpus
// file runs as an ordinary test (and under the sanitizers in the sanitizer build). A GUI
// application object (offscreen) is there, as in the program: readers may ask for fonts; for the
// targets that open windows it is a widget application.
#include <QFile>
#include <cstdint>
#include <cstdio>
#ifdef PELLIDOR_FUZZ_WIDGETS
#include <QApplication>
using ReplayApplication = QApplication;
#else
#include <QGuiApplication>
using ReplayApplication = QGuiApplication;
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ReplayApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 2;
        }
        const QByteArray input = file.readAll();
        // Named before it runs and flushed, so an input that crashes the target is the last line.
        std::printf("replaying %s (%lld bytes)\n", argv[i], static_cast<long long>(input.size()));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(
            reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
    }
    return 0;
}
