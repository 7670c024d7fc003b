#pragma once

// The OpenGL context that Qt's web engine and video output share their drawing through.
//
// Qt's web engine makes that context as the application object is made, whether or not a web
// page is ever shown, and making it loads the display's OpenGL driver: a third of a second or
// more before the first window of the program can appear, more on a virtual display. The program
// shows web pages only in the Internet quiz and the browser window (and video only in movie
// panels), so it holds the context back at start-up and makes it when the first of those is made.
namespace SharedGraphicsContext {

// Before the application object is made: an empty placeholder stands for the shared context, so
// that the web engine makes none at start-up.
void PostponeUntilNeeded();

// Before the first web view or video output is made: makes the shared context, if the
// placeholder still stands for it. Nothing when the context was made at start-up.
void Ensure();

} // namespace SharedGraphicsContext
