#pragma once
// Reading the vertex and index arrays of a GMF surface into its banks.

namespace vantor {

class TGmfData;
class TSurface;

// Installs the VERTEXARRAY block's data as the array of its kind (kinds
// outside 1 to 8 are read and dropped). False when the counts, the layout or
// the block size disagree.
bool ReadGmfVertexArray(TGmfData& data, TSurface& surface);
// Installs the INDICEARRAY block's triangle list as 16-bit indices, whatever
// the stored index size. False for bad counts or an index beyond 65535.
bool ReadGmfIndexArray(TGmfData& data, TSurface& surface);

} // namespace vantor
