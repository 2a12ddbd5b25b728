#include "views/PictureColours.h"

#include "core/PixelBuffer.h"
#include "core/colour/ColourTransform.h"

platform::ColourStep DisplayColours(const PixelBuffer& px) {
    platform::ColourStep step;
    if (px.metadata.icc.isEmpty()) return step;
    std::shared_ptr<const colour::Transform> transform = colour::ToDisplay(px.metadata.icc);
    if (!transform) return step;
    step.id = transform->Id();
    step.apply = [transform](platform::Bitmap& bitmap) { transform->Apply(bitmap); };
    return step;
}
