#pragma once

// The busy cursor over the whole program while long work runs on the GUI
// thread, where no event can show that anything happens: from its making
// until restore() or its end, whichever comes first. Ended before a message
// is shown, so the message is not pointed at as busy.
class CBusyCursor
{
public:
    explicit CBusyCursor(bool shown = true);
    ~CBusyCursor();
    CBusyCursor(const CBusyCursor &) = delete;
    CBusyCursor &operator=(const CBusyCursor &) = delete;

    void restore();

private:
    bool m_shown;
};
