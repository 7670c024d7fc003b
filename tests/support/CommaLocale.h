#pragma once

#include <QLocale>
#include <clocale>
#include <string>

// For its lifetime makes the process look like a desktop whose numbers use a decimal comma
// (German): the default QLocale, and the C locale where the system has a German one installed.
// Number texts written in records must not change under it.
class CommaLocale
{
public:
    CommaLocale()
        : mySavedQLocale(QLocale())
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        mySavedCLocale = current ? current : "C";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" }) {
            if (std::setlocale(LC_ALL, name))
                break;
        }
    }
    ~CommaLocale()
    {
        QLocale::setDefault(mySavedQLocale);
        std::setlocale(LC_ALL, mySavedCLocale.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    QLocale mySavedQLocale;
    std::string mySavedCLocale;
};
