/*
 * Answers each system locale query with an invalid QVariant, on which Qt uses the data of the
 * fallback locale, here Russian.
 */
#include "app/russiansystemlocale.h"

RussianSystemLocale::RussianSystemLocale() = default;

RussianSystemLocale::~RussianSystemLocale() = default;

QVariant RussianSystemLocale::query(QueryType, QVariant) const
{
    return QVariant();
}

QLocale RussianSystemLocale::fallbackUiLocale() const
{
    return russian();
}

QLocale RussianSystemLocale::russian()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}
