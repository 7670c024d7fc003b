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

// Deletes what the program made for its windows, each thing once and by its one owner, whatever
// windows came and went before:
// - the shared menu bars (the start window's MainMenuBar, the test windows' TestMenuBar and its
//   menus, the Internet quiz's InternetTestMenuBar), by their own classes' Release, first: a bar
//   no window shows has no parent, as a window has none, and a window showing one hands it back
//   as it goes only while it stands;
// - then every window without a parent (the start window, About, the sign-in windows, the test
//   windows shown or made ahead, the Internet quiz window and its pop-ups, the locked-down links'
//   browser windows, the lock-down's shields, a message box without a window), each by this end,
//   and with each what it holds (its sheets and controls, the session it stands for), so that each
//   movie's player stops and lets go of its threads and its picture's output on the windows'
//   thread; whoever else keeps a window keeps it weakly (QPointer) and never deletes it now;
// - then what the windows' deletion deleted later (deleteLater: a session's connection).
// Then waits for the media framework's loading and the shared graphics context's making, and lets
// go of the contexts the program made (SharedGraphicsContext). Answers whether nothing of the
// program works beside the windows' thread any more; when not (a thread still inside the graphics
// driver or loading the media framework after `wait`), the process must end at once, without the
// application object's end. main() then releases the discovery listener (PellidorGlobal::Release);
// the application's handler (App()) is never deleted; no post routine of the application object
// deletes anything of the program's.
bool ReleaseBeforeTheApplication(std::chrono::milliseconds wait = kThreadsWait);

} // namespace ProgramEnd
