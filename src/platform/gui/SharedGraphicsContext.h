#pragma once

#include <chrono>
#include <optional>

// The OpenGL context that Qt's web engine and video output share their drawing through.
//
// Qt's web engine makes that context as the application object is made, whether or not a web
// page is ever shown, and making it loads the display's OpenGL driver: a third of a second or
// more before the first window of the program can appear, more on a virtual display. The program
// shows web pages only in the Internet quiz and the browser window (and video only in movie
// panels), so it holds the context back at start-up and makes it when the first of those needs
// it. Made on the windows' thread, it holds the event loop for a tenth of a second (on a virtual
// display); the movie panels have it made ahead on a thread of their own instead (MakeAhead),
// where the platform says OpenGL works beside the windows' thread.
namespace SharedGraphicsContext {

// Before the application object is made: an empty placeholder stands for the shared context, so
// that the web engine makes none at start-up.
void PostponeUntilNeeded();

// Before the first web view or video output is made: puts the shared context in place, if the
// placeholder still stands for it: the one being made ahead once it is made, else one made now.
// Nothing when the context was made at start-up. The one being made ahead is waited for a
// second at most (a driver that never finishes cannot hold the windows): after that one is made
// here, and the other is let go when it comes.
void Ensure();

// Starts making the shared context ahead, unless it is in place or under way, and answers
// whether it is in place, having waited at most `wait` for it. The thread of its own first asks
// the platform whether OpenGL works beside the windows' thread (the answer costs what loading the
// driver costs, on the thread that asks), and makes the context there only if it does; once it
// is made, the calling thread (the windows') puts it in place, which takes no time. Where the
// platform says no, the calling thread makes the context itself once the answer has come, in the
// call that hears it. True when the context was made at start-up. Nothing else in the program
// uses OpenGL while the placeholder stands (the web views and video outputs come after Ensure),
// so that thread's driver calls never meet another's.
bool MakeAhead(std::chrono::milliseconds wait);

// At the program's end, after its event loop and its windows, before the application object (and
// with it the platform's display connection and the driver) goes: the making ahead's thread is
// waited for, at most `wait`, and joined, and the contexts the program made are let go on this
// thread, the windows'. False when that thread is still inside the driver: the process must then
// end without taking the platform down under it.
bool ReleaseAtTheEnd(std::chrono::milliseconds wait);

#ifdef PELLIDOR_PLANTED_FAULTS
// --- Test controls (none while the seams are switched off: PlantedFaults::SeamsCompiledIn) ---
// Puts a placeholder in the place of the shared context the test application made at start, as
// the program starts; RestoreForTesting puts that context back, lets go of what was made and
// forgets the making ahead (a held one is let go on first, and waited for).
void PostponeForTesting();
void RestoreForTesting();
// Whether the last context made was made on another thread than the one it was handed to.
bool MadeBesideTheWindowsForTesting();
// The platform's answer to whether OpenGL works beside the windows' thread; none asks the
// platform.
void AnswerThreadedOpenGLForTesting(std::optional<bool> works);
// While held, the thread that makes the context ahead waits before it does anything: a driver
// that takes as long as the test wants.
void HoldMakingAheadForTesting(bool hold);
#else
// A build without the seams (a release): nothing to hold back or tell.
inline void PostponeForTesting()
{ }
inline void RestoreForTesting()
{ }
inline bool MadeBesideTheWindowsForTesting()
{
    return false;
}
inline void AnswerThreadedOpenGLForTesting(std::optional<bool>)
{ }
inline void HoldMakingAheadForTesting(bool)
{ }
#endif

} // namespace SharedGraphicsContext
