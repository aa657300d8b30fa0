#pragma once

// Replaces functions of loaded libraries inside the running process: the
// entry of a target function is overwritten with an absolute jump to a
// replacement. Where the replacement still needs the original function, a
// trampoline runs the overwritten instructions and jumps back into the target.
// Only prologues made of position-independent instructions are copied, so a
// target whose entry is not understood is refused and stays untouched.
//
// Used on the GUI thread during start-up, before other threads run.
class CCodePatcher
{
public:
    enum Status {
        Ok = 0,
        ErrorAlreadyInitialized,
        ErrorNotInitialized,
        ErrorUnsupportedPlatform,
        ErrorAlreadyCreated,
        ErrorNotCreated,
        ErrorEnabled,
        ErrorUnsupportedFunction,
        ErrorMemoryAlloc,
        ErrorMemoryProtect,
    };

    static Status initialize();
    // Restores every patched function and frees the trampolines.
    static Status uninitialize();

    // Prepares the patch of target. With trampoline given, *trampoline
    // receives the function that runs the target's own code (null on failure).
    static Status createHook(void *target, void *replacement, void **trampoline);
    // Writes the jump into target.
    static Status enableHook(void *target);
    static bool isEnabled(void *target);

    // The entry of mangledName in library, which must be loaded already.
    static void *findFunction(const char *library, const char *mangledName);

    // Bytes overwritten at a target's entry.
    static constexpr int patchSize = 12;

private:
    struct Private;
    CCodePatcher() = delete;
};
