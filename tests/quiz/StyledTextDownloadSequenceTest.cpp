// A quiz download reads one styled text after another on the same thread. Whatever one text held,
// well-formed or not, the next one must read exactly as if it came first: this reads a long
// download of styled question texts (the styled-text fuzz corpus, inputs that once ran the reader
// past its buffer, and texts that set up the state a reader could keep) and compares every
// question's runs with those of its text read on a thread that read nothing before. Under the
// sanitizer build any read past a buffer fails the test outright.
#include "RecordTestHelpers.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace records;

namespace {

struct DownloadedText
{
    std::string name;
    QByteArray bytes;
};

// Every field of every run, exactly (the runs' own comparison ignores case and small size
// differences).
std::string exactRuns(const FormattedText& text)
{
    std::string out;
    for (const auto& run : text.StyleRuns()) {
        out += QStringLiteral("[%1|%2|%3|%4|%5%6%7%8%9%10] ")
                   .arg(run->Text, run->TextFont)
                   .arg(run->TextSize)
                   .arg(run->TextColor.name(QColor::HexArgb))
                   .arg(int(run->Bold))
                   .arg(int(run->Italic))
                   .arg(int(run->Underline))
                   .arg(int(run->Superscript))
                   .arg(int(run->Subscript))
                   .arg(int(run->StrikeThrough))
                   .toStdString();
    }
    return out;
}

// The runs of a text read the way the download reads it, on a new thread, so that nothing read
// before on the test's thread can reach it.
std::string readOnItsOwn(const QByteArray& bytes)
{
    std::string runs;
    std::thread reader(
        [&] { runs = exactRuns(FormattedText(QString::fromUtf8(bytes), FormattedText::kXML)); });
    reader.join();
    return runs;
}

QByteArray corpusFile(const QString& folder, const QString& name)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
    return file.readAll();
}

// A document that ends in an error inside a processing instruction with long data, and one whose
// document type declares an entity: the two kinds of state a reused XML reader kept.
const QByteArray kFailingInstruction
    = "<StyledQuestion><SectionText><?xml " + QByteArray(400, 'd') + "?></SectionText></StyledQuestion>";
const QByteArray kInstructionWithoutData
    = "<StyledQuestion><SectionText><?t?></SectionText></StyledQuestion>";
const QByteArray kDeclaresEntity
    = R"(<!DOCTYPE StyledQuestion [<!ENTITY e "declared earlier">]><StyledQuestion><SectionText>&e;</SectionText></StyledQuestion>)";
const QByteArray kUsesEntity = "<StyledQuestion><SectionText>&e;</SectionText></StyledQuestion>";

} // namespace

TEST(StyledTextDownload, EveryTextReadsAsIfItCameFirst)
{
    // The styled-text fuzz corpus, found from this file's place in the source tree.
    const QString corpus = QFileInfo(QStringLiteral(__FILE__))
                               .dir()
                               .filePath(QStringLiteral("../../fuzz/corpus/styled_text_xml"));
    const QStringList corpusNames = QDir(corpus).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(corpusNames.isEmpty()) << corpus.toStdString();

    QList<DownloadedText> texts;
    for (const QString& name : corpusNames)
        texts.append({ name.toStdString(), corpusFile(corpus, name) });
    // Each saved input after a text that leaves a failed instruction behind, and once more after
    // everything else.
    for (const char* saved : { "overread_after_failed_instruction", "overread_after_failed_instruction_2" }) {
        const QByteArray bytes = corpusFile(corpus, QString::fromLatin1(saved));
        texts.append({ "failing instruction", kFailingInstruction });
        texts.append({ saved, bytes });
    }
    texts.append({ "failing instruction", kFailingInstruction });
    texts.append({ "instruction without data", kInstructionWithoutData });
    texts.append({ "declares an entity", kDeclaresEntity });
    texts.append({ "uses an undeclared entity", kUsesEntity });
    // A long download: the whole sequence many times over, as a quiz of many questions.
    QList<DownloadedText> download;
    for (int round = 0; round < 40; ++round)
        download += texts;

    QList<BSpacket> records;
    for (qsizetype i = 0; i < download.size(); ++i) {
        records.append(Str(100, "Question " + QByteArray::number(i + 1)));
        records.append(Third(176, download.at(i).bytes));
    }
    Quiz quiz;
    ASSERT_TRUE(ReadRecords(quiz, records)) << quiz.ReadErrorMessage().toStdString();
    ASSERT_EQ(quiz.QuestionCount(), download.size());

    // Each text on its own once: the download repeats them.
    QHash<QByteArray, std::string> alone;
    for (const DownloadedText& text : texts)
        if (!alone.contains(text.bytes))
            alone.insert(text.bytes, readOnItsOwn(text.bytes));
    for (qsizetype i = 0; i < download.size(); ++i) {
        const auto& styled = quiz.Question(static_cast<int32_t>(i + 1))->StyledQuestion;
        ASSERT_TRUE(styled) << download.at(i).name;
        EXPECT_EQ(exactRuns(*styled), alone.value(download.at(i).bytes))
            << "question " << i + 1 << ": " << download.at(i).name;
    }

    // What the texts that met a reader's leftovers say on their own: an instruction without data
    // gives an empty run, and an entity no declaration of the same text names breaks the text.
    const auto runsOf = [&](const QByteArray& bytes) {
        for (qsizetype i = 0; i < download.size(); ++i) {
            if (download.at(i).bytes == bytes)
                return exactRuns(*quiz.Question(static_cast<int32_t>(i + 1))->StyledQuestion);
        }
        return std::string("missing");
    };
    EXPECT_EQ(runsOf(kInstructionWithoutData), "[||0|#ff000000|000000] ");
    EXPECT_EQ(runsOf(kUsesEntity), "");
    EXPECT_EQ(runsOf(kDeclaresEntity), "[declared earlier||0|#ff000000|000000] ");
}
