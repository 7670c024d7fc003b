// The records of the quiz's own settings and attachments.
#include "platform/RuntimeException.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "quiz/QuizPacketFields.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "util/Characters.h"
#include "util/DateSeconds.h"
#include "util/Val.h"

using namespace QuizPacketFields;

// Applies one settings or attachment record to the quiz, picking the rule by the record's code.
// HandlePacket sends it codes from its setting ranges, and none while appending. Plain settings
// overwrite their member, so the last record of a kind wins, while word bank entries, rosters,
// roster students, evaluation bands and attachments are added to lists. Stream order matters
// because some records complete an object begun by an earlier call, found again through currList,
// currStud or the last evaluation band. An exception thrown here ends in HandlePacket, which
// stores the reason in myReadError and returns false; settings applied by earlier records stay
// applied.
void Quiz::applyQuizSetting(const BSpacket& packet)
{
    using namespace RecordCode;
    // clang-format off
    switch (packet.code) {
    case kTimeLimit: timeLimit = packet.bByte; break;
    case kPeriod: period = packet.bByte; break;
    case kMoreInfo: moreInfo = text(packet.bString); break;
    case kGiveRandomOrder: giveRandomOrder = packet.bBoolean; break;
    case kRequireToFinish: requireToFinish = packet.bBoolean; break;
    case kShowStudentsResults: showStudentsResults = packet.bBoolean; break;
    case kOnlyShowScore: onlyShowScore = packet.bBoolean; break;
    case kMCRandom: MCRandom = packet.bBoolean; break;
    case kUseWordBank: useWordBank = packet.bBoolean; break;
    case kWbUseFillBlank: wbUseFillBlank = packet.bBoolean; break;
    case kWbAlsoIncludeMore: wbAlsoIncludeMore = packet.bBoolean; break;
    case kWbIncludeMC: wbIncludeMC = packet.bBoolean; break;
    case kWbClicking: wbClicking = packet.bBoolean; break;
    case kWbAdditional:
        // Refused as soon as it shows, rather than once a million more have been read.
        if (wbAdditional.size() >= kMostWordBankWords)
            throw OutOfBoundsException(
                QStringLiteral("the word bank holds more than the %1 words the test window shows.")
                    .arg(kMostWordBankWords));
        // The size is tested before the append, so the list may hold exactly kMostWordBankWords
        // entries and the record after that is the first one refused.
        wbAdditional.append(text(packet.bString));
        break;
    case kQuizPassword: password = text(packet.bString); break;
    // The long form of the instructions follows the short one and replaces it.
    case kMoreInfoWhole: moreInfo = text(packet.bString3); break;
    case kDoDeductWrong: doDeductWrong = packet.bBoolean; break;
    // The amount travels as text in thousandths: "1500" becomes 1.5.
    case kDeductWrongAmount: deductWrongAmount = Val(packet.bString) / 1000; break;
    case kDeductWrongType: deductWrongType = packet.bByte; break;
    case kHideDesktop: hideDesktop = packet.bBoolean; break;
    case kQuizServerID: ServerID = ValInt32(packet.bString3); break;
    case kServerIDType: ServerIDType = packet.bByte; break;
    case kSharingID: SharingID = ValInt32(packet.bString3); break;
    case kSharingType: SharingType = packet.bByte; break;
    case kSharingOnlyScores: SharingOnlyScores = packet.bBoolean; break;
    case kSharingSecurityOption: SharingSecurityOption = packet.bByte; break;
    case kSharingUpdateTime: SharingUpdateTime = Val(packet.bString); break;
    case kHasViewedCheatingWindow: HasViewedCheatingWindow = packet.bBoolean; break;
    case kSharingNumberEmails: SharingNumberEmails = packet.bByte; break;
    case kSharingPrivateID: SharingPrivateID = ValInt32(packet.bString3); break;
    case kRosterName: {
        auto roster = std::make_shared<StudentList>();
        roster->Name = text(packet.bString3);
        // currList and ListOfNames share the one roster object, so students added later through
        // currList appear in the listed roster. A new roster record moves currList on, and earlier
        // rosters get no more students.
        currList = roster;
        ListOfNames.append(roster);
        break;
    }
    case kRosterStudentName:
        // A student name that arrives before any roster is passed over without an error, and no
        // entry is made for it.
        if (currList) {
            auto entry = std::make_shared<StudentEntry>();
            entry->Name = text(packet.bString3);
            // The entry is shared between currStud and the roster, which lets the ID, email and
            // password records that follow fill it in place.
            currStud = entry;
            currList->Students.append(entry);
        }
        break;
    // These fill the entry started last, even when a later roster has been started since.
    case kRosterStudentID:
        // Without a started entry the value is dropped and the record still counts as applied; the
        // email and password records behave the same way.
        if (currStud)
            currStud->ID = text(packet.bString3);
        break;
    case kRosterStudentEmail:
        if (currStud)
            currStud->Email = text(packet.bString3);
        break;
    case kRosterStudentPassword:
        if (currStud)
            currStud->Password = text(packet.bString3);
        break;
    case kPrivateID: PrivateID = ValInt32(packet.bString3); break;
    case kCachedServerIP: CachedServerIP = text(packet.bString); break;
    // The version travels as hexadecimal digits without their prefix.
    case kFileVersion: FileVersion = ValInt32(QByteArray("&h") + packet.bString); break;
    case kStudentColumnWidths: ResultsWindowStudentColumnWidths = text(packet.bString); break;
    case kQuestionColumnWidths: ResultsWindowQuestionColumnWidths = text(packet.bString); break;
    case kQuizType:
        QuizType = packet.bByte;
        // Only type 6 touches myCurrentStatus; any other type leaves it as it was.
        if (QuizType == 6)
            myCurrentStatus = 0;
        break;
    case kNameOption: NameOption = packet.bByte; break;
    case kListPasswordOption: ListPasswordOption = packet.bByte; break;
    case kEmailOnUpdate: EmailOnUpdate = text(packet.bString); break;
    case kEvaluateByScore: EvaluateByScore = packet.bBoolean; break;
    case kEvaluateOption: EvaluateOption = packet.bByte; break;
    // Each minimum score starts a new band, kept in stream order with no sorting here. The score
    // travels in thousandths, so "89500" becomes 89.5. The band's message comes in a later record.
    case kEvaluationMinScore: {
        auto band = std::make_shared<EvaluationEntry>();
        band->MinScore = Val(packet.bString3) / 1000;
        EvaluationEntries.append(band);
        break;
    }
    case kEvaluationMessage:
        // The emptiness test must come first, since last() may not be called on an empty list.
        // Unlike a stray roster student, a message without a band makes the whole record fail.
        if (EvaluationEntries.isEmpty() || !EvaluationEntries.last())
            throw NilObjectException(QStringLiteral("an evaluation message came before any evaluation band."));
        // A second message before the next band replaces the first.
        EvaluationEntries.last()->Message = text(packet.bString3);
        break;
    case kPointDisplayOption: PointDisplayOption = packet.bByte; break;
    case kQuizFirstAttachment + resource::kPicture:
    case kQuizFirstAttachment + resource::kWebLink:
    case kQuizFirstAttachment + resource::kSoundMovie:
        // The case labels add the kind to kQuizFirstAttachment and attachmentFromRecord subtracts
        // the base it is given, so both must use the same base or the kind comes out wrong.
        Resources.append(attachmentFromRecord(packet, kQuizFirstAttachment));
        break;
    case kQuizTextAttachment: {
        // At quiz level this code is the styled text; no quiz-level record makes a text file.
        auto attachment = newAttachment(packet, resource::kStyledText);
        // XML that cannot be read raises nothing here: the attachment then takes the plain text of
        // the third string, and is added either way.
        fillStyledAttachment(*attachment, packet);
        Resources.append(attachment);
        break;
    }
    case kWindowPosition: {
        const QList<QByteArray> parts = packet.bString3.split(',');
        // "10,20,800,600" gives X 10, Y 20, width 800 and height 600. With any other number of
        // parts all four values stay as they were, so a position is never half applied.
        if (parts.size() == 4) {
            WindowPositionX = ValInt32(parts.at(0));
            WindowPositionY = ValInt32(parts.at(1));
            WindowPositionWidth = ValInt32(parts.at(2));
            WindowPositionHeight = ValInt32(parts.at(3));
        }
        break;
    }
    case kDirectoryServerAddress:
    case kDirectoryServerPort:
    case kDirectorySearchBase:
    case kDirectoryUseSSL:
    case kDirectorySearchScope:
    case kDirectoryNameOption:
    case kDirectoryUserIDAttribute:
    case kDirectoryRequireAuthentication: {
        // One check guards all the directory codes before the reference is taken. Nothing in this
        // method creates LDAPInformation, so it must exist before the first directory record
        // arrives.
        if (!LDAPInformation)
            throw NilObjectException(QStringLiteral("the quiz has no directory settings."));
        LDAPInfo& directory = *LDAPInformation;
        switch (packet.code) {
        case kDirectoryServerAddress: directory.ServerAddress = text(packet.bString); break;
        case kDirectoryServerPort: directory.ServerPort = ValInt32(packet.bString); break;
        case kDirectorySearchBase: directory.SearchBase = text(packet.bString); break;
        case kDirectoryUseSSL: directory.UseSSL = packet.bBoolean; break;
        case kDirectorySearchScope: directory.SearchScope = packet.bByte; break;
        case kDirectoryNameOption: directory.NameOption = packet.bByte; break;
        case kDirectoryUserIDAttribute: directory.UserIDAttribute = text(packet.bString); break;
        // Only kDirectoryRequireAuthentication gets here, as the outer labels admit no other
        // unnamed code. A directory code added to those labels needs its own case above, or it
        // would overwrite this flag.
        default: directory.RequireAuthentication = packet.bBoolean; break;
        }
        break;
    }
    case kListAllowRetake: ListAllowRetake = packet.bBoolean; break;
    // HandlePacket selects settings by ranges of codes, so a code inside a range but without a
    // case ends here, changes nothing and still counts as handled.
    default: break;
    }
    // clang-format on
}
