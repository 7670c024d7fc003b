#pragma once

#include <QString>

// The one lookup of a localized text. A key is the owner's full name, a dot and the constant's
// name ("LangConstants.kGeneral_Cancel", "winMainWindow.PurgeOld.kMainWindow_WhatIs").
// Translations are Qt translators installed on the application: the key's owner is the
// translation context and the constant's name the source text. A key that no installed
// translation holds answers the English default given by the caller.
namespace LocalizedText {

// language: the wanted language's name; every caller passes the empty text, the user's
// current language, which is the language of the installed translators.
QString Lookup(const QString& key, const QString& defaultText, const QString& language = QString());

} // namespace LocalizedText
