#pragma once

// main() for the gallery's tests: the application's services object installs
// the editor's theme.

#include "../../applicationtestmain.h"

#define EDITOR_APPLICATION_TEST_MAIN(TestObject) EDITOR_APPLICATION_TEST_MAIN_WHEN(TestObject, app.systemTools())
