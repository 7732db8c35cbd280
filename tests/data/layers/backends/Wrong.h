// A fixture of the layer check: a backend that reaches into the packages.
  #  include <sdk/minimap/MiniMap.h>
