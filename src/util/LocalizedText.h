#pragma once

#include <QString>
#include <QStringView>

// The one lookup of a localized text. A key is the owner's full name, a dot and the constant's
// name ("LangConstants.kGeneral_Cancel", "winMainWindow.PurgeOld.kMainWindow_WhatIs").
// Translations are Qt translators installed on the application: the key's owner is the
// translation context and the constant's name the source text. A key that no installed
// translation holds answers the English default given by the caller.
namespace LocalizedText {

// language: the wanted language's name; every caller passes the empty text, the user's
// current language, which is the language of the installed translators.
QString Lookup(QStringView key, const QString& defaultText, const QString& language = QString());

// One localized text: its key and its English default, looked up each time it is called
// (kGeneral_Cancel() gives "Cancel" or its translation). An owner declares its texts under their
// own names and defines them in one table of key and English default in its source file, so a
// text's name, key and English stand together. Texts whose English default is made at run time
// (from a setting) stay functions of their owner.
class Text
{
public:
    constexpr Text(QStringView key, QStringView english)
        : myKey(key)
        , myEnglish(english)
    { }

    QString operator()(const QString& language = QString()) const;

    QStringView Key() const { return myKey; }
    QStringView English() const { return myEnglish; }

private:
    QStringView myKey;
    QStringView myEnglish;
};

} // namespace LocalizedText
