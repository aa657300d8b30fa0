#pragma once

// main() for gallery tests that need the editor's application object.

#include "app/application.h"

#include <QtTest>

#define EDITOR_APPLICATION_TEST_MAIN(TestObject)                       \
    int main(int argc, char **argv)                                    \
    {                                                                  \
        Application app(argc, argv);                                   \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject)); \
        TestObject test;                                               \
        return QTest::qExec(&test, argc, argv);                        \
    }
