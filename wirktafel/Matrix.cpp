#include "wirktafel/Matrix.h"

namespace wirktafel {

const Matrix basis{};

std::shared_ptr<Matrix> NewMatrix() {
    return std::make_shared<Matrix>(basis);
}

}  // namespace wirktafel
