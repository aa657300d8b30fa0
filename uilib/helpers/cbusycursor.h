#pragma once

// The busy cursor over the whole program while long work runs on the GUI
// thread, where no event can show that anything happens: from its making
// until restore() or its end, whichever comes first. A box or dialog shown
// meanwhile waits under the plain pointer (CDialog::exec pauses it).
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
