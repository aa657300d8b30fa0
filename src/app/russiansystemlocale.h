#pragma once

#include <private/qlocale_p.h>

// Qt's own dialogs write sizes and dates in the system's locale, not in the
// default one; while an object of this class lives, the system's locale is
// Russian to Qt, like every text of the program, whatever the system's
// language. The C library's locale is left alone.
class RussianSystemLocale : public QSystemLocale
{
public:
    RussianSystemLocale();
    ~RussianSystemLocale() override;

    // Every answer comes from Qt's own Russian data.
    QVariant query(QueryType type, QVariant in) const override;
    QLocale fallbackUiLocale() const override;

    static QLocale russian();
};
