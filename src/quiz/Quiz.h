#pragma once

#include "server/IDable.h"
#include "util/CooperativeSteps.h"
#include "util/LocalizedText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class AppendDialog;
class BSpacket;
class CheatMatch;
class EvaluationEntry;
class FolderItem;
class LDAPInfo;
class QObject;
class ProgressSink;
class SmartStream;
class StudentEntry;
class StudentList;
class pgSQLRecordSet;
class questionRecord;
class resource;
class studentArray;
class studentRecord;

// The quiz document: a quiz's settings and word bank, its questions and quiz-level attachments,
// the students' attempts, and what travels with a class's results (rosters, evaluation bands,
// directory settings, server and sharing identifiers).
//
// `Questions` and `Students` are 1-based (see OneBasedList.h): element 0 is always empty and a
// record's position equals its own `index`. The quiz owns its questions and students; each of
// them points back to the quiz without owning it, and the quiz clears those back pointers when it
// goes, so a record that outlives its quiz sees no parent instead of a dangling one.
class Quiz : public IDable
{
public:
    Quiz();
    ~Quiz() override;

    Quiz(const Quiz&) = delete;
    Quiz& operator=(const Quiz&) = delete;

    // --- Lists ---
    QList<std::shared_ptr<questionRecord>> Questions; // 1-based
    QList<std::shared_ptr<studentRecord>> Students; // 1-based

    // --- Settings of the test ---
    QString author;
    QString moreInfo; // instructions shown above the questions
    QString name;
    int32_t period = 1; // unit of timeLimit: 1 minutes, any other value seconds
    int32_t timeLimit = 0; // below 1: no limit
    bool giveRandomOrder = true;
    bool MCRandom = true;
    bool onlyShowScore = false;
    bool requireToFinish = false;
    bool showStudentsResults = true;
    int32_t NameOption = 0; // 4: students sign in through the school directory

    // --- Word bank ---
    bool useWordBank = false;
    bool wbUseFillBlank = true;
    bool wbAlsoIncludeMore = false;
    bool wbIncludeMC = false;
    bool wbClicking = true;
    QStringList wbAdditional;

    QString password;
    bool doDeductWrong = false;
    double deductWrongAmount = 0.25;
    int32_t deductWrongType = 0; // 0 points, any other value a percentage of the point value
    QString listName;
    bool hideDesktop = true;
    QList<std::shared_ptr<StudentList>> ListOfNames;

    // The quiz and results files, as paths; empty when none.
    QString QuizFile;
    QString QuizResultsFile;

    int32_t QuizType = 0;
    int32_t ServerID = 0;
    int32_t ServerIDType = 0;

private:
    int32_t myCurrentStatus = -1;

public:
    QString LastUploadError;
    int32_t SharingID = 0;
    int32_t SharingType = 0;
    bool SharingOnlyScores = false;
    int32_t SharingSecurityOption = 1;
    double SharingUpdateTime = 0;
    QList<std::shared_ptr<CheatMatch>> CheatingMatches;
    bool DidCalculateCheating = false;
    bool HasViewedCheatingWindow = false;
    int32_t SharingNumberEmails = 0;

private:
    // The serialised quiz, kept compressed and plain once it has been written.
    QByteArray cachedBinaryData;
    int32_t cachedBinaryDataOrigLenth = 0;
    QByteArray cachedBinaryDataUncompressed;

protected:
    // The roster and roster entry that the decoder is filling; none after a read's end.
    std::shared_ptr<StudentList> currList;
    std::shared_ptr<StudentEntry> currStud;

public:
    int32_t PrivateID = 0; // drawn from 1 to 31000 by the constructor
    int32_t SharingPrivateID = 0;
    QString CreatorUserID;
    QString CreationDate;
    int32_t ListPasswordOption = 0;
    bool DoFullUpdate = false;
    QString CachedServerIP;
    bool dontShowResultsUntilAllFinished = false;
    int32_t FileVersion = 0; // major * 256 + minor * 16 + third version number
    QString EmailOnUpdate;
    QList<std::shared_ptr<resource>> Resources; // 0-based quiz-level attachments
    std::shared_ptr<LDAPInfo> LDAPInformation;
    QString ResultsWindowStudentColumnWidths;
    QString ResultsWindowQuestionColumnWidths;
    bool EvaluateByScore = false;
    int32_t EvaluateOption = 0; // bands matched against 0 points earned, 1 the percentage
    QList<std::shared_ptr<EvaluationEntry>> EvaluationEntries; // 0-based
    int32_t PointDisplayOption = 0;
    bool ListAllowRetake = false;
    int32_t WindowPositionX = 0;
    int32_t WindowPositionY = 0;
    int32_t WindowPositionWidth = 0;
    int32_t WindowPositionHeight = 0;

    // --- List helpers ---
    // The number of questions / students (the upper bounds of the 1-based lists).
    int32_t QuestionCount() const;
    int32_t StudentCount() const;
    // The question / student at a position. OutOfBoundsException outside 1 to the count,
    // NilObjectException for a position that holds no record.
    std::shared_ptr<questionRecord> Question(int64_t position) const;
    std::shared_ptr<studentRecord> Student(int64_t position) const;
    // The question at a position, checked the same way, lent rather than shared: for the loops
    // that grade every answer of a class, which need no count of owners raised and dropped.
    const questionRecord& QuestionAt(int64_t position) const;

    // --- Operations ---
    // Appends a new question (or student) whose position is the upper bound plus one and whose
    // parent is this quiz, and returns it.
    std::shared_ptr<questionRecord> AddQuestion();
    std::shared_ptr<studentRecord> AddStudent();

    // myCurrentStatus when the results live on a server or QuizType is 6, else 0.
    int32_t CurrentStatus() const;
    void SetCurrentStatus(int32_t status);

    // The students from position 1 up whose status is 0, in list order (0-based).
    QList<std::shared_ptr<studentRecord>> GetFinishedStudents() const;
    // The first student whose status is below 0 and whose directory name (byDirectoryName) or
    // name equals `text`, ignoring case; none when there is no such student.
    std::shared_ptr<studentRecord> FindCanceledStudent(const QString& text, bool byDirectoryName) const;

    // --- Writing records ---
    // The quiz-level records, the quiz's attachments (with resources), the window position, the
    // evaluation settings and bands, then every question in order; no file marker, no student.
    // The progress value grows by one after each question.
    void writeQuizToStream(SmartStream& stream, bool withResources, ProgressSink* progress);
    // The results-level records (with the directory settings when students sign in through the
    // directory), then every student in order; the progress value grows by one per student.
    void writeResultsToStream(SmartStream& stream, ProgressSink* progress);

    // --- The serialised quiz: the whole quiz with attachments in the line form ---
    // Written on the first request and kept, compressed at level 1 and plain; a later change to
    // the quiz does not reach it.
    void GetBinaryDataLoaded();
    // The plain form when uncompressed is true, else the compressed form.
    QByteArray GetBinaryData(bool uncompressed);
    // The byte count of the plain form, whichever form is asked for: the receiver of the
    // compressed form needs it to decompress.
    int32_t GetBinaryDataLength(bool uncompressed);
    // The sum of the data sizes of the quiz's attachments and of every question's attachments
    // (see resource::Size), in whole kilobytes (1024 bytes, the fraction dropped); pictures
    // without a server copy get one made on the way. Empty question positions are passed over;
    // an empty entry in an attachment list is a NilObjectException.
    int32_t ResourceSize() const;

    // --- Score totals ---
    // The sum of the questions' point values; essays only when includeEssays.
    double PointsPossible(bool includeEssays) const;
    // The points possible for the student at that position of Students: every question except
    // the essays this student has not been graded on. OutOfBoundsException for a position that
    // names no student (0 without questions, when no student is looked up).
    double PointsPossible(int32_t studentIndex) const;
    // The number of essay questions, and of survey questions.
    int32_t NumberOfTG() const;
    int32_t NumberOfSurvey() const;

    // --- Class statistics ---
    // Summaries of the class's results. "Finished" students are those of GetFinishedStudents;
    // every statistic over them is 0 when nobody has finished. A question argument is a position
    // in Questions; where it says so, 0 stands for the whole quiz. Per-question points and
    // verdicts apply the teacher's overrides. Bad positions raise the list errors.

    // The mean percentage; percentages that are not a number are left out of sum and count
    // (not a number when every one was left out).
    double AveragePercent() const;
    // The mean total points earned, or the mean points earned on one question.
    double AveragePointsEarned() const;
    double AveragePointsEarned(int32_t question) const;
    // The mean number of correct matches on a question (0 for one that is not a matching one).
    double AverageMatchesCorrect(int32_t question) const;
    // Population standard deviations and medians. With question 0 over the percentages or total
    // points; otherwise over the question's percentage (points over its point value, unrounded)
    // or its points earned. A median sorts values that are not a number after all others.
    double StandardDeviationPercent(int32_t question) const;
    double StandardDeviationPoints(int32_t question) const;
    double MedianPercent(int32_t question) const;
    double MedianPointsEarned(int32_t question) const;
    // The finished students judged right on the question; 0 for a survey question and for a
    // position above the number of questions.
    int32_t NumberOfCorrectStudents(int32_t question) const;
    // All students (finished or not) whose stored answer to the question is `choice`, numbered
    // as the type stores it: 1-based for multiple choice and multiple select, 1 true / 2 false,
    // 0-based for surveys. 0 for any other question type. Reading a multiple-select answer
    // stores an empty one for a student who has none, hence not const.
    int32_t NumOfStudentsAnsweringChoice(int32_t question, int32_t choice);
    // The essays still waiting for a grade, over the finished students.
    int32_t UngradedTG() const;
    // The mean 1-based survey choice over all students who answered the question; 0 for a
    // position outside the questions, not a number when nobody answered.
    double AverageSurveyAnswer(int32_t question) const;

    // --- Copy detection ---
    // Groups the students by the browser they worked in and records, for each group of two to
    // four, a CheatMatch when the attempt placed first scored almost nothing and the one after
    // it scored. Replaces CheatingMatches and sets DidCalculateCheating. When an error escapes,
    // the matches held before and the flag stay as they were.
    void CalculateCheatingMatches();
    // 2 when two or more matches are held, else 0; calculates first when that has not been done
    // since the results last changed.
    int32_t CheatingProbabilityLevel();

    // IDable
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;
    // The results live on a server (ServerID above 0).
    bool IsDatabaseResults() const;

    // ServerID in base 36 when the quiz has an identifier of type 0; else empty.
    QString GetPellidorURL() const;

    // --- Results server: identity, addresses and rows (QuizServerIdentity.cpp, QuizRows.cpp) ---
    // The position of the first question / student whose ServerID equals serverID; 0 when none
    // does. 0 therefore finds the first one that has no row yet.
    int32_t QuestionIndex(int32_t serverID) const;
    int32_t StudentIndex(int32_t serverID) const;
    // Back to a quiz without rows: ServerID and ServerIDType, and the identifiers of the quiz's
    // attachments, of every question and its attachments and of every student, become 0. The
    // sharing and private identifiers and the rosters keep theirs.
    void ClearIDs();
    // On the vendor's quiz host (General::GetWebURL), for identifiers of type 0 only:
    // "http://<host>/<ServerID in base 36>" and "http://<host>/results.php?id=<SharingID in base
    // 36>"; empty without an identifier or for another type.
    QString GetQuizURL() const;
    QString GetSharingURL() const;

    // Applies an update from the results server's result tables: 11 (the quiz row, the word
    // bank's words, the questions with their choices, matches, accepted answers, correct choices
    // and survey choices, the students with their answers and overrides) or 5 (the quiz row, the
    // questions alone, the students, answers and overrides). The quiz row's 27 settings are
    // read, new words appended, and every question and student row refills the question or
    // student with its server identifier or appends a new one; nothing is removed. Every table
    // is checked and every row read before the quiz changes: false, with the quiz unchanged,
    // for a list of another length, a missing or empty quiz table and a missing question table;
    // NilObjectException for a missing word table (11 tables), student table, or answer or
    // override table while there are student rows; the loaders' errors for a row they refuse.
    // Adding a student makes copy detection run again on its next use.
    bool DoUpdateBasedOnRecords(const QList<std::shared_ptr<pgSQLRecordSet>>& sets);

    // The texts of the database mapping (key and English default in QuizTexts.cpp); the two
    // "Wendrake" texts name the vendor's web domain, a setting.
    static const LocalizedText::Text kQuiz_ErrorLoadingFromDatabase;
    static const LocalizedText::Text kQuiz_ErrorLoadingFromDatabaseExplain;
    static const LocalizedText::Text kResults_DeletingStudent;
    static const LocalizedText::Text kResults_ErrorDeletingQuestions;
    static QString kResults_ErrorDeletingQuestionsExplainWendrake(const QString& language = QString());
    static const LocalizedText::Text kResults_ErrorDeletingQuestionsExplainLocal;
    static const LocalizedText::Text kResults_ErrorDeletingStudents;
    static QString kResults_ErrorDeletingStudentsExplainWendrake(const QString& language = QString());
    static const LocalizedText::Text kResults_ErrorDeletingStudentsExplainLocal;
    static const LocalizedText::Text kQuiz_ServerAddrUnknown;
    static const LocalizedText::Text kQuiz_UploadDefaultCaption;

    // --- Reading records: downloads, one student's record ---
    // Reads the stream's records to its end through the decoder. The first student record of
    // the stream lands at `firstStudent`, the first question record at `firstQuestion`; a list
    // grows by one record at a time, so each may be at most one past the list's end. True when
    // the stream was read to its end; false at the first record the decoder refuses (what was
    // read before it stays) and for a stream that holds no record at all; ReadErrorMessage()
    // then says why. Progress goes to `progress` in percent. Failures of the stream itself pass
    // to the caller.
    bool ReadFromBuffer(
        SmartStream& stream, int32_t firstStudent, int32_t firstQuestion, ProgressSink* progress);
    // Reads one student's records back into the position of `student` (only its index counts).
    bool ReadStudentFromBuffer(SmartStream& stream, const studentRecord& student);
    // The same read one record at a time, for records that come piece by piece (a download
    // decoded while it arrives): StartRead, then ReadRecord for each record in stream order (false
    // at a refused one, with ReadErrorMessage()), then EndRead after the last.
    struct ReadPositions
    {
        int32_t question = 0;
        int32_t student = 0;
        // The position below the first question this read reaches.
        int32_t questionsFrom = 0;
        // The short copy of a question text or explanation the last record brought (its code, 0
        // for none) and its bytes: when the whole text right after it is the same, the text the
        // question already holds is kept rather than made again.
        int32_t textCopyCode = 0;
        QByteArray textCopy;
    };
    ReadPositions StartRead(int32_t firstStudent, int32_t firstQuestion);
    bool ReadRecord(const BSpacket& packet, ReadPositions& positions);
    // Also gives back the room the read's lists grew into beyond what they hold: a downloaded
    // quiz stays in memory for the whole test.
    void EndRead(const ReadPositions& positions);
    // Why the last read refused its input, in words for the user; empty after a good read.
    QString ReadErrorMessage() const;

    // --- Quiz and results files ---
    // A quiz file is the marker "Brelvox2FileFormat" followed by the quiz's records; a results file
    // is "Brelvox2ResultsFile", the same records, then the results-level records and every
    // student's. The enciphered markers "Brelvox2EncryptedFileFormat" and
    // "Brelvox2EncryptedResultsFile" are read (they switch the stream's cipher on), never written.

    // Reads a marker and then every record through the decoder. Without append the records land
    // from position 1; with append a quiz's questions go after the last question, and a results
    // file's students after the last student while its quiz name, author and question texts are
    // compared with this quiz's (a difference ends the read unless the dialog lets it pass). True
    // when the stream was read to its end; false for an unknown marker (nothing read after it), at
    // the first refused record and at a record that a file's end cuts off (what came before
    // stays). A null stream raises
    // NilObjectException; failures of the stream itself pass to the caller.
    bool readFromStream(SmartStream* stream, bool append, ProgressSink* progress, AppendDialog* dialog);
    // Open QuizFile / QuizResultsFile, either kind of file. NilObjectException ("Quiz.OpenQuiz: f is
    // nil.", "Quiz.OpenResults: b is nil.") when there is no stream on the file,
    // UnsupportedFormatException ("Quiz.OpenQuiz: Unsupported format.", "Quiz.OpenResults: Failed
    // in readFromStream.") when the read fails. Progress in thousandths of the file.
    void OpenQuiz(ProgressSink* progress);
    void OpenResults(ProgressSink* progress);
    // Write the whole document to a new file beside QuizFile / QuizResultsFile and then put it in
    // place: an existing file trades contents with it (keeping its own name and permissions), a
    // new name receives it by a move. Until that last step the old file is untouched, and no step
    // ever deletes the new document or leaves the name without a file. Every failure is raised;
    // the messages start "Quiz.SaveQuiz: " / "Quiz.SaveResults: ".
    void SaveQuiz(ProgressSink* progress);
    void SaveResults(ProgressSink* progress);
    // Appends another file's questions (a quiz file) or students (a results file, compared as
    // readFromStream says); clears DidCalculateCheating first. A file that does not open raises
    // NilObjectException.
    bool AppendFile(const FolderItem& f, ProgressSink* progress, AppendDialog* dialog);
    // Appends a results stream without a dialog, so a stream of another quiz is refused. The
    // number is not used.
    bool AppendComputerLabResults(SmartStream* stream, int32_t unused);

    // The texts of an old file (key and English default in QuizTexts.cpp).
    static const LocalizedText::Text kQuiz_OldFileFormat;
    static const LocalizedText::Text kQuiz_OldFileFormatExplain;

    // --- Question and student list upkeep ---
    // Puts the questions in the order of the given question numbers; questions the order does not
    // name leave the quiz. Numbers outside 1 to the number of questions, and repeats, are passed
    // over. Every student's answers follow their questions to the new numbers (the answers of a
    // question that leaves go with it). Nothing changes when the new order cannot be built.
    void ReorderQuestions(const QList<int32_t>& order);
    // Remove the questions / students of the given numbers, as they were numbered when the call
    // began; numbers outside 1 to the count are ignored, a number given twice removes twice (the
    // second time the record that moved into its place). The caller's list is left sorted. Every
    // student's answers of a removed question go, and later answers move down with their
    // questions. The window and the flag take no part.
    void RemoveQuestions(QList<int32_t>& numbers, QObject* window = nullptr, bool flag = false);
    void RemoveStudents(QList<int32_t>& numbers, QObject* window = nullptr, bool flag = false);
    // One question or student, by the same rules (a number outside the list removes nothing, but
    // the list is still renumbered).
    void RemoveQuestion(int32_t number, QObject* window = nullptr);
    void RemoveStudent(int32_t number, QObject* window = nullptr);

    // --- Student and question lists, the word bank ---
    // Whether a student who has not cancelled (status 0 or more) already has this name,
    // ignoring case.
    bool nameExists(const QString& name) const;
    // Gives every student whose name repeats another's, ignoring case, a numbered suffix.
    void CheckForDuplicateStudents();
    // The words offered beside the test: empty unless useWordBank is on; each word once
    // (ignoring case; the first one met is kept as written), in ascending order.
    QStringList ReturnWordBank() const;
    // The same words into `words`, in steps that each take a bounded share of the work: a teacher
    // may send a million of them. The quiz and the list must outlive the work.
    CooperativeSteps ReturnWordBankSteps(QStringList& words) const;
    // Whether the word bank holds any word, without gathering them.
    bool HasWordBank() const;
    // How many words go into the word bank before those that repeat go (0 unless useWordBank is
    // on).
    qsizetype WordBankWordCount() const;
    // What a downloaded quiz may hold for the test window to show it without holding the
    // student's windows; a quiz beyond is refused with the download's message.
    // - The words its word bank gathers, repeats included: the list beside the test keeps an object
    //   for each word and lays them all out again whenever it changes. The record of one extra word
    //   beyond them is refused as it is read.
    static constexpr qsizetype kMostWordBankWords = 100000;
    // - A question's panel is made again, whole, whenever it comes back into view: a matching
    //   question's rows each offer every letter (their cost grows with the square of the pairs),
    //   a survey shows a row for each choice, every attachment has a panel of its own.
    static constexpr qsizetype kMostMatchingPairs = 50;
    static constexpr qsizetype kMostSurveyChoices = 500;
    static constexpr qsizetype kMostQuestionAttachments = 100;
    // - The quiz's own attachments stand above the questions, every one of them made and kept.
    static constexpr qsizetype kMostQuizAttachments = 100;
    // Why the test window could not show the quiz within those limits, in words for the program's
    // log; empty when it can.
    QString ShowingProblem() const;

private:
    // --- The record decoder ---
    // Applies one record to the quiz. Answers false when the read must stop: a compared text
    // differs and no dialog lets it pass, or the record cannot be applied (no current question
    // or student, a choice number above 26, a missing evaluation band, ...). Never throws.
    bool HandlePacket(const BSpacket& packet, int32_t& questionIndex, int32_t& studentIndex, bool append,
        bool compare, AppendDialog* dialog);
    bool confirmMismatch(AppendDialog* dialog, const QString& what);
    void applyQuizSetting(const BSpacket& packet);
    bool openQuestion(const BSpacket& packet, int32_t& questionIndex, bool compare, AppendDialog* dialog);
    void applyQuestionField(const BSpacket& packet, int32_t questionIndex);
    void applyChoice(const BSpacket& packet, int32_t questionIndex);
    void applyStudentRecord(const BSpacket& packet, int32_t& questionIndex, int32_t& studentIndex);

    // --- Copy detection ---
    // Examines one group of students sharing a browser and appends at most one match.
    void evaluatePossibleCheating(const studentArray& group);

    // Drop empty positions and set every record's index and parent (position 0 is left alone).
    void renumberStudents();
    void renumberQuestions();

    QString myReadError;

    // --- Results server rows (QuizRows.cpp) ---
    // The quiz row's 27 settings from the table's current row; the cursor stays.
    void readFromRecordSet(const pgSQLRecordSet& set);
    // Text with HTML entities and backslash escapes back as plain text.
    static QString HTMLunescape(const QString& text, bool htmlLineBreaks, bool backslashEscapes);

    friend class QuizDecoderTestAccess;
    friend class QuizRowsTestAccess;
};
