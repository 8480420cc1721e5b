#include "core/Product.h"

#include "engine/core/Application.h"

namespace Kelvo::Product {

void Install() {
    engine::Application::productName = NAME;
    engine::Application::identifier = IDENTIFIER;
    engine::Application::dataFolderName = DATA_FOLDER;
}

} // namespace Kelvo::Product
