#pragma once
// An object for the picture, from the bytes of a 3DO file.
#include <cstdint>
#include <span>
#include <string>

#include "model/object_model.hpp"

namespace model {

// `name` is the file's name as the user gave it, for the messages. Stops
// (StopRun) with a message naming the file when it is of another variant
// (N2 and GP vertex entries have no meaning known here), when the N1 reader
// stops on its bytes, or when it holds nothing to draw.
ObjectModel LoadObject(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace model
