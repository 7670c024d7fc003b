#include "quiz/QuizPacketFields.h"

#include "platform/PlantedFaultSwitch.h"
#include "questions/resource.h"

namespace QuizPacketFields {

std::shared_ptr<resource> newAttachment(const BSpacket& packet, int32_t kind)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = kind;
    attachment->name = text(packet.bString);
    attachment->originalName = text(packet.bString2);
    return attachment;
}

void fillStyledAttachment(resource& attachment, const BSpacket& packet)
{
    std::shared_ptr<FormattedText> styled;
    try {
        styled = styledFromXml(packet.bString4);
    } catch (const std::exception&) {
        styled.reset();
    }
    if (styled && !styled->StyleRuns().isEmpty()) {
        attachment.myTextFile = styled->Text();
        attachment.myTextFileStyled = std::move(styled);
        return;
    }
    // A record without a styled form (no XML, or XML that gives no runs) brings its plain text
    // alone, and the attachment holds that alone, as a text file's record gives it: a styled form
    // made of the text here would go out with the next save, which would then differ from the file
    // it was read from. The panel shows the plain text as one run all the same.
    attachment.myTextFile = text(packet.bString3);
    if (PELLIDOR_PLANTED(PlainAttachmentReadWithAStyledForm))
        attachment.myTextFileStyled
            = std::make_shared<FormattedText>(attachment.myTextFile, FormattedText::kPlainText);
}

std::shared_ptr<resource> attachmentFromRecord(const BSpacket& packet, int32_t base)
{
    switch (packet.code - base) {
    case resource::kPicture: {
        auto attachment = newAttachment(packet, resource::kPicture);
        attachment->mySoundMovieDAT = ownedBytes(packet.bString3);
        return attachment;
    }
    case resource::kWebLink: {
        auto attachment = newAttachment(packet, resource::kWebLink);
        attachment->myWebLink = text(packet.bString3);
        return attachment;
    }
    case resource::kSoundMovie: {
        auto attachment = newAttachment(packet, resource::kSoundMovie);
        attachment->mySoundMovieDAT = ownedBytes(packet.bString3);
        return attachment;
    }
    case resource::kTextFile: {
        // A plain text file travels as this record and comes back as a styled-text attachment
        // that has only its plain text.
        auto attachment = newAttachment(packet, resource::kStyledText);
        attachment->myTextFile = text(packet.bString3);
        return attachment;
    }
    default: {
        auto attachment = newAttachment(packet, resource::kStyledText);
        fillStyledAttachment(*attachment, packet);
        return attachment;
    }
    }
}

} // namespace QuizPacketFields
