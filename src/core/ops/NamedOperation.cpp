#include "core/ops/NamedOperation.h"

bool ApplyNamedOperation(Image&, const std::string& op, std::string& error) {
    error = "unknown operation " + op;
    return false;
}
