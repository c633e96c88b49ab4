#pragma once
// The comparison layer's classes that the script framework builds on: the comparison results,
// the dependency sorters and the value-list difference.

#include "script/compare_standins.h"
