// Linked into every test. The leak check runs as the last child of the
// application object goes: after all that the application owns, before Qt
// closes the display. The OpenGL driver is unloaded with the display, and what
// the driver's own globals still held would then look lost.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <QCoreApplication>

namespace {

class LeakCheck : public QObject
{
public:
    using QObject::QObject;
    ~LeakCheck() override { __lsan_do_leak_check(); }
};

// Called as the application object begins to go: a child made now is the last.
void scheduleLeakCheck()
{
    new LeakCheck(QCoreApplication::instance());
}

void installLeakCheck()
{
    qAddPostRoutine(scheduleLeakCheck);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installLeakCheck)
#endif
