#pragma once

#include <QString>

// Where the update check asks and what it shares with the service. The
// values come from the build (CMake cache variables); the address can be
// pointed elsewhere at run time, which the tests do.
class UpdateService
{
public:
    static QString address();
    // An empty address restores the built-in one.
    static void setAddress(const QString &address);

    // The page a newer version is downloaded from.
    static QString downloadPage();

    // The word both digests of the request end with. The service knows it
    // too; it is a public constant of the build, not a secret.
    static QString digestWord();
};
