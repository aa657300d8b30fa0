/*
 * Tests the code patcher on machine code of its own and the prologue reader on byte samples.
 * init() puts two small functions into a fresh page for each test; the hook tests create a hook on
 * one of them, enable it, call the function and compare the result. The order is initialize,
 * createHook, enableHook, and cleanup() takes the hooks out before the page goes. The shared
 * trampoline pointer is how viaTrampoline, a plain function without state, reaches the original
 * code.
 */
#include "uilib/platform/ccodepatcher.h"
#include "uilib/platform/x86prologue.h"

#include <QByteArray>
#include <QTest>

#include <cstring>
#include <sys/mman.h>

namespace {

using Add = int (*)(int, int);

// add(a, b) with a prologue of whitelisted instructions (13 bytes).
const unsigned char addCode[] = {
    0x53,             // push rbx
    0x48, 0x89, 0xfb, // mov rbx, rdi
    0x55,             // push rbp
    0x48, 0x89, 0xf5, // mov rbp, rsi
    0x41, 0x54,       // push r12
    0x49, 0x89, 0xfc, // mov r12, rdi
    0x8d, 0x04, 0x2b, // lea eax, [rbx + rbp]
    0x41, 0x5c,       // pop r12
    0x5d,             // pop rbp
    0x5b,             // pop rbx
    0xc3,             // ret
};

// Starts with a relative call: cannot be copied anywhere else.
const unsigned char callFirstCode[] = {
    0xe8, 0x00, 0x00, 0x00, 0x00, 0x58, 0x31, 0xc0, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xc3,
};

// Has to be set before the hook is enabled, as viaTrampoline calls it unchecked.
Add trampoline = nullptr;
// The factor tells a hooked call from a direct one: add(2, 3) gives 50 instead of 5.
int viaTrampoline(int a, int b) { return trampoline(a, b) * 10; }
int replaced(int, int) { return -1; }

template<typename F>
void *address(F *f) { return reinterpret_cast<void *>(f); }

} // namespace

class TstCCodePatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void prologue_data();
    void prologue();

    void lifecycleErrors();
    void hookWithTrampoline();
    void unknownPrologueFailsAlone();
    void hookWithoutTrampoline();
    void findFunction();

private:
    unsigned char *page = nullptr;
    Add add() const { return reinterpret_cast<Add>(page); }
    // Clear of addCode, which takes the first 21 bytes.
    void *callFirst() const { return page + 64; }
};

void TstCCodePatcher::init()
{
    // Filled while writable, then switched to read and execute, so the patcher meets code it
    // cannot write to without changing the protection.
    page = static_cast<unsigned char *>(
        mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    QVERIFY(page != MAP_FAILED);
    std::memcpy(page, addCode, sizeof addCode);
    std::memcpy(page + 64, callFirstCode, sizeof callFirstCode);
    QCOMPARE(mprotect(page, 4096, PROT_READ | PROT_EXEC), 0);
    trampoline = nullptr;
}

void TstCCodePatcher::cleanup()
{
    // Must come before munmap: a hook may still be enabled, and taking it out writes the original
    // bytes back into the page. The result is not checked, since some tests have already called
    // uninitialize.
    CCodePatcher::uninitialize();
    munmap(page, 4096);
}

void TstCCodePatcher::prologue_data()
{
    QTest::addColumn<QByteArray>("code");
    // Counts whole instructions up to the first sum that reaches the patch size; -1 means that the
    // bytes cannot be moved.
    QTest::addColumn<int>("length");
    const auto bytes = [](const char *hex) { return QByteArray::fromHex(hex); };
    QTest::newRow("QLabel::setText on this Qt") << bytes("415641554154" "4989f4" "55" "4889fd" "53") << 13;
    // 1 + 4 + 7 = 12 bytes are enough for the patch; the relative call starts right behind them
    // and is not copied.
    QTest::newRow("QTextDocument::setDefaultTextOption on this Qt")
        << bytes("53" "488b5f08" "488dbb28010000" "e89fdaffff") << 12;
    QTest::newRow("endbr64, frame, sub rsp") << bytes("f30f1efa" "55" "4889e5" "4883ec20") << 12;
    QTest::newRow("stack-guard load") << bytes("4883ec18" "64488b042528000000") << 13;
    // The instructions end at 7, 8, 9, 11 and 13 bytes. 11 is too short for the patch, so the last
    // push is taken whole.
    QTest::newRow("sub rsp imm32, pushes") << bytes("4881ec00010000" "5553415441554156") << 13;
    // The store is 8 bytes long with its SIB byte and 4-byte displacement; four one-byte pushes
    // fill up to 12.
    QTest::newRow("store through SIB disp32") << bytes("48898424000100005353535353") << 12;
    QTest::newRow("call rel32") << bytes("e800000000" "5555555555555555") << -1;
    // The operand is a distance from the next instruction, so a copy elsewhere would address the
    // wrong memory.
    QTest::newRow("RIP-relative lea") << bytes("488d0500000000" "5555555555") << -1;
    QTest::newRow("RIP-relative load after push") << bytes("53" "488b0500000000" "5555555555") << -1;
    QTest::newRow("short jump") << bytes("eb10" "55555555555555555555") << -1;
    // The function may end here; the bytes after a ret need not belong to it.
    QTest::newRow("ret within") << bytes("53" "c3" "55555555555555555555") << -1;
    // The ModRM byte c0 names a register as the source, which lea does not allow.
    QTest::newRow("lea without memory") << bytes("488dc0" "555555555555555555") << -1;
}

void TstCCodePatcher::prologue()
{
    QFETCH(QByteArray, code);
    QFETCH(int, length);
    code.append(16, char(0xcc)); // int3 after the sample, never part of a prologue
    QCOMPARE(x86CopyablePrologueLength(reinterpret_cast<const std::uint8_t *>(code.constData()),
                                       CCodePatcher::patchSize),
             length);
}

void TstCCodePatcher::lifecycleErrors()
{
    // Starts non-null so that the check below shows createHook clearing it on failure.
    void *tramp = address(&replaced);
    QCOMPARE(CCodePatcher::createHook(address(add()), address(&viaTrampoline), &tramp),
             CCodePatcher::ErrorNotInitialized);
    QVERIFY(!tramp);
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::ErrorNotInitialized);
    QCOMPARE(CCodePatcher::uninitialize(), CCodePatcher::ErrorNotInitialized);

    QCOMPARE(CCodePatcher::initialize(), CCodePatcher::Ok);
    QCOMPARE(CCodePatcher::initialize(), CCodePatcher::ErrorAlreadyInitialized);
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::ErrorNotCreated);
    QCOMPARE(CCodePatcher::createHook(address(add()), address(&replaced), nullptr), CCodePatcher::Ok);
    QCOMPARE(CCodePatcher::createHook(address(add()), address(&replaced), nullptr),
             CCodePatcher::ErrorAlreadyCreated);
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::Ok);
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::ErrorEnabled);
    // The hook is still enabled here; uninitialize has to disable it by itself.
    QCOMPARE(CCodePatcher::uninitialize(), CCodePatcher::Ok);
    QVERIFY(!CCodePatcher::isEnabled(address(add())));
}

void TstCCodePatcher::hookWithTrampoline()
{
    QCOMPARE(add()(2, 3), 5);
    QCOMPARE(CCodePatcher::initialize(), CCodePatcher::Ok);
    void *tramp = nullptr;
    QCOMPARE(CCodePatcher::createHook(address(add()), address(&viaTrampoline), &tramp),
             CCodePatcher::Ok);
    QVERIFY(tramp);
    trampoline = reinterpret_cast<Add>(tramp);
    QCOMPARE(add()(2, 3), 5); // created, not yet enabled
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::Ok);
    QVERIFY(CCodePatcher::isEnabled(address(add())));

    QCOMPARE(add()(2, 3), 50);
    QCOMPARE(trampoline(4, 5), 9);

    QCOMPARE(CCodePatcher::uninitialize(), CCodePatcher::Ok);
    QCOMPARE(add()(2, 3), 5);
    // The page holds the original bytes again, not just code that behaves alike.
    QCOMPARE(std::memcmp(page, addCode, sizeof addCode), 0);
}

void TstCCodePatcher::unknownPrologueFailsAlone()
{
    QCOMPARE(CCodePatcher::initialize(), CCodePatcher::Ok);
    void *tramp = address(&replaced);
    QCOMPARE(CCodePatcher::createHook(callFirst(), address(&viaTrampoline), &tramp),
             CCodePatcher::ErrorUnsupportedFunction);
    QVERIFY(!tramp);
    // The refused createHook left nothing behind to enable, and the bytes are untouched.
    QCOMPARE(CCodePatcher::enableHook(callFirst()), CCodePatcher::ErrorNotCreated);
    QCOMPARE(std::memcmp(callFirst(), callFirstCode, sizeof callFirstCode), 0);

    // The patcher stays usable after a refusal: (1 + 1) * 10 = 20 below.
    QCOMPARE(CCodePatcher::createHook(address(add()), address(&viaTrampoline), &tramp),
             CCodePatcher::Ok);
    trampoline = reinterpret_cast<Add>(tramp);
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::Ok);
    QCOMPARE(add()(1, 1), 20);
}

void TstCCodePatcher::hookWithoutTrampoline()
{
    QCOMPARE(CCodePatcher::initialize(), CCodePatcher::Ok);
    QCOMPARE(CCodePatcher::createHook(address(add()), address(&replaced), nullptr), CCodePatcher::Ok);
    QCOMPARE(CCodePatcher::enableHook(address(add())), CCodePatcher::Ok);
    QCOMPARE(add()(2, 3), -1);
    // Neither a known symbol size nor a readable prologue: too risky to overwrite.
    QCOMPARE(CCodePatcher::createHook(callFirst(), address(&replaced), nullptr),
             CCodePatcher::ErrorUnsupportedFunction);
}

void TstCCodePatcher::findFunction()
{
    QCOMPARE(CCodePatcher::findFunction("libQt5Core.so.5", "qVersion"), address(&qVersion));
    QVERIFY(!CCodePatcher::findFunction("libQt5Core.so.5", "_ZN7QObject9noSuchOneEv"));
    // Never loads a library that is not there already.
    QVERIFY(!CCodePatcher::findFunction("libQt5Sql.so.5", "_ZN9QSqlQuery4nextEv"));
}

QTEST_APPLESS_MAIN(TstCCodePatcher)

#include "tst_ccodepatcher.moc"
