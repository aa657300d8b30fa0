/*
 * Declares matching QDataStream writers and readers for four of the application's enums, each
 * returning a stream reference so that calls can be chained; a writer takes its value by copy, a
 * reader fills the caller's variable.
 */
#pragma once

#include "app/enums.h"

class QDataStream;

// Each value travels as a 32-bit signed integer.
QDataStream &operator<<(QDataStream &stream, Enums::ShapeType value);
QDataStream &operator>>(QDataStream &stream, Enums::ShapeType &value);
QDataStream &operator<<(QDataStream &stream, Enums::TextAlign value);
QDataStream &operator>>(QDataStream &stream, Enums::TextAlign &value);
QDataStream &operator<<(QDataStream &stream, Enums::DrawingType value);
QDataStream &operator>>(QDataStream &stream, Enums::DrawingType &value);
QDataStream &operator<<(QDataStream &stream, Enums::ArrowType value);
QDataStream &operator>>(QDataStream &stream, Enums::ArrowType &value);
