#pragma once
// A key press as the form's key handlers receive it: the platform's virtual-key code and the
// modifier keys held with it.

#include <cstdint>

enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u };
using TShiftState = unsigned;
inline constexpr uint16_t VK_RETURN = 13;
