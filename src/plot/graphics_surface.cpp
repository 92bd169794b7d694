#include "plot/graphics_surface.h"
