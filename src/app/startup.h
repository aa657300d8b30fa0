#pragma once

// The program's start-up sequence; returns the process exit code.
int runEditor(int argc, char **argv);
