#pragma once
namespace Kelvo {

enum class _EmptyEnum { ENUM_1 = 0, ENUM_2 = 1 };

} // namespace Kelvo
