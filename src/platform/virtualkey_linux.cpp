#include "platform/virtualkey.h"

#include <array>

// X11 reports key codes (the evdev code plus 8), which name a position on the
// keyboard whatever the layout. Each position maps to the virtual-key code of
// the key found there on a US keyboard.
namespace {

struct Position
{
    quint8 scanCode;
    quint8 virtualKey;
};

constexpr Position positions[] = {
    {9, 0x1B},   // Escape
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'},
    {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'}, {19, '0'},
    {20, 0xBD},  // minus
    {21, 0xBB},  // equal, the plus key
    {22, 0x08},  // BackSpace
    {23, 0x09},  // Tab
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'},
    {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'},
    {34, 0xDB},  // bracketleft
    {35, 0xDD},  // bracketright
    {36, 0x0D},  // Return
    {37, 0xA2},  // Control_L
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'},
    {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'},
    {47, 0xBA},  // semicolon
    {48, 0xDE},  // apostrophe
    {49, 0xC0},  // grave
    {50, 0xA0},  // Shift_L
    {51, 0xDC},  // backslash
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, 0xBC},  // comma
    {60, 0xBE},  // period
    {61, 0xBF},  // slash
    {62, 0xA1},  // Shift_R
    {63, 0x6A},  // KP_Multiply
    {64, 0xA4},  // Alt_L
    {65, 0x20},  // space
    {66, 0x14},  // Caps_Lock
    {67, 0x70}, {68, 0x71}, {69, 0x72}, {70, 0x73}, {71, 0x74},
    {72, 0x75}, {73, 0x76}, {74, 0x77}, {75, 0x78}, {76, 0x79}, // F1 to F10
    {77, 0x90},  // Num_Lock
    {78, 0x91},  // Scroll_Lock
    {79, 0x67}, {80, 0x68}, {81, 0x69}, // KP_7 to KP_9
    {82, 0x6D},  // KP_Subtract
    {83, 0x64}, {84, 0x65}, {85, 0x66}, // KP_4 to KP_6
    {86, 0x6B},  // KP_Add
    {87, 0x61}, {88, 0x62}, {89, 0x63}, // KP_1 to KP_3
    {90, 0x60},  // KP_0
    {91, 0x6E},  // KP_Decimal
    {94, 0xE2},  // the key between left Shift and Z
    {95, 0x7A}, {96, 0x7B}, // F11, F12
    {104, 0x0D}, // KP_Enter
    {105, 0xA3}, // Control_R
    {106, 0x6F}, // KP_Divide
    {107, 0x2C}, // Print
    {108, 0xA5}, // Alt_R
    {110, 0x24}, // Home
    {111, 0x26}, // Up
    {112, 0x21}, // Prior
    {113, 0x25}, // Left
    {114, 0x27}, // Right
    {115, 0x23}, // End
    {116, 0x28}, // Down
    {117, 0x22}, // Next
    {118, 0x2D}, // Insert
    {119, 0x2E}, // Delete
    {127, 0x13}, // Pause
    {133, 0x5B}, // Super_L
    {134, 0x5C}, // Super_R
    {135, 0x5D}, // Menu
    {191, 0x7C}, {192, 0x7D}, {193, 0x7E}, {194, 0x7F}, {195, 0x80}, {196, 0x81},
    {197, 0x82}, {198, 0x83}, {199, 0x84}, {200, 0x85}, {201, 0x86}, {202, 0x87}, // F13 to F24
};

constexpr std::array<quint8, 256> buildTable()
{
    std::array<quint8, 256> table{};
    for (const Position &p : positions)
        table[p.scanCode] = p.virtualKey;
    return table;
}

constexpr std::array<quint8, 256> table = buildTable();

} // namespace

int VirtualKey::fromNativeScanCode(quint32 scanCode)
{
    return scanCode < table.size() ? table[scanCode] : 0;
}
