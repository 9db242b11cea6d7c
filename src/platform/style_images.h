#pragma once
// Qt's Fusion style draws every group box's frame from a PNG in Qt's resources. Read the ordinary
// way, the first read asks every image-format plugin whether it reads PNG, which loads them all
// (and libjpeg with them) although Qt's own reader reads it: half a megabyte at start-up.

namespace co2 {

// Once QApplication exists: where the style is Fusion, reads that frame with Qt's own PNG reader
// and leaves it in the pixmap cache where the style looks for it, so no plugin is loaded.
void readStyleImages();

} // namespace co2
