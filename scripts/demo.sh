#!/usr/bin/env bash
# The whole road on one machine: a test teacher's server serves a sample quiz on 127.0.0.1 and
# announces it, and the program starts pointed at it, so its start window lists the quiz.
#
#   scripts/demo.sh [<program option>...]
#
#   scripts/demo.sh                                  the start window lists "Every Question Type"
#   scripts/demo.sh --connect=127.0.0.1/EQ-1         connects at once, to that quiz
#   DEMO_QUIZ=samples/quizzes/pictures.qiz scripts/demo.sh
#
# Everything stays on 127.0.0.1: the session port (DEMO_SESSION_PORT, 35260), the discovery port
# (DEMO_DISCOVERY_PORT, 35261) and the discovery request address are the program's settings
# (PELLIDOR_SESSION_PORT, PELLIDOR_DISCOVERY_PORT, PELLIDOR_DISCOVERY_ADDRESS). What the program
# sends is written to build/demo-transcript.txt. The server stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

jobs=${PELLIDOR_JOBS:-3}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs" --target pellidor pellidor_resources pellidor_teacher_server

quiz=${DEMO_QUIZ:-samples/quizzes/every-question-type.qiz}
quiz_id=${DEMO_QUIZ_ID:-EQ-1}
session_port=${DEMO_SESSION_PORT:-35260}
discovery_port=${DEMO_DISCOVERY_PORT:-35261}
transcript=build/demo-transcript.txt

build/bin/pellidor_teacher_server --quiz "$quiz" --id "$quiz_id" --port "$session_port" \
    --discovery-port "$discovery_port" --transcript "$transcript" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
if ! kill -0 "$server" 2>/dev/null; then
    echo "demo: the test teacher's server did not start" >&2
    exit 1
fi

PELLIDOR_SESSION_PORT=$session_port \
PELLIDOR_DISCOVERY_PORT=$discovery_port \
PELLIDOR_DISCOVERY_ADDRESS=127.0.0.1 \
PELLIDOR_DISCOVERY_BIND_ADDRESS=127.0.0.1 \
    build/bin/pellidor "$@"
echo "What the program sent: $transcript"
