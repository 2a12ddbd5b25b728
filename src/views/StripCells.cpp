#include "views/StripCells.h"

#include <algorithm>

#include "core/Image.h"
#include "views/ShownThumbnail.h"

bool StripCells::HasThumbnail(const Image& picture) {
    return picture.m_thumbnailLoaded && picture.m_exists;
}

int StripCells::Pitch(const Image& picture) const {
    if (!HasThumbnail(picture)) return m_params.placeholderPitch;
    return m_params.Drawn(views::ShownThumbnail(*picture.m_pixels, Image::kThumbnailBox).width) +
           m_params.thumbnailGap;
}

int StripCells::CentreWidth(const Image& picture) const {
    if (!HasThumbnail(picture)) return m_params.placeholderWidth;
    return m_params.Drawn(views::ShownThumbnail(*picture.m_pixels, Image::kThumbnailBox).width);
}

void StripCells::Ensure(const COvViewDoc::Pictures& pictures) {
    // Pictures added or removed without a redraw request still show up as a new size or storage.
    if (m_valid && m_prefix.size() == pictures.size() + 1 && m_data == pictures.data()) return;
    m_prefix.resize(pictures.size() + 1);
    int sum = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        m_prefix[i] = sum;
        sum += Pitch(*pictures[i]);
    }
    m_prefix[pictures.size()] = sum;
    m_data = pictures.data();
    m_valid = true;
}

int StripCells::Offset(const COvViewDoc::Pictures& pictures, int n) {
    if (n <= 0) return 0;
    Ensure(pictures);
    return m_prefix[std::min<size_t>(size_t(n), pictures.size())];
}

int StripCells::HitTest(const COvViewDoc::Pictures& pictures, int start, int x) {
    if (pictures.empty() || x < start) return -1;
    Ensure(pictures);
    // The last cell whose left edge is at or left of x; the last picture also takes everything beyond.
    const int rel = x - start;
    const auto it = std::upper_bound(m_prefix.begin(), m_prefix.end() - 1, rel);
    return int(it - m_prefix.begin()) - 1;
}

int StripCells::FirstReaching(const COvViewDoc::Pictures& pictures, int start) {
    if (pictures.empty()) return 0;
    Ensure(pictures);
    // Cell i ends at start + m_prefix[i + 1]; cells ending at or left of 0 cannot show.
    const auto it = std::upper_bound(m_prefix.begin() + 1, m_prefix.end(), -start);
    return int(it - m_prefix.begin()) - 1;
}

bool StripCells::PictureChanged(const COvViewDoc::Pictures& pictures, int index) {
    if (!m_valid || m_prefix.size() != pictures.size() + 1 || m_data != pictures.data()) {
        m_valid = false;
        return true;
    }
    if (index < 0 || size_t(index) >= pictures.size()) return false;
    const int delta =
        Pitch(*pictures[size_t(index)]) - (m_prefix[size_t(index) + 1] - m_prefix[size_t(index)]);
    if (delta == 0) return false;
    for (size_t i = size_t(index) + 1; i < m_prefix.size(); ++i) m_prefix[i] += delta;
    return true;
}
