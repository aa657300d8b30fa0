/*
 * Turns a key press into the id of a shortcut's action. The native scan code becomes a virtual-key
 * code, a table turns that into a Qt key, and the key joined with its modifiers is looked up among
 * the shortcuts. The lookups load the list anew and answer with a default entry, whose id is 0,
 * when nothing matches, and that 0 goes on to the caller as "no action".
 */
#include "app/hotkeys.h"

#include "app/defaulthotkeys.h"
#include "app/settingsprovider.h"
#include "platform/virtualkey.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <array>

namespace {

constexpr int unknown = Qt::Key_unknown;

// The table is indexed by the virtual-key code itself. It is filled with the unknown key first, so
// a code that is not set below reads as having no key.
std::array<int, 256> buildVirtualKeyTable()
{
    std::array<int, 256> table;
    table.fill(unknown);
    const auto set = [&table](int code, int key) { table[size_t(code)] = key; };

    set(0x03, Qt::Key_Cancel);
    set(0x08, Qt::Key_Backspace);
    set(0x09, Qt::Key_Tab);
    set(0x0C, Qt::Key_Clear);
    set(0x0D, Qt::Key_Return);
    set(0x10, Qt::Key_Shift);
    set(0x11, Qt::Key_Control);
    set(0x12, Qt::Key_Alt);
    set(0x13, Qt::Key_Pause);
    set(0x14, Qt::Key_CapsLock);
    set(0x15, Qt::Key_Kana_Lock);
    set(0x17, Qt::Key_Hangul_Jeonja);
    set(0x18, Qt::Key_Hangul_End);
    set(0x19, Qt::Key_Hangul_Hanja);
    set(0x1B, Qt::Key_Escape);
    set(0x1C, Qt::Key_Henkan);
    set(0x1D, Qt::Key_Muhenkan);
    set(0x1F, Qt::Key_Mode_switch);
    set(0x20, Qt::Key_Space);
    set(0x21, Qt::Key_PageUp);
    set(0x22, Qt::Key_PageDown);
    set(0x23, Qt::Key_End);
    set(0x24, Qt::Key_Home);
    set(0x25, Qt::Key_Left);
    set(0x26, Qt::Key_Up);
    set(0x27, Qt::Key_Right);
    set(0x28, Qt::Key_Down);
    set(0x29, Qt::Key_Select);
    set(0x2A, Qt::Key_Printer);
    set(0x2B, Qt::Key_Execute);
    set(0x2C, Qt::Key_Print);
    set(0x2D, Qt::Key_Insert);
    set(0x2E, Qt::Key_Delete);
    set(0x2F, Qt::Key_Help);
    // Both digit rows land on the same keys: 0x37 and 0x67 each give Qt::Key_7. This is how a
    // keypad digit comes to match a shortcut written with a plain one.
    for (int digit = 0; digit <= 9; ++digit) {
        set(0x30 + digit, Qt::Key_0 + digit);
        set(0x60 + digit, Qt::Key_0 + digit); // the keypad digits
    }
    // Letters run without gaps in both numberings, so 0x41 + 2 = 0x43 gives Qt::Key_C.
    for (int letter = 0; letter < 26; ++letter)
        set(0x41 + letter, Qt::Key_A + letter);
    set(0x5B, Qt::Key_Meta);
    set(0x5C, Qt::Key_Meta);
    set(0x5D, Qt::Key_Menu);
    set(0x5F, Qt::Key_Sleep);
    set(0x6A, Qt::Key_Asterisk);
    set(0x6B, Qt::Key_Plus);
    set(0x6C, Qt::Key_Comma);
    set(0x6D, Qt::Key_Minus);
    set(0x6E, Qt::Key_Period);
    set(0x6F, Qt::Key_Slash);
    // 0x70 gives F1 and 0x70 + 23 = 0x87 gives F24.
    for (int f = 0; f < 24; ++f)
        set(0x70 + f, Qt::Key_F1 + f);
    set(0x90, Qt::Key_NumLock);
    set(0x91, Qt::Key_ScrollLock);
    set(0xA0, Qt::Key_Shift);
    set(0xA1, Qt::Key_Shift);
    set(0xA2, Qt::Key_Control);
    set(0xA3, Qt::Key_Control);
    set(0xA4, Qt::Key_Alt);
    set(0xA5, Qt::Key_Alt);
    set(0xA6, Qt::Key_Back);
    set(0xA7, Qt::Key_Forward);
    set(0xA8, Qt::Key_Refresh);
    set(0xA9, Qt::Key_Stop);
    set(0xAA, Qt::Key_Search);
    set(0xAB, Qt::Key_Favorites);
    set(0xAC, Qt::Key_HomePage);
    set(0xAD, Qt::Key_VolumeMute);
    set(0xAE, Qt::Key_VolumeDown);
    set(0xAF, Qt::Key_VolumeUp);
    set(0xB0, Qt::Key_MediaNext);
    set(0xB1, Qt::Key_MediaPrevious);
    set(0xB2, Qt::Key_MediaStop);
    set(0xB3, Qt::Key_MediaTogglePlayPause);
    set(0xB4, Qt::Key_LaunchMail);
    set(0xB5, Qt::Key_LaunchMedia);
    set(0xB6, Qt::Key_Launch0);
    set(0xB7, Qt::Key_Launch1);
    set(0xBA, Qt::Key_Colon);
    set(0xBB, Qt::Key_Plus);
    set(0xBC, Qt::Key_Comma);
    set(0xBD, Qt::Key_Minus);
    set(0xBE, Qt::Key_Period);
    set(0xBF, Qt::Key_Slash);
    set(0xC0, Qt::Key_AsciiTilde);
    set(0xDB, Qt::Key_BracketLeft);
    set(0xDC, Qt::Key_Backslash);
    set(0xDD, Qt::Key_BracketRight);
    set(0xDE, Qt::Key_QuoteDbl);
    set(0xFA, Qt::Key_Play);
    set(0xFB, Qt::Key_Zoom);
    set(0xFE, Qt::Key_Clear);
    return table;
}

// Keypad and layout-group bits do not take part in matching.
constexpr int matchedModifierMask = int(0x9FFFFFFF);

} // namespace

int virtualKeyToQtKey(int virtualKey)
{
    // Built on the first call and kept; later calls only index it.
    static const std::array<int, 256> table = buildVirtualKeyTable();
    // Codes outside 0 to 255 must be turned away here, since the array access below does no
    // checking.
    if (virtualKey < 0 || virtualKey >= int(table.size()))
        return unknown;
    return table[size_t(virtualKey)];
}

Hotkeys loadHotkeys()
{
    // Without a settings provider the built-in shortcuts still work.
    if (SettingsProvider *settings = settingsProvider())
        return settings->hotkeys();
    return defaultHotkeys();
}

HotkeyEntry hotkeyFor(int id)
{
    const Hotkeys hotkeys = loadHotkeys();
    // The first entry with the id wins. It is returned by value, as the list ends with this call.
    for (const HotkeyEntry &entry : hotkeys) {
        if (entry.id == id)
            return entry;
    }
    return HotkeyEntry();
}

HotkeyEntry hotkeyFor(const QKeySequence &sequence)
{
    // An action whose stored key text is empty has no key at all.
    if (sequence.isEmpty())
        return HotkeyEntry();
    const Hotkeys hotkeys = loadHotkeys();
    for (const HotkeyEntry &entry : hotkeys) {
        // The stored text is parsed and compared as a key sequence, not as a string, so
        // differences in spelling that parse alike do not matter. When two actions share a key,
        // the earlier one in the list gets it.
        if (QKeySequence(entry.keys, QKeySequence::NativeText) == sequence)
            return entry;
    }
    return HotkeyEntry();
}

int hotkeyActionForKeyEvent(const QKeyEvent *event)
{
    if (!event || QGuiApplication::mouseButtons() != Qt::NoButton)
        return 0;
    // Events made in code (and the offscreen platform) carry no key position:
    // their key is taken as it is.
    const int key = event->nativeScanCode() != 0
                        ? virtualKeyToQtKey(VirtualKey::fromNativeScanCode(event->nativeScanCode()))
                        : event->key();
    // Key and modifiers share one integer: Ctrl+Z is 0x04000000 | 0x5A = 0x0400005A. Ctrl with the
    // keypad's 5 also carries the keypad bit 0x20000000, and the mask clears it so that the sum
    // equals Ctrl+5.
    const int combination = (key | int(event->modifiers())) & matchedModifierMask;
    return hotkeyFor(QKeySequence(combination)).id;
}
