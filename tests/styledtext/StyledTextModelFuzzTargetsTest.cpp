// The model checks of the styled text targets (StyledTextModelChecks.h: styled_text_xml and
// styled_text_html) pass the program's own readers and writers of the XML and HTML forms, and
// catch a fault planted in them within a short run: two styles swapped in the code both XML
// readers share, a style the XML writer leaves out, a style the HTML reader loses inside another.
#include "StyledTextModelChecks.h"
#include "platform/PlantedFaults.h"
#include "support/FuzzTargetRuns.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

using Fault = PlantedFaults::Fault;

struct Form
{
    const char* target;
    StyledTextModelChecks::Outcome (*check)(FuzzedDataProvider&);
};

const Form kXml { "styled_text_xml", StyledTextModelChecks::Xml };
const Form kHtml { "styled_text_html", StyledTextModelChecks::Html };

FuzzTargetRuns::Check checkOf(const Form& form)
{
    return [check = form.check](const QByteArray& input) {
        return StyledTextModelChecks::OnBytes(
            check, reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()))
            .fault;
    };
}

} // namespace

TEST(StyledTextModelFuzzTargets, TheProgramsReadersAndWritersPass)
{
    for (const Form& form : { kXml, kHtml }) {
        const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(checkOf(form), 300, 7, 512);
        EXPECT_EQ(run.caughtAt, -1) << form.target << ": " << qPrintable(run.fault);
    }
}

TEST(StyledTextModelFuzzTargets, EveryFaultPlantedInAFormIsCaughtInAShortRun)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const struct
    {
        Fault fault;
        Form caughtBy;
    } cases[] = {
        { Fault::XmlSuperscriptAndSubscriptSwapped, kXml },
        { Fault::XmlItalicNotWritten, kXml },
        { Fault::HtmlUnderlineInsideBoldLost, kHtml },
    };
    for (const auto& c : cases) {
        const FuzzTargetRuns::PlantedFault planted(c.fault);
        const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(checkOf(c.caughtBy), 300, 1, 512);
        EXPECT_GE(run.caughtAt, 0) << qPrintable(PlantedFaults::Name(c.fault)) << " passed "
                                   << c.caughtBy.target;
    }
}
