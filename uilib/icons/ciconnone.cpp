/*
 * Reports itself invalid and inherits the rest, including transparent pixmaps, from CIcon.
 */
#include "uilib/icons/ciconnone.h"

bool CIconNone::isValid() const
{
    return false;
}
