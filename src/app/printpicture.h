#pragma once

class QImage;
class QPainter;
class QRect;

// Draws the picture as large as the page allows, keeping its proportions,
// centred on the page; a null picture draws nothing.
void paintPictureOnPage(QPainter *painter, const QRect &page, const QImage &picture);
