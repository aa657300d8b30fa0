#pragma once

// main() for the editor page's tests: the application object (its services
// object, theme and recent files) over the editor's settings file.

#include "../../applicationtestmain.h"

#define EDITOR_APP_TEST_MAIN(TestObject) EDITOR_APPLICATION_TEST_MAIN_WHEN(TestObject, true)
