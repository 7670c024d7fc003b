#pragma once

class DesktopSessionRoutes;

// The program's routes to the windows above the shell: the session's windows open the real test
// window and the Internet quiz window, and the teacher's switch, the unsent answers and the
// failed sending reach the open test window; the web links of a locked-down quiz open in the
// program's own browser windows. main() installs them; the end-to-end tests install the same ones.
void ConnectProgramRoutes(DesktopSessionRoutes& routes);
