#pragma once

#include <QList>
#include <QString>
#include <optional>

// Faults that the tests of the fuzz targets plant in the program's own readers, writers and
// checks, one at a time, to show that each target catches what it is there to catch: a target
// that lets a planted fault through would let the same fault through when someone makes it.
//
// The switch is for tests and fuzz harnesses alone: nothing in the program plants a fault, and no
// input reaches the switch. Only the files that hold a seam are compiled with it, and only when
// the build has PELLIDOR_PLANTED_FAULTS (every build but a release): elsewhere PELLIDOR_PLANTED
// is the constant false, which the compiler drops with the fault's code.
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
};

// The fault planted now; None unless a test or a fuzz harness planted one.
Fault Planted();
// Plants the fault (None takes it out again).
void Plant(Fault fault);
// Whether the seams are compiled in: without them planting changes nothing.
bool SeamsCompiledIn();

// The faults by name, for a fuzz harness that plants the one its environment names.
QString Name(Fault fault);
std::optional<Fault> FromName(const QString& name);
// Every fault but None.
QList<Fault> All();

} // namespace PlantedFaults

#ifdef PELLIDOR_PLANTED_FAULTS
#define PELLIDOR_PLANTED(fault) (::PlantedFaults::Planted() == ::PlantedFaults::Fault::fault)
#else
#define PELLIDOR_PLANTED(fault) false
#endif
