/*
 * Installs the replacements for Qt functions and holds the state they share. Each patch looks up a
 * mangled symbol, creates a hook and enables it; a failure at any step skips just that patch.
 */
#include "uilib/patches/qtpatches.h"
#include "uilib/patches/qtpatchstate.h"
#include "uilib/platform/ccodepatcher.h"
#include "uilib/platform/cwindowregion.h"

#include <QRect>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace Glob {

namespace QtPatch {

State &state()
{
    static State s;
    return s;
}

} // namespace QtPatch

namespace {

constexpr const char widgetsLibrary[] = "libQt5Widgets.so.5";
constexpr const char guiLibrary[] = "libQt5Gui.so.5";

std::atomic<bool> hookKitReady{false};

void uninitializeKit()
{
    if (CCodePatcher::uninitialize() == CCodePatcher::Ok) {
        hookKitReady = false;
        // Trampolines are dropped only after a successful shutdown, as replacements still in place
        // would need them.
        QtPatch::state() = QtPatch::State();
    }
}

bool kitReady()
{
    static std::once_flag once;
    // Runs once, so a failed initialization is not tried again and each later patch is skipped.
    std::call_once(once, [] {
        if (CCodePatcher::initialize() == CCodePatcher::Ok) {
            hookKitReady = true;
            std::atexit(uninitializeKit);
        }
    });
    return hookKitReady;
}

template<typename Function>
void *address(Function *function)
{
    return reinterpret_cast<void *>(function);
}

// Patches one function; with trampoline given, also the way to Qt's own code.
bool hookQtFunction(const char *library, const char *symbol, void *replacement,
                    void **trampoline = nullptr)
{
    if (!kitReady())
        return false;
    void *target = CCodePatcher::findFunction(library, symbol);
    if (!target)
        return false;
    // The trampoline is in place before the first call can reach the replacement.
    if (CCodePatcher::createHook(target, replacement, trampoline) != CCodePatcher::Ok)
        return false;
    if (CCodePatcher::enableHook(target) != CCodePatcher::Ok) {
        // Null marks the function as unpatched, so a hook that was created but not enabled must
        // not leave its address behind.
        if (trampoline)
            *trampoline = nullptr;
        return false;
    }
    return true;
}

} // namespace

void installQtPatches()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the work, so a second call does nothing even if some patches failed.
    installed = true;

    QtPatch::State &s = QtPatch::state();
    // Looking through a window needs native window regions.
    s.widgetAtPatched = CWindowRegion::isSupported()
        && hookQtFunction(widgetsLibrary, "_ZN12QApplication8widgetAtERK6QPoint",
                          address(&QtPatch::widgetAt));
    // No trampoline is requested, so this replacement has no way back to Qt's version.
    hookQtFunction(guiLibrary, "_ZNK7QWindow8geometryEv", address(&QtPatch::windowGeometry));

    hookQtFunction(guiLibrary, "_ZN13QTextDocument20setDefaultTextOptionERK11QTextOption",
                   address(&QtPatch::setDefaultTextOption), &s.setDefaultTextOption);
    hookQtFunction(widgetsLibrary, "_ZN6QLabel7setTextERK7QString",
                   address(&QtPatch::labelSetText), &s.labelSetText);
}

} // namespace Glob
