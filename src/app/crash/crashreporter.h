#pragma once

#include "platform/crashkit.h"

#include <QString>

#include <string>

// What the program hands to the crash-reporter kit. The install information
// points into the strings below, so they live as long as the configuration.
struct CrashReporterConfig
{
    CrashKitInstallInfo info;
    bool screenshot = true;
    bool jpeg = false;
    std::wstring applicationName;
    std::wstring applicationVersion;
    std::wstring reportUrl;
    std::wstring privacyPolicyUrl;
    std::wstring reportFolder;
};

// Flags of the install information, in the kit's values.
constexpr unsigned int crashReporterFlags = 0x604000;
constexpr unsigned int crashReporterNoUiFlag = 0x2000;
// Handle data, scanned and indirectly referenced memory, unloaded modules,
// process, thread and full memory information.
constexpr unsigned int crashReporterMinidumpType = 0x1974;

// Puts a new configuration into holder and installs the kit with it; on
// success registers crashCallback with holder as its user data. A failed
// installation leaves the program without a reporter and says nothing.
// Reports go into the user folder.
CrashReporterConfig *&installCrashReporter(CrashReporterConfig *&holder, const QString &applicationName,
                                           const QString &version, bool noUserInterface);

// Called by the kit inside the crashing process; userData is the holder.
int crashCallback(const CrashKitCrashInfo *info, void *userData);

// Removes the kit's handlers. The caller frees the configuration.
void uninstallCrashReporter();
