#include "core/BaseBehaviour.h"

namespace Kelvo {

BaseBehaviour::ComponentMap& BaseBehaviour::FindDictionary() {
    static ComponentMap map;
    return map;
}

void BaseBehaviour::SingleClearFind() { FindDictionary().clear(); }

} // namespace Kelvo
