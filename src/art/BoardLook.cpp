#include "art/BoardLook.h"

namespace Kelvo::Art {

std::string_view BoardLookName(BoardLook look) {
    switch (look) {
    case BoardLook::Glass: return "glass";
    case BoardLook::Flask: return "flask";
    case BoardLook::Crate: return "crate";
    case BoardLook::Neon: return "neon";
    }
    return "glass";
}

BoardLook BoardLookByName(std::string_view name) {
    for (BoardLook look : ALL_BOARD_LOOKS)
        if (BoardLookName(look) == name) return look;
    return BoardLook::Glass;
}

} // namespace Kelvo::Art
