// Saving quiz and results files: a complete new file beside the old one, put in its place by an
// exchange (or the swap when the volume has none) or by a move to a new name, and every failure
// on the way leaving the previous file whole and the new document on disk.
#include "platform/FolderItem.h"
#include "platform/MacFileServices.h"
#include "platform/MacOSException.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "support/FileTestHelpers.h"
#include "support/Outcome.h"
#include "support/QtPrinters.h"
#include "support/RecordingProgress.h"
#include "util/FileManager.h"
#include "util/ProgressSink.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FileTestHelpers;

namespace {

// Compared byte for byte after a refused or failed save, so a target that was even partly
// rewritten shows up.
const QByteArray kPrevious = "previous contents";

// ExpectSample checks these values one by one, and the progress test counts on two questions and
// three students, so a change here has to be made there as well.
void FillSample(Quiz& quiz)
{
    quiz.name = QStringLiteral("Algebra");
    quiz.author = QStringLiteral("Ms Lee");
    quiz.timeLimit = 30;
    const auto mc = quiz.AddQuestion();
    mc->questionType = questionRecord::kMultipleChoice;
    mc->question = QStringLiteral("What is 2+2?");
    mc->SetChoice(1, QStringLiteral("3"));
    mc->SetChoice(2, QStringLiteral("4"));
    mc->MCCorrectAnswer = 2;
    const auto fill = quiz.AddQuestion();
    fill->questionType = questionRecord::kFillInTheBlank;
    fill->question = QStringLiteral("Capital of France?");
    fill->TACorrectAnswer = QStringLiteral("Paris");
    // Only Bob has a status other than 0. Reading his -1 back shows that the sign of the stored
    // byte survives.
    const struct
    {
        const char* name;
        int choice;
        const char* typed;
        int status;
    } students[] = { { "Ann", 2, "paris", 0 }, { "Bob", 1, "Lyon", -1 }, { "Cy", 2, "Paris", 0 } };
    // Questions are numbered from 1 in the order they were added: the multiple choice one is 1 and
    // the blank is 2, so each answer goes in under the number whose type matches it.
    for (const auto& s : students) {
        const auto student = quiz.AddStudent();
        student->Name = QString::fromUtf8(s.name);
        student->SetMCAnswerGiven(1, s.choice);
        student->SetTAAnswerGiven(2, QString::fromUtf8(s.typed));
        student->CurrentStatus = s.status;
    }
}

// Accepts "Temp" followed by exactly twelve digits and nothing else: Temp000000000042 matches,
// Temp42 does not. The pattern has to follow the names the save gives its temporary files. If the
// two drift apart, a check that no temporary file is left would pass without seeing the leftover.
bool IsTempName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Temp\\d{12}$"));
    return pattern.match(name).hasMatch();
}

// Which of the two saves a case runs.
struct Kind
{
    // Also the method name inside the expected exception texts ("Quiz.SaveQuiz: ..."), so it must
    // be spelled exactly as the messages spell it.
    const char* operation;
    const char* fileName;
    // Picks the method to run, the path property it reads, and whether students are expected in
    // the saved file.
    bool results;
};
// The order matters: two tests below take kKinds[1] directly as the results save.
const Kind kKinds[] = { { "SaveQuiz", "algebra.qiz", false }, { "SaveResults", "algebra.rlt", true } };

class QuizSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
        FileManager::SetTempNumberSource({});
        // Fixes the permissions a new document gets: 0666 without the bits of 022 is 0644, the
        // mode the first test expects. umask returns the mask it replaces, which TearDown needs.
        savedUmask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(savedUmask);
        FileManager::SetTempNumberSource({});
        MacFileServices::ResetForTesting();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Empties the folder and makes a sample quiz saving to `fileName` there.
    void Fresh(Quiz& quiz, const Kind& kind)
    {
        // removeRecursively deletes the folder itself as well as what is in it, so mkpath has to
        // make it again under the same path before anything can be saved there.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        // Several cases share one test body, and their checks count recorded calls, so each case
        // has to start with nothing carried over. For the same reason a case sets its
        // capabilities, unresolvable services and injected failures after Fresh, never before it.
        MacFileServices::ResetForTesting();
        FillSample(quiz);
        (kind.results ? quiz.QuizResultsFile : quiz.QuizFile) = Path(QString::fromUtf8(kind.fileName));
    }

    // Without a sink the save gets a null pointer, so most cases here also run the path that
    // reports no progress.
    static void RunSave(Quiz& quiz, const Kind& kind, ProgressSink* progress = nullptr)
    {
        if (kind.results)
            quiz.SaveResults(progress);
        else
            quiz.SaveQuiz(progress);
    }

    // The names of the temporary files left in the folder.
    QStringList TempFiles() const
    {
        QStringList temps;
        for (const QString& name : EntryNames(dir.path())) {
            if (IsTempName(name))
                temps.append(name);
        }
        return temps;
    }

    // Reads a saved file back into a new quiz and checks it holds the sample.
    void ExpectSample(const QString& path, bool withStudents)
    {
        // Reads through QuizFile and OpenQuiz whatever the path is: a quiz file, a results file or
        // a leftover temporary file. That is how a failed save's document is shown to be complete
        // and readable, not merely present.
        Quiz back;
        back.QuizFile = path;
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes
        // on with its next line.
        ASSERT_EQ(Outcome([&] { back.OpenQuiz(nullptr); }), "ok");
        EXPECT_EQ(back.name, "Algebra");
        EXPECT_EQ(back.author, "Ms Lee");
        EXPECT_EQ(back.timeLimit, 30);
        ASSERT_EQ(back.QuestionCount(), 2);
        EXPECT_EQ(back.Question(1)->question, "What is 2+2?");
        EXPECT_EQ(back.Question(1)->MCChoices.value(2), "4");
        EXPECT_EQ(back.Question(1)->MCCorrectAnswer, 2);
        EXPECT_EQ(back.Question(2)->TACorrectAnswer, "Paris");
        // A quiz file carries no student records, so finding any would mean that answers leaked
        // into a file holding only the questions.
        if (!withStudents) {
            EXPECT_EQ(back.StudentCount(), 0);
            return;
        }
        ASSERT_EQ(back.StudentCount(), 3);
        EXPECT_EQ(back.Student(1)->Name, "Ann");
        EXPECT_EQ(back.Student(2)->CurrentStatus, -1);
        EXPECT_EQ(back.Student(2)->MCAnswerGiven(1), 1);
        EXPECT_EQ(back.Student(3)->TAAnswerGiven(2), "Paris");
    }

    // Removed with its contents when the fixture is destroyed. Googletest builds a new fixture for
    // each test, so tests never share a folder.
    QTemporaryDir dir;
    mode_t savedUmask = 0;
};

} // namespace

// Runs four rounds, each save onto a free name and onto an existing file, and looks at the bytes,
// the permissions, the progress, the Mac codes and the way the new file got its name.
TEST_F(QuizSaveTest, SavingWritesTheMarkerAndRecordsToANewOrAnExistingFile)
{
    for (const Kind& kind : kKinds) {
        for (const bool exists : { false, true }) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromUtf8(kind.operation), exists ? "existing file" : "new file")
                             .toStdString());
            Quiz quiz;
            Fresh(quiz, kind);
            const QString target = Path(QString::fromUtf8(kind.fileName));
            if (exists)
                WriteFile(target, kPrevious, 0640);
            RecordingProgress progress;

            ASSERT_EQ(Outcome([&] { RunSave(quiz, kind, &progress); }), "ok");

            // The length byte counts the marker alone: 18 for the quiz marker and 19 for the
            // results one. With five bytes of the first record, 24 or 25 bytes are compared.
            const QByteArray marker = kind.results ? "Brelvox2ResultsFile" : "Brelvox2FileFormat";
            const QByteArray bytes = ReadFile(target);
            // The length byte, the marker, and the first record (code 0, the quiz's name).
            EXPECT_EQ(bytes.left(1 + marker.size() + 5),
                char(marker.size()) + marker + QByteArray::fromHex("0000000002"));
            ExpectSample(target, kind.results);
            // Only the saved file remains; an existing one keeps its permissions, a new quiz gets
            // a new document's, a new results file is private.
            EXPECT_EQ(EntryNames(dir.path()), QStringList { QString::fromUtf8(kind.fileName) });
            EXPECT_EQ(Mode(target), exists ? 0640 : kind.results ? 0600 : 0644);
            // One step for each question and, in a results file, one for each student: 2 for the
            // quiz, 2 + 3 = 5 for the results. The bar must also end at its maximum.
            EXPECT_EQ(progress.maximum, kind.results ? 5 : 2);
            EXPECT_EQ(progress.value, progress.maximum);

            // The Mac codes: a quiz's on its destination, a results file's on the new file.
            QStringList codes;
            // Each entry becomes "file name, space, code", in call order, so the checks below also
            // prove that the type is set before the creator.
            for (const MacFileCall& call : MacFileServices::Calls()) {
                if (call.name == QLatin1String("MacType") || call.name == QLatin1String("MacCreator"))
                    codes.append(
                        QFileInfo(call.arguments.value(0)).fileName() + " " + call.arguments.value(1));
            }
            // An ASSERT because the next lines index codes[0] and codes[1], which must exist.
            ASSERT_EQ(codes.size(), 2);
            if (kind.results) {
                // The results file still has its temporary name when it receives its codes, so it
                // has them before it reaches the target name.
                EXPECT_TRUE(IsTempName(codes[0].section(' ', 0, 0))) << codes[0].toStdString();
                EXPECT_EQ(codes[0].section(' ', 1), "RSLT");
                EXPECT_EQ(codes[1].section(' ', 1), "vKmo");
            } else {
                EXPECT_EQ(codes, QStringList({ "algebra.qiz QUIZ", "algebra.qiz vKmo" }));
            }
            // An existing file is exchanged, a new name receives the file by a move.
            EXPECT_EQ(MacFileServices::CallNames({ "FSExchangeObjects", "MoveFileTo" }),
                QStringList { exists ? "FSExchangeObjects" : "MoveFileTo" });
        }
    }
}

// The save picks the best replacement the volume allows. This test takes the better ones away and
// checks that the outcome for the user stays the same: new contents, old permissions, nothing else
// left behind.
TEST_F(QuizSaveTest, WithoutAnExchangeServiceTheSaveSwapsTheFiles)
{
    using Capabilities = MacFileServices::VolumeCapabilities;
    const struct
    {
        const char* what;
        // The two flags stand for the newer and then the older exchange, so { false, true } leaves
        // only FSpExchangeFiles. The case with nullopt relies on its unresolvable services
        // instead.
        std::optional<Capabilities> capabilities;
        QStringList unresolvable;
        // Either the name of the service that must appear among the calls, or the word "swap",
        // which is no service and is recognised by its moves.
        const char* means;
    } cases[] = {
        { "the volume offers none", Capabilities { false, false }, {}, "swap" },
        { "the services cannot be found", std::nullopt, { "FSExchangeObjects", "FSpExchangeFiles" }, "swap" },
        { "only the older exchange", Capabilities { false, true }, {}, "FSpExchangeFiles" },
    };
    for (const Kind& kind : kKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromUtf8(kind.operation), QString::fromUtf8(c.what))
                             .toStdString());
            Quiz quiz;
            Fresh(quiz, kind);
            const QString target = Path(QString::fromUtf8(kind.fileName));
            // 0604 is neither the mode of a new quiz (0644) nor that of new results (0600), so
            // finding it afterwards proves that it was carried over from the old file.
            WriteFile(target, kPrevious, 0604);
            MacFileServices::OverrideVolumeCapabilities(c.capabilities);
            for (const QString& service : c.unresolvable)
                MacFileServices::SetUnresolvable(service);

            ASSERT_EQ(Outcome([&] { RunSave(quiz, kind); }), "ok");

            // Two files can trade names only by way of a third name, which takes three moves. An
            // exchange needs none, so the count of MoveFileTo tells the two ways apart.
            const bool swapped = QByteArray(c.means) == "swap";
            EXPECT_EQ(MacFileServices::CallNames({ "MoveFileTo" }).size(), swapped ? 3 : 0);
            if (!swapped) {
                EXPECT_TRUE(MacFileServices::CallNames().contains(QString::fromUtf8(c.means)));
            }
            ExpectSample(target, kind.results);
            EXPECT_EQ(Mode(target), 0604);
            // The replaced file must be gone as well: after the swap, its old contents may not
            // linger under a temporary name.
            EXPECT_EQ(EntryNames(dir.path()), QStringList { QString::fromUtf8(kind.fileName) });
        }
    }
}

// Every failure on the way: the previous file is whole under its name, and the new document is
// never deleted once it is complete (it stays in its temporary file for the user to recover).
TEST_F(QuizSaveTest, AFailedStepLeavesThePreviousFileAndKeepsTheNewDocument)
{
    // With neither exchange to be found, the save has to fall back on the swap, which is the only
    // way to reach the swap's own steps.
    const QStringList both = { "FSExchangeObjects", "FSpExchangeFiles" };
    const struct
    {
        const char* what;
        bool targetExists;
        QStringList unresolvable;
        const char* injected;
        // Which call of the service fails, counted from 1. With MoveFileTo at 2, the first move
        // succeeds and the swap breaks off halfway, with names already changed.
        int occurrence;
        // An OSErr for the Mac services, an errno value for moves and opens. EACCES is 13, which
        // is where "Error 13" in the expected text comes from.
        int result;
        // %1 stands for the save's name and %2 for its path property, both filled in below. Texts
        // without them pass through unchanged.
        const char* outcome;
        bool newDocumentKept; // false: no new document was completed, and none is left
    } cases[] = {
        { "the exchange fails", true, {}, "FSExchangeObjects", 1, MacFileServices::ioErr,
            "MacOSException FSExchangeObjects -36", true },
        { "the swap cannot read the catalog", true, both, "FSGetCatalogInfo", 2, MacFileServices::ioErr,
            "MacOSException FSGetCatalogInfo -36", true },
        { "the swap's first move fails", true, both, "MoveFileTo", 1, EACCES,
            "RuntimeException FolderItem.MoveFileTo failed.", true },
        { "the swap's second move fails", true, both, "MoveFileTo", 2, EACCES,
            "RuntimeException FolderItem.MoveFileTo failed.", true },
        { "the swap's third move fails", true, both, "MoveFileTo", 3, EACCES,
            "RuntimeException FolderItem.MoveFileTo failed.", true },
        { "the swap cannot restore the catalog", true, both, "FSSetCatalogInfo", 1, MacFileServices::ioErr,
            "MacOSException FSSetCatalogInfo -36", true },
        { "the move to a new name fails", false, {}, "MoveFileTo", 1, EACCES,
            "RuntimeException Quiz.%1: f.MoveFileTo %2 failed. Error 13", true },
        { "no stream on the new file", true, {}, "OpenAsBinaryFile", 1, EACCES,
            "NilObjectException Quiz.%1: b is nil.", false },
    };
    for (const Kind& kind : kKinds) {
        const QString operation = QString::fromUtf8(kind.operation);
        const QString property
            = kind.results ? QStringLiteral("QuizResultsFile") : QStringLiteral("QuizFile");
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(operation, QString::fromUtf8(c.what)).toStdString());
            Quiz quiz;
            Fresh(quiz, kind);
            const QString target = Path(QString::fromUtf8(kind.fileName));
            if (c.targetExists)
                WriteFile(target, kPrevious, 0640);
            for (const QString& service : c.unresolvable)
                MacFileServices::SetUnresolvable(service);
            // Comes after Fresh, whose reset would otherwise clear the failure before the save
            // could meet it.
            MacFileServices::InjectFailure(QString::fromUtf8(c.injected), c.result, c.occurrence);

            EXPECT_EQ(Outcome([&] { RunSave(quiz, kind); }),
                QString::fromUtf8(c.outcome).replace("%1", operation).replace("%2", property));

            // The cases that break off in the swap's second or third move are the telling ones:
            // the names have already been changed by then, so the old file has to be back in place
            // with both its bytes and its mode.
            if (c.targetExists) {
                EXPECT_EQ(ReadFile(target), kPrevious);
                EXPECT_EQ(Mode(target), 0640);
            } else {
                EXPECT_FALSE(QFileInfo::exists(target));
            }
            const QStringList temps = TempFiles();
            if (!c.newDocumentKept) {
                EXPECT_TRUE(temps.isEmpty()) << temps.join(' ').toStdString();
                continue;
            }
            // Exactly one: the new document is there to recover, and the broken swap left no
            // second file under a temporary name.
            ASSERT_EQ(temps.size(), 1);
            ExpectSample(Path(temps[0]), kind.results);
        }
    }
}

// The save must give up before it creates anything, whether it has no path at all or a path in a
// folder that is not there.
TEST_F(QuizSaveTest, ASaveThatCannotStartChangesNothing)
{
    for (const Kind& kind : kKinds) {
        const QString operation = QString::fromUtf8(kind.operation);
        const QString property
            = kind.results ? QStringLiteral("QuizResultsFile") : QStringLiteral("QuizFile");
        SCOPED_TRACE(kind.operation);
        // Built inside the loop because the paths and messages depend on which save is running.
        const struct
        {
            const char* what;
            QString path;
            QString outcome;
        } cases[] = {
            { "no file named", QString(),
                "NilObjectException Quiz." + operation + ": " + property + " is nil." },
            { "a folder that does not exist", Path("missing/" + QString::fromUtf8(kind.fileName)),
                "NilObjectException Quiz." + operation + ": f is nil." },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Quiz quiz;
            Fresh(quiz, kind);
            // Makes the listing below meaningful: the same single name before and after shows that
            // no temporary file was left, the missing folder was not created and the neighbour was
            // not touched.
            WriteFile(Path("bystander"), kPrevious);
            (kind.results ? quiz.QuizResultsFile : quiz.QuizFile) = c.path;
            EXPECT_EQ(Outcome([&] { RunSave(quiz, kind); }), c.outcome);
            EXPECT_EQ(EntryNames(dir.path()), QStringList { "bystander" });
        }
    }
}

// No failure is injected here. The exchange itself refuses, because the target is a folder and not
// a file.
TEST_F(QuizSaveTest, AFolderUnderTheTargetNameIsNeverReplaced)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.operation);
        Quiz quiz;
        Fresh(quiz, kind);
        const QString target = Path(QString::fromUtf8(kind.fileName));
        QDir().mkpath(target);
        // A file inside makes a replaced or emptied folder visible, which the folder's name alone
        // would not.
        WriteFile(target + "/inside", kPrevious);
        // Both exchanges are offered, so the save tries FSExchangeObjects first and the expected
        // error can come from that call and not from the moves of a swap.
        MacFileServices::OverrideVolumeCapabilities(MacFileServices::VolumeCapabilities { true, true });

        EXPECT_EQ(Outcome([&] { RunSave(quiz, kind); }), "MacOSException FSExchangeObjects -1302");

        // The folder keeps its name and what it holds; the new document waits in its own file.
        EXPECT_EQ(ReadFile(target + "/inside"), kPrevious);
        const QStringList temps = TempFiles();
        ASSERT_EQ(temps.size(), 1);
        ExpectSample(Path(temps[0]), kind.results);
    }
}

// A value the file cannot hold is refused before the new file takes the old one's place, with a
// message that names the setting or field, whose it is and the value: written anyway, a byte
// would come back as another number (a time limit of 180 as -76, no limit) and a long short
// string would break every record after it.
TEST_F(QuizSaveTest, AValueTheFileCannotHoldIsRefusedByNameAndLeavesThePreviousFile)
{
    const QString kUnchanged = QStringLiteral(" Nothing was saved; the previous file is unchanged.");
    // The range of a signed byte. The cases step over both ends: 180 lies above it, and -129 is
    // one below it and would come back as 127.
    const QString kByteLimit = QStringLiteral("; the file keeps it in one byte, which holds -128 to 127.");
    // The limit counts bytes as stored, not characters. The accepted answer below has 129
    // characters, but its 128 accented letters take two bytes each, so it is 128 * 2 + 1 = 257
    // bytes long and is refused.
    const QString kStringLimit = QStringLiteral("; a short string of the file holds at most 255 bytes.");
    const struct
    {
        const char* what;
        // Spoils a single field of an otherwise valid sample, so that field is the only possible
        // reason for the refusal.
        std::function<void(Quiz&)> damage;
        // True for student fields. SaveQuiz writes no students, so such a value would never reach
        // the file and there would be nothing to refuse.
        bool resultsOnly;
        QString message; // after "RuntimeException Quiz.<operation>: "
    } cases[] = {
        { "a time limit of 180 minutes", [](Quiz& q) { q.timeLimit = 180; }, false,
            "the setting Quiz.timeLimit (record 2, byte) holds 180" + kByteLimit },
        { "a negative setting below the byte", [](Quiz& q) { q.deductWrongType = -129; }, false,
            "the setting Quiz.deductWrongType (record 24, byte) holds -129" + kByteLimit },
        { "a quiz name of 300 bytes", [](Quiz& q) { q.name = QString(300, QLatin1Char('x')); }, false,
            "the setting Quiz.name (record 0, first string) holds a text of 300 bytes as stored"
                + kStringLimit },
        { "a question's correct choice", [](Quiz& q) { q.Question(1)->MCCorrectAnswer = 200; }, false,
            "questionRecord.MCCorrectAnswer of question 1 (record 159, byte) holds 200" + kByteLimit },
        { "an accepted answer of 256 bytes",
            [](Quiz& q) { q.Question(2)->TACorrectAnswer = QString(128, QChar(0x00e9)) + QLatin1Char('!'); },
            false,
            "questionRecord.TACorrectAnswer of question 2 (record 160, first string) holds a text of 257 "
            "bytes "
            "as stored"
                + kStringLimit },
        { "an attachment's file name",
            [](Quiz& q) {
                const auto attachment = std::make_shared<resource>();
                attachment->type = resource::kWebLink;
                // 256 bytes, one more than a short string can hold.
                attachment->originalName = QString(256, QLatin1Char('n'));
                q.Question(1)->resources.append(attachment);
            },
            false,
            "resource.originalName of question 1 (record 164, second string) holds a text of 256 bytes as "
            "stored"
                + kStringLimit },
        { "a student's typed answer", [](Quiz& q) { q.Student(3)->SetTAAnswerGiven(2, QString(300, 'a')); },
            true,
            "studentRecord.TAAnswerGiven(2) of student 3 (record 202, first string) holds a text of 300 "
            "bytes as "
            "stored"
                + kStringLimit },
        { "a student's status", [](Quiz& q) { q.Student(2)->CurrentStatus = 1000; }, true,
            "studentRecord.CurrentStatus of student 2 (record 227, byte) holds 1000" + kByteLimit },
    };
    for (const Kind& kind : kKinds) {
        for (const auto& c : cases) {
            if (c.resultsOnly && !kind.results)
                continue;
            SCOPED_TRACE(std::string(kind.operation) + ": " + c.what);
            Quiz quiz;
            Fresh(quiz, kind);
            const QString target = Path(QString::fromUtf8(kind.fileName));
            WriteFile(target, kPrevious, 0640);
            // Has to follow Fresh: the damage reaches into questions and students that exist only
            // once the sample is filled in.
            c.damage(quiz);

            EXPECT_EQ(Outcome([&] { RunSave(quiz, kind); }),
                "RuntimeException Quiz." + QString::fromUtf8(kind.operation) + ": " + c.message + kUnchanged);
            EXPECT_EQ(ReadFile(target), kPrevious);
            // Unlike a failed exchange or move, a refusal leaves no temporary file, since no
            // complete document exists that would be worth recovering.
            EXPECT_EQ(EntryNames(dir.path()), QStringList { QString::fromUtf8(kind.fileName) });
        }
    }
}

// Values at the edges of what the file holds are saved and read back as they were.
TEST_F(QuizSaveTest, ValuesAtTheEdgesOfTheFileFormSurviveTheSave)
{
    // The counterpart of the refusals above: 127, -128 and 255 bytes are the last values that fit,
    // so a check that is off by one would fail here. The results save is used because it also
    // carries the students' fields.
    Quiz quiz;
    Fresh(quiz, kKinds[1]);
    quiz.timeLimit = 127;
    quiz.deductWrongType = -128;
    quiz.name = QString(255, QLatin1Char('x'));
    quiz.Student(1)->CurrentStatus = -128;
    // Overrides beyond a byte travel whole beside their byte copy.
    quiz.Student(1)->SetForceCorrect(1, 250);
    // Beyond the range of a byte, so it comes back as 300 only if the file keeps it in a wider
    // form.
    quiz.Question(1)->pointValue = 300;
    ASSERT_EQ(Outcome([&] { quiz.SaveResults(nullptr); }), "ok");

    Quiz back;
    back.QuizResultsFile = quiz.QuizResultsFile;
    ASSERT_EQ(Outcome([&] { back.OpenResults(nullptr); }), "ok");
    EXPECT_EQ(back.timeLimit, 127);
    EXPECT_EQ(back.deductWrongType, -128);
    EXPECT_EQ(back.name, quiz.name);
    EXPECT_EQ(back.Student(1)->CurrentStatus, -128);
    EXPECT_EQ(back.Student(1)->ForceCorrect(1), 250);
    EXPECT_EQ(back.Question(1)->pointValue, 300);
}

// Answers travel without question numbers; a question of a type this program does not know must
// not move the answers after it onto the questions before them.
TEST_F(QuizSaveTest, AnswersStayUnderTheirQuestionsAroundAQuestionOfAnUnknownType)
{
    // The values include both ends of a signed byte, so the unknown type itself must also come
    // back unchanged from the file.
    for (const int32_t type : { 0, 9, 127, -1, -128 }) {
        // First, middle and last place: a shift can start at the first question, in between, or
        // only show at the end.
        for (int32_t unknownAt = 1; unknownAt <= 3; ++unknownAt) {
            const QString label = QStringLiteral("type %1 at %2").arg(type).arg(unknownAt);
            Quiz quiz;
            // All fifteen rounds save to this one path, so each round after the first replaces the
            // file of the round before.
            quiz.QuizResultsFile = Path(QStringLiteral("unknown.rlt"));
            for (int32_t q = 1; q <= 3; ++q) {
                quiz.AddQuestion()->questionType
                    = q == unknownAt ? type : int32_t(questionRecord::kFillInTheBlank);
            }
            for (const char* name : { "Ann", "Bob" }) {
                const auto student = quiz.AddStudent();
                student->Name = QString::fromUtf8(name);
                // An override belongs to a question whatever its type, so the unknown question has
                // one too, and it must come back under the same number.
                student->SetForceCorrect(unknownAt, 2);
                for (int32_t q = 1; q <= 3; ++q) {
                    // Each answer spells out its student and its question, such as "Ann3". With
                    // the unknown question in second place, an answer that slid forward would show
                    // "Ann3" under question 2, where an empty text is expected.
                    if (q != unknownAt)
                        student->SetTAAnswerGiven(q, student->Name + QString::number(q));
                }
            }
            ASSERT_EQ(Outcome([&] { quiz.SaveResults(nullptr); }), "ok") << label.toStdString();

            Quiz back;
            back.QuizResultsFile = quiz.QuizResultsFile;
            ASSERT_EQ(Outcome([&] { back.OpenResults(nullptr); }), "ok") << label.toStdString();
            ASSERT_EQ(back.QuestionCount(), 3) << label.toStdString();
            ASSERT_EQ(back.StudentCount(), 2) << label.toStdString();
            EXPECT_EQ(back.Question(unknownAt)->questionType, type) << label.toStdString();
            for (int32_t s = 1; s <= 2; ++s) {
                const auto student = back.Student(s);
                EXPECT_EQ(student->Name, quiz.Student(s)->Name) << label.toStdString();
                for (int32_t q = 1; q <= 3; ++q) {
                    EXPECT_EQ(student->ForceCorrect(q), q == unknownAt ? 2 : 0)
                        << label.toStdString() << ", question " << q;
                    EXPECT_EQ(student->TAAnswerGiven(q),
                        q == unknownAt ? QString() : student->Name + QString::number(q))
                        << label.toStdString() << ", question " << q;
                    // No numeric answer was ever given, so a text here would mean that an answer
                    // was read back as one of the wrong kind.
                    EXPECT_EQ(student->NumericAnswerGiven(q), QString()) << label.toStdString();
                }
            }
        }
    }
}

// Both saves run on the same quiz, each to its own path, so the quiz file is written from a quiz
// that does have students and still must not contain them.
TEST_F(QuizSaveTest, AQuizFileHoldsNoStudentsAndAResultsFileAppendsBack)
{
    Quiz quiz;
    Fresh(quiz, kKinds[1]);
    quiz.QuizFile = Path("algebra.qiz");
    // Called without Outcome: an exception here is caught by googletest and fails the test.
    quiz.SaveQuiz(nullptr);
    quiz.SaveResults(nullptr);
    ExpectSample(Path("algebra.qiz"), false);

    // The saved results appended to the quiz they came from: three more students.
    Quiz again;
    // A results file opens as a quiz too, which loads its three students before the append.
    again.QuizFile = Path("algebra.rlt");
    again.OpenQuiz(nullptr);
    EXPECT_TRUE(again.AppendFile(FolderItem(Path("algebra.rlt")), nullptr, nullptr));
    // Appending adds students even though the same three are already there: 3 + 3 = 6. The
    // newcomers follow in file order, so Ann is number 4 and Cy is number 6.
    ASSERT_EQ(again.StudentCount(), 6);
    EXPECT_EQ(again.Student(4)->Name, "Ann");
    EXPECT_EQ(again.Student(6)->TAAnswerGiven(2), "Paris");
}
