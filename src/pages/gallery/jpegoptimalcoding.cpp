/*
 * Rewrites a JPEG held in memory without decoding it to pixels: one libjpeg object reads the
 * coefficient blocks and the saved markers, a second one writes both out with Huffman tables
 * computed for these blocks. An error in either leaves the work by a long jump, and the result is
 * then empty.
 */
#include "pages/gallery/jpegoptimalcoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace JpegOptimalCoding {

namespace {

// The manager must stay the first member: the library hands back a pointer to it, which jumpOut
// casts to the whole struct.
struct ErrorJump
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The library's errors end the work at the jump; its warnings say nothing.
void jumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(info->err)->jump, 1);
}

void silent(j_common_ptr, int) {}

bool startsWith(const jpeg_saved_marker_ptr marker, const char *name, unsigned length)
{
    return marker->data_length >= length && std::memcmp(marker->data, name, length) == 0;
}

// The markers the encoder writes itself when the coefficients go out.
bool writtenByTheEncoder(const jpeg_compress_struct &target, const jpeg_saved_marker_ptr marker)
{
    // The length of 5 takes in the zero byte that ends the JFIF tag.
    if (target.write_JFIF_header && marker->marker == JPEG_APP0 && startsWith(marker, "JFIF", 5))
        return true;
    return target.write_Adobe_marker && marker->marker == JPEG_APP0 + 14 && startsWith(marker, "Adobe", 5);
}

} // namespace

QByteArray optimized(const QByteArray &jpeg)
{
    jpeg_decompress_struct source {};
    jpeg_compress_struct target {};
    ErrorJump sourceErrors {};
    ErrorJump targetErrors {};
    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
    source.err = jpeg_std_error(&sourceErrors.manager);
    sourceErrors.manager.error_exit = jumpOut;
    sourceErrors.manager.emit_message = silent;
    target.err = jpeg_std_error(&targetErrors.manager);
    targetErrors.manager.error_exit = jumpOut;
    targetErrors.manager.emit_message = silent;
    jpeg_create_decompress(&source);
    jpeg_create_compress(&target);

    QByteArray result;
    if (setjmp(sourceErrors.jump) == 0 && setjmp(targetErrors.jump) == 0) {
        jpeg_mem_src(&source, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                     static_cast<unsigned long>(jpeg.size()));
        // Markers are kept only when asked for before the header is read.
        jpeg_save_markers(&source, JPEG_COM, 0xFFFF);
        for (int app = 0; app < 16; ++app)
            jpeg_save_markers(&source, JPEG_APP0 + app, 0xFFFF);
        jpeg_read_header(&source, TRUE);
        jvirt_barray_ptr *blocks = jpeg_read_coefficients(&source);
        jpeg_copy_critical_parameters(&source, &target);
        // Set after the critical parameters are copied, since that call puts the target back to
        // the library's defaults.
        target.optimize_coding = TRUE;
        jpeg_mem_dest(&target, &output, &outputSize);
        jpeg_write_coefficients(&target, blocks);
        // The library takes extra markers only after the coefficients were started and before the
        // finish.
        for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next) {
            if (!writtenByTheEncoder(target, marker))
                jpeg_write_marker(&target, marker->marker, marker->data, marker->data_length);
        }
        jpeg_finish_compress(&target);
        // The source is finished last: its block arrays are still read while jpeg_finish_compress
        // writes them out.
        jpeg_finish_decompress(&source);
        result = QByteArray(reinterpret_cast<const char *>(output), int(outputSize));
    }
    jpeg_destroy_compress(&target);
    jpeg_destroy_decompress(&source);
    std::free(output);
    return result;
}

} // namespace JpegOptimalCoding
