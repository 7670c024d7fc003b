#pragma once

// What a screen reader is told about a test window's page: its children are the header and the
// attachments' panels, then every question of the quiz in page order, then the buttons. A
// question whose panel is made is that panel (a group named by its number and text); one whose
// panel is not made (far from the view) stands in its place as a group of the same name, off the
// screen, without children, whose focus action brings the question into view. A reader walking
// the page so meets every question, as Tab does. The header, a Tab stop, is a label named by what
// its window gives it: during the test the quiz's name, author and instructions; on the results
// page, where it takes the keyboard, the results' summary (the score lines it shows, the quiz's
// name and author, and the wait text while it shows), where a reader starts reading the results.
namespace TestPageAccessibility {

// Installs the page's interface with Qt's accessibility, once; test windows call it as they are
// made.
void Install();

} // namespace TestPageAccessibility
