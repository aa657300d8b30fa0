#pragma once

#include <QByteArray>

// A sequential JPEG coded again with Huffman tables made for its own blocks,
// as an encoder that optimises its coding makes them: the blocks, and so the
// pixels, stay as they are; the file gets no larger.
namespace JpegOptimalCoding {

// The JPEG with optimal tables and every marker segment it had; empty when
// it cannot be read or written.
QByteArray optimized(const QByteArray &jpeg);

} // namespace JpegOptimalCoding
