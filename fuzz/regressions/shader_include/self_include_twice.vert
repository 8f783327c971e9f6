include "top.vert"
include "top.vert"
