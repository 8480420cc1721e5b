#pragma once
// Integer and interpolation helpers with the exact edge behaviour the level
// lists and layouts were authored against.

namespace Kelvo {

class MathHelper {
public:
    /// The smallest multiple of divisor strictly greater than current; current
    /// itself when divisor < 1 or when no such multiple fits an int.
    static int GetNextGoodDivideNumber(int current, int divisor);

    /// value modulo (length + 1), keeping the sign of value; wraps an index into a
    /// list of length + 1 entries. 0 when length is -1 (an empty list).
    static int RepeatInt(int length, int value);
    /// from + ((value - from) modulo (to - from + 1)), keeping the sign; from when
    /// the span is empty (to == from - 1).
    static int RepeatInt(int from, int to, int value);

    /// value taken from [origFrom, origTo] to [targetFrom, targetTo], not clamped;
    /// targetFrom when the original range is a single point.
    static float Remap(float origFrom, float origTo, float targetFrom, float targetTo, float value);
    /// Not clamped.
    static float Lerp(float from, float to, float rel);
    /// Not clamped; 0 when from == to.
    static float InvLerp(float from, float to, float value);
    /// value raised to min, then lowered to max (so max wins when min > max).
    static int ClampInt(int value, int min, int max);
};

} // namespace Kelvo
