#pragma once

#include <QList>
#include <QString>
#include <optional>

// Faults that the tests of the fuzz targets plant in the program's own readers, writers and
// checks, one at a time, to show that each target catches what it is there to catch: a target
// that lets a planted fault through would let the same fault through when someone makes it.
//
// The switch is for tests and fuzz harnesses alone: nothing in the program plants a fault, and no
// input reaches the switch. It exists only in builds with PELLIDOR_PLANTED_FAULTS (the test and
// fuzz builds, never a release): elsewhere the program's seams see only the constant false of
// PlantedFaultSwitch.h, which they include instead of this file, and a test that would plant a
// fault finds the seams missing. It lies in the bottom layer so that every layer can hold a seam,
// the stand-ins for the desktop's services included.
namespace PlantedFaults {

enum class Fault
{
    None,
    // The record readers and writers of quizzes, questions and students.
    StudentBrowserIDNotRead,
    StudentIDNotRead,
    StudentEmailNotWritten,
    EssayGradeCodesSwapped,
    OverrideCappedBeforeItsSign,
    MultipleSelectAnswerCutAfterTwo,
    NumericAllowancesSwapped,
    QuestionPointsFromThePreviousQuestion,
    PlainAttachmentReadWithAStyledForm,
    MatchingPairsWrittenReversed,
    // The styled texts' forms.
    XmlSuperscriptAndSubscriptSwapped,
    XmlItalicNotWritten,
    HtmlUnderlineInsideBoldLost,
    // The test page.
    PageSecondPanelShowsTheFirstQuestion,
    // The web guard, the links of quiz texts and the pictures.
    GuardDomainMatchedWithoutItsDot,
    GuardEndMarkerOnlyOnWebPages,
    GuardLockDownFromAnyHost,
    OpenableAnySchemeStartingWithHttp,
    PictureNarrowedKeepsItsHeight,
    PictureWidthAndHeightSwapped,
};

#ifdef PELLIDOR_PLANTED_FAULTS

// The fault planted now; None unless a test or a fuzz harness planted one.
Fault Planted();
// Plants the fault (None takes it out again).
void Plant(Fault fault);
// Whether the seams are compiled in: without them planting changes nothing.
constexpr bool SeamsCompiledIn()
{
    return true;
}

// The faults by name, for a fuzz harness that plants the one its environment names.
QString Name(Fault fault);
std::optional<Fault> FromName(const QString& name);
// Every fault but None.
QList<Fault> All();

#else

// A build without the seams: nothing is planted, nothing can be, and no fault has a name.
inline Fault Planted()
{
    return Fault::None;
}
inline void Plant(Fault)
{ }
constexpr bool SeamsCompiledIn()
{
    return false;
}
inline QString Name(Fault)
{
    return QString();
}
inline std::optional<Fault> FromName(const QString&)
{
    return std::nullopt;
}
inline QList<Fault> All()
{
    return {};
}

#endif

} // namespace PlantedFaults
