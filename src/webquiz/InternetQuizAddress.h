#pragma once

#include <QByteArray>
#include <QString>

// The address of an Internet quiz, built from the text the student typed in the start window,
// and the markers that quiz pages put into their addresses.
//
// Two forms of typed text:
// - vendor-hosted: no "/"; the whole text is the quiz identifier, and the quiz lies on the
//   vendor's quiz host: "http://" host "/quiz.php?id=" identifier "&nc=" token;
// - server path: the text up to and including the last "/" names a school's web server (given
//   "http://" in front unless it begins with "http://" or "https://", in any case), the rest is the
//   identifier: base "quiz.php?id=" identifier "&nc=" token.
// The client token is the MD5 digest, in lowercase hexadecimal, of the form's client word followed
// by the identifier read as a base-36 number in decimal digits. It only tags the client for the
// quiz servers: it is neither a secret nor a proof of anything.
namespace InternetQuizAddress {

struct Address
{
    // The quiz address; empty when the identifier was refused.
    QString DestinationURL;
    // The text named a server path (the second form).
    bool IsServerPath = false;
    // The identifier, as typed.
    QString Identifier;
    // False when a vendor-hosted identifier is not made of letters and digits alone: it would go
    // into the address as it stands, so anything else is refused before it gets there.
    bool IdentifierAccepted = true;
};

// The address for the typed text, with the client words of the two forms and the vendor's quiz
// host.
Address Build(
    const QString& typedText, const QString& hostedWord, const QString& serverWord, const QString& quizHost);

// The client token of identifier with word.
QString ClientToken(const QString& word, const QString& identifier);

// Each byte of data as two lowercase hexadecimal digits, in order.
QString HexString(const QByteArray& data);

// A quiz identifier: at least one character, each an ASCII letter or digit.
bool IsQuizIdentifier(const QString& text);

// The page-address markers, found anywhere in an address without regard to case: "hidedesktop"
// asks for the locked-down full screen, "VK-ENDQUIZ" ends the quiz.
bool HasLockDownMarker(const QString& address);
bool HasEndMarker(const QString& address);

} // namespace InternetQuizAddress
