#pragma once

#include <string>

#include "common/Expected.h"

namespace ringshot {

// The failure of a storage operation: one line of text saying what was wrong with the input.
struct Error {
    std::string message;
};

// The storage API reports every failure through it; nothing throws across the API.
template <class T>
using Result = Expected<T, Error>;

}  // namespace ringshot
