#pragma once
// The default font "Arial9" baked at build time by tools/fontbaker; its
// definition is generated into the build tree by cmake/VantorEmbed.cmake.

namespace vantor {

// Registers "Arial9.ini" and "Arial9.dds" as embedded files.
void RegisterDefaultFont();

} // namespace vantor
