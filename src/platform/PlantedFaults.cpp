// Compiled only into builds with PELLIDOR_PLANTED_FAULTS (src/CMakeLists.txt).
#include "platform/PlantedFaults.h"

#include <atomic>

namespace PlantedFaults {

namespace {

// Holds one value, so planting a second fault replaces the first.
Fault plantedFault = Fault::None;
// Read by the seams' own functions, which threads of the program may call; never by the work they
// reach into.
std::atomic<bool> seamsOff { false };

struct NamedFault
{
    // Compared by value in Name and returned by FromName and All.
    Fault fault;
    const char* name;
};

// Name, FromName and All walk this table, so a new enumerator needs a row here: without one Name
// answers "None" for it, FromName does not find its name and All leaves it out. None has no row,
// which keeps it out of All.
constexpr NamedFault kFaultNames[] = {
    { Fault::StudentBrowserIDNotRead, "StudentBrowserIDNotRead" },
    { Fault::StudentIDNotRead, "StudentIDNotRead" },
    { Fault::StudentEmailNotWritten, "StudentEmailNotWritten" },
    { Fault::EssayGradeCodesSwapped, "EssayGradeCodesSwapped" },
    { Fault::OverrideCappedBeforeItsSign, "OverrideCappedBeforeItsSign" },
    { Fault::MultipleSelectAnswerCutAfterTwo, "MultipleSelectAnswerCutAfterTwo" },
    { Fault::NumericAllowancesSwapped, "NumericAllowancesSwapped" },
    { Fault::QuestionPointsFromThePreviousQuestion, "QuestionPointsFromThePreviousQuestion" },
    { Fault::PlainAttachmentReadWithAStyledForm, "PlainAttachmentReadWithAStyledForm" },
    { Fault::MatchingPairsWrittenReversed, "MatchingPairsWrittenReversed" },
    { Fault::XmlSuperscriptAndSubscriptSwapped, "XmlSuperscriptAndSubscriptSwapped" },
    { Fault::XmlItalicNotWritten, "XmlItalicNotWritten" },
    { Fault::HtmlUnderlineInsideBoldLost, "HtmlUnderlineInsideBoldLost" },
    { Fault::PageSecondPanelShowsTheFirstQuestion, "PageSecondPanelShowsTheFirstQuestion" },
    { Fault::GuardDomainMatchedWithoutItsDot, "GuardDomainMatchedWithoutItsDot" },
    { Fault::GuardEndMarkerOnlyOnWebPages, "GuardEndMarkerOnlyOnWebPages" },
    { Fault::GuardLockDownFromAnyHost, "GuardLockDownFromAnyHost" },
    { Fault::OpenableAnySchemeStartingWithHttp, "OpenableAnySchemeStartingWithHttp" },
    { Fault::PictureNarrowedKeepsItsHeight, "PictureNarrowedKeepsItsHeight" },
    { Fault::PictureWidthAndHeightSwapped, "PictureWidthAndHeightSwapped" },
};

} // namespace

Fault Planted()
{
    return plantedFault;
}

void Plant(Fault fault)
{
    // With the seams switched off the request is dropped without a sign, and Planted goes on
    // answering None.
    if (SeamsCompiledIn())
        plantedFault = fault;
}

bool SeamsCompiledIn()
{
    return !seamsOff.load(std::memory_order_relaxed);
}

void SwitchOffSeamsForTesting()
{
    // Cleared directly because Planted does not look at the flag: a fault left here would still be
    // answered after the switch, and Plant could no longer take it out.
    plantedFault = Fault::None;
    seamsOff.store(true, std::memory_order_relaxed);
}

QString Name(Fault fault)
{
    // The empty string tells switched-off seams apart from the "None" given for no fault.
    if (!SeamsCompiledIn())
        return QString();
    for (const NamedFault& named : kFaultNames) {
        if (named.fault == fault)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("None");
}

std::optional<Fault> FromName(const QString& name)
{
    if (!SeamsCompiledIn())
        return std::nullopt;
    // None is matched by hand, as the table lacks it, so a caller can tell a request for no fault
    // from an unknown name, which gives nullopt.
    if (name == QLatin1String("None"))
        return Fault::None;
    for (const NamedFault& named : kFaultNames) {
        if (name == QLatin1String(named.name))
            return named.fault;
    }
    return std::nullopt;
}

QList<Fault> All()
{
    QList<Fault> faults;
    if (!SeamsCompiledIn())
        return faults;
    for (const NamedFault& named : kFaultNames)
        faults.append(named.fault);
    return faults;
}

} // namespace PlantedFaults
