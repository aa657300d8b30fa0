#pragma once

// One GUI application (offscreen) for every run, since variants may hold pixmaps,
// with the stream operators registered and Qt's messages dropped.
void setUpFuzzing(int *argc, char ***argv);
