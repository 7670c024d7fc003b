#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <cstdint>

// The environment a benchmark starts the real program in: on the given Qt platform, with its
// discovery request sent to 127.0.0.1 at the benchmark's probe port and nowhere else.
inline QProcessEnvironment LoopbackProgramEnvironment(const QString& platform, uint16_t discoveryPort)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_ADDRESS"), QStringLiteral("127.0.0.1"));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_BIND_ADDRESS"), QStringLiteral("127.0.0.1"));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_PORT"), QString::number(discoveryPort));
    return environment;
}
