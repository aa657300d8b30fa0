#pragma once

#include <QString>
#include <QStringList>

class Application;

// The program's entry: prepareStartUp, the application object, startUp.
int runEditor(int argc, char **argv);

// What has to be set before the application object exists.
void prepareStartUp();
// Everything from the program's identity to the end of the event loop, on
// the application object made after prepareStartUp; returns the exit code.
// A second start hands its picture to the running instance and ends.
int startUp(Application &app);

// The first argument after the program's own name that Qt can read as a
// picture; empty when there is none. Whether the file exists is not asked.
QString firstImageArgument(const QStringList &arguments);
