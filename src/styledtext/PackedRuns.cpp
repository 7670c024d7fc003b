/*
 * Turns a list of styled runs into one block of bytes and back. Both forms of Pack end in
 * packRuns, which writes the runs one after another with no count or separator, so Unpack and Text
 * read on until the bytes end. These two walk the block with a Reader, whose calls must follow the
 * order of the writes exactly: one field missed shifts everything after it. When the plain text is
 * shared, the Reader also keeps a place in that text, which each run's count moves on.
 */
#include "styledtext/PackedRuns.h"

#include "styledtext/FontNames.h"
#include "styledtext/FormattedTextRun.h"

#include <QColor>
#include <cstring>
#include <limits>

namespace PackedRuns {

namespace {

// One run: a byte of flags, a byte of more flags, the size, the colour (eight bytes of 16-bit
// components when valid), then the font name and the text, each a 32-bit count of characters
// followed by one byte a character (Latin-1) or two (UTF-16); a text cut from the shared text is
// its count alone.
enum Flag : uint8_t
{
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kSuperscript = 8,
    kSubscript = 16,
    kStrikeThrough = 32,
    kColorValid = 64,
};
enum MoreFlag : uint8_t
{
    kFontWide = 1,
    kTextWide = 2,
    // A null and an empty string are both written with a count of 0; only this flag and the next
    // tell them apart.
    kFontNull = 4,
    kTextNull = 8,
    // The text's count only: its characters are the next that many of the shared text.
    kTextShared = 16,
};

// The characters are read through constData(): utf16() would turn a null text into an empty one.
bool isLatin1(const QString& text)
{
    const auto* c = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Units up to 0xFF have the same number in Latin-1, so one byte holds each. A single unit
        // above it, such as U+20AC, makes the whole string two bytes a character.
        if (c[i] > 0xFF)
            return false;
    }
    return true;
}

void putBytes(QByteArray& out, const void* data, qsizetype size)
{
    out.append(static_cast<const char*>(data), size);
}

// The count is in characters, not bytes: "Arial" takes 4 + 5 bytes narrow and would take 4 + 10
// wide. Narrowing drops the high byte, so wide may be false only when isLatin1 held for the text.
void putString(QByteArray& out, const QString& text, bool wide)
{
    const auto count = static_cast<uint32_t>(text.size());
    putBytes(out, &count, sizeof count);
    if (wide) {
        putBytes(out, text.constData(), text.size() * qsizetype(sizeof(char16_t)));
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char* to = out.data() + at;
    const auto* from = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = static_cast<char>(from[i]);
}

// Steps through bytes written by packRuns. The end is tested only between runs, so the block must
// be whole and each field must be read with the width and flags it was written with.
class Reader
{
public:
    Reader(QByteArrayView bytes, const QString& sharedText)
        : myAt(bytes.data())
        , myEnd(bytes.data() + bytes.size())
        , myShared(sharedText)
    { }

    bool AtEnd() const { return myAt >= myEnd; }

    template <typename T> T Get()
    {
        T value {};
        // Copied rather than read through a pointer: after a name of odd length the next number
        // can lie at any address.
        std::memcpy(&value, myAt, sizeof value);
        myAt += sizeof value;
        return value;
    }

    QString String(bool wide, bool isNull, bool shared = false)
    {
        // Read before the null test, because a null string has its count in the bytes too and the
        // next field starts after it.
        const auto count = static_cast<qsizetype>(Get<uint32_t>());
        if (isNull)
            return QString();
        if (shared) {
            // A new text of its own: the runs never hold on to the shared text's characters.
            const qsizetype from = mySharedAt;
            // With the shared text "Hello world" and counts 6 and 5, the first run takes
            // characters 0 to 5 and the second starts at 6. A run passed over without this step
            // would shift the texts of the runs after it.
            mySharedAt += count;
            return count == 0 ? QStringLiteral("") : QStringView(myShared).mid(from, count).toString();
        }
        if (count == 0)
            return QStringLiteral("");
        if (wide) {
            // Copied byte for byte: the characters need not lie at an even address here.
            QString text(count, Qt::Uninitialized);
            std::memcpy(text.data(), myAt, static_cast<size_t>(count) * sizeof(char16_t));
            myAt += count * qsizetype(sizeof(char16_t));
            return text;
        }
        QString text = QString::fromLatin1(myAt, count);
        myAt += count;
        return text;
    }

    // A font name, shared with the runs that name the same font.
    QString FontName(bool wide, bool isNull)
    {
        // A wide name is first copied into a string of its own, since its characters may lie at an
        // odd address; a Latin-1 name is looked up straight from the packed bytes below.
        if (wide)
            return isNull ? String(true, true) : FontNames::Shared(QStringView(String(true, false)));
        if (isNull)
            return String(false, true);
        const auto count = static_cast<qsizetype>(Get<uint32_t>());
        if (count == 0)
            return QStringLiteral("");
        const QString font = FontNames::Shared(QLatin1StringView(myAt, count));
        myAt += count;
        return font;
    }

    void Skip(bool wide)
    {
        const auto count = Get<uint32_t>();
        myAt += qsizetype(count) * (wide ? 2 : 1);
    }

private:
    const char* myAt;
    const char* myEnd;
    // Held by reference: the text must outlive the Reader. The callers' parameter does, as the
    // Reader lives only within their call.
    const QString& myShared;
    qsizetype mySharedAt = 0;
};

// Whether the runs' texts, joined, are exactly `text`.
bool runsSpell(const QList<std::shared_ptr<FormattedTextRun>>& runs, const QString& text)
{
    qsizetype at = 0;
    for (const std::shared_ptr<FormattedTextRun>& run : runs) {
        if (!run)
            return false;
        const QString& part = run->Text;
        // The length is compared first, so sliced is never asked for more than is left. Runs "ab"
        // and "c" against "abc" move the place from 0 to 2 to 3.
        if (part.size() > text.size() - at || QStringView(text).sliced(at, part.size()) != QStringView(part))
            return false;
        at += part.size();
    }
    // Text left over after the last run counts as a mismatch too.
    return at == text.size();
}

// Builds the bytes in a local block and hands them over only at the end, so a run refused halfway
// leaves the caller's block empty. A bold run "Hi" in "Arial" without a colour takes 2 bytes of
// flags, 4 of size, 9 of font and 6 of text: 21 bytes, or 19 when the text is shared.
bool packRuns(const QList<std::shared_ptr<FormattedTextRun>>& runs, bool shareText, QByteArray& packed)
{
    packed.clear();
    QByteArray out;
    for (const std::shared_ptr<FormattedTextRun>& run : runs) {
        if (!run)
            return false;
        const QColor& color = run->TextColor;
        // An invalid colour has no model to lose and is written as a cleared flag. A valid one
        // must be RGB, because only its RGB components are stored.
        if (color.isValid() && color.spec() != QColor::Rgb)
            return false;
        if (run->Text.size() > std::numeric_limits<int32_t>::max()
            || run->TextFont.size() > std::numeric_limits<int32_t>::max())
            return false;
        const bool fontWide = !isLatin1(run->TextFont);
        // Shared text has no characters in the bytes, so its width doesn't matter and the scan is
        // skipped.
        const bool textWide = !shareText && !isLatin1(run->Text);
        uint8_t flags = 0;
        flags |= run->Bold ? kBold : 0;
        flags |= run->Italic ? kItalic : 0;
        flags |= run->Underline ? kUnderline : 0;
        flags |= run->Superscript ? kSuperscript : 0;
        flags |= run->Subscript ? kSubscript : 0;
        flags |= run->StrikeThrough ? kStrikeThrough : 0;
        flags |= color.isValid() ? kColorValid : 0;
        uint8_t more = 0;
        more |= fontWide ? kFontWide : 0;
        more |= textWide ? kTextWide : 0;
        more |= run->TextFont.isNull() ? kFontNull : 0;
        more |= run->Text.isNull() ? kTextNull : 0;
        more |= shareText ? kTextShared : 0;
        putBytes(out, &flags, 1);
        putBytes(out, &more, 1);
        const int32_t size = run->TextSize;
        putBytes(out, &size, sizeof size);
        if (color.isValid()) {
            const quint64 components = color.rgba64();
            putBytes(out, &components, sizeof components);
        }
        putString(out, run->TextFont, fontWide);
        if (shareText) {
            const auto count = static_cast<uint32_t>(run->Text.size());
            putBytes(out, &count, sizeof count);
        } else {
            putString(out, run->Text, textWide);
        }
    }
    // Kept until the text is shown: without the room its growth left.
    out.squeeze();
    packed = out;
    return true;
}

} // namespace

bool Pack(const QList<std::shared_ptr<FormattedTextRun>>& runs, QByteArray& packed)
{
    return packRuns(runs, false, packed);
}

bool Pack(const QList<std::shared_ptr<FormattedTextRun>>& runs, const QString& sharedText, QByteArray& packed,
    bool& sharesText)
{
    // An empty shared text is never used, even when all the runs are empty: the counts alone would
    // save nothing.
    sharesText = !sharedText.isEmpty() && runsSpell(runs, sharedText);
    if (packRuns(runs, sharesText, packed))
        return true;
    // Cleared so that a failed call doesn't report a shared form that was never made.
    sharesText = false;
    return false;
}

QList<std::shared_ptr<FormattedTextRun>> Unpack(QByteArrayView packed, const QString& sharedText)
{
    QList<std::shared_ptr<FormattedTextRun>> runs;
    Reader in(packed, sharedText);
    while (!in.AtEnd()) {
        const auto flags = in.Get<uint8_t>();
        const auto more = in.Get<uint8_t>();
        auto run = std::make_shared<FormattedTextRun>();
        run->Bold = (flags & kBold) != 0;
        run->Italic = (flags & kItalic) != 0;
        run->Underline = (flags & kUnderline) != 0;
        run->Superscript = (flags & kSuperscript) != 0;
        run->Subscript = (flags & kSubscript) != 0;
        run->StrikeThrough = (flags & kStrikeThrough) != 0;
        run->TextSize = in.Get<int32_t>();
        run->TextColor = (flags & kColorValid) != 0
            ? QColor::fromRgba64(QRgba64::fromRgba64(in.Get<quint64>()))
            : QColor();
        run->TextFont = in.FontName((more & kFontWide) != 0, (more & kFontNull) != 0);
        // Has to come last, and once for each run, even an empty one: it moves the place in both
        // the bytes and the shared text.
        run->Text = in.String((more & kTextWide) != 0, (more & kTextNull) != 0, (more & kTextShared) != 0);
        runs.append(std::move(run));
    }
    return runs;
}

QString Text(QByteArrayView packed, const QString& sharedText)
{
    QString text;
    Reader in(packed, sharedText);
    while (!in.AtEnd()) {
        const auto flags = in.Get<uint8_t>();
        const auto more = in.Get<uint8_t>();
        // Size and colour are read only to step over them; the colour's eight bytes are there only
        // when its flag is set.
        in.Get<int32_t>();
        if ((flags & kColorValid) != 0)
            in.Get<quint64>();
        in.Skip((more & kFontWide) != 0);
        text += in.String((more & kTextWide) != 0, (more & kTextNull) != 0, (more & kTextShared) != 0);
    }
    return text;
}

} // namespace PackedRuns
