/*
 * Patches function entries in memory in separate steps. Between initialize and uninitialize,
 * createHook checks the target, saves its first bytes and, when asked, builds a trampoline on a
 * page of its own; the target stays untouched until enableHook writes the jump. The hooks map,
 * keyed by target address, carries the saved bytes, the page and the enabled flag from step to
 * step, and uninitialize reads it to put entries back and unmap pages.
 */
#include "uilib/platform/ccodepatcher.h"
#include "uilib/platform/x86prologue.h"

#include <cstdint>
#include <cstring>
#include <map>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

struct CCodePatcher::Private
{
    struct Hook
    {
        void *replacement = nullptr;
        std::uint8_t original[patchSize] = {};
        void *trampolinePage = nullptr;
        bool enabled = false;
    };

    static Private &instance()
    {
        static Private d;
        return d;
    }

    static std::size_t pageSize() { return std::size_t(sysconf(_SC_PAGESIZE)); }

    // Size of the symbol that starts at target, 0 when unknown.
    static std::size_t symbolSize(void *target)
    {
        Dl_info info;
        void *entry = nullptr;
        // dladdr1 may report a symbol that starts before target; its size would not be counted
        // from target, so it is treated as unknown.
        if (!dladdr1(target, &info, &entry, RTLD_DL_SYMENT) || !entry
            || info.dli_saddr != target)
            return 0;
        return static_cast<const ElfW(Sym) *>(entry)->st_size;
    }

    static bool writeCode(void *target, const void *bytes, std::size_t size)
    {
        const std::uintptr_t page = pageSize();
        // The range may straddle pages: with 4096-byte pages, 12 bytes at 0x1FFA give begin 0x1000
        // and end 0x3000, so both pages are made writable.
        const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(target) & ~(page - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(target) + size + page - 1) & ~(page - 1);
        void *start = reinterpret_cast<void *>(begin);
        // PROT_EXEC stays set because other functions on these pages may have to run while they
        // are writable.
        if (mprotect(start, end - begin, PROT_READ | PROT_WRITE | PROT_EXEC) != 0)
            return false;
        std::memcpy(target, bytes, size);
        mprotect(start, end - begin, PROT_READ | PROT_EXEC);
        __builtin___clear_cache(static_cast<char *>(target), static_cast<char *>(target) + size);
        return true;
    }

    // movabs rax, destination; jmp rax. rax carries no argument at a
    // function entry, so it is free to use.
    static void entryJump(std::uint8_t *out, const void *destination)
    {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(destination);
        out[0] = 0x48;
        out[1] = 0xB8;
        // The address fills bytes 2 to 9 and the jump bytes 10 and 11, which makes exactly
        // patchSize.
        std::memcpy(out + 2, &address, 8);
        out[10] = 0xFF;
        out[11] = 0xE0;
    }

    // jmp [rip+0]; dq destination. Leaves every register as it is, which the
    // way back from a trampoline needs.
    static constexpr int returnJumpSize = 14;
    static void returnJump(std::uint8_t *out, const void *destination)
    {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(destination);
        // The zero displacement counts from the end of these 6 bytes, so the jump reads the
        // address stored right behind them.
        const std::uint8_t head[6] = {0xFF, 0x25, 0, 0, 0, 0};
        std::memcpy(out, head, 6);
        std::memcpy(out + 6, &address, 8);
    }

    bool initialized = false;
    std::map<void *, Hook> hooks;
};

CCodePatcher::Status CCodePatcher::initialize()
{
#if defined(__x86_64__)
    Private &d = Private::instance();
    if (d.initialized)
        return ErrorAlreadyInitialized;
    d.initialized = true;
    return Ok;
#else
    return ErrorUnsupportedPlatform;
#endif
}

CCodePatcher::Status CCodePatcher::uninitialize()
{
    Private &d = Private::instance();
    if (!d.initialized)
        return ErrorNotInitialized;
    // Restore every entry before any trampoline goes away.
    for (auto &entry : d.hooks) {
        // Entries that were created but not enabled still hold their own code and need no write.
        if (entry.second.enabled)
            Private::writeCode(entry.first, entry.second.original, patchSize);
    }
    for (auto &entry : d.hooks) {
        if (entry.second.trampolinePage)
            munmap(entry.second.trampolinePage, Private::pageSize());
    }
    // Trampoline pointers handed out by createHook are invalid from here on.
    d.hooks.clear();
    d.initialized = false;
    return Ok;
}

CCodePatcher::Status CCodePatcher::createHook(void *target, void *replacement, void **trampoline)
{
    if (trampoline)
        *trampoline = nullptr;
    Private &d = Private::instance();
    if (!d.initialized)
        return ErrorNotInitialized;
    if (!target || !replacement)
        return ErrorUnsupportedFunction;
    if (d.hooks.count(target))
        return ErrorAlreadyCreated;

    const auto *code = static_cast<const std::uint8_t *>(target);
    Private::Hook hook;
    hook.replacement = replacement;

    if (trampoline) {
        // Whole instructions are copied, so the length can exceed patchSize. If it is 14, the jump
        // back sits at out + 14 and leads to code + 14, past the overwritten entry.
        const int copied = x86CopyablePrologueLength(code, patchSize);
        if (copied < 0)
            return ErrorUnsupportedFunction;
        // The page is filled while writable and then made executable, so it is not both at once.
        void *page = mmap(nullptr, Private::pageSize(), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return ErrorMemoryAlloc;
        auto *out = static_cast<std::uint8_t *>(page);
        std::memcpy(out, code, std::size_t(copied));
        Private::returnJump(out + copied, code + copied);
        // On failure no hook is recorded and *trampoline keeps the null set at the top.
        if (mprotect(page, Private::pageSize(), PROT_READ | PROT_EXEC) != 0) {
            munmap(page, Private::pageSize());
            return ErrorMemoryProtect;
        }
        hook.trampolinePage = page;
    } else {
        // The original never runs again, so any code will do as long as the
        // jump stays inside the function.
        const std::size_t size = Private::symbolSize(target);
        // A known size of 12 or more is enough. With a smaller or unknown (0) size, the prologue
        // check has to succeed instead.
        if (size < std::size_t(patchSize) && x86CopyablePrologueLength(code, patchSize) < 0)
            return ErrorUnsupportedFunction;
    }

    // These bytes are what uninitialize writes back, so they must be taken before enableHook
    // overwrites them.
    std::memcpy(hook.original, code, patchSize);
    d.hooks.emplace(target, hook);
    if (trampoline)
        *trampoline = hook.trampolinePage;
    return Ok;
}

CCodePatcher::Status CCodePatcher::enableHook(void *target)
{
    Private &d = Private::instance();
    if (!d.initialized)
        return ErrorNotInitialized;
    auto it = d.hooks.find(target);
    if (it == d.hooks.end())
        return ErrorNotCreated;
    if (it->second.enabled)
        return ErrorEnabled;
    std::uint8_t jump[patchSize];
    Private::entryJump(jump, it->second.replacement);
    if (!Private::writeCode(target, jump, patchSize))
        return ErrorMemoryProtect;
    // Set after the write succeeded, so that uninitialize restores just the entries that hold a
    // jump.
    it->second.enabled = true;
    return Ok;
}

bool CCodePatcher::isEnabled(void *target)
{
    const Private &d = Private::instance();
    auto it = d.hooks.find(target);
    return it != d.hooks.end() && it->second.enabled;
}

void *CCodePatcher::findFunction(const char *library, const char *mangledName)
{
    // RTLD_NOLOAD yields a handle only for a library already in the process. The dlclose below
    // gives back the reference taken here, and the library stays loaded through its earlier ones.
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void *function = dlsym(handle, mangledName);
    dlclose(handle);
    return function;
}
