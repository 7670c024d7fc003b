#include "fonts/FontFileScripts.h"

#include <QByteArray>
#include <QFile>
#include <optional>

namespace {

constexpr uint32_t kCollection = FontFileScripts::Tag("ttcf");
constexpr uint32_t kSubstitution = FontFileScripts::Tag("GSUB");
constexpr uint32_t kMorph = FontFileScripts::Tag("mort");
constexpr uint32_t kExtendedMorph = FontFileScripts::Tag("morx");
// More than any font has; past them a file is taken for damaged.
constexpr uint32_t kMostFaces = 4096;
constexpr uint32_t kMostTables = 1024;
constexpr uint32_t kMostScripts = 4096;

uint32_t bigEndian(const char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

// Reads big-endian numbers at offsets of a file, each read bounded by the file's size.
class FontFile
{
public:
    explicit FontFile(const QString& fileName)
        : myFile(fileName)
    {
        myOpen = myFile.open(QIODevice::ReadOnly);
    }

    bool IsOpen() const { return myOpen; }

    QByteArray Read(qint64 offset, qint64 length)
    {
        if (offset < 0 || length < 0 || offset > myFile.size() - length || !myFile.seek(offset))
            return {};
        QByteArray bytes = myFile.read(length);
        return bytes.size() == length ? bytes : QByteArray();
    }

    std::optional<uint32_t> Number(qint64 offset, int bytes)
    {
        const QByteArray read = Read(offset, bytes);
        if (read.isEmpty())
            return std::nullopt;
        return bigEndian(read.constData(), bytes);
    }

private:
    QFile myFile;
    bool myOpen = false;
};

// Where the face's table directory starts: the file's start, or in a collection the face's entry.
std::optional<qint64> faceStart(FontFile& file, int faceIndex)
{
    const std::optional<uint32_t> signature = file.Number(0, 4);
    if (!signature)
        return std::nullopt;
    if (*signature != kCollection)
        return faceIndex == 0 ? std::optional<qint64>(0) : std::nullopt;
    const std::optional<uint32_t> faces = file.Number(8, 4);
    if (!faces || *faces > kMostFaces || faceIndex < 0 || uint32_t(faceIndex) >= *faces)
        return std::nullopt;
    const std::optional<uint32_t> start = file.Number(12 + 4 * qint64(faceIndex), 4);
    if (!start)
        return std::nullopt;
    return qint64(*start);
}

} // namespace

namespace FontFileScripts {

bool SubstitutesAnyOf(const QString& fileName, int faceIndex, const QList<uint32_t>& tags)
{
    FontFile file(fileName);
    if (!file.IsOpen())
        return false;
    const std::optional<qint64> start = faceStart(file, faceIndex);
    if (!start)
        return false;
    const std::optional<uint32_t> tables = file.Number(*start + 4, 2);
    if (!tables || *tables > kMostTables)
        return false;
    const QByteArray directory = file.Read(*start + 12, qint64(*tables) * 16);
    std::optional<qint64> substitution;
    for (uint32_t i = 0; i < *tables && !directory.isEmpty(); ++i) {
        // Each record: the table's tag, checksum, start and length.
        const char* record = directory.constData() + 16 * i;
        const uint32_t tag = bigEndian(record, 4);
        if (tag == kMorph || tag == kExtendedMorph)
            return true;
        if (tag == kSubstitution)
            substitution = bigEndian(record + 8, 4);
    }
    if (!substitution)
        return false;
    // The header: its version (4 bytes), then where its script list starts, from the table's start.
    const std::optional<uint32_t> scriptList = file.Number(*substitution + 4, 2);
    if (!scriptList)
        return false;
    const qint64 list = *substitution + *scriptList;
    const std::optional<uint32_t> scripts = file.Number(list, 2);
    if (!scripts || *scripts > kMostScripts)
        return false;
    // Each record: the script's tag and where its table starts.
    const QByteArray records = file.Read(list + 2, qint64(*scripts) * 6);
    for (uint32_t i = 0; i < *scripts && !records.isEmpty(); ++i) {
        if (tags.contains(bigEndian(records.constData() + 6 * i, 4)))
            return true;
    }
    return false;
}

} // namespace FontFileScripts
