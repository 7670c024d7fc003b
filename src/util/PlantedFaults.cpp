/*
 * Keeps the planted fault in one variable and translates faults to and from their names. Plant
 * replaces whatever was planted before, so two faults are never active together. Name, FromName
 * and All read the same table, which keeps them in step.
 */
#include "util/PlantedFaults.h"

namespace PlantedFaults {

namespace {

Fault planted = Fault::None;

struct Named
{
    Fault fault;
    const char* name;
};

// A new fault needs a row here: without one, Name answers "None" for it, FromName does not know it
// and All leaves it out. None itself has no row, so Name and FromName handle it apart.
constexpr Named kNames[] = {
    { Fault::StudentBrowserIDNotRead, "StudentBrowserIDNotRead" },
    { Fault::StudentIDNotRead, "StudentIDNotRead" },
    { Fault::StudentEmailNotWritten, "StudentEmailNotWritten" },
    { Fault::EssayGradeCodesSwapped, "EssayGradeCodesSwapped" },
    { Fault::OverrideCappedBeforeItsSign, "OverrideCappedBeforeItsSign" },
    { Fault::MultipleSelectAnswerCutAfterTwo, "MultipleSelectAnswerCutAfterTwo" },
    { Fault::NumericAllowancesSwapped, "NumericAllowancesSwapped" },
    { Fault::XmlSuperscriptAndSubscriptSwapped, "XmlSuperscriptAndSubscriptSwapped" },
    { Fault::XmlItalicNotWritten, "XmlItalicNotWritten" },
    { Fault::HtmlUnderlineInsideBoldLost, "HtmlUnderlineInsideBoldLost" },
    { Fault::PageSecondPanelShowsTheFirstQuestion, "PageSecondPanelShowsTheFirstQuestion" },
    { Fault::GuardDomainMatchedWithoutItsDot, "GuardDomainMatchedWithoutItsDot" },
    { Fault::GuardEndMarkerOnlyOnWebPages, "GuardEndMarkerOnlyOnWebPages" },
    { Fault::GuardLockDownFromAnyHost, "GuardLockDownFromAnyHost" },
    { Fault::OpenableAnySchemeStartingWithHttp, "OpenableAnySchemeStartingWithHttp" },
    { Fault::PictureNarrowedKeepsItsHeight, "PictureNarrowedKeepsItsHeight" },
};

} // namespace

Fault Planted()
{
    return planted;
}

void Plant(Fault fault)
{
    planted = fault;
}

// Tests the same macro that decides in the header whether PELLIDOR_PLANTED can be true.
bool SeamsCompiledIn()
{
#ifdef PELLIDOR_PLANTED_FAULTS
    return true;
#else
    return false;
#endif
}

QString Name(Fault fault)
{
    for (const Named& named : kNames) {
        if (named.fault == fault)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("None");
}

// The match is exact, letter case included. An unknown name gives no value, which differs from
// Fault::None.
std::optional<Fault> FromName(const QString& name)
{
    if (name == QLatin1String("None"))
        return Fault::None;
    for (const Named& named : kNames) {
        if (name == QLatin1String(named.name))
            return named.fault;
    }
    return std::nullopt;
}

QList<Fault> All()
{
    QList<Fault> faults;
    for (const Named& named : kNames)
        faults.append(named.fault);
    return faults;
}

} // namespace PlantedFaults
