#pragma once

class Application;

// A record of what the gallery shows, for tests that drive the program from
// outside. With EDITOR_TEST_PROBE naming a file, each picture the gallery is
// given (from the command line or a later start) appends "received <path>",
// and each picture the viewer finishes loading appends "viewer <path> error"
// or "viewer <path> picture", by whether the viewer's error text shows.
// Paths are written absolute. Without the variable nothing is installed.
namespace TestProbe {

// After the main window exists.
void installFromEnvironment(Application &app);

} // namespace TestProbe
