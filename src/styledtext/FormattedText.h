#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

class FormattedTextRun;
class StyledText;

// A styled text: an ordered list of runs, each with its own character attributes. There are no
// paragraphs; line ends are characters inside the runs' texts, in any of three shapes (CR LF at
// a run's end, CR LF anywhere, or the line ends of plain text as they came).
class FormattedText
{
public:
    // The kinds of styled text: the constructor from a string reads the first two,
    // FormattedTextForms::Read (src/rtfhtml) all four.
    static constexpr int32_t kPlainText = 0;
    static constexpr int32_t kXML = 1;
    static constexpr int32_t kRTF = 2;
    static constexpr int32_t kHTML = 3;

    // No runs.
    FormattedText();
    // The framework's styled text; every line end becomes CR LF and ends its run, so a run holds
    // at most one line end, at its very end.
    explicit FormattedText(const StyledText& styled);
    // kPlainText: one run with the text unchanged (line ends kept as they are). kXML: the runs of
    // the XML form; input that is empty or not well-formed gives no runs. The RTF and HTML forms
    // are read above this folder, by FormattedTextForms::Read (src/rtfhtml), which chooses the
    // reader by kind; here they, like any other kind, give no runs.
    FormattedText(const QString& text, int32_t kind);
    // The runs of the XML form given as its UTF-8 bytes, as they arrive in a downloaded quiz. The
    // bytes are read only when the runs are first asked for: a quiz's styled texts are then read
    // as each question is shown rather than all during the download, and a text waiting to be
    // read takes less memory than its runs. The result is the same as the kXML constructor's on
    // the bytes' text.
    static std::shared_ptr<FormattedText> FromXMLBytes(QByteArray utf8);
    // Reads the XML given to FromXMLBytes now, into a packed form (PackedRuns) from which the runs
    // are made quickly when they are asked for: a fraction of the runs' memory until then. A
    // text that copies and plain-text reads leave in that form (MakeCopy, Text) keeps it. Does
    // nothing for a text whose runs are there.
    void ReadAhead() const;
    // The same for a text whose runs most likely spell `plainText` (a question's or a choice's
    // plain text beside its styled form): when the runs' texts, joined, are exactly that text, the
    // packed form holds none of its characters but shares the plain text's (a copy of the
    // QString, which takes no memory of its own), and the runs are cut from it when made.
    void ReadAhead(const QString& plainText) const;

    // A new text whose runs are copies of these runs. A text still in its XML or packed form is
    // copied in that form, both read when their runs are first asked for.
    std::shared_ptr<FormattedText> MakeCopy() const;
    StyledText ToStyledText() const;
    // The runs' texts concatenated, line ends as they stand.
    QString Text() const;
    // Every size times factor, the fraction dropped toward zero (13 × 1.5 gives 19).
    void MultiplySize(double factor);
    // Runs whose font equals oldFont, ignoring case, get newFont.
    void ReplaceAllFonts(const QString& oldFont, const QString& newFont);
    void ReplaceAllSizes(int32_t oldSize, int32_t newSize);
    // The XML form in which styled text travels inside records; the empty text for no runs or a
    // single empty run.
    QString ToXML() const;
    // Appends the other text's run objects themselves (shared, not copied). A missing other text
    // raises NilObjectException.
    void Append(const std::shared_ptr<FormattedText>& other);
    // Same run count and every run equal by FormattedTextRun::IsEqual; false for a missing other.
    bool IsEqual(const std::shared_ptr<FormattedText>& other) const;

    // The XML form's flag words: "true" and "false"; reading, "true" in any case is true and
    // every other word false.
    static QString booleanToEnglishString(bool value);
    static bool englishStringToBoolean(QStringView value);

    // The runs, in order. Never holds a null element: every operation raises NilObjectException
    // on one.
    const QList<std::shared_ptr<FormattedTextRun>>& StyleRuns() const
    {
        if (!myPending.isEmpty())
            ReadPending();
        return myRuns;
    }
    QList<std::shared_ptr<FormattedTextRun>>& StyleRuns()
    {
        if (!myPending.isEmpty())
            ReadPending();
        return myRuns;
    }

    // The run at index, which must be there; a null run raises NilObjectException naming the
    // operation ("FormattedText.<operation>: run <index> is nil.").
    const FormattedTextRun& RunAt(qsizetype index, const char* operation) const;

private:
    // Reading the XML given to FromXMLBytes, or the packed runs, on first use changes nothing a
    // caller can see, so it happens behind const access as well.
    void ReadPending() const;
    mutable QList<std::shared_ptr<FormattedTextRun>> myRuns;
    // The text while its runs are not made: the XML given to FromXMLBytes, or (myPendingIsPacked)
    // the packed runs, whose texts are cut from myPackedText when it is not null. One buffer
    // for both keeps the object small: a quiz holds many thousands of styled texts.
    mutable QByteArray myPending;
    mutable QString myPackedText;
    mutable bool myPendingIsPacked = false;

    void PackPending(const QString* plainText) const;

    void LoadFromXML(const QString& text);
};
