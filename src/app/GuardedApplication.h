#pragma once

#include <QApplication>

// The program's Qt application: every event is delivered through PellidorApp::DeliverGuarded, so
// an exception that no handler took reaches the unhandled-error dialog, and the program goes on
// when the student continues.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
