/*
 * Hooks the fatal signals and std::terminate, writes a report file and passes the crash on. One
 * process-wide state joins the two halves: install fills it with ready-made texts and the earlier
 * handlers, and the handlers only read it. Both handlers go through report, which lets one crash
 * in, asks the callback and calls writeReport. A callback and a screenshot request have to be set
 * after install, which refuses the first before it and resets the second. uninstall puts the
 * earlier handlers back and allows another install.
 */
#include "platform/crashkit.h"

#include <QDir>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <exception>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

namespace {

// The position in this list is also the index into State::previous, so both are walked together.
constexpr int caughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int signalCount = int(sizeof(caughtSignals) / sizeof(caughtSignals[0]));
// Room for the handler, the report writer and the unwinder, with the
// sanitizers' larger frames.
constexpr size_t alternateStackSize = 256 * 1024;

// Everything the handlers read is prepared at install time: nothing is
// allocated, converted or looked up once a crash happens.
struct State
{
    bool installed = false;
    char folder[4096] = {};
    char application[256] = {};
    char version[128] = {};
    struct sigaction previous[signalCount];
    std::terminate_handler previousTerminate = nullptr;
    void *stack = nullptr;
    stack_t previousStack = {};
    bool stackReplaced = false;
    // Runs inside the signal handler, so it is bound to async-signal-safe calls as well. The user
    // data is kept as a bare pointer and must outlive its use here.
    CrashKitCallback callback = nullptr;
    void *userData = nullptr;
    CrashKitScreenshotRequest screenshot;
    wchar_t lastError[CrashKit::errorTextSize] = {};
};

State state;
// Shared by all threads; an atomic_flag is lock-free, which makes it usable in a signal handler.
std::atomic_flag handling = ATOMIC_FLAG_INIT;

void setError(const wchar_t *text)
{
    std::wcsncpy(state.lastError, text, CrashKit::errorTextSize - 1);
    state.lastError[CrashKit::errorTextSize - 1] = L'\0';
}

// The size counts bytes with the end mark: 256 takes 255 bytes of UTF-8, fewer letters if they are
// not ASCII. Too long a text is refused and the target left as it was; a null text becomes an
// empty one.
bool copyUtf8(char *target, size_t size, const wchar_t *text)
{
    const QByteArray utf8 = text ? QString::fromWCharArray(text).toUtf8() : QByteArray();
    if (size_t(utf8.size()) >= size)
        return false;
    std::memcpy(target, utf8.constData(), size_t(utf8.size()) + 1);
    return true;
}

// A fixed buffer filled with async-signal-safe steps only.
class Line
{
public:
    void add(const char *text)
    {
        // Text that does not fit is cut off; one byte is kept for the end mark.
        while (*text && length + 1 < sizeof(buffer))
            buffer[length++] = *text++;
        buffer[length] = '\0';
    }
    void add(long long number)
    {
        char digits[24];
        int count = 0;
        const bool negative = number < 0;
        // Negating in unsigned arithmetic also works for the smallest long long, whose positive
        // value has no signed form.
        unsigned long long value = negative ? 0ull - static_cast<unsigned long long>(number)
                                            : static_cast<unsigned long long>(number);
        // Digits come out lowest first, 205 as 5, 0, 2, and are turned round below. The loop runs
        // at least once, so zero gives "0".
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value && count < int(sizeof(digits)));
        if (negative)
            add("-");
        char reversed[24];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        add(reversed);
    }
    void writeTo(int fd) const
    {
        size_t done = 0;
        // write may take only part of the text; the rest follows in the next round. An error ends
        // the loop, since nothing more can be done here.
        while (done < length) {
            const ssize_t written = ::write(fd, buffer + done, length - done);
            if (written <= 0)
                return;
            done += size_t(written);
        }
    }
    const char *text() const { return buffer; }

private:
    char buffer[4608] = {};
    size_t length = 0;
};

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "unknown";
    }
}

void writeReport(int signal)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    Line path;
    path.add(state.folder);
    path.add("/crash-");
    path.add(static_cast<long long>(now.tv_sec));
    path.add("-");
    path.add(static_cast<long long>(::getpid()));
    path.add(".txt");
    // O_EXCL keeps an existing report from being overwritten, and only the owner may read the new
    // one. Without a file the crash goes on unreported.
    const int fd = ::open(path.text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;

    Line head;
    head.add("Application: ");
    head.add(state.application);
    head.add("\nVersion: ");
    head.add(state.version);
    head.add("\nSignal: ");
    if (signal) {
        head.add(static_cast<long long>(signal));
        head.add(" (");
        head.add(signalName(signal));
        head.add(")");
    } else {
        head.add("none (std::terminate)");
    }
    if (state.screenshot.requested) {
        head.add("\nScreenshot: requested (flags ");
        head.add(static_cast<long long>(state.screenshot.flags));
        head.add(", quality ");
        head.add(static_cast<long long>(state.screenshot.quality));
        head.add("), none taken");
    }
    head.add("\nStack:\n");
    // Written before the stack is walked: should the unwinder fault on damaged memory, the head is
    // already in the file.
    head.writeTo(fd);

    // A fixed array and backtrace_symbols_fd avoid the allocation that backtrace_symbols would
    // make.
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// The report for the first crash only: a crash while reporting, or in a
// second thread, goes straight on.
void report(int signal)
{
    // The flag stays set after the report, so the abort that follows std::terminate makes no
    // second one. Only install clears it.
    if (handling.test_and_set())
        return;
    const CrashKitCrashInfo info{signal};
    const int answer = state.callback ? state.callback(&info, state.userData) : CrashKit::continueDefault;
    if (answer == CrashKit::continueDefault)
        writeReport(signal);
}

void restoreHandlers()
{
    for (int i = 0; i < signalCount; ++i)
        ::sigaction(caughtSignals[i], &state.previous[i], nullptr);
}

void onSignal(int signal, siginfo_t *, void *)
{
    report(signal);
    // Only this signal goes back to its earlier handler. The others stay caught, but with the flag
    // set they are passed on without a report.
    for (int i = 0; i < signalCount; ++i) {
        if (caughtSignals[i] == signal)
            ::sigaction(signal, &state.previous[i], nullptr);
    }
    // Pending until the handler returns; then the earlier handler, or the
    // default action, ends the process. A fault would come back by itself
    // anyway when its instruction runs again.
    ::raise(signal);
}

[[noreturn]] void onTerminate()
{
    report(0);
    // The earlier handlers return before the process aborts, so SIGABRT reaches them directly. The
    // earlier terminate handler is also set again before it is called, so a terminate inside it
    // does not come back here.
    restoreHandlers();
    const std::terminate_handler previous = state.previousTerminate;
    std::set_terminate(previous);
    if (previous)
        previous();
    std::abort();
}

} // namespace

int CrashKit::install(const CrashKitInstallInfo *info)
{
    if (state.installed) {
        setError(L"The crash reporter is already installed.");
        return 1;
    }
    // The caller has to fill in installInfoSize, not sizeof of the struct; the default of 0 is
    // refused.
    if (!info || info->size != installInfoSize) {
        setError(L"The install information has the wrong size.");
        return 1;
    }
    if (!info->applicationName || !*info->applicationName || !info->reportFolder || !*info->reportFolder) {
        setError(L"The application name or the report folder is missing.");
        return 1;
    }
    // A failure from here on may leave texts in the state, but no handler is set yet to read them.
    if (!copyUtf8(state.folder, sizeof(state.folder), info->reportFolder)
        || !copyUtf8(state.application, sizeof(state.application), info->applicationName)
        || !copyUtf8(state.version, sizeof(state.version), info->applicationVersion)) {
        setError(L"A text of the install information is too long.");
        return 1;
    }
    if (!QDir().mkpath(QString::fromUtf8(state.folder))) {
        setError(L"The report folder cannot be made.");
        return 1;
    }

    void *stack = ::mmap(nullptr, alternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED) {
        setError(L"No memory for the signal stack.");
        return 1;
    }
    stack_t alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = alternateStackSize;
    stack_t previousStack = {};
    // The alternate stack is a setting of the calling thread, not of the process. The old one is
    // saved for uninstall.
    if (::sigaltstack(&alternate, &previousStack) != 0) {
        ::munmap(stack, alternateStackSize);
        setError(L"The signal stack cannot be set.");
        return 1;
    }
    state.stack = stack;
    state.previousStack = previousStack;
    state.stackReplaced = true;

    // The unwinder loads its library on first use: not inside a handler.
    void *frames[4];
    ::backtrace(frames, 4);

    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    // SA_SIGINFO selects the handler with three arguments; SA_ONSTACK moves it to the alternate
    // stack, without which a stack overflow would leave it no room to run.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < signalCount; ++i)
        ::sigaction(caughtSignals[i], &action, &state.previous[i]);
    state.previousTerminate = std::set_terminate(onTerminate);

    // Drops a request made before this call and lets a new installation report again.
    state.screenshot = CrashKitScreenshotRequest();
    handling.clear();
    state.installed = true;
    return 0;
}

int CrashKit::uninstall()
{
    if (!state.installed) {
        setError(L"The crash reporter is not installed.");
        return 1;
    }
    // Handlers that others set after install are replaced too, as the saved ones are put back
    // without a look at the present ones.
    restoreHandlers();
    std::set_terminate(state.previousTerminate);
    if (state.stackReplaced) {
        stack_t previous = state.previousStack;
        // SS_ONSTACK only reports a state and is not handed back, while SS_DISABLE stays and turns
        // the stack off if there was none. The stack is replaced before its memory is unmapped,
        // and in the thread that called install, which would otherwise keep using it.
        previous.ss_flags &= ~SS_ONSTACK;
        ::sigaltstack(&previous, nullptr);
        ::munmap(state.stack, alternateStackSize);
        state.stack = nullptr;
        state.stackReplaced = false;
    }
    state.callback = nullptr;
    state.userData = nullptr;
    state.installed = false;
    return 0;
}

bool CrashKit::isInstalled()
{
    return state.installed;
}

int CrashKit::setCrashCallback(CrashKitCallback callback, void *userData)
{
    if (!state.installed) {
        setError(L"The crash reporter is not installed.");
        return 1;
    }
    // A null callback is allowed and means that the report is written.
    state.callback = callback;
    state.userData = userData;
    return 0;
}

int CrashKit::lastErrorMessage(wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // wcsncpy sets no end mark when the text fills the space. With a size of 5, "The crash" gives
    // "The " and the length 4. A successful call does not clear the text, so it tells of the last
    // failure.
    std::wcsncpy(buffer, state.lastError, size_t(size) - 1);
    buffer[size - 1] = L'\0';
    return int(std::wcslen(buffer));
}

int CrashKit::addScreenshot(unsigned int flags, int quality)
{
    state.screenshot.requested = true;
    state.screenshot.flags = flags;
    state.screenshot.quality = quality;
    return 0;
}

CrashKitScreenshotRequest CrashKit::screenshotRequest()
{
    return state.screenshot;
}
