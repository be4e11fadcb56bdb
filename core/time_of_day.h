#pragma once

/// The local time of day in seconds since midnight, to the millisecond, in single precision:
/// what a run reseeds its random source with.
float TimeOfDaySeconds();
