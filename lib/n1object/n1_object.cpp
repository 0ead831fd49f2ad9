#include "n1object/n1_object.hpp"
