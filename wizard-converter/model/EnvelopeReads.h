#pragma once
#include <string>

// Reads of one element of an array property. Element k has the property's id
// + k, so an element past the property's end would read another property:
// such an element counts as missing, like one without a value.

// The number of elements of the property whose element 0 has this id; 0 when
// the database knows no such property.
int PropertyElementCount(int id);
bool ReadElementInt(int id, int element, int& value, int objectIndex = -1);
bool ReadElementFloat(int id, int element, float& value, int objectIndex = -1);
bool ReadElementString(int id, int element, std::string& value, int objectIndex = -1);
// A count read as a float, truncated toward zero and held to -limit..limit
// (NaN gives 0), so that it converts safely.
int TruncateCount(float value, int limit);
