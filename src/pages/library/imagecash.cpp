/*
 * Only hands the parent to QObject, which deletes its children with itself.
 */
#include "pages/library/imagecash.h"

ImageCash::ImageCash(QObject *parent)
    : QObject(parent)
{
}
