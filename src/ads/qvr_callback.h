// The parameterless action that callers of the advertising layer hand over; may be empty.
#pragma once

#include <functional>

using QVRCallback = std::function<void()>;
