#include "uilib/platform/x86prologue.h"

namespace {

// Bytes taken by a ModR/M operand (the ModR/M byte itself, SIB, displacement),
// or -1 for a RIP-relative operand.
int modrmLength(const std::uint8_t *p, bool registerOnlyAllowed = true)
{
    const int mod = p[0] >> 6;
    const int rm = p[0] & 7;
    if (mod == 3)
        return registerOnlyAllowed ? 1 : -1;
    int n = 1;
    if (rm == 4) {
        ++n;
        if (mod == 0 && (p[1] & 7) == 5)
            n += 4; // absolute disp32, no base register
    } else if (mod == 0 && rm == 5) {
        return -1;
    }
    if (mod == 1)
        n += 1;
    else if (mod == 2)
        n += 4;
    return n;
}

int instructionLength(const std::uint8_t *p)
{
    if (p[0] == 0xF3 && p[1] == 0x0F && p[2] == 0x1E && p[3] == 0xFA)
        return 4; // endbr64

    int i = 0;
    const bool fsSegment = p[i] == 0x64;
    if (fsSegment)
        ++i;
    if ((p[i] & 0xF0) == 0x40)
        ++i; // REX
    const std::uint8_t op = p[i++];

    if (fsSegment && op != 0x8B && op != 0x89)
        return -1;

    if (op >= 0x50 && op <= 0x5F)
        return i; // push / pop r64

    int m = 0;
    switch (op) {
    case 0x01: case 0x03: // add
    case 0x09: case 0x0B: // or
    case 0x21: case 0x23: // and
    case 0x29: case 0x2B: // sub
    case 0x31: case 0x33: // xor
    case 0x39: case 0x3B: // cmp
    case 0x85:            // test
    case 0x89: case 0x8B: // mov
        m = modrmLength(p + i);
        return m < 0 ? -1 : i + m;
    case 0x8D: // lea has no register form
        m = modrmLength(p + i, false);
        return m < 0 ? -1 : i + m;
    case 0x83: // group 1 with imm8
        m = modrmLength(p + i);
        return m < 0 ? -1 : i + m + 1;
    case 0x81: // group 1 with imm32
        m = modrmLength(p + i);
        return m < 0 ? -1 : i + m + 4;
    default:
        return -1;
    }
}

} // namespace

int x86CopyablePrologueLength(const std::uint8_t *code, int minimum)
{
    int at = 0;
    while (at < minimum) {
        const int n = instructionLength(code + at);
        if (n <= 0)
            return -1;
        at += n;
    }
    return at;
}
