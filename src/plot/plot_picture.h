#ifndef L9STATIC_PLOT_PLOT_PICTURE_H_
#define L9STATIC_PLOT_PLOT_PICTURE_H_

#include <string>
#include <vector>

class Console;
class FileSystem;
class GraphicsSurface;

// Where a picture differs from the screen it was drawn on. A picture goes
// into reports: it carries no instruction for the keyboard, and its scale
// can be read against the curves.
struct PictureNotes {
  // Rows of text that belong on the screen only.
  std::vector<int> screenOnlyRows;
  // A row holding the label of a value of the vertical scale, and the pixel
  // height of that value (not rounded: 0.5 is the middle of pixel row 0).
  struct ScaleLabel {
    int row = 0;
    double y = 0;
  };
  // In the picture each of them stands at its height, beside a short tick
  // on a thin vertical axis just right of the longest label.
  std::vector<ScaleLabel> scaleLabels;
  // One line of small text on this row, centred; none for row 0.
  int legendRow = 0;
  std::string legend;
};

// The surface as an SVG picture, black on white: its points and lines as
// vectors in the 640 x 200 pixel space, shown 640 x 480 as the original
// screen showed them (a pixel 2.4 times as tall as wide) below a strip of
// 10 for the top label, and the text of
// every cell in a monospace font at its cell, as the notes change it. Parts
// outside the surface are cut off. Lines end with CR LF, as in every file
// of the program.
std::string svgPicture(const GraphicsSurface& surface, const std::string& title,
                       const PictureNotes& notes = {});

// Writes the picture as the whole file `name` and names the file, in
// `shownFolder` (the folder of the file system as the user named it, "" for
// none), in one line on the error stream. A picture that cannot be saved leaves an earlier
// file of that name as it was and no part of itself; one line on the error
// stream says so, and the run goes on either way. True when it was saved.
bool savePicture(const GraphicsSurface& surface, const std::string& title,
                 const PictureNotes& notes, const std::string& name,
                 FileSystem& files, Console& console,
                 const std::string& shownFolder = "");

#endif  // L9STATIC_PLOT_PLOT_PICTURE_H_
