#include "platform/gfx/jpeg_file.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void quiet(j_common_ptr) {}

// Errors jump back to the caller's setjmp instead of ending the process.
jpeg_error_mgr* silentErrors(ErrorManager& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.output_message = quiet;
  return manager;
}

// Called before each row of a scan is decoded, and first right after the
// scan's header: a scan past the budget is refused before any of its work.
struct WorkMonitor {
  jpeg_progress_mgr base;
  JpegDecodeWork* work;
  int lastScan;
};

void onProgress(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* monitor = reinterpret_cast<WorkMonitor*>(info->progress);
  if (info->input_scan_number == monitor->lastScan) return;
  monitor->lastScan = info->input_scan_number;
  JpegDecodeWork& work = *monitor->work;
  ++work.scans;
  for (int c = 0; c < info->comps_in_scan; ++c)
    work.blocks += static_cast<long long>(info->cur_comp_info[c]->width_in_blocks) *
                   info->cur_comp_info[c]->height_in_blocks;
  if (work.scans > kMaxJpegScans)
    work.refusal = "more than " + std::to_string(kMaxJpegScans) + " scans";
  else if (work.blocks > kMaxJpegBlocks)
    work.refusal = "more than " + std::to_string(kMaxJpegBlocks) + " blocks to decode";
  else
    return;
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Kept free of objects with destructors: a decoding error jumps out of it.
bool decode(const std::string& bytes, QImage& out, JpegDecodeWork& work) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = silentErrors(errors);
  WorkMonitor monitor{};
  monitor.base.progress_monitor = onProgress;
  monitor.work = &work;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &monitor.base;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Judged on the header alone: the decoder's own buffers grow with the
  // claimed size, whatever the file holds.
  if (info.image_width < 1 || info.image_height < 1 || info.image_width > kMaxPictureSide ||
      info.image_height > kMaxPictureSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Within what a picture of the largest size needs (progressive pictures
  // keep every coefficient); past it the decoder's request fails and the
  // failure jumps back above.
  info.mem->max_memory_to_use = 8L * kMaxPictureSide * kMaxPictureSide;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
  // A null image is an allocation that failed: its rows are null.
  if (out.isNull()) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage DecodeJpeg(const std::string& bytes, JpegDecodeWork* work) {
  QImage image;
  JpegDecodeWork own;
  if (!work) work = &own;
  *work = {};
  if (bytes.empty() || !decode(bytes, image, *work)) return QImage();
  return image.convertToFormat(QImage::Format_RGB32);
}

namespace {

// Kept free of objects with destructors, as decode above.
bool encode(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = silentErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string EncodeJpeg(const QImage& image, int quality) {
  if (image.isNull()) return {};
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = encode(rgb, quality < 1 ? 1 : (quality > 100 ? 100 : quality), &buffer, &size);
  std::string bytes = ok && buffer ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
  free(buffer);
  return bytes;
}
