// Compiled only into builds with PELLIDOR_PLANTED_FAULTS (src/CMakeLists.txt).
#include "platform/PlantedFaults.h"

namespace PlantedFaults {

namespace {

Fault plantedFault = Fault::None;

struct NamedFault
{
    Fault fault;
    const char* name;
};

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
    plantedFault = fault;
}

QString Name(Fault fault)
{
    for (const NamedFault& named : kFaultNames) {
        if (named.fault == fault)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("None");
}

std::optional<Fault> FromName(const QString& name)
{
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
    for (const NamedFault& named : kFaultNames)
        faults.append(named.fault);
    return faults;
}

} // namespace PlantedFaults
