#pragma once

// Every pixel operation on a picture record, for callers that use several.
#include "core/ops/Crop.h"
#include "core/ops/Filters.h"
#include "core/ops/Flip.h"
#include "core/ops/Histogram.h"
#include "core/ops/ResizeBicubic.h"
#include "core/ops/ResizeFastLinear.h"
#include "core/ops/Rotate.h"
#include "core/ops/Tone.h"
