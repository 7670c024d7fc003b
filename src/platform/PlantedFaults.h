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
// Whether this run has the seams: they are compiled in, and not switched off. Without them
// planting changes nothing, and a test that needs a seam skips, or runs another way.
bool SeamsCompiledIn();
// For a test run that plays a build without the seams, as a release's tests run (the test
// script's plain pass, cmake/PellidorTestEntries.cmake): from now on, for the rest of the process,
// every seam answers as the stand-ins of a build without them do (below, and in SteppedWork.h,
// TestPageLoader.h, SharedGraphicsContext.h): nothing is planted, no step is counted, and a test's
// controls change nothing, but that a budget given to the test page's loader stands for the
// fastest machine. So a case that would fail where the seams are missing fails in every test run
// of the suite, not only in a release's.
void SwitchOffSeamsForTesting();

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
inline void SwitchOffSeamsForTesting()
{ }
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
