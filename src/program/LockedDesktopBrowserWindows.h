#pragma once

// Installs the program's plain browser windows for the web links of a quiz taken with the desktop
// locked down (LockedDesktopLinks): each link opens in a browser window of the program's own,
// which closes with the test window whose link opened it. main() installs them
// through the program's routes; tests that need them call this.
void InstallLockedDesktopBrowserWindows();
