#include "students/EvaluationEntry.h"

#include "streams/BSpacket.h"
#include "streams/SmartStream.h"
#include "util/NumberText.h"

#include <utility>

namespace {

constexpr int32_t kCodeMinScore = 56;
constexpr int32_t kCodeMessage = 57;

}  // namespace

EvaluationEntry::EvaluationEntry() = default;

EvaluationEntry::EvaluationEntry(double minScore, QString message)
    : MinScore(minScore)
    , Message(std::move(message))
{
}

void EvaluationEntry::WriteToStream(SmartStream& stream) const
{

    // Minimums with up to three decimals travel as whole numbers.
    BSpacket minimum(kCodeMinScore, BSpacket::kFourStrings);
    minimum.bString3 = General::Str(MinScore * 1000).toUtf8();
    stream.writePacket(minimum);

    BSpacket message(kCodeMessage, BSpacket::kFourStrings);
    message.bString3 = Message.toUtf8();
    stream.writePacket(message);
}
