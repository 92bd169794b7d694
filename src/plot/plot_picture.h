#ifndef L9STATIC_PLOT_PLOT_PICTURE_H_
#define L9STATIC_PLOT_PLOT_PICTURE_H_

#include <string>

class Console;
class FileSystem;
class GraphicsSurface;

// The surface as an SVG picture, black on white: its points and lines as
// vectors in the 640 x 200 pixel space, shown 640 x 480 as the original
// screen showed them (a pixel 2.4 times as tall as wide), and the text of
// every cell in a monospace font at its cell. Parts outside the surface
// are cut off. Lines end with CR LF, as in every file of the program.
std::string svgPicture(const GraphicsSurface& surface,
                       const std::string& title);

// Writes the picture into the file `name` and names the file in one line
// on the error stream. A file that cannot be written is reported there as
// well; the run goes on either way.
void savePicture(const GraphicsSurface& surface, const std::string& title,
                 const std::string& name, FileSystem& files, Console& console);

#endif  // L9STATIC_PLOT_PLOT_PICTURE_H_
