#include "model/model_classes.h"

#include <gtest/gtest.h>
