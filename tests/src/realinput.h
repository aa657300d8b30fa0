#pragma once

// Input made by the X server itself through its XTEST extension, as a
// person's mouse and keyboard make it. Most tests hand events to a window
// straight away (widgettest.h); these take the server's path, for what only
// that path shows: presses on a window that a modal dialog blocks, which Qt
// drops before any event is made of them, and keys that go wherever the
// server's keyboard focus is.

#include <QPoint>
#include <QVector>

#include <cstdlib>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace WidgetTest {

class ServerInput
{
public:
    ServerInput()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~ServerInput() { xcb_disconnect(m_connection); }
    ServerInput(const ServerInput &) = delete;
    ServerInput &operator=(const ServerInput &) = delete;

    bool isValid() const { return !xcb_connection_has_error(m_connection); }

    // Moves the pointer to the screen position (native pixels) and clicks
    // the button there.
    bool click(const QPoint &screenPos, int button = 1)
    {
        if (!isValid())
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            int16_t(screenPos.x()), int16_t(screenPos.y()), 0);
        fake(XCB_BUTTON_PRESS, uint8_t(button));
        fake(XCB_BUTTON_RELEASE, uint8_t(button));
        return sync();
    }

    // Moves the pointer to the screen position (native pixels).
    bool moveTo(const QPoint &screenPos)
    {
        if (!isValid())
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            int16_t(screenPos.x()), int16_t(screenPos.y()), 0);
        return sync();
    }

    // Presses or lets go of the button where the pointer is.
    bool press(int button = 1)
    {
        fake(XCB_BUTTON_PRESS, uint8_t(button));
        return sync();
    }
    bool release(int button = 1)
    {
        fake(XCB_BUTTON_RELEASE, uint8_t(button));
        return sync();
    }

    // Presses the keys of the keysyms in order and lets them go in the
    // opposite order: {XK_Control_L, XK_i} is Ctrl+I.
    bool keys(const QVector<xcb_keysym_t> &keysyms)
    {
        QVector<xcb_keycode_t> codes;
        for (xcb_keysym_t keysym : keysyms) {
            const xcb_keycode_t code = keycodeOf(keysym);
            if (!code)
                return false;
            codes << code;
        }
        for (xcb_keycode_t code : qAsConst(codes))
            fake(XCB_KEY_PRESS, code);
        for (int i = codes.size() - 1; i >= 0; --i)
            fake(XCB_KEY_RELEASE, codes.at(i));
        return sync();
    }

private:
    void fake(uint8_t type, uint8_t detail)
    {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    // A round trip: the server has handled the requests once it answers.
    bool sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return isValid();
    }

    // The first key whose unshifted symbol is the keysym; 0 when none is.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        if (!isValid())
            return 0;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        if (!mapping)
            return 0;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i) {
            if (symbols[i * mapping->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(mapping);
        return found;
    }

    xcb_connection_t *m_connection;
};

} // namespace WidgetTest
