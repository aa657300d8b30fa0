#pragma once

// The crash-reporter kit: catches the fatal signals (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) and std::terminate, writes a short text report (program,
// version, signal, stack) into a local folder and lets the crash go on to the
// handlers that were there before. Nothing leaves the machine.
//
// The report is written with async-signal-safe calls only, on an alternate
// stack of the installing thread, so that a stack overflow there is reported
// too.

struct CrashKitInstallInfo
{
    // installInfoSize: the size of the record in the kit's original layout.
    unsigned int size = 0;
    const wchar_t *applicationName = nullptr;
    const wchar_t *applicationVersion = nullptr;
    // Kept with the installation; reports are never sent.
    const wchar_t *reportUrl = nullptr;
    // Delivery priorities: HTTP, e-mail over SMTP, Simple MAPI (-1: not used).
    int priorities[3] = {0, 0, 0};
    unsigned int flags = 0;
    const wchar_t *privacyPolicyUrl = nullptr;
    unsigned int minidumpType = 0;
    // Where the reports go; made when missing.
    const wchar_t *reportFolder = nullptr;
};

struct CrashKitCrashInfo
{
    // The signal caught; 0 for std::terminate.
    int signal = 0;
};

// Runs inside the crashing process before the report is written; returns
// CrashKit::continueDefault to have the report written.
using CrashKitCallback = int (*)(const CrashKitCrashInfo *info, void *userData);

struct CrashKitScreenshotRequest
{
    bool requested = false;
    unsigned int flags = 0;
    int quality = 0;
};

class CrashKit
{
public:
    static constexpr unsigned int installInfoSize = 184;
    static constexpr int continueDefault = 1;
    static constexpr int errorTextSize = 256;

    // 0 on success; otherwise lastErrorMessage tells why and nothing changed.
    static int install(const CrashKitInstallInfo *info);
    // Puts back the handlers that were there before install.
    static int uninstall();
    static bool isInstalled();

    static int setCrashCallback(CrashKitCallback callback, void *userData);
    // Copies the last error text (at most size characters with the end mark);
    // returns its length.
    static int lastErrorMessage(wchar_t *buffer, int size);

    // Asks for a screenshot with the report. No screenshot can be taken from
    // a signal handler here: the report notes the request.
    static int addScreenshot(unsigned int flags, int quality);
    static CrashKitScreenshotRequest screenshotRequest();
};
