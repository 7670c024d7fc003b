// Arbitrary bytes as the XML form of styled text, read once as UTF-8 and once as UTF-16 (which
// reaches the unpaired surrogates UTF-8 cannot carry). Neither reader may crash, and wherever the
// canonical reader takes a text, its runs must be exactly the full reader's.
//
// The same bytes also make a model, runs with every attribute (StyledTextModelChecks.h): written
// by this program and by another writer of the form, both readers must give back the model's runs
// up to the form's listed losses. Agreeing with each other, the readers could still share a fault.
//
// Mutated bytes seldom stay in the canonical form, so under libFuzzer half the mutations are made
// on the runs instead: the input is read with the full reader, its runs are changed (texts and
// font names through libFuzzer's own mutations, other attributes, runs added, dropped or swapped)
// and written again in the canonical form, with the variations that form allows (declaration or
// none, spaces between elements and attributes, attribute order, CDATA or character data).
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "StyledTextModelChecks.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextXmlReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameRun(const FormattedTextRun& a, const FormattedTextRun& b)
{
    return a.Text == b.Text && a.TextFont == b.TextFont && a.TextSize == b.TextSize
        && a.TextColor == b.TextColor && a.Bold == b.Bold && a.Italic == b.Italic
        && a.Underline == b.Underline && a.Superscript == b.Superscript && a.Subscript == b.Subscript
        && a.StrikeThrough == b.StrikeThrough;
}

void readBoth(const QString& xml)
{
    const StyledTextXmlReader::Runs full = StyledTextXmlReader::Read(xml);
    const auto canonical = StyledTextXmlReader::ReadCanonical(xml);
    if (!canonical)
        return;
    InvariantCount::Reached();
    check(canonical->size() == full.size());
    for (qsizetype i = 0; i < full.size(); ++i)
        check(sameRun(*canonical->at(i), *full.at(i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const char* bytes = reinterpret_cast<const char*>(data);
    readBoth(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    readBoth(wide);
    const StyledTextModelChecks::Outcome model
        = StyledTextModelChecks::OnBytes(StyledTextModelChecks::Xml, data, size);
    if (!model.fault.isEmpty()) {
        std::fprintf(stderr, "styled text XML model: %s\n", qPrintable(model.fault));
        std::abort();
    }
    return 0;
}

#ifdef PELLIDOR_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// A run as the attributes and text its element is written with.
struct Section
{
    QString text;
    QList<std::pair<QString, QString>> attributes;
};

class StructureMutator
{
public:
    explicit StructureMutator(unsigned int seed)
        : random(seed)
    { }

    // The runs of the input changed and written in the canonical form, as UTF-8.
    QByteArray Mutate(const QString& input)
    {
        QList<Section> sections;
        for (const auto& run : StyledTextXmlReader::Read(input))
            sections.append(sectionOf(*run));
        if (sections.isEmpty())
            sections.append(sectionOf(FormattedTextRun(QStringLiteral("x"))));
        for (int n = 1 + pick(3); n > 0; --n)
            change(sections);
        return written(sections).toUtf8();
    }

private:
    int pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

    static QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    static Section sectionOf(const FormattedTextRun& run)
    {
        return Section { run.Text,
            { { QStringLiteral("Font"), run.TextFont },
                { QStringLiteral("Size"), QString::number(run.TextSize) },
                { QStringLiteral("Color"),
                    QString::asprintf(
                        "%02X%02X%02X", run.TextColor.red(), run.TextColor.green(), run.TextColor.blue()) },
                { QStringLiteral("Bold"), yesNo(run.Bold) }, { QStringLiteral("Italic"), yesNo(run.Italic) },
                { QStringLiteral("Underline"), yesNo(run.Underline) },
                { QStringLiteral("Superscript"), yesNo(run.Superscript) },
                { QStringLiteral("Subscript"), yesNo(run.Subscript) } } };
    }

    // The text with libFuzzer's own mutations applied to its UTF-8.
    QString mutated(const QString& text)
    {
        QByteArray bytes = text.toUtf8();
        const size_t size = static_cast<size_t>(bytes.size());
        bytes.resize(bytes.size() + 32);
        const size_t made = LLVMFuzzerMutate(
            reinterpret_cast<uint8_t*>(bytes.data()), size, static_cast<size_t>(bytes.size()));
        return QString::fromUtf8(bytes.constData(), static_cast<qsizetype>(made));
    }

    void change(QList<Section>& sections)
    {
        Section& section = sections[pick(static_cast<int>(sections.size()))];
        auto& attributes = section.attributes;
        switch (pick(10)) {
        case 0:
        case 1:
            section.text = mutated(section.text);
            break;
        case 2: {
            static const char* const kBreaks[] = { "\r\n", "\r", "\n", "\t" };
            section.text.insert(
                pick(static_cast<int>(section.text.size()) + 1), QString::fromLatin1(kBreaks[pick(4)]));
            break;
        }
        case 3:
            if (!attributes.isEmpty()) {
                auto& value = attributes[pick(static_cast<int>(attributes.size()))].second;
                value = mutated(value);
            }
            break;
        case 4: {
            static const char* const kValues[] = { "true", "false", "True", "FALSE", "", "1", "0", "12", "13",
                "-1", "2147483647", "-2147483648", "99999999999", "1e3", "0x10", "FF0000", "00ff00", "12.5" };
            if (!attributes.isEmpty())
                attributes[pick(static_cast<int>(attributes.size()))].second
                    = QString::fromLatin1(kValues[pick(static_cast<int>(std::size(kValues)))]);
            break;
        }
        case 5:
            // An attribute left out, or one this program does not know.
            if (!attributes.isEmpty() && pick(2) == 0)
                attributes.removeAt(pick(static_cast<int>(attributes.size())));
            else
                attributes.append({ QStringLiteral("Extra"), QStringLiteral("value") });
            break;
        case 6:
            // The exact text of a run whose text XML cannot hold, as the writer gives it.
            attributes.append(
                { QStringLiteral("EncodedText"), QString::fromLatin1(section.text.toUtf8().toBase64()) });
            break;
        case 7:
            sections.insert(pick(static_cast<int>(sections.size()) + 1), section);
            break;
        case 8:
            if (sections.size() > 1)
                sections.removeAt(pick(static_cast<int>(sections.size())));
            break;
        default:
            if (sections.size() > 1) {
                const int at = pick(static_cast<int>(sections.size()) - 1);
                sections.swapItemsAt(at, at + 1);
            }
            break;
        }
    }

    // Where the form allows spaces: none or some; `some` asks for at least one.
    QString spaces(bool some = false)
    {
        static const char* const kSpaces[] = { "", " ", "\n", "\t", "  ", "\n  " };
        return QString::fromLatin1(kSpaces[some ? 1 + pick(5) : pick(6)]);
    }

    QString written(QList<Section> sections)
    {
        static const char* const kDeclarations[]
            = { "", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" };
        QString xml = QString::fromLatin1(kDeclarations[pick(3)]) + spaces()
            + QStringLiteral("<StyledQuestion") + spaces() + u'>';
        for (Section& section : sections) {
            xml += spaces() + QStringLiteral("<SectionText");
            // Any order of attributes.
            for (qsizetype i = section.attributes.size() - 1; i > 0; --i)
                section.attributes.swapItemsAt(i, pick(static_cast<int>(i) + 1));
            for (const auto& [name, value] : std::as_const(section.attributes))
                xml += spaces(true) + name + spaces() + u'=' + spaces() + u'"' + value + u'"';
            xml += spaces() + u'>';
            if (!section.text.contains(QStringLiteral("]]>")) && pick(2) == 0)
                xml += QStringLiteral("<![CDATA[") + section.text + QStringLiteral("]]>");
            else
                xml += section.text;
            xml += QStringLiteral("</SectionText") + spaces() + u'>';
        }
        xml += spaces() + QStringLiteral("</StyledQuestion") + spaces() + u'>' + spaces();
        return xml;
    }

    std::minstd_rand random;
};

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    // Half the mutations are libFuzzer's own on the bytes: the readers meet damaged and foreign
    // documents too.
    if (seed % 2 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const QByteArray xml = StructureMutator(seed / 2).Mutate(
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (static_cast<size_t>(xml.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, xml.constData(), static_cast<size_t>(xml.size()));
    return static_cast<size_t>(xml.size());
}
#endif
