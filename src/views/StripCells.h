#pragma once

#include <cstdint>
#include <vector>

#include "album/OvViewDoc.h"
#include "views/StripParams.h"

class Image;

// The horizontal layout of the strip's cells: the pitch of each picture and the running offsets. The
// offsets are kept as prefix sums, so a repaint costs the cells it shows and not the album's length;
// they are rebuilt when the album changes and patched when one picture's thumbnail or state changes.
class StripCells {
public:
    explicit StripCells(const StripParams& params) : m_params(params) {}

    // A picture has a thumbnail cell when its thumbnail is made and its file decodes.
    static bool HasThumbnail(const Image& picture);
    int Pitch(const Image& picture) const;
    // The width that centres the picture's cell in the view.
    int CentreWidth(const Image& picture) const;

    // Sum of the pitches of pictures 0 ... n-1; 0 for n <= 0; the whole strip for n >= count.
    int Offset(const COvViewDoc::Pictures& pictures, int n);
    // The picture whose cell (with the gap after it) holds x, for a strip whose first cell starts at
    // `start`: -1 left of the first cell, the last picture right of the last one (and for an empty
    // album, -1).
    int HitTest(const COvViewDoc::Pictures& pictures, int start, int x);
    // First picture whose cell reaches right of x = 0.
    int FirstReaching(const COvViewDoc::Pictures& pictures, int start);

    // The album changed in any way.
    void Invalidate() { m_valid = false; }
    // One picture's flags or thumbnail changed; true when the layout moved (its pitch changed, or the
    // layout has to be rebuilt).
    bool PictureChanged(const COvViewDoc::Pictures& pictures, int index);

private:
    void Ensure(const COvViewDoc::Pictures& pictures);

    const StripParams& m_params;
    std::vector<int> m_prefix;  // m_prefix[i] = offset of cell i; size count + 1
    const void* m_data = nullptr;
    bool m_valid = false;
};
