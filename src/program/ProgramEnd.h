#pragma once

#include <chrono>

// The end of a run, after the program's event loop has ended (Quit, a termination signal) and
// before its application object goes. The application object's end takes the platform with it
// (the display connection, the graphics driver); it deletes no window. Left to it, a movie went on
// playing through it, its player's threads and its picture's output still at work, and a thread
// still inside the graphics driver met the display closed under it.
namespace ProgramEnd {

// How long the end waits for the program's threads that set up the media framework and the shared
// graphics context (seconds on a busy machine, a tenth of a second on a quiet one).
constexpr std::chrono::seconds kThreadsWait(2);

// Deletes every window of the program, so that each movie's player stops and lets go of its
// threads and its picture's output on the windows' thread, and what the windows' deletion deletes
// later goes with them; then waits for the media framework's loading and the shared graphics
// context's making, and lets go of the contexts the program made. Answers whether nothing of the
// program works beside the windows' thread any more; when not (a thread still inside the graphics
// driver or loading the media framework after `wait`), the process must end at once, without the
// application object's end.
bool ReleaseBeforeTheApplication(std::chrono::milliseconds wait = kThreadsWait);

} // namespace ProgramEnd
