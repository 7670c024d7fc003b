// A Qt Widgets program that shows an empty window and nothing else: the start-up benchmark's
// measure of what Qt itself costs before a program's first window is on the display.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.setWindowTitle(QStringLiteral("Empty"));
    window.show();
    return app.exec();
}
