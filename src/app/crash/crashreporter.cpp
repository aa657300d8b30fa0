/*
 * Fills a configuration, points the kit's install information at its strings, installs the kit and
 * then registers the crash callback. The kit gets the address of the caller's holder, not the
 * configuration itself, so crashCallback() sees whatever the holder points to at the time of the
 * crash. The holder must therefore outlive the registration.
 */
#include "app/crash/crashreporter.h"

#include "uilib/application/capplicaiton.h"

#include <exception>

namespace {

// Nothing is uploaded; the address only completes the configuration.
const QString reportAddress = QStringLiteral("https://crash.vorlinsoft.example/index.php");

} // namespace

CrashReporterConfig *&installCrashReporter(CrashReporterConfig *&holder, const QString &applicationName,
                                           const QString &version, bool noUserInterface)
{
    try {
        delete holder;
        holder = new CrashReporterConfig;
        CrashReporterConfig &config = *holder;
        config.applicationName = applicationName.toStdWString();
        config.applicationVersion = version.toStdWString();
        config.reportUrl = reportAddress.toStdWString();
        config.reportFolder = CApplicaiton::userFolderPath(QString()).toStdWString();

        // The pointers below come from c_str(), so the strings must have their final values by
        // now; changing one later could leave its pointer dangling.
        CrashKitInstallInfo &info = config.info;
        info.size = CrashKit::installInfoSize;
        info.applicationName = config.applicationName.c_str();
        info.applicationVersion = config.applicationVersion.c_str();
        info.reportUrl = config.reportUrl.c_str();
        info.priorities[0] = 1;
        info.priorities[1] = -1;
        info.priorities[2] = -1;
        // Without a user interface the flags become 0x604000 | 0x2000 = 0x606000.
        info.flags = crashReporterFlags | (noUserInterface ? crashReporterNoUiFlag : 0u);
        info.privacyPolicyUrl = config.privacyPolicyUrl.c_str();
        info.minidumpType = crashReporterMinidumpType;
        info.reportFolder = config.reportFolder.c_str();

        // Zero means success. After a failure the configuration stays in holder, so a non-null
        // holder does not prove that the kit is installed.
        if (CrashKit::install(&info) != 0) {
            wchar_t error[CrashKit::errorTextSize];
            CrashKit::lastErrorMessage(error, CrashKit::errorTextSize);
            return holder;
        }
        CrashKit::setCrashCallback(crashCallback, &holder);
    } catch (...) {
    }
    return holder;
}

int crashCallback(const CrashKitCrashInfo *, void *userData)
{
    // Both levels are checked, because the holder may be null or may point to no configuration.
    auto *const *holder = static_cast<CrashReporterConfig *const *>(userData);
    const CrashReporterConfig *config = holder ? *holder : nullptr;
    if (config && config->screenshot)
        CrashKit::addScreenshot(config->jpeg ? 8 : 0, 75);
    return CrashKit::continueDefault;
}

// Call this before freeing the configuration, since the callback reads it through the holder.
void uninstallCrashReporter()
{
    CrashKit::uninstall();
}
